// Reading a form's lines with the on-device model. Its answer only adds to the rule reading, and
// only what the lines bear out (see mergeModelReading).

#include "ai/PaperToApp.h"

#include "ai/SpokenPlan.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kv::PaperToApp {

namespace {

// The model's answer for a whole form, and for one of its fields.
struct SpokenField
{
    QString caption;
    // Empty when the form has nothing printed beside the caption; the key itself must still be in
    // the answer.
    QString example;
};

struct SpokenPaper
{
    QString title;
    QList<SpokenField> fields;
    // Empty when the paper has no table.
    QStringList tableColumns;
};

// A JSON text; QJsonObject would sort the keys, and the model is shown the properties in the order
// it is to answer them.
QString quoted(const QString& text)
{
    // A JSON document holds an array or an object but no bare string, so the text is wrapped in an
    // array and the brackets are cut off again. Compact form matters: it puts exactly one
    // character before and after the string, which is what mid removes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Writes one entry such as "title":{"type":"string","description":"..."}. The rest goes in
// unescaped before the closing brace, so it must be valid JSON and bring its own leading comma, as
// the "items" parts do.
QString property(const QString& name, const QString& description, const QString& type,
                 const QString& rest = {})
{
    return quoted(name) + u":{\"type\":"_qs + quoted(type) + u",\"description\":"_qs + quoted(description) +
           rest + u'}';
}

// Property by property, in order; the first one missing or of another type fails the whole answer.
std::optional<QString> text(const QJsonObject& object, const QString& key)
{
    // A missing key yields an undefined value, which is no string and so fails like a wrong type.
    // An empty string passes.
    const QJsonValue value = object.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<SpokenField> spokenField(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto caption = text(object, u"caption"_qs);
    if (!caption) return std::nullopt;
    const auto example = text(object, u"example"_qs);
    if (!example) return std::nullopt;
    return SpokenField{*caption, *example};
}

// All or nothing: one field without its "example", or one column heading that is a number,
// discards the title and the other fields too. Empty arrays are accepted and further keys are
// ignored.
std::optional<SpokenPaper> spokenPaper(const QString& answer)
{
    const auto object = SpokenPlan::answerObject(answer);
    if (!object) return std::nullopt;
    SpokenPaper paper;
    const auto title = text(*object, u"title"_qs);
    if (!title) return std::nullopt;
    paper.title = *title;
    const QJsonValue fields = object->value(u"fields"_qs);
    if (!fields.isArray()) return std::nullopt;
    for (const QJsonValue& each : fields.toArray()) {
        const auto field = spokenField(each);
        if (!field) return std::nullopt;
        paper.fields.append(*field);
    }
    const QJsonValue columns = object->value(u"tableColumns"_qs);
    if (!columns.isArray()) return std::nullopt;
    for (const QJsonValue& each : columns.toArray()) {
        if (!each.isString()) return std::nullopt;
        paper.tableColumns.append(each.toString());
    }
    return paper;
}

} // namespace

const QString& modelInstructions()
{
    // The tabs mentioned here are the ones linesOf puts between the cells of a line; change the
    // separator there and this text must follow.
    static const QString instructions =
        u"You read the text of a paper form, line by line as a text recogniser saw it (cells of one line are "
        u"separated by tabs). Answer with the form's heading, the fields a person fills in (caption exactly "
        u"as "
        u"printed, with the example value beside it), and the column headings of its table if it has one. "
        u"Never "
        u"invent a caption that is not in the text; leave the table empty when there is none."_qs;
    return instructions;
}

const QString& modelAnswerShape()
{
    // Built once, on first use. The keys must stay the same as those spokenPaper looks up, and all
    // of them are listed as required because it rejects an answer that lacks one.
    static const QString shape = [] {
        const QString field =
            u"{\"type\":\"object\",\"properties\":{"_qs +
            property(u"caption"_qs, u"The caption exactly as printed, without the colon."_qs, u"string"_qs) +
            u","_qs + property(u"example"_qs, u"The example value beside it, or empty."_qs, u"string"_qs) +
            u"},\"required\":[\"caption\",\"example\"]}"_qs;
        return u"{\"type\":\"object\",\"properties\":{"_qs +
               property(u"title"_qs,
                        u"What the paper is \u2014 its heading, like 'Lieferschein' or 'Timesheet'."_qs,
                        u"string"_qs) +
               u","_qs +
               property(u"fields"_qs,
                        u"The fields a person fills in, in order: each with the caption printed on the paper "
                        u"and the example value beside it (empty when blank)."_qs,
                        u"array"_qs, u",\"items\":"_qs + field) +
               u","_qs +
               property(u"tableColumns"_qs,
                        u"The column headings of the table on the paper, in order; empty when there is no "
                        u"table."_qs,
                        u"array"_qs, u",\"items\":{\"type\":\"string\"}"_qs) +
               u"},\"required\":[\"title\",\"fields\",\"tableColumns\"]}"_qs;
    }();
    return shape;
}

// The parameters are taken by value because the coroutine still needs them after it has been
// suspended, when references to the caller's objects might have ended. Each way of failing (no
// model, model not available, no answer, an answer of the wrong shape) returns the rule reading
// unchanged, so a caller gets a usable paper without handling errors.
QCoro::Task<Paper> readWithModel(QStringList lines, Paper rules, std::shared_ptr<OnDeviceModel> model)
{
    if (!model || model->availability() != OnDeviceModel::Availability::available) co_return rules;
    // Every line goes in, however many there are.
    auto asking = model->respond(SpokenPlan::withAnswerShape(lines.join(u'\n'), modelAnswerShape()),
                                 modelInstructions());
    const std::optional<QString> answer = co_await asking;
    if (!answer) co_return rules;
    const std::optional<SpokenPaper> spoken = spokenPaper(*answer);
    if (!spoken) co_return rules;

    QList<Field> fields;
    for (const SpokenField& field : spoken->fields)
        fields.append(Field{field.caption, field.example});
    // The original lines go along so that the merge can hold the model's captions against what was
    // really on the paper.
    co_return mergeModelReading(rules, spoken->title, fields, spoken->tableColumns, lines);
}

} // namespace kv::PaperToApp

/*
 * Reads the model's JSON answer into a Plan and writes a Plan back as JSON. Reading starts in
 * readPlan, which wraps the top object in a Keyed and hands nested lists to the read functions;
 * each nested Keyed knows its path and shares one failure slot, so the whole tree can be read
 * without checks in between and the failure is looked at once at the end. Some keys are read
 * strictly and can fail the plan, others loosely and cannot. Writing runs the other way through
 * the encode methods, from the plan down to its steps.
 */
#include "ai/AIPlan.h"

#include "core/values/JsonWriter.h"
#include "core/values/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace kv::AIDesigner {

namespace {

// QJsonObject::value gives Undefined for an absent key, so a key that is absent and one set to
// null are treated alike.
bool isMissing(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// Words for the message of a type mismatch, used only by Keyed::mismatch.
QString foundType(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return u"a string"_qs;
    case QJsonValue::Double:
        return u"a number"_qs;
    case QJsonValue::Bool:
        return u"a boolean"_qs;
    case QJsonValue::Array:
        return u"an array"_qs;
    case QJsonValue::Object:
        return u"a dictionary"_qs;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return u"null"_qs;
}

// A whole double in plain decimal digits, however large; any other in the shortest form that reads
// back as the same double.
QString numberText(double number)
{
    // The largest double has 309 digits before the point, so 400 characters hold any whole number
    // with its sign.
    std::array<char, 400> buffer{};
    // The finite test comes first because infinity equals its own truncation and would pass as
    // whole.
    const bool whole = std::isfinite(number) && number == std::trunc(number);
    // 2^63 is exact as a double; whole numbers below it in size print as integers (and -0 as 0).
    if (whole && std::fabs(number) < 9223372036854775808.0) return QString::number(qint64(number));
    // Fixed notation with no decimals writes 1e20 as 100000000000000000000; without a format, 0.1
    // comes out as 0.1.
    const auto result = whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                              std::chars_format::fixed, 0)
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    // to_chars writes no closing zero, so the length has to come from the end pointer.
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// One JSON object of the plan being read, with the path that leads to it. Every reader of the plan
// shares one failure: the first one is kept, and after it every read gives its default.
class Keyed
{
public:
    // The failure is held by reference: the optional must outlive this object and every nested one
    // that gets it passed on.
    Keyed(QJsonObject object, QString path, std::optional<DecodingError>& failure)
        : m_object(std::move(object)), m_path(std::move(path)), m_failure(failure)
    {
    }

    bool failed() const { return m_failure.has_value(); }
    QJsonValue value(QStringView key) const { return m_object.value(key); }

    // A JSON string taken unchanged; missing gives the fallback.
    QString plainText(QStringView key, const QString& fallback) { return text(key).value_or(fallback); }

    // A JSON string without blanks at its ends; missing, or nothing left, gives none.
    std::optional<QString> readTrimmedText(QStringView key)
    {
        // A value of another type fails the plan here as well, through text(); only missing or
        // blank gives a harmless none.
        const auto read = text(key);
        if (!read) return std::nullopt;
        const QString trimmed = trimBlanks(*read).toString();
        if (trimmed.isEmpty()) return std::nullopt;
        return trimmed;
    }

    // An array of loose texts, or a single loose text standing for a one-item list (the empty text
    // for an empty list). Never fails.
    std::optional<QStringList> readLooseTextList(QStringView key) const
    {
        // The loose readers do not look at the shared failure. What they return after one is
        // dropped with the rest of the plan.
        const QJsonValue v = value(key);
        if (isMissing(v)) return std::nullopt;
        QStringList texts;
        if (v.isArray()) {
            // Each item gives one entry, even one that has no text form, so positions and count
            // match the array.
            for (const QJsonValue& item : v.toArray())
                texts.append(LooseString::read(item).value);
            return texts;
        }
        const QString single = LooseString::read(v).value;
        // The number 7 gives the list ["7"], while "" gives a list that is present but empty,
        // unlike a missing key.
        if (!single.isEmpty()) texts.append(single);
        return texts;
    }

    // A boolean, or a text that is one of the yes-words (any other text is false). Never fails.
    std::optional<bool> readLooseBool(QStringView key) const
    {
        const QJsonValue v = value(key);
        // Numbers fall through to none: the text "1" is true, the number 1 leaves the setting
        // unset.
        if (v.isBool()) return v.toBool();
        if (!v.isString()) return std::nullopt;
        static const QStringList yesWords{u"yes"_qs, u"true"_qs, u"1"_qs, u"ja"_qs, u"x"_qs};
        return yesWords.contains(v.toString().toLower());
    }

    // A JSON number; anything else, a number written as a text included, gives none.
    std::optional<double> looseNumber(QStringView key) const
    {
        const QJsonValue v = value(key);
        // QJsonValue reports integers as Double too, so this lets through every JSON number.
        if (!v.isDouble()) return std::nullopt;
        return v.toDouble();
    }

    // An array of objects, each read by `decode`; missing gives none.
    template <class F>
    auto recordList(QStringView key, F&& decode) -> std::optional<QList<std::invoke_result_t<F, Keyed&>>>
    {
        using Record = std::invoke_result_t<F, Keyed&>;
        const QJsonValue v = value(key);
        // Testing failed() first keeps a later mismatch from overwriting the first one. An absent
        // list gives none here, whereas an empty array runs through the loop and gives an empty
        // list.
        if (failed() || isMissing(v)) return std::nullopt;
        if (!v.isArray()) {
            mismatch(at(key), u"Array"_qs, v);
            return std::nullopt;
        }
        QList<Record> records;
        const QJsonArray array = v.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString path = itemPath(key, i);
            // A single item of the wrong type gives up the whole list; no shortened list is
            // returned.
            if (!itemIs(array.at(i), QJsonValue::Object, path, u"Dictionary"_qs)) return std::nullopt;
            // The nested reader writes into the same failure slot and extends the path, so an
            // error deep down is reported as, say, .screens[2].fields[0].name.
            Keyed item(array.at(i).toObject(), path, m_failure);
            Record record = decode(item);
            // The record just read may be half defaults after a failure, so it is not kept, and
            // stopping here leaves the first failure in place.
            if (failed()) return std::nullopt;
            records.append(std::move(record));
        }
        return records;
    }

    // An array of arrays whose cells are loose texts; missing gives no rows.
    QList<QStringList> rows(QStringView key)
    {
        const QJsonValue v = value(key);
        if (failed() || isMissing(v)) return {};
        if (!v.isArray()) {
            mismatch(at(key), u"Array"_qs, v);
            return {};
        }
        QList<QStringList> rows;
        const QJsonArray array = v.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // A row must be an array, but its cells may be of any type, since LooseString cannot
            // fail.
            if (!itemIs(array.at(i), QJsonValue::Array, itemPath(key, i), u"Array"_qs)) return {};
            QStringList cells;
            for (const QJsonValue& cell : array.at(i).toArray())
                cells.append(LooseString::read(cell).value);
            // Rows keep the length they came with; they are not matched against the table's
            // columns here.
            rows.append(cells);
        }
        return rows;
    }

private:
    // The strict text read under plainText and readTrimmedText. Once a failure is set it gives
    // none without looking at the type, so the first failure survives.
    std::optional<QString> text(QStringView key)
    {
        const QJsonValue v = value(key);
        if (failed() || isMissing(v)) return std::nullopt;
        if (!v.isString()) {
            mismatch(at(key), u"String"_qs, v);
            return std::nullopt;
        }
        return v.toString();
    }

    // A null inside an array is a failure of its own kind, valueNotFound, although null under a
    // key merely counts as missing.
    bool itemIs(const QJsonValue& item, QJsonValue::Type type, const QString& path, const QString& typeName)
    {
        if (item.type() == type) return true;
        if (item.isNull())
            m_failure = DecodingError{DecodingError::Kind::valueNotFound, path, typeName,
                                      u"Expected %1 but found null instead."_qs.arg(typeName)};
        else
            mismatch(path, typeName, item);
        return false;
    }

    // Overwrites the shared failure without asking, so a caller must have tested failed() or be
    // sure that none is set yet.
    void mismatch(const QString& path, const QString& typeName, const QJsonValue& found)
    {
        m_failure =
            DecodingError{DecodingError::Kind::typeMismatch, path, typeName,
                          u"Expected to decode %1 but found %2 instead."_qs.arg(typeName, foundType(found))};
    }

    // The root path is empty, so every path begins with a dot: ".tables", then ".tables[0]", then
    // ".tables[0].columns".
    QString at(QStringView key) const { return m_path + u'.' + key.toString(); }
    QString itemPath(QStringView key, qsizetype index) const
    {
        return at(key) + u'[' + QString::number(index) + u']';
    }

    QJsonObject m_object;
    QString m_path;
    std::optional<DecodingError>& m_failure;
};

// A step is flat: apart from the verb and the loosely read "on", its keys are texts that stay none
// when missing or blank. Nothing here checks whether the verb is known or which keys it needs.
Plan::Step readStep(Keyed& in)
{
    Plan::Step step;
    // The verb under "verb", else "step", else "action"; a later key is read only when the earlier
    // ones gave nothing.
    for (const QStringView key : {u"verb", u"step", u"action"})
        if (const auto verb = in.readTrimmedText(key)) {
            // For {"verb":" ","action":"save"} the blank verb gives none and "save" is taken. A
            // verb of another type is a failure instead, after which the later keys give none.
            step.verb = *verb;
            break;
        }
    step.screen = in.readTrimmedText(u"screen");
    step.table = in.readTrimmedText(u"table");
    step.list = in.readTrimmedText(u"list");
    step.target = in.readTrimmedText(u"target");
    step.text = in.readTrimmedText(u"text");
    step.column = in.readTrimmedText(u"column");
    step.on = in.readLooseBool(u"on");
    step.onlyIf = in.readTrimmedText(u"onlyIf");
    step.area = in.readTrimmedText(u"area");
    return step;
}

// Only kind and name get a plain default. The other members stay none when absent, so encode can
// leave them out rather than write a value the model never gave.
Plan::Field readField(Keyed& in)
{
    Plan::Field field;
    field.kind = in.plainText(u"kind", {});
    field.name = in.plainText(u"name", {});
    field.caption = in.readTrimmedText(u"caption");
    field.text = in.readTrimmedText(u"text");
    field.placeholder = in.readTrimmedText(u"placeholder");
    field.heading = in.readLooseBool(u"heading");
    field.required = in.readLooseBool(u"required");
    field.style = in.readTrimmedText(u"style");
    field.options = in.readLooseTextList(u"options");
    field.table = in.readTrimmedText(u"table");
    field.columns = in.readLooseTextList(u"columns");
    field.labelColumn = in.readTrimmedText(u"labelColumn");
    field.valueColumn = in.readTrimmedText(u"valueColumn");
    field.imageColumn = in.readTrimmedText(u"imageColumn");
    field.captionColumn = in.readTrimmedText(u"captionColumn");
    field.minimum = in.looseNumber(u"minimum");
    field.maximum = in.looseNumber(u"maximum");
    field.height = in.looseNumber(u"height");
    field.groupByColumn = in.readTrimmedText(u"groupByColumn");
    field.fills = in.readLooseBool(u"fills");
    field.showsSubtitle = in.readLooseBool(u"showsSubtitle");
    // The list stays optional: a field without "steps" remains distinct from one with an empty
    // list.
    field.steps = in.recordList(u"steps", readStep);
    return field;
}

// The fallbacks are the members of the freshly made table, so a missing key takes the default
// declared in the struct.
Plan::Table readTable(Keyed& in)
{
    Plan::Table table;
    table.name = in.plainText(u"name", table.name);
    table.columns = in.recordList(u"columns", [](Keyed& column) {
                          Plan::Table::Column read;
                          read.name = column.plainText(u"name", read.name);
                          read.type = column.plainText(u"type", read.type);
                          return read;
                      }).value_or(QList<Plan::Table::Column>());
    // A missing or null "rows" gives an empty list, but a value that is not an array fails the
    // plan.
    table.rows = in.rows(u"rows");
    return table;
}

// The name and side are taken unchanged, blanks included, while caption and icon are trimmed and a
// blank one counts as missing.
Plan::Screen::BarButton readBarButton(Keyed& in)
{
    Plan::Screen::BarButton button;
    button.name = in.plainText(u"name", button.name);
    button.caption = in.readTrimmedText(u"caption").value_or(QString());
    button.icon = in.readTrimmedText(u"icon");
    button.side = in.plainText(u"side", button.side);
    button.steps = in.recordList(u"steps", readStep);
    return button;
}

Plan::Screen readScreen(Keyed& in)
{
    Plan::Screen screen;
    screen.name = in.plainText(u"name", screen.name);
    // The name must be read before this line, since it is the fallback: {"name":"Orders"} gets the
    // title "Orders". An empty title that is present stays empty.
    screen.title = in.plainText(u"title", screen.name);
    screen.start = in.readLooseBool(u"start").value_or(false);
    screen.tab = in.readTrimmedText(u"tab");
    screen.tabIcon = in.readTrimmedText(u"tabIcon");
    // The recursion goes down from here: readField reads each field and its steps, with the path
    // growing at each level.
    screen.fields = in.recordList(u"fields", readField).value_or(QList<Plan::Field>());
    screen.barButtons =
        in.recordList(u"barButtons", readBarButton).value_or(QList<Plan::Screen::BarButton>());
    return screen;
}

Plan::Area readArea(Keyed& in)
{
    Plan::Area area;
    area.name = in.plainText(u"name", area.name);
    area.subtitle = in.readTrimmedText(u"subtitle").value_or(QString());
    // A blank symbol takes the default just as a missing one does, because trimming turns it into
    // none first.
    area.symbol = in.readTrimmedText(u"symbol").value_or(area.symbol);
    area.badgeTable = in.readTrimmedText(u"badgeTable").value_or(QString());
    // Tabs use trimmed reads throughout, so a blank caption or icon also falls back to the default
    // of a new Tab.
    area.tabs = in.recordList(u"tabs", [](Keyed& tab) {
                      Plan::Area::Tab read;
                      read.caption = tab.readTrimmedText(u"caption").value_or(read.caption);
                      read.icon = tab.readTrimmedText(u"icon").value_or(read.icon);
                      read.screen = tab.readTrimmedText(u"screen").value_or(QString());
                      return read;
                  }).value_or(QList<Plan::Area::Tab>());
    return area;
}

// Variables never make a plan unreadable: a list that cannot be read is no list, and each key of
// a variable that is missing or of another type takes its default.
QList<Plan::Variable> readVariables(const QJsonValue& list)
{
    if (!list.isArray()) return {};
    QList<Plan::Variable> variables;
    for (const QJsonValue& item : list.toArray()) {
        // One item that is not an object discards the variables already read as well; a plan gets
        // the full list or none.
        if (!item.isObject()) return {};
        const QJsonObject object = item.toObject();
        // Takes JSON strings only: a startValue of 5 written as a number gives the default, not
        // "5".
        const auto text = [&](QStringView key, const QString& fallback) {
            const QJsonValue v = object.value(key);
            return v.isString() ? v.toString() : fallback;
        };
        Plan::Variable variable;
        variable.name = text(u"name", variable.name);
        variable.type = text(u"type", variable.type);
        variable.screen = text(u"screen", variable.screen);
        // Only a JSON true switches this on; the yes-words of readLooseBool do not apply here.
        variable.remember = object.value(u"remember").toBool(false);
        variable.startValue = text(u"startValue", variable.startValue);
        variables.append(variable);
    }
    return variables;
}

// The options are read loosely, so a single text such as "Blue" stands for a list with that one
// choice.
Plan::Question readQuestion(Keyed& in)
{
    Plan::Question question;
    question.question = in.plainText(u"question", {});
    question.options = in.readLooseTextList(u"options").value_or(QStringList());
    return question;
}

// Works for any record type with a const encode(), so nested lists are written by the records
// themselves.
template <class Record> void setRecords(JsonWriter& out, QStringView key, const QList<Record>& records)
{
    out.setList(key, records, [](const Record& record) { return record.encode(); });
}

} // namespace

// Gives a text for any JSON value and never fails: strings unchanged, numbers in digits, booleans
// as words, and the default LooseString for everything else.
LooseString LooseString::read(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::String:
        return {json.toString()};
    case QJsonValue::Double: {
        // A whole number the parser kept as a 64-bit integer keeps every digit.
        const QVariant number = json.toVariant();
        if (number.typeId() == QMetaType::LongLong) return {QString::number(number.toLongLong())};
        return {numberText(json.toDouble())};
    }
    case QJsonValue::Bool:
        // "yes" is among the words readLooseBool accepts, so the text still reads as true there.
        return {json.toBool() ? u"yes"_qs : u"no"_qs};
    default:
        return {};
    }
}

// Gives a plan or the first problem met in reading order, never a partly read plan. Text that does
// not parse is dataCorrupted; a well-formed document with a wrong shape is a typeMismatch or
// valueNotFound with its path.
std::expected<Plan, DecodingError> readPlan(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(DecodingError{
            DecodingError::Kind::dataCorrupted, QString(), QString(),
            u"The given data was not valid JSON (%1 at character %2)."_qs.arg(parseError.errorString())
                .arg(parseError.offset)});
    // A document that parsed is either an object or an array, so the message can name the array
    // outright.
    if (!document.isObject())
        return std::unexpected(
            DecodingError{DecodingError::Kind::typeMismatch, QString(), u"Dictionary"_qs,
                          u"Expected to decode Dictionary but found an array instead."_qs});

    // Declared before the reader because every Keyed below keeps a reference to it.
    std::optional<DecodingError> failure;
    Keyed in(document.object(), QString(), failure);
    Plan plan;
    plan.name = in.plainText(u"name", plan.name);
    plan.summary = in.plainText(u"summary", {});
    // The order of these reads decides which failure is reported: with both "tables" and "screens"
    // malformed, the one in "tables" is.
    plan.tables = in.recordList(u"tables", readTable).value_or(QList<Plan::Table>());
    plan.screens = in.recordList(u"screens", readScreen).value_or(QList<Plan::Screen>());
    plan.areas = in.recordList(u"areas", readArea).value_or(QList<Plan::Area>());
    plan.capabilities = in.readLooseTextList(u"capabilities").value_or(QStringList());
    // Passed as a bare value, outside Keyed, so nothing in it can set the failure.
    plan.variables = readVariables(in.value(u"variables"));
    plan.questions = in.recordList(u"questions", readQuestion).value_or(QList<Plan::Question>());
    // The one check for all reads above. It must come after the last of them, or a failure in
    // "questions" would pass unnoticed.
    if (failure) return std::unexpected(*failure);
    return plan;
}

// Writes the plan as compact JSON text for the conversation.
QString planTextForModel(const Plan& plan)
{
    // QJsonObject keeps its keys sorted; the escaped slash is what the model saw in earlier rounds.
    const QByteArray bytes = QJsonDocument(plan.encode()).toJson(QJsonDocument::Compact);
    // Outside strings JSON has no slash, so replacing them all keeps the text valid: "a/b" becomes
    // "a\/b" and reads back the same.
    return QString::fromUtf8(bytes).replace(u'/', u"\\/"_qs);
}

// The verb is written under "verb" whichever of the three keys it was read from, so reading it
// again takes the first branch.
QJsonObject Plan::Step::encode() const
{
    JsonWriter out;
    out.set(u"verb", verb);
    out.setIfPresent(u"screen", screen);
    out.setIfPresent(u"table", table);
    out.setIfPresent(u"list", list);
    out.setIfPresent(u"target", target);
    out.setIfPresent(u"text", text);
    out.setIfPresent(u"column", column);
    out.setIfPresent(u"on", on);
    out.setIfPresent(u"onlyIf", onlyIf);
    out.setIfPresent(u"area", area);
    return out.take();
}

// Kind and name are written even when empty; the optional members appear only when they hold a
// value.
QJsonObject Plan::Field::encode() const
{
    JsonWriter out;
    out.set(u"kind", kind);
    out.set(u"name", name);
    out.setIfPresent(u"caption", caption);
    out.setIfPresent(u"text", text);
    out.setIfPresent(u"placeholder", placeholder);
    out.setIfPresent(u"heading", heading);
    out.setIfPresent(u"required", required);
    out.setIfPresent(u"style", style);
    out.setIfPresent(u"options", options);
    out.setIfPresent(u"table", table);
    out.setIfPresent(u"columns", columns);
    out.setIfPresent(u"labelColumn", labelColumn);
    out.setIfPresent(u"valueColumn", valueColumn);
    out.setIfPresent(u"imageColumn", imageColumn);
    out.setIfPresent(u"captionColumn", captionColumn);
    out.setIfPresent(u"minimum", minimum);
    out.setIfPresent(u"maximum", maximum);
    out.setIfPresent(u"height", height);
    out.setIfPresent(u"groupByColumn", groupByColumn);
    out.setIfPresent(u"fills", fills);
    out.setIfPresent(u"showsSubtitle", showsSubtitle);
    // An empty list that is present still goes to setRecords; only none leaves the key out.
    if (steps) setRecords(out, u"steps", *steps);
    return out.take();
}

QJsonObject Plan::Table::Column::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    out.set(u"type", type);
    return out.take();
}

// Cells were turned into text on reading, so a cell given as 5 is written as "5" and one given as
// true as "yes".
QJsonObject Plan::Table::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    setRecords(out, u"columns", columns);
    out.setList(u"rows", rows, [](const QStringList& row) { return QJsonArray::fromStringList(row); });
    return out.take();
}

// An absent caption became an empty text on reading and is written as one; reading that again
// gives the same empty text.
QJsonObject Plan::Screen::BarButton::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    out.set(u"caption", caption);
    out.setIfPresent(u"icon", icon);
    out.set(u"side", side);
    if (steps) setRecords(out, u"steps", *steps);
    return out.take();
}

// The title is written after its fallback was applied, so a screen read without one now states its
// name as title.
QJsonObject Plan::Screen::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    out.set(u"title", title);
    out.set(u"start", start);
    out.setIfPresent(u"tab", tab);
    out.setIfPresent(u"tabIcon", tabIcon);
    setRecords(out, u"fields", fields);
    setRecords(out, u"barButtons", barButtons);
    return out.take();
}

QJsonObject Plan::Area::Tab::encode() const
{
    JsonWriter out;
    out.set(u"caption", caption);
    out.set(u"icon", icon);
    out.set(u"screen", screen);
    return out.take();
}

// Subtitle and badgeTable are written even when empty. readArea trims an empty text to none and
// falls back to empty, so the round trip keeps them.
QJsonObject Plan::Area::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    out.set(u"subtitle", subtitle);
    out.set(u"symbol", symbol);
    out.set(u"badgeTable", badgeTable);
    setRecords(out, u"tabs", tabs);
    return out.take();
}

// These names must match the ones readVariables looks up: a renamed key would raise no failure
// there, only the default.
QJsonObject Plan::Variable::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    out.set(u"type", type);
    out.set(u"screen", screen);
    out.set(u"remember", remember);
    out.set(u"startValue", startValue);
    return out.take();
}

// Options are written as the list readQuestion made, also when the model gave a single text.
QJsonObject Plan::Question::encode() const
{
    JsonWriter out;
    out.set(u"question", question);
    out.set(u"options", options);
    return out.take();
}

// The order of these calls does not show in the result, since the object sorts its keys. The keys
// must match those in readPlan, or a plan sent back to the model would lose that part when read
// again.
QJsonObject Plan::encode() const
{
    JsonWriter out;
    out.set(u"name", name);
    setRecords(out, u"tables", tables);
    setRecords(out, u"screens", screens);
    setRecords(out, u"areas", areas);
    out.set(u"summary", summary);
    out.set(u"capabilities", capabilities);
    setRecords(out, u"variables", variables);
    setRecords(out, u"questions", questions);
    return out.take();
}

} // namespace kv::AIDesigner

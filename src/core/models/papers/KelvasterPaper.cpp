/*
 * Converts printable papers, with their head and foot bands, to and from JSON, and looks papers up
 * by name. Decoding starts from a default paper and lays the values read over it, handing the
 * bands and the block list to their own decoders on the way. Problems are recorded in the reader
 * while a paper is still returned, so the reader's state decides whether the result may be used.
 * Encoding writes the same keys that decoding reads, so a key changed on one side must change on
 * the other.
 */
#include "core/models/papers/KelvasterPaper.h"

#include "core/values/JsonWriter.h"

namespace kv {

PaperHead PaperHead::decode(JsonReader& r)
{
    // The values are matched to PaperHead's members by position. Logo, name and line are all
    // strings, so swapping two of them would still compile but mix up the data.
    return {r.boolean(u"isOn", true), r.string(u"logo"), r.string(u"name"), r.string(u"line"),
            r.stringList(u"contact")};
}

QJsonObject PaperHead::encode() const
{
    JsonWriter w;
    w.set(u"isOn", isOn);
    w.set(u"logo", logo);
    w.set(u"name", name);
    w.set(u"line", line);
    w.set(u"contact", contact);
    return w.take();
}

PaperFoot PaperFoot::decode(JsonReader& r)
{
    PaperFoot foot;
    foot.isOn = r.boolean(u"isOn", true);
    if (r.has(u"columns")) {
        const QJsonValue columns = r.json(u"columns");
        if (!columns.isArray()) {
            r.fail(JsonError::Kind::wrongType, u"columns", u"a list"_qs);
        } else {
            const QJsonArray outer = columns.toArray();
            for (qsizetype i = 0; i < outer.size() && r.ok(); ++i) {
                // The string-list reader works on a named key, so each bare inner array is wrapped
                // in a small object under "lines" first.
                JsonReader column(QJsonObject{{u"lines"_qs, outer.at(i)}});
                const QStringList lines = column.stringList(u"lines");
                // The wrapper has its own error state, so a failure there must be copied to r or
                // it would be lost. For [["A"], "B"] the second entry is not an array, which is
                // reported at "columns[1]" and ends the loop.
                if (!column.ok() || !outer.at(i).isArray())
                    r.fail(JsonError::Kind::wrongType, u"columns[%1]"_qs.arg(i), u"a list of texts"_qs);
                foot.columns.append(lines);
            }
        }
    }
    foot.showsPageNumber = r.boolean(u"showsPageNumber", true);
    return foot;
}

QJsonObject PaperFoot::encode() const
{
    QJsonArray columnArray;
    for (const auto& column : columns)
        columnArray.append(QJsonArray::fromStringList(column));
    JsonWriter w;
    w.set(u"isOn", isOn);
    w.set(u"columns", columnArray);
    w.set(u"showsPageNumber", showsPageNumber);
    return w.take();
}

// Members not listed here keep their initial values from the class, so every paper built this way
// gets a fresh id.
KelvasterPaper::KelvasterPaper(QString name, QString tableName, PaperLook look, QList<PaperBlockPtr> blocks)
    : name(std::move(name)), tableName(std::move(tableName)), look(look), blocks(std::move(blocks))
{
}

// Entries are dereferenced without a null test, so the list must hold no null pointer ahead of the
// match.
std::shared_ptr<KelvasterPaper> KelvasterPaper::named(const QList<std::shared_ptr<KelvasterPaper>>& papers,
                                                      const QString& name)
{
    for (const auto& paper : papers)
        if (paper->name == name) return paper;
    return nullptr;
}

std::shared_ptr<KelvasterPaper> KelvasterPaper::decode(JsonReader& r)
{
    auto paper = std::make_shared<KelvasterPaper>();
    paper->id = r.uuidOrNew(u"id");
    paper->name = r.string(u"name", paper->name);
    paper->tableName = r.string(u"tableName");
    paper->look = r.enumeration(u"look", paper->look);
    paper->accent = r.string(u"accent", paper->accent);
    paper->density = r.enumeration(u"density", paper->density);
    // Without a "head" or "foot" the default band stays in place, and a default band is switched
    // on.
    if (auto head = r.optObject(u"head", PaperHead::decode)) paper->head = *head;
    if (auto foot = r.optObject(u"foot", PaperFoot::decode)) paper->foot = *foot;
    paper->blocks = r.objectList(u"blocks", PaperBlock::decode);
    paper->stamp = r.string(u"stamp");
    paper->showsMarks = r.boolean(u"showsMarks", paper->showsMarks);
    return paper;
}

QJsonObject KelvasterPaper::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"name", name);
    w.set(u"tableName", tableName);
    w.set(u"look", look);
    w.set(u"accent", accent);
    w.set(u"density", density);
    w.set(u"head", head.encode());
    w.set(u"foot", foot.encode());
    w.setList(u"blocks", blocks, [](const PaperBlockPtr& b) { return b->encode(); });
    w.set(u"stamp", stamp);
    w.set(u"showsMarks", showsMarks);
    return w.take();
}

} // namespace kv

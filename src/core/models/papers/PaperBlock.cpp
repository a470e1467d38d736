/*
 * Converts the tree of blocks that makes up a paper to and from JSON, and flattens that tree into
 * a list. One record type serves every kind of block, so decode and encode handle the full set of
 * fields without looking at the kind. Both recurse through "children", and styled text passes
 * through PaperRun wherever it occurs: in the text, the value, the key value and each of the
 * lines. Errors collect in the reader, and a block is returned even when reading has failed.
 */
#include "core/models/papers/PaperBlock.h"

#include "core/values/JsonWriter.h"

namespace kv {

PaperRun PaperRun::decode(JsonReader& r)
{
    return {r.boolean(u"isChip", false), r.string(u"text")};
}

QJsonObject PaperRun::encode() const
{
    return QJsonObject{{u"isChip"_qs, isChip}, {u"text"_qs, text}};
}

PaperColumn PaperColumn::decode(JsonReader& r)
{
    // The values are positional, so their order must stay in step with PaperColumn's. A column
    // without a width gets 1.0.
    return {r.string(u"heading"), r.string(u"column"), r.number(u"width", 1.0),
            r.boolean(u"isTrailing", false)};
}

QJsonObject PaperColumn::encode() const
{
    return QJsonObject{{u"heading"_qs, heading},
                       {u"column"_qs, column},
                       {u"width"_qs, width},
                       {u"isTrailing"_qs, isTrailing}};
}

// True only for a repeating block whose single direct child is a table row; a second child of any
// kind makes it false. The size test must stay ahead of first(), which may not be called on an
// empty list.
bool PaperBlock::drawsAsTable() const
{
    return kind == PaperBlockKind::repeatRows && children.size() == 1 &&
           children.first()->kind == PaperBlockKind::tableRow;
}

static QJsonArray encodeRuns(const QList<PaperRun>& runs)
{
    QJsonArray array;
    for (const auto& run : runs)
        array.append(run.encode());
    return array;
}

PaperBlockPtr PaperBlock::decode(JsonReader& r)
{
    // Paragraph is the starting kind and is also passed as the fallback when "kind" is read on the
    // next line.
    auto block = std::make_shared<PaperBlock>(PaperBlockKind::paragraph, r.uuidOrNew(u"id"));
    block->kind = r.enumeration(u"kind", block->kind);
    block->text = r.objectList(u"text", PaperRun::decode);
    block->label = r.string(u"label");
    block->value = r.objectList(u"value", PaperRun::decode);
    block->table = r.string(u"table");
    block->keyColumn = r.string(u"keyColumn");
    block->keyValue = r.objectList(u"keyValue", PaperRun::decode);
    block->columns = r.objectList(u"columns", PaperColumn::decode);
    block->column = r.string(u"column");
    block->rateColumn = r.string(u"rateColumn");
    block->tally = r.enumeration(u"tally", block->tally);
    block->isEmphasised = r.boolean(u"isEmphasised", block->isEmphasised);
    block->source = r.enumeration(u"source", block->source);
    block->imageName = r.string(u"imageName");
    // A number left out keeps the value a new block starts with.
    block->imageWidth = r.number(u"imageWidth", block->imageWidth);
    block->height = r.number(u"height", block->height);
    block->hasRule = r.boolean(u"hasRule", block->hasRule);
    // "lines" is a list of run lists; each inner list is read through a wrapper record.
    if (r.has(u"lines")) {
        const QJsonValue lines = r.json(u"lines");
        if (!lines.isArray()) {
            r.fail(JsonError::Kind::wrongType, u"lines", u"a list"_qs);
        } else {
            const QJsonArray outer = lines.toArray();
            // Stops at the first bad line, so later lines cannot add errors of their own.
            for (qsizetype i = 0; i < outer.size() && r.ok(); ++i) {
                JsonReader line(QJsonObject{{u"runs"_qs, outer.at(i)}});
                block->lines.append(line.objectList(u"runs", PaperRun::decode));
                if (!line.ok()) {
                    JsonError e = line.error();
                    r.fail(e.kind, u"lines[%1]%2"_qs.arg(i).arg(e.path.mid(4)), e.detail);
                }
            }
        }
    }
    // Each child is read by this same function, so the depth of recursion follows the nesting of
    // the JSON.
    block->children = r.objectList(u"children", PaperBlock::decode);
    return block;
}

QJsonObject PaperBlock::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"kind", kind);
    w.set(u"text", encodeRuns(text));
    w.set(u"label", label);
    w.set(u"value", encodeRuns(value));
    w.set(u"table", table);
    w.set(u"keyColumn", keyColumn);
    w.set(u"keyValue", encodeRuns(keyValue));
    w.setList(u"columns", columns, [](const PaperColumn& c) { return c.encode(); });
    w.set(u"column", column);
    w.set(u"rateColumn", rateColumn);
    w.set(u"tally", tally);
    w.set(u"isEmphasised", isEmphasised);
    w.set(u"source", source);
    w.set(u"imageName", imageName);
    w.set(u"imageWidth", imageWidth);
    w.set(u"height", height);
    w.set(u"hasRule", hasRule);
    // Builds an array of arrays, with each line a bare list of runs and no object around it, which
    // is the shape decode unwraps.
    QJsonArray lineArray;
    for (const auto& line : lines)
        lineArray.append(encodeRuns(line));
    w.set(u"lines", lineArray);
    w.setList(u"children", children, [](const PaperBlockPtr& b) { return b->encode(); });
    return w.take();
}

// Adds each block before its descendants and finishes them before the next sibling: A holding B,
// which holds C, followed by D gives A, B, C, D. The blocks must form a tree without cycles, or
// the recursion would not end.
static void flattenInto(const QList<PaperBlockPtr>& blocks, QList<PaperBlockPtr>& into)
{
    for (const auto& block : blocks) {
        into.append(block);
        flattenInto(block->children, into);
    }
}

// The list shares its blocks with the tree, so a change made through it shows in the paper too.
// Blocks keep their children, so code walking this list should not descend again or it will meet
// nested blocks twice.
QList<PaperBlockPtr> flattenBlocks(const QList<PaperBlockPtr>& blocks)
{
    QList<PaperBlockPtr> all;
    flattenInto(blocks, all);
    return all;
}

} // namespace kv

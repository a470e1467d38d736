/*
 * Builds the property rows of a paper, of its head and foot bands and of its blocks, plus the
 * list-of-text coding that runs, address lines and table columns travel in. A write unpacks the
 * value, checks it against the project's tables where it names something, and only then stores it,
 * so a refused value leaves the member as it was. Each table is made once, on first request, and
 * shared from then on. All block kinds share one table, and a block's kind decides which of its
 * rows are offered.
 */
#include "core/authoring/PaperProperties.h"
#include "core/authoring/RowBuilders.h"
#include "core/models/project/KelvasterProject.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kv {

namespace {

using Written = std::expected<void, QString>;
using rowkit::clampedRow;
using rowkit::enumRow;
using rowkit::propertyFlag;
using rowkit::propertyList;
using rowkit::propertyText;
using rowkit::textRow;

// Passes an empty caption to the shared builder; a caller that wants words beside the switch sets
// `caption` on the returned row, as the fold marks and “Loud” do.
template <class Target> PropertyRowOf<Target> flagRow(QString key, QString label, bool Target::*member)
{
    return rowkit::flagRow<Target>(std::move(key), std::move(label), QString(), member);
}

// A table's name, or the empty name of none; a name no table bears names nothing, and is refused.
Written namedTable(const KelvasterProject& project, const QString& name)
{
    // Empty means no table and is accepted before the search, so a binding can be cleared even in
    // a project without tables.
    if (name.isEmpty()) return {};
    for (const DatabaseTable& table : project.schema.tables)
        if (table.name == name) return {};
    return std::unexpected(u"There is no table called "_qs + name + u"."_qs);
}

// The chain of blocks from the paper's top down to the block; empty when the list does not hold it.
bool paperBlockChain(const QList<PaperBlockPtr>& blocks, const PaperBlock& block,
                     QList<const PaperBlock*>& chain)
{
    // Depth-first search that uses the chain as its stack. With A holding B, followed by C, a
    // search for B ends with A, B; a search for C adds A and B, takes both off again and ends with
    // C alone.
    for (const PaperBlockPtr& each : blocks) {
        chain.append(each.get());
        // Blocks are compared by address, not by content, so the caller must pass the very block
        // the paper holds. A copy of it is never found.
        if (each.get() == &block || paperBlockChain(each->children, block, chain)) return true;
        // Neither this block nor anything under it matched, so it leaves the chain. Without this
        // step, blocks that do not enclose the target would count as surrounding it.
        chain.removeLast();
    }
    return false;
}

// The table whose rows the block reads: its own, else the nearest of the blocks around it, else
// its paper's.
QString paperBlockTable(const KelvasterProject& project, const PaperBlock& block)
{
    if (!block.table.isEmpty()) return block.table;
    for (const auto& paper : project.papers) {
        // A fresh chain for each paper, since the search appends to whatever it is given.
        QList<const PaperBlock*> chain;
        if (!paperBlockChain(paper->blocks, block, chain)) continue;
        // Walks from the innermost block outwards, so the nearest table wins. The chain's last
        // entry is the block itself, which changes nothing because its own table is already known
        // to be empty.
        for (auto outer = chain.crbegin(); outer != chain.crend(); ++outer)
            if (!(*outer)->table.isEmpty()) return (*outer)->table;
        return paper->tableName;
    }
    // No paper holds the block, so there is no table to inherit; `namedColumn` then refuses every
    // name but the empty one.
    return {};
}

// A column of the table the block reads, or the empty name of none; a name no column of it bears
// names nothing, and is refused.
Written namedColumn(const KelvasterProject& project, const PaperBlock& block, const QString& name)
{
    // Clearing a column needs no table, so the empty name is accepted before one is looked for.
    if (name.isEmpty()) return {};
    const QString table = paperBlockTable(project, block);
    // Read in place: a table carries its sample rows, which a copy would take along.
    for (const DatabaseTable& each : project.schema.tables)
        if (each.name == table) {
            for (const DatabaseColumn& column : each.columns)
                if (column.name == name) return {};
            return std::unexpected(u"The table "_qs + table + u" has no column called "_qs + name + u"."_qs);
        }
    // Reached when the block's table name is empty and also when no table in the schema bears it.
    return std::unexpected(u"There is no column called "_qs + name + u": the block reads no table."_qs);
}

// A text row over a member that names a table or a column: what names nothing is refused, the
// member kept.
template <class Target>
PropertyRowOf<Target>
namingRow(PropertyRowOf<Target> row, std::type_identity_t<QString Target::*> member,
          std::type_identity_t<Written (*)(const KelvasterProject&, const Target&, const QString&)> names)
{
    // Replaces only the write of the row; its reading stays. `Target` is deduced from the row
    // alone, which lets callers hand over a lambda for `names`. That lambda must capture nothing,
    // as it has to convert to a plain function pointer.
    row.write = [member, names](KelvasterProject& project, Target& target,
                                const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        // The check sees the target as it is before the write, and it runs before the assignment
        // so that a refusal keeps the stored name.
        if (auto named = names(project, target, *text); !named) return named;
        target.*member = *text;
        return {};
    };
    return row;
}

// The first choice carries the empty text, the same value `namedTable` accepts as no table, so
// picking it clears the binding. The tables follow in schema order, each with its name as both
// value and title.
QList<PropertyChoice> tableChoices(const KelvasterProject& project, const QString& none)
{
    QList<PropertyChoice> choices{{QString(), none, {}}};
    for (const DatabaseTable& table : project.schema.tables)
        choices.append({table.name, table.name, {}});
    return choices;
}

// --- The paper

QList<PaperProperty> makePaperRows()
{
    QList<PaperProperty> rows;
    auto table = namingRow(textRow<KelvasterPaper>(u"tableName"_qs, u"Table"_qs, &KelvasterPaper::tableName),
                           &KelvasterPaper::tableName,
                           [](const KelvasterProject& project, const KelvasterPaper&, const QString& name) {
                               return namedTable(project, name);
                           });
    // The row began as a plain text row; it becomes a menu here, while its write still checks the
    // name, since a value may also arrive without passing through the menu.
    table.field = PropertyField::choice;
    table.choicesIn = [](const KelvasterProject& project, const KelvasterPaper&) {
        return tableChoices(project, u"no table"_qs);
    };
    rows.append(table);
    rows.append(enumRow<KelvasterPaper, PaperLook>(u"look"_qs, u"Look"_qs, &KelvasterPaper::look, &PaperProperties::lookTitle));

    PaperProperty accent{u"accent"_qs, u"Accent"_qs, PropertyField::colour};
    accent.read = [](const KelvasterPaper& paper) -> PropertyValue { return paper.accent; };
    accent.write = [](KelvasterProject&, KelvasterPaper& paper, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        // The accent is painted and written into the exported app as six hex digits.
        static const QRegularExpression hex(u"^#?([0-9A-Fa-f]{6})$"_qs);
        // The value is trimmed before matching and the optional # stays outside the captured
        // group, so “ #3d8bff ” is stored as 3D8BFF. Three-digit and eight-digit colours are
        // refused.
        const auto match = hex.match(text->trimmed());
        if (!match.hasMatch()) return std::unexpected(u"An accent is six hex digits, such as 3D8BFF."_qs);
        paper.accent = match.captured(1).toUpper();
        return {};
    };
    rows.append(accent);
    rows.append(enumRow<KelvasterPaper, PaperDensity>(u"density"_qs, u"Density"_qs, &KelvasterPaper::density));
    return rows;
}

// --- The bands

// The foot's column `index` as a row: the columns grow to reach it and never shrink, so the
// others keep their places, and every column is trimmed.
PaperProperty footColumnRow(qsizetype index)
{
    // The key counts from 0 and the label from 1: index 0 gives the key “columns.0” and the label
    // “Column 1”.
    PaperProperty row{u"columns."_qs + QString::number(index), u"Column "_qs + QString::number(index + 1),
                      PropertyField::textList};
    // `value` gives an empty list for a column the foot does not have yet, so reading neither
    // fails nor makes the foot grow.
    row.read = [index](const KelvasterPaper& paper) -> PropertyValue { return paper.foot.columns.value(index); };
    row.write = [index](KelvasterProject&, KelvasterPaper& paper, const PropertyValue& value) -> Written {
        const auto lines = propertyList(value);
        if (!lines) return std::unexpected(lines.error());
        auto& columns = paper.foot.columns;
        // The list must reach the index before it is assigned below. With one column stored, a
        // write to index 2 adds two empty ones and then fills the last. An unreadable value has
        // already returned, so it adds none.
        while (columns.size() <= index)
            columns.append(QStringList());
        columns[index] = *lines;
        for (QStringList& column : columns)
            column = PaperBandProperties::trimmedLines(column);
        return {};
    };
    return row;
}

// A band's switch: the head's or the foot's.
PaperProperty bandSwitch(PaperBandKind band)
{
    // Both bands use the key “isOn” over the same paper type, so the key alone does not tell them
    // apart; `writtenKey` puts the band in front where that matters.
    PaperProperty row{u"isOn"_qs, band == PaperBandKind::head ? u"Head band"_qs : u"Foot band"_qs,
                      PropertyField::flag};
    row.caption = u"on every page"_qs;
    const bool head = band == PaperBandKind::head;
    row.read = [head](const KelvasterPaper& paper) -> PropertyValue {
        return head ? paper.head.isOn : paper.foot.isOn;
    };
    row.write = [head](KelvasterProject&, KelvasterPaper& paper, const PropertyValue& value) -> Written {
        const auto flag = propertyFlag(value);
        if (!flag) return std::unexpected(flag.error());
        (head ? paper.head.isOn : paper.foot.isOn) = *flag;
        return {};
    };
    return row;
}

// A text of the head.
PaperProperty headText(QString key, QString label, QString PaperHead::*member)
{
    // The member pointer is one of `PaperHead`, reached through the paper's head, because the rows
    // of a band take the whole paper as their target.
    PaperProperty row{std::move(key), std::move(label), PropertyField::text};
    row.read = [member](const KelvasterPaper& paper) -> PropertyValue { return paper.head.*member; };
    row.write = [member](KelvasterProject&, KelvasterPaper& paper, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        paper.head.*member = *text;
        return {};
    };
    return row;
}

// The head's name (a firm's), which the paper's file keeps as a name.
PaperProperty headName()
{
    PaperProperty row = headText(u"name"_qs, u"Name"_qs, &PaperHead::name);
    row.longest = JsonTextBounds::longestName;
    return row;
}

QList<PaperProperty> makeHeadRows()
{
    QList<PaperProperty> rows{bandSwitch(PaperBandKind::head), headName(),
                              headText(u"line"_qs, u"Line"_qs, &PaperHead::line),
                              headText(u"logo"_qs, u"Logo"_qs, &PaperHead::logo)};
    PaperProperty contact{u"contact"_qs, u"Contact"_qs, PropertyField::textList};
    contact.read = [](const KelvasterPaper& paper) -> PropertyValue { return paper.head.contact; };
    contact.write = [](KelvasterProject&, KelvasterPaper& paper, const PropertyValue& value) -> Written {
        const auto lines = propertyList(value);
        if (!lines) return std::unexpected(lines.error());
        // Only empty lines at the end are dropped; an empty line between two others stays as a
        // gap.
        paper.head.contact = PaperBandProperties::trimmedLines(*lines);
        return {};
    };
    rows.append(contact);
    return rows;
}

// The foot's table holds its switch, one row per column up to `footColumns`, and the page number.
// The stamp and the fold marks come last; they are members of the paper itself, so switching the
// foot off does not alter them.
QList<PaperProperty> makeFootRows()
{
    QList<PaperProperty> rows{bandSwitch(PaperBandKind::foot)};
    for (qsizetype i = 0; i < PaperBandProperties::footColumns; ++i)
        rows.append(footColumnRow(i));
    PaperProperty pageNumber{u"showsPageNumber"_qs, u"Page number"_qs, PropertyField::flag};
    pageNumber.caption = u"Page number on the right"_qs;
    pageNumber.read = [](const KelvasterPaper& paper) -> PropertyValue { return paper.foot.showsPageNumber; };
    pageNumber.write = [](KelvasterProject&, KelvasterPaper& paper, const PropertyValue& value) -> Written {
        const auto flag = propertyFlag(value);
        if (!flag) return std::unexpected(flag.error());
        paper.foot.showsPageNumber = *flag;
        return {};
    };
    rows.append(pageNumber);
    auto stamp = textRow<KelvasterPaper>(u"stamp"_qs, u"Stamp"_qs, &KelvasterPaper::stamp);
    stamp.hint = u"DRAFT"_qs;
    rows.append(stamp);
    auto marks = flagRow<KelvasterPaper>(u"showsMarks"_qs, u"Fold marks"_qs, &KelvasterPaper::showsMarks);
    marks.caption = u"Fold marks"_qs;
    rows.append(marks);
    return rows;
}

// --- The blocks

const QString textKind = u"text"_qs;
// These words are both written into the lists and compared on reading, with exact case. Changing
// one would make lists written with the old word unreadable.
const QString chipKind = u"chip"_qs;
// Marks the start of an address line and is known only to `linesValue` and `linesFrom`. `runsFrom`
// refuses it, so a plain run list cannot contain a line break of this kind.
const QString lineKind = u"line"_qs;

// One sentence serves as the help of the rows and as the refusal of a malformed list. As a local
// static it is built on first use, whatever the order in which namespace-level objects are set up.
const QString& notRunsSentence()
{
    static const QString sentence =
        u"Texts with placeholders are given in pairs: “text” or “chip”, then the words or the placeholder."_qs;
    return sentence;
}

// Adds two texts per run to what the list already holds and clears nothing, which lets
// `linesValue` append several lines to one list.
void appendRuns(QStringList& value, const QList<PaperRun>& runs)
{
    for (const PaperRun& run : runs)
        value << (run.isChip ? chipKind : textKind) << run.text;
}

// A member that travels as a list of texts, written as `encode` makes it and read back by `decode`.
template <class Member>
PaperBlockProperty codedRow(QString key, QString label, QString help, Member PaperBlock::*member,
                            QStringList (*encode)(const Member&),
                            std::expected<Member, QString> (*decode)(const QStringList&))
{
    PaperBlockProperty row{std::move(key), std::move(label), PropertyField::textList};
    row.help = std::move(help);
    row.read = [member, encode](const PaperBlock& block) -> PropertyValue { return encode(block.*member); };
    row.write = [member, decode](KelvasterProject&, PaperBlock& block, const PropertyValue& value) -> Written {
        const auto list = propertyList(value);
        if (!list) return std::unexpected(list.error());
        // Decoding yields a complete new member or an error, so the block is never left with half
        // a list. `encode` and `decode` must be inverses, or reading a value and writing it back
        // would change the block.
        const auto taken = decode(*list);
        if (!taken) return std::unexpected(taken.error());
        block.*member = *taken;
        return {};
    };
    return row;
}

PaperBlockProperty runsRow(QString key, QString label, QList<PaperRun> PaperBlock::*member)
{
    return codedRow(std::move(key), std::move(label), notRunsSentence(), member, &PaperBlockProperties::runsValue,
                    &PaperBlockProperties::runsFrom);
}

// A column of the table the block reads; a name no column bears, written, is refused (one stored
// before its column went stays stored).
PaperBlockProperty columnRow(QString key, QString label, QString PaperBlock::*member, QString none)
{
    // The write judges the name with `namedColumn`, which also looks at the surrounding blocks and
    // the paper for the table.
    auto row = namingRow(textRow<PaperBlock>(std::move(key), std::move(label), member), member, &namedColumn);
    row.field = PropertyField::choice;
    row.choicesIn = [none](const KelvasterProject& project, const PaperBlock& block) {
        QList<PropertyChoice> choices{{QString(), none, {}}};
        if (block.table.isEmpty()) return choices;
        // Read in place: a table carries its sample rows, which a copy would take along.
        for (const DatabaseTable& table : project.schema.tables)
            if (table.name == block.table) {
                for (const DatabaseColumn& column : table.columns)
                    choices.append({column.name, column.name, {}});
                break;
            }
        return choices;
    };
    return row;
}

// One table for every kind of block. A new row needs its key in `keysOf` as well, under each kind
// that edits it, or it is offered for none.
QList<PaperBlockProperty> makeBlockRows()
{
    QList<PaperBlockProperty> rows;
    rows.append(runsRow(u"text"_qs, u"Text"_qs, &PaperBlock::text));
    rows.append(textRow<PaperBlock>(u"label"_qs, u"Label"_qs, &PaperBlock::label));
    rows.append(runsRow(u"value"_qs, u"Value"_qs, &PaperBlock::value));

    rows.append(codedRow(u"lines"_qs, u"Lines"_qs, notRunsSentence(), &PaperBlock::lines,
                         &PaperBlockProperties::linesValue, &PaperBlockProperties::linesFrom));

    auto table =
        namingRow(textRow<PaperBlock>(u"table"_qs, u"Table"_qs, &PaperBlock::table), &PaperBlock::table,
                  [](const KelvasterProject& project, const PaperBlock&, const QString& name) {
                      return namedTable(project, name);
                  });
    table.field = PropertyField::choice;
    table.choicesIn = [](const KelvasterProject& project, const PaperBlock&) { return tableChoices(project, u"—"_qs); };
    rows.append(table);
    rows.append(columnRow(u"keyColumn"_qs, u"Where"_qs, &PaperBlock::keyColumn, u"every row"_qs));
    rows.append(runsRow(u"keyValue"_qs, u"Is"_qs, &PaperBlock::keyValue));

    auto columns = codedRow(
        u"columns"_qs, u"Columns"_qs,
        u"Four texts a column: heading, source column, share of the width, “trailing” or “leading”."_qs,
        &PaperBlock::columns, &PaperBlockProperties::columnsValue, &PaperBlockProperties::columnsFrom);
    // The capture copies the existing write before the assignment replaces it, so the new function
    // can check first and then hand over to the old one without calling itself.
    columns.write = [decode = columns.write](KelvasterProject& project, PaperBlock& block,
                                             const PropertyValue& value) -> Written {
        const auto list = propertyList(value);
        if (!list) return std::unexpected(list.error());
        const auto taken = PaperBlockProperties::columnsFrom(*list);
        if (!taken) return std::unexpected(taken.error());
        // Every source column is checked before anything is stored, so one unknown name refuses
        // the whole list. An empty source column passes, as `namedColumn` takes it for none.
        for (const PaperColumn& column : *taken)
            if (auto named = namedColumn(project, block, column.column); !named) return named;
        return decode(project, block, value);
    };
    rows.append(columns);

    rows.append(columnRow(u"column"_qs, u"Column"_qs, &PaperBlock::column, u"—"_qs));
    rows.append(columnRow(u"rateColumn"_qs, u"Rate column"_qs, &PaperBlock::rateColumn, u"—"_qs));
    rows.append(enumRow<PaperBlock, PaperTally>(u"tally"_qs, u"Tally"_qs, &PaperBlock::tally, &PaperBlockProperties::tallyTitle));
    auto loud = flagRow<PaperBlock>(u"isEmphasised"_qs, u"Loud"_qs, &PaperBlock::isEmphasised);
    loud.caption = u"Loud"_qs;
    rows.append(loud);
    rows.append(enumRow<PaperBlock, PaperImageSource>(u"source"_qs, u"From"_qs, &PaperBlock::source));

    auto name = textRow<PaperBlock>(u"imageName"_qs, u"Name"_qs, &PaperBlock::imageName);
    // The rules follow the source the block has at this moment. A caller that changes both must
    // write the source first, or the name is judged by the old one and a code's text is not filled
    // in.
    name.write = [](KelvasterProject& project, PaperBlock& block, const PropertyValue& value) -> Written {
        const auto text = propertyText(value);
        if (!text) return std::unexpected(text.error());
        // A picture from a cell is named by its column.
        if (block.source == PaperImageSource::cell)
            if (auto named = namedColumn(project, block, *text); !named) return named;
        // For a QR code or a barcode the same words also replace the block's text as a single
        // plain run, not a placeholder; an empty name leaves no runs at all. For other sources the
        // text is not touched.
        block.imageName = *text;
        // A code encodes the block's text: the content typed here is what the code must carry.
        if (block.source == PaperImageSource::qr || block.source == PaperImageSource::barcode)
            block.text = text->isEmpty() ? QList<PaperRun>() : QList<PaperRun>{PaperRun{false, *text}};
        return {};
    };
    rows.append(name);
    // A picture's share of the line and a spacer's height in points; a new block's values are the
    // model's own.
    const PaperBlock fresh(PaperBlockKind::image, QUuid());
    auto width = clampedRow<PaperBlock>(u"imageWidth"_qs, u"Width"_qs, &PaperBlock::imageWidth, 0.05, 1.0);
    // Taken from a newly made block rather than repeated as a number, so the row keeps step with
    // the model's default. That block is used for nothing else and needs no real id.
    width.initial = fresh.imageWidth;
    rows.append(width);
    auto height = clampedRow<PaperBlock>(u"height"_qs, u"Height"_qs, &PaperBlock::height, 0.0, 60.0);
    height.unit = u"pt"_qs;
    height.initial = fresh.height;
    rows.append(height);
    auto rule = flagRow<PaperBlock>(u"hasRule"_qs, u"Line"_qs, &PaperBlock::hasRule);
    rule.caption = u"A line across"_qs;
    rows.append(rule);

    // Runs after the last append so that it covers every row; a row added below this loop would
    // have no such check. The key is captured by value because the finished table outlives this
    // function's list.
    for (auto& row : rows)
        row.offered = [key = row.key](const KelvasterProject&, const PaperBlock& block) {
            return PaperBlockProperties::offered(block, key);
        };
    return rows;
}

// The keys each kind of block edits.
QStringList keysOf(PaperBlockKind kind)
{
    // These keys must match those in `makeBlockRows` letter for letter; a misspelt one raises no
    // error, its row is simply not offered. A sum and a tax block list the table and filter keys
    // too, as they can read rows of their own choosing.
    switch (kind) {
    case PaperBlockKind::heading:
    case PaperBlockKind::paragraph: return {u"text"_qs};
    case PaperBlockKind::valueLine: return {u"label"_qs, u"value"_qs};
    case PaperBlockKind::address: return {u"lines"_qs};
    case PaperBlockKind::repeatRows: return {u"table"_qs, u"keyColumn"_qs, u"keyValue"_qs};
    case PaperBlockKind::tableRow: return {u"columns"_qs};
    case PaperBlockKind::sum:
        return {u"label"_qs, u"tally"_qs, u"column"_qs, u"table"_qs, u"keyColumn"_qs, u"keyValue"_qs, u"isEmphasised"_qs};
    case PaperBlockKind::tax:
        return {u"label"_qs, u"column"_qs, u"rateColumn"_qs, u"table"_qs, u"keyColumn"_qs, u"keyValue"_qs};
    case PaperBlockKind::image: return {u"source"_qs, u"imageName"_qs, u"imageWidth"_qs};
    case PaperBlockKind::spacer: return {u"height"_qs, u"hasRule"_qs};
    case PaperBlockKind::pageBreak: return {};
    }
    // The switch has no default, so the compiler can warn about a kind without a case. This return
    // covers a value outside the enumeration, which edits nothing.
    return {};
}

} // namespace

namespace PaperProperties {

// The list is built at the first call and never changed, so references to it and pointers to its
// rows stay valid while the program runs.
const QList<PaperProperty>& rows()
{
    static const QList<PaperProperty> table = makePaperRows();
    return table;
}

// The title function of the look row in `makePaperRows`. A new look needs a case here, or its
// title is empty.
QString lookTitle(PaperLook look)
{
    switch (look) {
    case PaperLook::modern:
        return u"Modern"_qs;
    case PaperLook::classic:
        return u"Classic"_qs;
    case PaperLook::ledger:
        return u"Ledger"_qs;
    case PaperLook::workshop:
        return u"Workshop"_qs;
    case PaperLook::historic:
        return u"Historic"_qs;
    }
    return {};
}

} // namespace PaperProperties

namespace PaperBandProperties {

// The first call builds both tables, whichever band is asked for.
const QList<PaperProperty>& rows(PaperBandKind band)
{
    static const QList<PaperProperty> head = makeHeadRows();
    static const QList<PaperProperty> foot = makeFootRows();
    return band == PaperBandKind::head ? head : foot;
}

// Puts the band's raw text and a dot before the row's key, which keeps the two “isOn” rows apart.
// A foot column's key already contains a dot, so its written form has two.
QString writtenKey(PaperBandKind band, const QString& key)
{
    return rawText(band) + u'.' + key;
}

// Strips from the end until a line with text is met: “a”, “”, “b”, “” becomes “a”, “”, “b”. A list
// of empty lines only becomes empty. A line of spaces counts as text.
QStringList trimmedLines(QStringList lines)
{
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Sets one line of a copy and returns it. With “a” stored, setting index 2 to “b” gives “a”, “”,
// “b”; setting index 2 back to the empty text gives “a” again, as the filler lines are trimmed
// too. A negative index returns the list unchanged.
QStringList withLine(QStringList lines, qsizetype index, const QString& text)
{
    if (index < 0) return lines;
    while (lines.size() <= index)
        lines.append(QString());
    lines[index] = text;
    return trimmedLines(std::move(lines));
}

} // namespace PaperBandProperties

namespace PaperBlockProperties {

const QList<PaperBlockProperty>& rows()
{
    static const QList<PaperBlockProperty> table = makeBlockRows();
    return table;
}

// Depends on the block's kind alone, not on its values or the project. A key no kind knows gives
// false.
bool offered(const PaperBlock& block, QStringView key)
{
    return keysOf(block.kind).contains(key);
}

// Titles the choices of the tally row; as with `lookTitle`, a tally without a case gets an empty
// title.
QString tallyTitle(PaperTally tally)
{
    switch (tally) {
    case PaperTally::total:
        return u"Total"_qs;
    case PaperTally::count:
        return u"How many"_qs;
    case PaperTally::average:
        return u"Average"_qs;
    case PaperTally::smallest:
        return u"Smallest"_qs;
    case PaperTally::largest:
        return u"Largest"_qs;
    }
    return {};
}

// A plain run “No. ” followed by a placeholder run “x” becomes the four texts “text”, “No. ”,
// “chip”, “x”, which `runsFrom` turns back into the same two runs.
QStringList runsValue(const QList<PaperRun>& runs)
{
    QStringList value;
    value.reserve(runs.size() * 2);
    appendRuns(value, runs);
    return value;
}

std::expected<QList<PaperRun>, QString> runsFrom(const QStringList& value)
{
    // An even count guarantees that every kind word has a partner, so `value[i + 1]` below stays
    // inside the list. An empty list passes and means no runs.
    if (value.size() % 2 != 0) return std::unexpected(notRunsSentence());
    QList<PaperRun> runs;
    runs.reserve(value.size() / 2);
    for (qsizetype i = 0; i < value.size(); i += 2) {
        // Any other word refuses the whole list rather than skipping the pair, so no text is lost
        // unnoticed.
        if (value[i] != textKind && value[i] != chipKind) return std::unexpected(notRunsSentence());
        runs.append(PaperRun{value[i] == chipKind, value[i + 1]});
    }
    return runs;
}

// Every line is opened by its own marker pair, even an empty one, so blank lines survive the round
// trip. A line “Hi” and a blank line give “line”, “”, “text”, “Hi”, “line”, “”.
QStringList linesValue(const QList<QList<PaperRun>>& lines)
{
    QStringList value;
    for (const auto& line : lines) {
        value << lineKind << QString();
        appendRuns(value, line);
    }
    return value;
}

std::expected<QList<QList<PaperRun>>, QString> linesFrom(const QStringList& value)
{
    QList<QList<PaperRun>> lines;
    QStringList line;
    bool opened = false;
    // Turns the pairs gathered since the last marker into one line and empties the buffer for the
    // next. Before the first marker there is nothing to close, which `opened` tells apart from a
    // line that is open but blank. It returns the refusal, or nothing on success.
    const auto close = [&]() -> std::optional<QString> {
        if (!opened) return std::nullopt;
        const auto runs = runsFrom(line);
        if (!runs) return runs.error();
        lines.append(*runs);
        line.clear();
        return std::nullopt;
    };
    if (value.size() % 2 != 0) return std::unexpected(notRunsSentence());
    for (qsizetype i = 0; i < value.size(); i += 2) {
        if (value[i] == lineKind) {
            // A new marker ends the line before it. The text paired with the marker is not looked
            // at.
            if (auto refused = close()) return std::unexpected(*refused);
            opened = true;
            continue;
        }
        if (!opened) return std::unexpected(u"Every line of an address opens with the pair “line” and an empty text."_qs);
        // The pair is only collected here; `runsFrom` judges its kind word when the line is
        // closed.
        line << value[i] << value[i + 1];
    }
    // No marker follows the last line, so it is closed here; without this call it would be
    // dropped.
    if (auto refused = close()) return std::unexpected(*refused);
    return lines;
}

// Four texts a column, in the order `columnsFrom` expects. The width is written with 17
// significant digits, enough for any double to read back as exactly the same number.
QStringList columnsValue(const QList<PaperColumn>& columns)
{
    QStringList value;
    value.reserve(columns.size() * 4);
    for (const PaperColumn& column : columns)
        value << column.heading << column.column << QString::number(column.width, 'g', 17)
              << (column.isTrailing ? u"trailing"_qs : u"leading"_qs);
    return value;
}

std::expected<QList<PaperColumn>, QString> columnsFrom(const QStringList& value)
{
    const QString sentence =
        u"A table row's columns are given in fours: heading, source column, share of the width, “trailing” or “leading”."_qs;
    // A multiple of four keeps `value[i + 3]` inside the list. An empty list is accepted and gives
    // a row without columns.
    if (value.size() % 4 != 0) return std::unexpected(sentence);
    QList<PaperColumn> columns;
    columns.reserve(value.size() / 4);
    for (qsizetype i = 0; i < value.size(); i += 4) {
        bool number = false;
        const double width = value[i + 2].toDouble(&number);
        if (!number || !std::isfinite(width) || (value[i + 3] != u"trailing" && value[i + 3] != u"leading"))
            return std::unexpected(sentence);
        columns.append(PaperColumn{value[i], value[i + 1], width, value[i + 3] == u"trailing"});
    }
    return columns;
}

} // namespace PaperBlockProperties

} // namespace kv

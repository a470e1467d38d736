/*
 * Turns a sheet, its blocks and the project around it into the short strings the paper editor
 * shows. The functions keep no state and change nothing: each reads its arguments and builds a new
 * value, so they can be called in whatever order a refresh needs. The names from chipGroups also
 * matter beyond display, because PaperRunsField stores a chosen name in the run and later looks it
 * up in these same groups. Width and height readouts share one rounding helper.
 */
#include "designer/papers/PaperEditorTexts.h"
#include "ai/PaperFactory.h"
#include "core/authoring/PaperProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "store/ProjectStore.h"

namespace kv::PaperEditorTexts {

// The sheet's own table comes first with bare column names; the other tables follow with
// "Table.Column", so equal column names stay apart. For a sheet over Orders, its Amount reads
// "Amount" and that of Items reads "Items.Amount". A sheet whose table name matches no table gets
// qualified names throughout. Changing either spelling would make placeholders already stored in
// runs count as missing.
QList<PaperChipGroup> chipGroups(const KelvasterProject& project, const KelvasterPaper& paper)
{
    QList<PaperChipGroup> groups;
    const auto& tables = project.schema.tables;
    for (const auto& table : tables) {
        if (table.name != paper.tableName) continue;
        groups.append({table.name, table.columnNames()});
        break;
    }
    for (const auto& table : tables) {
        if (table.name == paper.tableName) continue;
        QStringList names;
        for (const QString& column : table.columnNames())
            names.append(table.name + u'.' + column);
        groups.append({table.name, names});
    }
    QStringList variables;
    for (const auto& variable : project.variables)
        variables.append(variable.name);
    // Variables and settings are left out when there are none, while a table without columns keeps
    // its group, which PaperRunsField shows as a greyed title.
    if (!variables.isEmpty()) groups.append({u"Variables"_qs, variables});
    QStringList settings;
    for (const auto& preference : project.preferences)
        settings.append(preference.name);
    if (!settings.isEmpty()) groups.append({u"Settings"_qs, settings});
    groups.append({u"The sheet"_qs, {u"@Today"_qs, u"@Page"_qs, u"@Pages"_qs}});
    return groups;
}

QString plainText(const QList<PaperRun>& runs)
{
    QString text;
    for (const PaperRun& run : runs)
        text += run.isChip ? u'[' + run.text + u']' : run.text;
    return text;
}

QString tallyTitle(PaperTally tally)
{
    return PaperBlockProperties::tallyTitle(tally);
}

// Gives one line per block, joining the parts with a middle dot. A sum labelled "Net" that totals
// Amount reads "Net · Total of Amount". Empty fields are not dropped in general, so a sum without
// a label starts with the dot.
QString summary(const PaperBlock& block)
{
    const QString dot = u" · "_qs;
    switch (block.kind) {
    case PaperBlockKind::address: {
        QStringList lines;
        for (const auto& line : block.lines)
            lines.append(plainText(line));
        return lines.join(dot);
    }
    case PaperBlockKind::heading:
    case PaperBlockKind::paragraph:
        return plainText(block.text);
    case PaperBlockKind::valueLine:
        return block.label + dot + plainText(block.value);
    case PaperBlockKind::repeatRows:
        // A repetition without a table shows a dash in its place, and one without a key column
        // reads "every row", as in "Orders · every row".
        return (block.table.isEmpty() ? u"—"_qs : block.table) + dot +
               (block.keyColumn.isEmpty() ? u"every row"_qs : block.keyColumn);
    case PaperBlockKind::tableRow: {
        QStringList headings;
        for (const auto& column : block.columns)
            headings.append(column.heading);
        return headings.join(dot);
    }
    case PaperBlockKind::sum:
        return block.label + dot + tallyTitle(block.tally) + u" of "_qs + block.column;
    case PaperBlockKind::tax:
        return block.column + u" at "_qs + block.rateColumn;
    case PaperBlockKind::image:
        return rawText(block.source) + (block.imageName.isEmpty() ? QString() : dot + block.imageName);
    case PaperBlockKind::spacer: {
        // The rule wins over the height: a spacer with a line doesn't tell its points.
        if (block.hasRule) return u"with a line"_qs;
        return heightReadout(block.height);
    }
    case PaperBlockKind::pageBreak:
        return {};
    }
    return {};
}

// Gives the symbol's name, not the drawn glyph; the editor passes names of this style through
// Symbol::glyph before showing them.
QString symbolOf(PaperBlockKind kind)
{
    switch (kind) {
    case PaperBlockKind::address:
        return u"envelope"_qs;
    case PaperBlockKind::heading:
        return u"textformat.size.larger"_qs;
    case PaperBlockKind::paragraph:
        return u"text.alignleft"_qs;
    case PaperBlockKind::valueLine:
        return u"text.append"_qs;
    case PaperBlockKind::repeatRows:
        return u"repeat"_qs;
    case PaperBlockKind::tableRow:
        return u"tablecells"_qs;
    case PaperBlockKind::sum:
        return u"sum"_qs;
    case PaperBlockKind::tax:
        return u"percent"_qs;
    case PaperBlockKind::image:
        return u"photo"_qs;
    case PaperBlockKind::spacer:
        return u"arrow.up.and.down"_qs;
    case PaperBlockKind::pageBreak:
        return u"arrow.turn.down.right"_qs;
    }
    return {};
}

QString lookTitle(PaperLook look)
{
    return PaperProperties::lookTitle(look);
}

QString lookExplanation(PaperLook look)
{
    switch (look) {
    case PaperLook::modern:
        return u"Accent bar, coloured heading, airy — agencies, software"_qs;
    case PaperLook::classic:
        return u"Centred heading, no colour, fine rules — law, notaries"_qs;
    case PaperLook::ledger:
        return u"Set tight, zebra rows, all on one page — trade, accounts"_qs;
    case PaperLook::workshop:
        return u"Strong accent, big figures, clear rules — trades, building"_qs;
    case PaperLook::historic:
        return u"Wide margins, black only, small caps — deeds, certificates"_qs;
    }
    return {};
}

QString sheetSecondLine(const KelvasterPaper& paper)
{
    // Without a table the look stands alone, so that the line doesn't begin with a separator.
    if (paper.tableName.isEmpty()) return lookTitle(paper.look);
    return paper.tableName + u" · "_qs + lookTitle(paper.look);
}

QString printedBy(const ProjectStore& store, const KelvasterPaper& paper)
{
    // Steps point at a sheet by its name, not its id, so a step counts when its optional name is
    // set and equals this sheet's exactly. Two sheets of one name would both count the same steps.
    qint64 count = 0;
    for (const auto& step : store.allSteps())
        if (step->paperName && *step->paperName == paper.name) ++count;
    if (count == 0) return u"Nothing prints this yet. Add a Make a PDF step to a button and pick it there."_qs;
    return u"Printed by "_qs + QString::number(count) + (count == 1 ? u" step."_qs : u" steps."_qs);
}

QString pictureNameWord(PaperImageSource source)
{
    switch (source) {
    case PaperImageSource::file: return u"File"_qs;
    case PaperImageSource::symbol: return u"Symbol"_qs;
    case PaperImageSource::cell: return u"Column"_qs;
    case PaperImageSource::qr:
    case PaperImageSource::barcode: return u"Content"_qs;
    }
    return u"File"_qs;
}

namespace {

// The whole part of a number, the fraction dropped; a value that is no finite number reads 0. A
// hair is added first so that 0.29 × 100, which binary fractions make 28.999…, reads 29.
qint64 paperWholePart(double value)
{
    // The finite test has to come first, since clamping leaves NaN as it is. The bounds keep the
    // value well inside qint64, where converting a larger double would be undefined. Infinity
    // therefore reads 0, not the bound.
    const double shown = std::isfinite(value) ? std::clamp(value, -1e15, 1e15) : 0.0;
    // The hair points away from zero on both sides, so negative values mirror positive ones: -12.7
    // gives -12, and -28.999… from a rounding error gives -29.
    return qint64(std::trunc(shown + (shown < 0 ? -1e-9 : 1e-9)));
}

} // namespace

QString widthReadout(double share)
{
    // The share is a fraction of 1, so 0.5 reads "50 %"; a share above 1 is not capped and 1.2
    // reads "120 %".
    return QString::number(paperWholePart(share * 100)) + u" %"_qs;
}

QString heightReadout(double points)
{
    return QString::number(paperWholePart(points)) + u" pt"_qs;
}

} // namespace kv::PaperEditorTexts

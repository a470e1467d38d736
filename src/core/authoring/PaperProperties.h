#pragma once

// The editable properties of a paper, of its two bands and of its blocks: what the paper window
// edits, with the rules that go with each write (a code's text following its content, the band
// lines trimmed of empty lines at their end, the clamps of a width and a height). The window binds
// its controls to these keys and writes through the store, so a widget-free caller (a test, the
// remote control) gets the same rules.
//
// A block's text with placeholders (runs) travels as a list of texts in pairs, the kind first:
// "text" and the words, or "chip" and the placeholder's name. An address block's lines are the
// same pairs, each line opened by the pair "line" and an empty text. A table row's columns are
// groups of four: heading, source column, share of the width, and "trailing" or "leading".

#include "core/authoring/PropertyTable.h"
#include "core/models/papers/KelvasterPaper.h"

namespace kv {

// The band of a paper a property belongs to: the head printed at the top of every page, or the
// foot at the bottom.
enum class PaperBandKind : quint8 { head, foot };

template <> struct EnumTable<PaperBandKind>
{
    static constexpr auto rows = std::to_array<EnumRow<PaperBandKind>>({
        {PaperBandKind::head, u"head"},
        {PaperBandKind::foot, u"foot"},
    });
};

using PaperProperty = PropertyRowOf<KelvasterPaper>;
using PaperBlockProperty = PropertyRowOf<PaperBlock>;

namespace PaperProperties {

// The paper's table, look, accent and density (its name is renamed with the steps that print it).
const QList<PaperProperty>& rows();
// "Modern", "Classic"…
QString lookTitle(PaperLook look);

} // namespace PaperProperties

namespace PaperBandProperties {

// The band's rows; a foot's stamp and fold marks are the paper's own, shown with the foot.
const QList<PaperProperty>& rows(PaperBandKind band);
// The name a written band property goes by in an edit: the band's and the key, "head.name".
QString writtenKey(PaperBandKind band, const QString& key);
// The lines with trailing empty lines dropped (a line of blanks is not empty).
QStringList trimmedLines(QStringList lines);
// Line `index` set to `text`, the list grown with empty lines to reach it, then trimmed as above.
QStringList withLine(QStringList lines, qsizetype index, const QString& text);
// How many foot columns have a row of their own ("columns.0"…).
inline constexpr qsizetype footColumns = 3;

} // namespace PaperBandProperties

namespace PaperBlockProperties {

// Every block property, whatever the kind.
const QList<PaperBlockProperty>& rows();
// Whether the block's kind edits the property.
bool offered(const PaperBlock& block, QStringView key);
// "Total", "How many", "Average", "Smallest", "Largest".
QString tallyTitle(PaperTally tally);

// The runs as a property value, and back; the sentence that says why a value is no runs.
QStringList runsValue(const QList<PaperRun>& runs);
std::expected<QList<PaperRun>, QString> runsFrom(const QStringList& value);
QStringList linesValue(const QList<QList<PaperRun>>& lines);
std::expected<QList<QList<PaperRun>>, QString> linesFrom(const QStringList& value);
QStringList columnsValue(const QList<PaperColumn>& columns);
std::expected<QList<PaperColumn>, QString> columnsFrom(const QStringList& value);

} // namespace PaperBlockProperties

} // namespace kv

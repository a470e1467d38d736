/*
 * Reads and edits a list box's column widths as percentages, starting each time from the fractions
 * the list box reports rather than from its stored widths.
 */
#include "core/authoring/ObjectProperties.h"

#include "core/models/objects/KListBox.h"

namespace kv::ObjectProperties {

double listBoxWidthPercent(const KelvasterObject& listBox, qsizetype column)
{
    const QList<double> shares = static_cast<const KListBox&>(listBox).columnFractions();
    return column >= 0 && column < shares.size() ? shares[column] * 100 : 0;
}

void setListBoxWidthPercent(KelvasterObject& listBox, qsizetype column, double percent)
{
    auto& list = static_cast<KListBox&>(listBox);
    QList<double> widths;
    for (const double share : list.columnFractions())
        widths.append(share * 100);
    if (column < 0 || column >= widths.size()) return;
    // Only the edited column is raised to at least 5 and the others keep their shares, so the sum
    // may leave 100: 50 and 50 with the first set to 80 stores 80 and 50.
    widths[column] = std::max(percent, 5.0);
    list.columnWidths = widths;
}

void equalListBoxWidths(KelvasterObject& listBox)
{
    static_cast<KListBox&>(listBox).columnWidths.clear();
}

} // namespace kv::ObjectProperties

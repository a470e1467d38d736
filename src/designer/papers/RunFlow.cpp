/*
 * Breaks items into rows and places them. Measuring and placing both go through the static rows
 * function with the same sizes and spacing, so the height promised for a width is the height that
 * setGeometry fills. Rows refer to items by index, which ties them to the order of m_items.
 */
#include "designer/papers/RunFlow.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include <QWidget>

namespace kv {

RunFlow::RunFlow(QWidget* parent, int spacing, int lineSpacing)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing)
{
    // Rows are placed against the whole rectangle and margins are never subtracted, so they have
    // to stay zero.
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
RunFlow::~RunFlow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QList<RunFlow::Row> RunFlow::rows(const QList<QSize>& sizes, int width, int spacing)
{
    QList<Row> rows;
    Row current;
    int x = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // A run wider than the line (a long paragraph) takes the line and scrolls inside itself.
        const QSize size(std::min(sizes[i].width(), std::max(width, 0)), sizes[i].height());
        // With widths 60, 50 and 40, spacing 4 and a line of 120, the second item ends at 64 + 50
        // = 114 and joins. The third would end at 118 + 40 = 158 and starts a new row. The spacing
        // after a row's last item is not held against it.
        if (!current.indices.isEmpty() && x + size.width() > width) {
            rows.append(current);
            current = Row();
            x = 0;
        }
        current.indices.append(i);
        current.height = std::max(current.height, size.height());
        x += size.width() + spacing;
    }
    if (!current.indices.isEmpty()) rows.append(current);
    return rows;
}

// Rows of 22 and 26 with line spacing 4 take 52; no rows at all still take 20.
int RunFlow::heightOf(const QList<Row>& rows, int lineSpacing)
{
    int height = 0;
    for (const Row& row : rows)
        height += row.height;
    if (rows.size() > 1) height += lineSpacing * int(rows.size() - 1);
    return std::max(height, 20);
}

void RunFlow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* RunFlow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* RunFlow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QSize> RunFlow::itemSizes() const
{
    QList<QSize> sizes;
    // Empty items keep an entry of zero size, so that indices into the sizes remain valid for
    // m_items.
    for (QLayoutItem* item : m_items)
        sizes.append(item->isEmpty() ? QSize(0, 0) : item->sizeHint());
    return sizes;
}

QSize RunFlow::sizeHint() const
{
    return {openWidth, heightForWidth(openWidth)};
}

QSize RunFlow::minimumSize() const
{
    // A long run does not widen the card: it is given the line's width and scrolls within it.
    int widest = 0;
    // An item 300 wide asks for 160, one 90 wide for 90.
    for (const QSize& size : itemSizes())
        widest = std::max(widest, std::min(size.width(), narrowestLine));
    return {widest, 20};
}

int RunFlow::heightForWidth(int width) const
{
    return heightOf(rows(itemSizes(), width, m_spacing), m_lineSpacing);
}

void RunFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QSize> sizes = itemSizes();
    int top = rect.top();
    for (const Row& row : rows(sizes, rect.width(), m_spacing)) {
        int x = rect.left();
        for (const qsizetype i : row.indices) {
            // The width is cut as in rows, or items would be placed differently from how the rows
            // were broken. An item 20 high in a row of 26 sits 3 lower.
            const QSize size(std::min(sizes[i].width(), rect.width()), sizes[i].height());
            m_items[i]->setGeometry(QRect(QPoint(x, top + (row.height - size.height()) / 2), size));
            x += size.width() + m_spacing;
        }
        top += row.height + m_lineSpacing;
    }
}

} // namespace kv

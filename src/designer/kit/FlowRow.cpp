/*
 * Wraps layout items into rows. The static functions do the arithmetic on plain sizes: rows()
 * breaks the list greedily, and both sizeThatFits() and places() build on it, so the height
 * reported for a width and the positions given at that width come from the same breaks. The
 * QLayout overrides feed them the items' size hints, read afresh on each call.
 */
#include "designer/kit/FlowRow.h"

#include <QWidget>

#include <cmath>

namespace kv {

FlowRow::FlowRow(double spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow()
{
    // takeAt() gives null once the list is empty, which ends the loop.
    while (auto* item = takeAt(0))
        delete item;
}

QList<FlowRow::Row> FlowRow::rows(const QList<QSizeF>& sizes, std::optional<double> maximumWidth,
                                  double spacing)
{
    QList<Row> result;
    Row current;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width();
        const double h = sizes[i].height();
        const double wanted = current.indices.isEmpty() ? w : current.width + spacing + w;
        // A first item goes in whatever its width, so no empty row is ever stored. With spacing 10
        // and a maximum of 100, widths 40, 50 and 30 give 40, then exactly 100, which still fits,
        // then 140, which starts a new row.
        if (maximumWidth && wanted > *maximumWidth && !current.indices.isEmpty()) {
            result.append(current);
            // The height starts at 0 because the max below raises it to this item's height.
            current = Row{{i}, w, 0};
        } else {
            current.indices.append(i);
            current.width = wanted;
        }
        current.height = std::max(current.height, h);
    }
    if (!current.indices.isEmpty()) result.append(current);
    return result;
}

QSizeF FlowRow::sizeThatFits(const QList<QSizeF>& sizes, std::optional<double> proposedWidth, double spacing)
{
    const auto laid = rows(sizes, proposedWidth, spacing);
    double height = 0;
    double widest = 0;
    for (const auto& row : laid) {
        height += row.height;
        widest = std::max(widest, row.width);
    }
    // Gaps lie between rows only, so three rows have two. Without the check an empty list would
    // come out as minus one gap.
    if (!laid.isEmpty()) height += spacing * double(laid.size() - 1);
    return {proposedWidth.value_or(widest), height};
}

QList<QPointF> FlowRow::places(const QList<QSizeF>& sizes, double width, double spacing, bool centred)
{
    QList<QPointF> result(sizes.size());
    double y = 0;
    for (const auto& row : rows(sizes, width, spacing)) {
        double x = 0;
        for (const auto index : row.indices) {
            // In a row 30 high, a centred item 20 high starts 5 below the row's top.
            result[index] = {x, centred ? y + (row.height - sizes[index].height()) / 2 : y};
            x += sizes[index].width() + spacing;
        }
        y += row.height + spacing;
    }
    return result;
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.takeAt(index);
}

QList<QSizeF> FlowRow::itemSizes() const
{
    QList<QSizeF> sizes;
    for (auto* item : m_items)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

QSize FlowRow::sizeHint() const
{
    return sizeThatFits(itemSizes(), std::nullopt, m_spacing).toSize();
}

QSize FlowRow::minimumSize() const
{
    // Width and height grow separately: hints of 80x20 and 30x40 give 80x40, enough for any one
    // item in a row of its own.
    QSize smallest;
    for (auto* item : m_items)
        smallest = smallest.expandedTo(item->sizeHint());
    return smallest;
}

int FlowRow::heightForWidth(int width) const
{
    // Rounded up, since a fractional spacing can make a fractional height and cutting it would
    // leave the last row short.
    return int(std::ceil(sizeThatFits(itemSizes(), double(width), m_spacing).height()));
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const auto sizes = itemSizes();
    const auto points = places(sizes, rect.width(), m_spacing, m_centred);
    // The points are relative to the origin, so the rectangle's corner is added to each.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(QRect((rect.topLeft() + points[i]).toPoint(), sizes[i].toSize()));
}

} // namespace kv

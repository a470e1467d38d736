#include "designer/data/BandedTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace kv {

BandedTable::BandedTable(QWidget* parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void BandedTable::setBand(QWidget* band)
{
    m_band = band;
    band->setParent(this);
    band->show();
    placeBand();
}

void BandedTable::placeBand()
{
    if (!m_band) return;
    const int height = m_band->sizeHint().height();
    // The rows' numbers, where they are shown, stand left of the rows and below the band.
    QHeaderView* numbers = verticalHeader();
    const int left = numbers->isHidden() ? 0 : std::max(numbers->minimumWidth(), numbers->sizeHint().width());
    setViewportMargins(left, height, 0, 0);
    const QRect area = viewport()->geometry();
    if (left > 0) numbers->setGeometry(area.x() - left, area.y(), left, area.height());
    const int width = std::max(m_band->sizeHint().width(), area.width());
    m_band->setGeometry(area.x() - horizontalScrollBar()->value(), area.y() - height, width, height);
    m_band->raise();
}

bool BandedTable::event(QEvent* event)
{
    const bool handled = QTableView::event(event);
    // The band has no layout of ours to tell: when what it holds grows or shrinks (a column's places
    // shown or hidden) its size hint changes after the fact and it asks us, its parent, to lay out.
    if (event->type() == QEvent::LayoutRequest) placeBand();
    return handled;
}

void BandedTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeBand();
}

void BandedTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0) placeBand();
}

bool BandedTable::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) placeBand();
    return QTableView::viewportEvent(event);
}

} // namespace kv

#include "designer/data/BandedTable.h"

#include "designer/kit/FocusRing.h"
#include "designer/kit/TabOrder.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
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
    // Tab is the grid's own (see tabOn): the view's going round its cells would never leave them.
    setTabKeyNavigation(false);
    connect(qApp, &QApplication::focusChanged, this, &BandedTable::followFocus);
}

void BandedTable::setBand(QWidget* band)
{
    m_band = band;
    // What of it lies beyond the grid's width is scrolled away with the cells, not cut off.
    band->setProperty("kvScrollsSideways", true);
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

bool BandedTable::holdsKeyboard() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || viewport()->isAncestorOf(focus));
}

bool BandedTable::stopsAt(const QModelIndex& index) const
{
    if (!index.isValid()) return false;
    if (m_stopsAt) return m_stopsAt(index);
    return index.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

QModelIndex BandedTable::nextStop(const QModelIndex& from, bool forward) const
{
    QAbstractItemModel* rows = model();
    if (!rows) return {};
    const int count = rows->rowCount(rootIndex()) * rows->columnCount(rootIndex());
    const int columns = rows->columnCount(rootIndex());
    int at = from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : count);
    for (at += forward ? 1 : -1; at >= 0 && at < count; at += forward ? 1 : -1) {
        const QModelIndex cell = rows->index(at / columns, at % columns, rootIndex());
        if (!isIndexHidden(cell) && stopsAt(cell)) return cell;
    }
    return {};
}

void BandedTable::goTo(const QModelIndex& index)
{
    if (index != currentIndex()) {
        // The cell's editor opens as it becomes current, and takes the keyboard.
        setCurrentIndex(index);
    } else if (!indexWidget(index) && (index.flags() & Qt::ItemIsEditable)) {
        // Quietly: a cell may open no editor.
        edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    }
    if (!holdsKeyboard()) setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void BandedTable::tabOn(bool forward, bool leaving)
{
    if (!leaving) {
        // A cell of several parts (a field and its button) is gone through before the next cell.
        QWidget* focus = QApplication::focusWidget();
        if (QWidget* editor = indexWidget(currentIndex()); editor && focus && editor->isAncestorOf(focus)) {
            QList<QWidget*> parts = TabOrder::stopsUnder(editor);
            parts.removeIf([](const QWidget* part) { return !TabOrder::stops(*part); });
            const qsizetype at = parts.indexOf(focus);
            const qsizetype to = at + (forward ? 1 : -1);
            if (at >= 0 && to >= 0 && to < parts.size())
                return parts[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        const QModelIndex next = nextStop(currentIndex(), forward);
        if (next.isValid()) return goTo(next);
    }
    leave(forward);
}

void BandedTable::leave(bool forward)
{
    if (QWidget* editor = indexWidget(currentIndex())) closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The heads in the band come before the rows: going back from the rows reaches them, going on
    // passes them by.
    QWidget* to = this;
    for (;;) {
        to = forward ? to->nextInFocusChain() : to->previousInFocusChain();
        if (!to || to == this) return setFocus(Qt::OtherFocusReason);
        if (forward ? isAncestorOf(to) : viewport()->isAncestorOf(to)) continue;
        if (to->window() == window() && TabOrder::stops(*to)) break;
    }
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool BandedTable::focusNextPrevChild(bool next)
{
    // A head in the band is a child of the grid too, and asks here: it is left to the window.
    if (!holdsKeyboard()) return QTableView::focusNextPrevChild(next);
    tabOn(next, false);
    return true;
}

void BandedTable::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Come to by Tab, the grid starts at its first cell that takes the keys; by Shift+Tab, at its last.
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (forward || event->reason() == Qt::BacktabFocusReason)
        if (const QModelIndex first = nextStop({}, forward); first.isValid()) goTo(first);
    viewport()->update();
}

void BandedTable::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        leave(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return event->accept();
    }
    const QModelIndex current = currentIndex();
    if (FocusRing::presses(*event) && current.isValid()) {
        if (m_press && m_press(current)) return event->accept();
        // Return opens the cell's editor, as typing into it does; Return or Space ticks a box.
        if (event->key() != Qt::Key_Space && (current.flags() & Qt::ItemIsEditable)) {
            edit(current, QAbstractItemView::EditKeyPressed, event);
            return event->accept();
        }
        if (current.flags() & Qt::ItemIsUserCheckable) {
            const bool on = current.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            model()->setData(current, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return event->accept();
        }
    }
    QTableView::keyPressEvent(event);
}

void BandedTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!holdsKeyboard()) return;
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    if (current.isValid())
        FocusRing::paint(painter, visualRect(current), 5);
    else
        FocusRing::paint(painter, viewport()->rect(), 4);
}

void BandedTable::followFocus(QWidget* old, QWidget* now)
{
    const auto inRows = [this](const QWidget* widget) {
        return widget && (widget == this || viewport()->isAncestorOf(widget));
    };
    if (inRows(old) || inRows(now)) viewport()->update();
    // A head reached by the keyboard is scrolled into sight with the cells under it.
    if (now && m_band && m_band->isAncestorOf(now)) {
        // A few points beside it too, for its ring.
        const int left = std::max(0, now->mapTo(m_band, QPoint(0, 0)).x() - 4);
        const int right = now->mapTo(m_band, QPoint(0, 0)).x() + now->width() + 4;
        QScrollBar* bar = horizontalScrollBar();
        const int seen = viewport()->width();
        if (left < bar->value())
            bar->setValue(left);
        else if (right > bar->value() + seen)
            bar->setValue(std::min(left, right - seen));
    }
}

} // namespace kv

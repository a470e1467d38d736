/*
 * Draws tasks as bars on a day axis beside a fixed title column, and turns mouse, wheel and pinch
 * input into taps, additions, holds and moves. setInputs() rebuilds lanes and tops through
 * GanttGrid; painting and hit testing then share those tops, range() and dayWidth(), so a pointer
 * meets what is drawn. Pointer positions pass through timelinePoint() before a task is looked up.
 * A drag changes just m_preview, and the new dates go out through onMove on release. Until the
 * wheel has scrolled the board, new inputs and resizing bring it back to its opening day.
 */
#include "designer/boards/GanttBoardView.h"

#include "designer/boards/ShapePainter.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

namespace kv {

namespace {

// Pixels the pointer must travel from the press before a drag begins; a shorter move can still be
// a click or a hold.
constexpr double ganttBoardDragMinimum = 6;
constexpr double ganttBoardHoldSlack = 10;
constexpr double ganttBoardHoldSeconds = 0.5;
// Up to 60 lanes the board asks for its full height; from 61 on it scrolls vertically instead.
constexpr qsizetype ganttBoardLaneLimit = 60;

} // namespace

GanttBoardView::GanttBoardView(QWidget* parent)
    : QWidget(parent)
{
    // Started on release and stopped by mouseDoubleClickEvent(), so that a double click does not
    // also count as a tap. The price is that each tap is reported one double click interval late.
    m_singleClick.setSingleShot(true);
    m_singleClick.setInterval(QApplication::styleHints()->mouseDoubleClickInterval());
    connect(&m_singleClick, &QTimer::timeout, this, [this] { tapAt(timelinePoint(m_clickAt)); });
}

void GanttBoardView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    relayout();
    update();
}

void GanttBoardView::relayout()
{
    m_layout = GanttGrid::lanes(m_inputs.tasks);
    m_chart = GanttGrid::chart(m_inputs.tasks, m_layout.lanes);
    m_tops = m_chart.tops;
    // The kept range is checked against the day alone and would miss changed tasks, so it is
    // dropped here, before scrollToAnchorDay() asks for it.
    m_range.reset();
    m_notice = GanttGrid::nothingToDraw(m_inputs.tasks);
    // The size hints follow the height of the lanes just laid out.
    updateGeometry();
    if (!m_userScrolled) scrollToAnchorDay();
}

double GanttBoardView::dayWidth() const
{
    // A scale of 20 pixels a day at zoom 4 would give 80 and is held at 60. The lower bound also
    // keeps the width above zero for the divisions in addAt() and dragChanged().
    return std::clamp(GanttGrid::dayWidth(m_inputs.scale) * m_zoom, 3.0, 60.0);
}

QDateTime GanttBoardView::referenceDay() const
{
    // Without a given day the clock is read on every call, so the day can change while the board
    // stands open.
    return m_inputs.today.value_or(QDateTime::currentDateTime());
}

GanttGrid::Range GanttBoardView::range() const
{
    // The axis depends on the reference day only through the start of that day.
    const QDateTime reference = referenceDay();
    const QDateTime day = GanttGrid::startOfDay(reference);
    // Equal QDateTime values can still differ in time specification, so that is compared as well.
    if (m_range && m_range->first == day && m_range->first.timeSpec() == day.timeSpec()) return m_range->second;
    m_range = std::pair(day, GanttGrid::range(m_inputs.tasks, reference));
    return m_range->second;
}

bool GanttBoardView::scrollsVertically() const
{
    return m_inputs.fillsHeight || m_layout.lanes.size() > ganttBoardLaneLimit;
}

double GanttBoardView::timelineWidth() const
{
    return double(range().days) * dayWidth();
}

// From the widget's coordinates to those of the timeline, whose x starts at the axis's first day:
// scrolled by 100, a point 20 pixels right of the title column has x 120. viewPoint() is the exact
// inverse.
QPointF GanttBoardView::timelinePoint(const QPointF& viewPoint) const
{
    return viewPoint + m_scrolled - QPointF(titleWidth, 0);
}

QPointF GanttBoardView::viewPoint(const QPointF& timelinePoint) const
{
    return timelinePoint - m_scrolled + QPointF(titleWidth, 0);
}

// Callers may pass any offset, as it is brought within the content here; content smaller than the
// view gives 0. Passing m_scrolled itself corrects the offset after the zoom or the size has
// changed.
void GanttBoardView::scrollTo(const QPointF& offset)
{
    const double maxX = std::max(0.0, titleWidth + timelineWidth() - width());
    const double maxY = scrollsVertically() ? std::max(0.0, m_layout.height - height()) : 0.0;
    m_scrolled = QPointF(std::clamp(offset.x(), 0.0, maxX), std::clamp(offset.y(), 0.0, maxY));
    update();
}

void GanttBoardView::scrollToAnchorDay()
{
    const auto axis = range();
    const double w = dayWidth();
    const QDateTime opening = GanttGrid::openingDay(m_inputs.tasks, referenceDay());
    // Two days of room are left before the opening day, unless the axis starts later than that.
    const QDateTime anchorDay = GanttGrid::day(opening, -2);
    const double position = titleWidth + std::max<qint64>(0, GanttGrid::days(axis.start, anchorDay)) * w;
    // A chart whose tasks lie away from today opens with their first days at the left edge of
    // the timeline, beside the titles.
    if (opening != GanttGrid::startOfDay(referenceDay()))
        return scrollTo(QPointF(position - titleWidth, m_scrolled.y()));
    const double boardWidth = titleWidth + double(axis.days) * w;
    // With a board 1000 wide, a view of 400 and the anchor at 500, the share is 0.5 and the offset
    // 300, which shows the anchor at 200, the middle of the view. A board narrower than the view
    // gives an offset of 0 or less, which scrollTo() holds at 0.
    const double unit = boardWidth > 0 ? std::min(1.0, position / boardWidth) : 0;
    // The anchor's point of the content meets the same point of the visible part.
    scrollTo(QPointF(unit * (boardWidth - width()), m_scrolled.y()));
}

QSize GanttBoardView::sizeHint() const
{
    return QSize(390, scrollsVertically() ? 300 : int(std::ceil(m_layout.height)));
}

QSize GanttBoardView::minimumSizeHint() const
{
    // A board that does not scroll vertically needs its whole chart height even as a minimum,
    // since scrollTo() holds its vertical offset at 0 and lower lanes could not be reached.
    return QSize(titleWidth + 40, scrollsVertically() ? 80 : int(std::ceil(m_layout.height)));
}

void GanttBoardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The anchor's offset depends on the width, so it is worked out again; a position the user
    // chose is merely brought back within bounds.
    if (!m_userScrolled)
        scrollToAnchorDay();
    else
        scrollTo(m_scrolled);
}

void GanttBoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (m_notice) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(16, 16, -16, -16);
        QFont symbolFont;
        symbolFont.setPixelSize(24);
        QFont noticeFont;
        noticeFont.setPixelSize(13);
        painter.setPen(CanvasPainter::secondary());
        const QRectF text = painter.boundingRect(box, Qt::AlignHCenter | Qt::TextWordWrap, *m_notice);
        // The symbol's 30 pixels, a gap of 6 and the text are centred as one block, so the text
        // begins 36 below its top.
        const double total = 30 + 6 + text.height();
        const double top = box.center().y() - total / 2;
        painter.setFont(symbolFont);
        painter.drawText(QRectF(box.left(), top, box.width(), 30), Qt::AlignCenter, u"⚠"_qs);
        painter.setFont(noticeFont);
        painter.drawText(QRectF(box.left(), top + 36, box.width(), text.height() + 4),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *m_notice);
        return;
    }
    const auto axis = range();
    const double w = dayWidth();
    // While the board scrolls vertically, the white ground reaches at least to the lower edge of
    // the view, even below the last lane.
    const double chartHeight = scrollsVertically() ? std::max<double>(m_layout.height, height()) : m_layout.height;
    // The timeline, in its own coordinates.
    painter.save();
    painter.translate(titleWidth - m_scrolled.x(), -m_scrolled.y());
    // This replaces the clip set at the start, so the event's rectangle is mapped into timeline
    // coordinates and taken in again.
    painter.setClipRect(QRectF(painter.transform().inverted().mapRect(QRectF(event->rect())))
                            .intersected(QRectF(0, 0, axis.days * w, chartHeight)));
    GanttGrid::fillColumn(painter, QRectF(0, 0, axis.days * w, chartHeight), Qt::white);
    // Bars depend on the axis start and the day width, which chart() is not given and zooming
    // changes, so they are placed on every paint, before drawing.
    GanttGrid::placeBars(m_chart, m_inputs.tasks, axis.start, w);
    GanttGrid::drawTimeline(m_inputs.tasks, m_layout.lanes, m_chart, axis.start, axis.days,
                            m_inputs.showsToday ? std::optional(referenceDay()) : std::nullopt, m_inputs.selected, w,
                            QSizeF(axis.days * w, chartHeight), m_preview, painter, m_scrolled.x());
    painter.restore();
    // The title column over the padding, following the lanes down.
    if (event->rect().left() < titleWidth) {
        painter.save();
        painter.setClipRect(QRectF(0, 0, titleWidth, height()).intersected(QRectF(event->rect())));
        // White shows only through a ground that is not opaque.
        if (m_inputs.ground.alpha() != 255) GanttGrid::fillColumn(painter, QRectF(0, 0, titleWidth, height()), Qt::white);
        GanttGrid::fillColumn(painter, QRectF(0, 0, titleWidth, height()), m_inputs.ground);
        // Just the vertical offset applies: the titles stay in place while the timeline moves
        // sideways beneath them.
        painter.translate(0, -std::max(0.0, m_scrolled.y()));
        GanttGrid::drawTitles(m_inputs.tasks, m_layout.lanes, m_chart, m_inputs.selected, painter,
                              QSizeF(titleWidth, m_layout.height));
        painter.restore();
    }
}

// The magnification counts from the start of the gesture, not from the last call: starting at zoom
// 1, reports of 1.5 and then 2 give 2, not 3. The content's width changes with it, so the offset
// is bounded again.
void GanttBoardView::pinchChanged(double magnification)
{
    m_zoom = std::clamp(m_zoomAtStart * magnification, 0.2, 4.0);
    scrollTo(m_scrolled);
    update();
}

void GanttBoardView::pinchEnded()
{
    // The zoom reached becomes the base of the next gesture.
    m_zoomAtStart = m_zoom;
}

void GanttBoardView::tapAt(const QPointF& p)
{
    if (m_notice) return;
    const auto hit = GanttGrid::hit(p, m_inputs.tasks, m_tops, range().start, dayWidth());
    if (hit && m_inputs.onTap) m_inputs.onTap(hit->index);
}

// Reports a new task's day and group for a free spot; a point on an existing task does nothing.
void GanttBoardView::addAt(const QPointF& p)
{
    if (m_notice || !m_inputs.onAdd) return;
    const auto axis = range();
    const double w = dayWidth();
    if (GanttGrid::hit(p, m_inputs.tasks, m_tops, axis.start, w)) return;
    // With days 20 pixels wide, x 50 is 2 days after the axis start. Rounding down, not toward
    // zero, puts x -5 on the day before it.
    const QDateTime day = GanttGrid::day(axis.start, qint64(std::floor(p.x() / w)));
    m_inputs.onAdd(day, GanttGrid::groupAt(p.y(), m_layout.lanes, m_inputs.tasks));
}

void GanttBoardView::holdAt(const QPointF& p)
{
    if (m_notice || !m_inputs.allowsHolding) return;
    const auto hit = GanttGrid::hit(p, m_inputs.tasks, m_tops, range().start, dayWidth());
    if (hit && m_inputs.onHold) m_inputs.onHold(hit->index);
}

void GanttBoardView::dragChanged(const QPointF& start, double translationX)
{
    if (m_notice || !m_inputs.isDraggable) return;
    const double w = dayWidth();
    // The first call that meets a movable task fixes its handle and dates. Later calls count the
    // whole translation from those, so shifts do not add up and the pointer may leave the bar. A
    // locked task or one without a start sets no anchor, and nothing moves.
    if (!m_anchor) {
        const auto hit = GanttGrid::hit(start, m_inputs.tasks, m_tops, range().start, w);
        if (!hit) return;
        const GanttTask* task = nullptr;
        for (const GanttTask& t : m_inputs.tasks)
            if (t.index == hit->index) {
                task = &t;
                break;
            }
        if (!task || task->locked || !task->start) return;
        m_anchor = DragAnchor{hit->index, hit->handle, *task->start, task->lastDay().value_or(*task->start), 0};
    }
    // Rounds to the nearest day: with days 20 pixels wide, 29 pixels are 1 day and 30 are 2.
    // onTick runs when this number changes, not on each mouse move.
    const qint64 shift = qint64(std::round(translationX / w));
    if (shift != m_anchor->shift) {
        m_anchor->shift = shift;
        if (m_inputs.onTick) m_inputs.onTick();
    }
    if (m_anchor->handle == GanttGrid::Handle::move) {
        m_preview = GanttPreview{m_anchor->index, GanttGrid::day(m_anchor->start, shift),
                                 GanttGrid::day(m_anchor->end, shift)};
    } else {
        // The start stays put and the end cannot pass it: a task from day 3 to day 5 pulled back
        // by 4 days ends on day 3, not day 1.
        const QDateTime end = GanttGrid::day(m_anchor->end, shift);
        m_preview = GanttPreview{m_anchor->index, m_anchor->start, std::max(m_anchor->start, end)};
    }
    updateTask(m_anchor->index);
}

void GanttBoardView::dragEnded()
{
    const auto preview = m_preview;
    const auto anchor = m_anchor;
    // Both are cleared before onMove runs, so new inputs set from there are not drawn with the old
    // preview. A drag that returns to its first dates reports nothing.
    m_preview.reset();
    m_anchor.reset();
    if (anchor) updateTask(anchor->index);
    if (preview && anchor && (preview->start != anchor->start || preview->end != anchor->end) && m_inputs.onMove)
        m_inputs.onMove(preview->index, preview->start, preview->end);
}

void GanttBoardView::updateTask(qint64 index)
{
    // The dragged task's lane across the view, and the lanes of the tasks its arrows join.
    QRectF dirty;
    // A task without a lane adds nothing. Four pixels above and below each row are repainted too.
    const auto addLane = [&](qint64 i) {
        const auto top = m_tops.constFind(i);
        if (top == m_tops.constEnd()) return;
        const double y = viewPoint(QPointF(0, *top)).y();
        dirty = dirty.united(QRectF(0, y - 4, width(), GanttGrid::rowHeight + 8));
    };
    addLane(index);
    const GanttTask* moved = nullptr;
    for (const GanttTask& t : m_inputs.tasks)
        if (t.index == index) moved = &t;
    if (moved)
        for (const GanttTask& t : m_inputs.tasks) {
            // A task names the one it follows by tag or title, and arrows are looked for in both
            // directions. The checks for an empty name keep tasks with no predecessor from
            // matching tasks with an empty tag.
            const bool linked = (!t.after.isEmpty() && (t.after == moved->tag || t.after == moved->title)) ||
                                (!moved->after.isEmpty() && (moved->after == t.tag || moved->after == t.title));
            if (linked) addLane(t.index);
        }
    update(dirty.toAlignedRect());
}

void GanttBoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A set m_pressAt marks a left press in progress; moves and releases without one go to
    // QWidget.
    m_pressAt = event->position();
    m_dragging = false;
    m_movedFar = false;
    m_pressedSince = m_clock();
}

void GanttBoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) return QWidget::mouseMoveEvent(event);
    const double distance = QLineF(*m_pressAt, event->position()).length();
    if (distance > ganttBoardHoldSlack) m_movedFar = true;
    // Once a drag has begun, coming back near the press does not end it, so a task can be returned
    // to its first day.
    if (!m_dragging && distance < ganttBoardDragMinimum) return;
    if (!m_inputs.isDraggable) {
        // Dragging is switched off: the drag is left to what lies behind the board.
        m_movedFar = true;
        event->ignore();
        return;
    }
    m_dragging = true;
    dragChanged(timelinePoint(*m_pressAt), event->position().x() - m_pressAt->x());
}

void GanttBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPointF start = *m_pressAt;
    m_pressAt.reset();
    if (m_dragging) {
        m_dragging = false;
        dragEnded();
        return;
    }
    if (m_movedFar && !m_inputs.isDraggable) return;
    // A hold is recognised on release, by the time since the press. Where holding is not allowed,
    // a long press goes on to count as a click.
    if (m_clock() - m_pressedSince >= ganttBoardHoldSeconds && !m_movedFar && m_inputs.allowsHolding) {
        holdAt(timelinePoint(start));
        return;
    }
    // A single click counts once a double click is ruled out.
    m_clickAt = start;
    m_singleClick.start();
}

void GanttBoardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The first click's release has started the timer, which must not fire now. Clearing the press
    // keeps the release that follows from starting it again.
    m_singleClick.stop();
    m_pressAt.reset();
    addAt(timelinePoint(event->position()));
}

void GanttBoardView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each wheel event is a whole gesture of its own: a notch of 120 zooms by 1.25, and one
        // the other way by 0.8.
        m_zoomAtStart = m_zoom;
        pinchChanged(std::pow(1.25, event->angleDelta().y() / 120.0));
        pinchEnded();
        event->accept();
        return;
    }
    // Devices that report pixels are followed exactly; otherwise half the angle is used, so a
    // notch of 120 scrolls 60 pixels.
    QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    if (event->modifiers() & Qt::ShiftModifier) delta = QPoint(delta.y(), delta.x());
    const QPointF before = m_scrolled;
    // From here on relayout() and resizeEvent() leave the board where the user put it.
    m_userScrolled = true;
    scrollTo(m_scrolled - QPointF(delta.x(), scrollsVertically() ? delta.y() : 0));
    // At the end of the content the event is passed on, so that a scrolling area around the board
    // can take it.
    if (m_scrolled == before)
        event->ignore();
    else
        event->accept();
}

bool GanttBoardView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Each event carries just its own change, while pinchChanged() expects the total since
            // the start: from 1 at zoom 1.2, a value of 0.1 gives 1.32.
            pinchChanged(m_zoom / m_zoomAtStart * (1 + gesture->value()));
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture) {
            pinchEnded();
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace kv

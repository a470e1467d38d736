#include "designer/boards/ShapeBoardView.h"

#include "designer/boards/ShapeGeometry.h"

#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace kv {

namespace {

constexpr double shapeBoardDragMinimum = 4;
constexpr double shapeBoardHoldSlack = 10;
constexpr qint64 shapeBoardHoldMilliseconds = 500;

double shapeBoardRounded(double value)
{
    return std::round(value); // halves away from zero
}

} // namespace

CanvasBoardView::CanvasBoardView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setMouseTracking(false);
    grabGesture(Qt::PinchGesture);
}

void CanvasBoardView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    update();
}

QRectF CanvasBoardView::zoomedBoard(const QSizeF& size) const
{
    const QRectF board = CanvasGeometry::board(size, m_inputs.keepsAspect);
    const double s = m_zoom * m_pinching;
    if (s <= 1) return board;
    return CanvasGeometry::zoomed(board, std::min(6.0, s), m_pan + m_panning, size);
}

QList<CanvasShape> CanvasBoardView::movedShapes() const
{
    if (!m_moving) return m_inputs.shapes;
    QList<CanvasShape> shapes = m_inputs.shapes;
    for (CanvasShape& shape : shapes) {
        if (shape.index != m_moving->index) continue;
        shape.x += m_moving->dx;
        shape.x2 += m_moving->dx;
        shape.y += m_moving->dy;
        shape.y2 += m_moving->dy;
        for (QPointF& p : shape.points)
            p += QPointF(m_moving->dx, m_moving->dy);
    }
    return shapes;
}

bool CanvasBoardView::ownsTheDrag() const
{
    const bool movable = m_inputs.allowsMoving && std::any_of(m_inputs.shapes.begin(), m_inputs.shapes.end(),
                                                              [](const CanvasShape& s) { return s.draggable; });
    return movable || m_inputs.isDrawable || m_zoom > 1;
}

void CanvasBoardView::pinchChanged(double magnification)
{
    m_pinching = magnification;
    update();
}

void CanvasBoardView::pinchEnded(double magnification)
{
    m_zoom = std::clamp(m_zoom * magnification, 1.0, 6.0);
    m_pinching = 1;
    if (m_zoom == 1) m_pan = QSizeF(0, 0);
    update();
}

QRectF CanvasBoardView::paintedFrame(const CanvasShape& shape) const
{
    const QRectF board = zoomedBoard();
    const double scale = board.width() / 1000;
    QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
    if (shape.kind == CanvasShape::Kind::text) frame.setHeight(std::max(frame.height(), 1e4)); // wraps downwards
    const double grow = CanvasPainter::lineWidth(shape, scale) * 3 + 8 + 6;
    return frame.adjusted(-grow, -grow - 10, grow + 24, grow);
}

void CanvasBoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, 12, 12);
    painter.setClipPath(clip);
    const QRectF board = zoomedBoard();
    QPainterPath ground;
    ground.addRoundedRect(board, 12, 12);
    painter.fillPath(ground, m_inputs.background);
    const QRectF dirty = event->rect();
    const bool everything = dirty.contains(bounds);
    const QList<CanvasShape> shown = movedShapes();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const CanvasShape& shape = shown[i];
        if (shape.hidden) continue;
        if (!everything && !paintedFrame(shape).intersects(dirty)) continue;
        painter.setOpacity(std::clamp(shape.opacity, 0.0, 1.0));
        CanvasPainter::drawShape(shape, painter, board, m_inputs.image);
        painter.setOpacity(1);
        const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
        if (m_inputs.selected == i) {
            QPainterPath ring;
            ring.addRoundedRect(frame.adjusted(-3, -3, 3, 3), 6, 6);
            painter.strokePath(ring, QPen(CanvasPainter::accent(), 2));
        }
        if (!shape.badge.isEmpty()) CanvasPainter::drawBadge(shape.badge, frame, painter);
    }
    if (m_stroke.size() >= 2) {
        QPainterPath path(CanvasGeometry::point(m_stroke[0], board));
        for (qsizetype i = 1; i < m_stroke.size(); ++i)
            path.lineTo(CanvasGeometry::point(m_stroke[i], board));
        const QColor colour = CanvasShape::colorFromText(m_inputs.penColor, CanvasPainter::grey())
                                  .value_or(CanvasPainter::primary());
        painter.strokePath(path, QPen(colour, std::max(0.5, board.width() * m_inputs.penWidth / 1000),
                                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

void CanvasBoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressAt = event->position();
    m_dragging = false;
    m_movedFar = false;
    m_pressTime.start();
    event->accept();
}

void CanvasBoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) return QWidget::mouseMoveEvent(event);
    const QPointF location = event->position();
    const double distance = QLineF(*m_pressAt, location).length();
    if (distance > shapeBoardHoldSlack) m_movedFar = true;
    if (!m_dragging && distance < shapeBoardDragMinimum) return;
    if (!m_dragging && !ownsTheDrag()) {
        // Left to what lies behind the board.
        event->ignore();
        return;
    }
    m_dragging = true;
    dragChanged(*m_pressAt, location);
}

void CanvasBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPointF start = *m_pressAt;
    m_pressAt.reset();
    const bool held = m_pressTime.isValid() && m_pressTime.elapsed() >= shapeBoardHoldMilliseconds && !m_movedFar;
    if (m_dragging) {
        m_dragging = false;
        dragEnded();
        return;
    }
    const QList<CanvasShape> shown = movedShapes();
    const auto hit = CanvasGeometry::index(start, shown, zoomedBoard());
    if (held) {
        if (m_inputs.allowsHolding && hit && m_inputs.onHold) m_inputs.onHold(*hit);
        if (m_inputs.allowsHolding) return;
    }
    if (hit && m_inputs.onTap) m_inputs.onTap(*hit);
}

void CanvasBoardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressAt.reset();
    m_zoom = 1;
    m_pan = QSizeF(0, 0);
    update();
}

void CanvasBoardView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
    const double steps = event->angleDelta().y() / 120.0;
    pinchEnded(std::pow(1.25, steps));
    event->accept();
}

bool CanvasBoardView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            pinchChanged(m_pinching * (1 + gesture->value()));
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture) {
            pinchEnded(m_pinching);
            return true;
        }
    }
    return QWidget::event(event);
}

void CanvasBoardView::dragChanged(const QPointF& start, const QPointF& location)
{
    const QRectF board = zoomedBoard();
    const double scale = board.width() > 0 ? 1000 / board.width() : 1;
    const QSizeF translation(location.x() - start.x(), location.y() - start.y());
    if (!m_moving && m_stroke.isEmpty() && m_panning.isNull()) {
        const auto hit = m_inputs.allowsMoving ? CanvasGeometry::index(start, m_inputs.shapes, board) : std::nullopt;
        const CanvasShape* grabbed = nullptr;
        if (hit)
            for (const CanvasShape& shape : m_inputs.shapes)
                if (shape.index == qint64(*hit)) {
                    grabbed = &shape;
                    break;
                }
        if (grabbed && grabbed->draggable) {
            m_moving = Moving{grabbed->index, 0, 0};
            if (m_inputs.onTick) m_inputs.onTick();
        } else if (m_inputs.isDrawable) {
            m_stroke = {CanvasGeometry::boardPoint(start, board)};
        } else if (m_zoom > 1) {
            m_panning = translation;
            update();
            return;
        } else {
            return;
        }
    }
    if (!m_panning.isNull()) {
        m_panning = translation;
        update();
    } else if (m_moving) {
        const auto before = m_moving;
        m_moving = Moving{m_moving->index, translation.width() * scale, translation.height() * scale};
        updateShape(m_moving->index, before);
    } else if (!m_stroke.isEmpty()) {
        const QPointF p = CanvasGeometry::boardPoint(location, board);
        if (QLineF(p, m_stroke.last()).length() >= 3) {
            const QPointF last = m_stroke.last();
            m_stroke.append(p);
            const double grow = std::max(0.5, board.width() * m_inputs.penWidth / 1000) + 2;
            update(QRectF(CanvasGeometry::point(last, board), CanvasGeometry::point(p, board))
                       .normalized()
                       .adjusted(-grow, -grow, grow, grow)
                       .toAlignedRect());
        }
    }
}

void CanvasBoardView::dragEnded()
{
    if (!m_panning.isNull()) {
        m_pan += m_panning;
        m_panning = QSizeF(0, 0);
    }
    const auto moved = m_moving;
    const QList<QPointF> stroke = m_stroke;
    m_moving.reset();
    m_stroke.clear();
    update();
    if (moved && (moved->dx != 0 || moved->dy != 0) && m_inputs.onMove)
        m_inputs.onMove(moved->index, shapeBoardRounded(moved->dx), shapeBoardRounded(moved->dy));
    if (stroke.size() > 1 && m_inputs.onStroke) m_inputs.onStroke(stroke);
}

void CanvasBoardView::updateShape(qint64 index, const std::optional<Moving>& before)
{
    // Only what the moved shape covered before and covers now is painted again.
    for (const CanvasShape& shape : m_inputs.shapes) {
        if (shape.index != index) continue;
        CanvasShape was = shape, now = shape;
        const auto shift = [](CanvasShape& s, const std::optional<Moving>& m) {
            if (!m) return;
            s.x += m->dx;
            s.x2 += m->dx;
            s.y += m->dy;
            s.y2 += m->dy;
            for (QPointF& p : s.points)
                p += QPointF(m->dx, m->dy);
        };
        shift(was, before);
        shift(now, m_moving);
        update(paintedFrame(was).united(paintedFrame(now)).toAlignedRect());
        return;
    }
}

} // namespace kv

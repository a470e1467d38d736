/*
 * Turns mouse drags on a thin strip into sizes proposed to its owner. A left press records the
 * pointer's place, each move hands its whole distance from there to dragChanged, and a release or
 * double click clears both the press and the start size. The handle keeps no size between drags.
 */
#include "designer/kit/ResizeHandle.h"

#include "designer/kit/Theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kv {

ResizeHandle::ResizeHandle(Axis axis, std::function<double()> value, bool inverted,
                           std::function<void(double)> onChange, std::function<void()> onReset,
                           QWidget* parent)
    : QWidget(parent), m_axis(axis), m_value(std::move(value)), m_inverted(inverted),
      m_onChange(std::move(onChange)), m_onReset(std::move(onReset))
{
    if (axis == Axis::vertical) {
        setFixedWidth(7);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setCursor(Qt::SizeHorCursor);
    } else {
        setFixedHeight(7);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::SizeVerCursor);
    }
    setToolTip(u"Drag to resize · double-click to reset"_qs);
}

void ResizeHandle::dragChanged(double translation)
{
    // The size is read once, at the first step, because translation counts from the press: reading
    // it at each step would add the distance again and again. From 200, a translation of 30
    // proposes 230, or 170 when inverted.
    if (!m_start) m_start = m_value ? m_value() : 0.0;
    const double proposed = m_inverted ? *m_start - translation : *m_start + translation;
    if (m_onChange) m_onChange(proposed);
}

void ResizeHandle::dragEnded()
{
    m_start.reset();
}

void ResizeHandle::reset()
{
    if (m_onReset) m_onReset();
}

void ResizeHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor line = Theme::colour(Theme::Colour::hairline, this);
    if (m_axis == Axis::vertical)
        painter.fillRect(QRect(width() / 2, 0, 1, height()), line);
    else
        painter.fillRect(QRect(0, height() / 2, width(), 1), line);
}

void ResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_pressedAt = event->globalPosition();
}

void ResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Without a recorded left press there is nothing to measure from; this also ignores moves
    // after a double click while the button is still held.
    if (!m_pressedAt) return;
    const QPointF moved = event->globalPosition() - *m_pressedAt;
    const double translation = m_axis == Axis::vertical ? moved.x() : moved.y();
    // A drag is recognised once the pointer has moved a point.
    if (!m_start && std::abs(moved.x()) < 1 && std::abs(moved.y()) < 1) return;
    dragChanged(translation);
}

void ResizeHandle::mouseReleaseEvent(QMouseEvent*)
{
    m_pressedAt.reset();
    dragEnded();
}

void ResizeHandle::mouseDoubleClickEvent(QMouseEvent*)
{
    m_pressedAt.reset();
    dragEnded();
    reset();
}

} // namespace kv

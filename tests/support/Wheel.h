#pragma once

// A turn of the mouse wheel over a widget, as a mouse with notches delivers it: 120 eighths of a
// degree a notch, away from the person for a positive count.

#include <QApplication>
#include <QPointF>
#include <QWheelEvent>
#include <QWidget>

namespace kv::test {

inline void turnWheel(QWidget& widget, QPointF at, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Notches over the middle of the widget, with what they queue run before the next turn.
inline void turnWheelNotches(QWidget& widget, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    turnWheel(widget, QRectF(widget.rect()).center(), 120 * notches, modifiers);
    QApplication::processEvents();
}

} // namespace kv::test

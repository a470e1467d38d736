#pragma once

// A double click with the left button as the platform delivers it: press, release, double click,
// release, with the work each event queues run before the next. A press and the double click go
// to the widget under the pointer at that moment (a view that remakes its rows on the first click
// hands the rest of the gesture to the fresh row); a release goes to the widget that took the
// press while that one lives, else to the widget under the pointer, if it is one `under` names.

#include "support/Eventually.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kv::test {

inline void doubleClickAsDelivered(const std::function<QWidget*()>& under)
{
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                     QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    QPointer<QWidget> pressed;
    for (const QEvent::Type type : sequence) {
        const bool release = type == QEvent::MouseButtonRelease;
        QWidget* widget = release && pressed ? pressed.data() : under();
        if (release && !widget) continue; // what was pressed has made way for something else
        ASSERT_TRUE(widget);
        if (!release) pressed = widget;
        const QPointF at = QRectF(widget->rect()).center();
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        ASSERT_TRUE(settled());
    }
}

} // namespace kv::test

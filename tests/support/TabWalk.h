#pragma once

// Walking a window with the keyboard as a person does: Tab (or Shift+Tab) pressed on whatever has
// the keyboard, the stops it comes to, and whether each stop shows the accent ring.

#include "support/FocusMarks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kv::test {

// A key pressed on the widget with the keyboard, the events it starts run to their end.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard";
    QTest::keyClick(to, key, modifiers);
    QApplication::processEvents();
}

inline void typeKeys(const QString& text)
{
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr) << "nothing has the keyboard";
    QTest::keyClicks(to, text);
    QApplication::processEvents();
}

// Tab (Shift+Tab going back) until the keyboard comes back to where it started, or `most` presses;
// the widgets it stood on after each press, the start last when it came round.
inline QList<QWidget*> tabRound(bool forward = true, int most = 200)
{
    QList<QWidget*> stops;
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < most; ++i) {
        pressKey(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        stops << QApplication::focusWidget();
        if (stops.last() == start) break;
    }
    return stops;
}

// Where the keyboard's mark of the widget lies in its window: round the widget, or for the editor of
// a grid's cell (or the grid itself), round its current cell.
inline QRect markRegion(QWidget* stop)
{
    for (QWidget* up = stop; up; up = up->parentWidget())
        if (auto* grid = qobject_cast<QAbstractItemView*>(up); grid && grid->currentIndex().isValid() &&
                                                                (grid == stop || grid->viewport()->isAncestorOf(stop)))
            return grid->visualRect(grid->currentIndex())
                .translated(grid->viewport()->mapTo(stop->window(), QPoint(0, 0)))
                .adjusted(-2, -2, 2, 2);
    return QRect(stop->mapTo(stop->window(), QPoint(0, 0)), stop->size()).adjusted(-3, -3, 3, 3);
}

// Whether the stop with the keyboard shows the accent ring that `without` (the same window with
// the keyboard elsewhere) does not: more accent pixels round it than before.
inline ::testing::AssertionResult showsMark(QWidget* stop, const QImage& without)
{
    const QImage with = stop->window()->grab().toImage();
    const QRect region = markRegion(stop);
    const qreal ratio = with.devicePixelRatio();
    const QRect pixels(QPoint(int(region.left() * ratio), int(region.top() * ratio)),
                       QSize(int(region.width() * ratio), int(region.height() * ratio)));
    const int now = accentPixels(with, pixels);
    const int before = accentPixels(without, pixels);
    if (now >= before + 12) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QString::fromUtf8(stop->metaObject()->className()).toStdString()
                                         << " \"" << stop->objectName().toStdString() << "\" shows " << now
                                         << " accent pixels, " << before << " without the keyboard";
}

} // namespace kv::test

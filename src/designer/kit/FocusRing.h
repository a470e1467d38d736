#pragma once

// Where the keyboard is, for a person moving through a window with Tab and the arrows: the accent
// ring every part that takes the keyboard draws round itself, and the keys that press it.

#include <QRectF>

class QAbstractButton;
class QAbstractScrollArea;
class QKeyEvent;
class QPainter;

namespace kv {

namespace FocusRing {

// The ring, two points wide, just inside `around`.
void paint(QPainter& painter, const QRectF& around, double radius);
// Return, Enter or Space without Ctrl or Alt: the keys that press a button, a card or a row.
bool presses(const QKeyEvent& event);
// Clicks the button on Return or Enter, leaving Space to the button's own press and release;
// whether it took the key.
bool clickOnReturn(QAbstractButton& button, QKeyEvent& event);
// Clicks the button when the key presses it (Return as well as Space); whether it did.
bool clickOnPress(QAbstractButton& button, QKeyEvent& event);
// Rings a scroll area while it has the keyboard, over what it shows, whatever is scrolled beneath.
void ringWhileFocused(QAbstractScrollArea& area);
// Rings any other widget while it has the keyboard (a platform tool button, say, that draws no
// mark of its own), and has a button pressed by Return as by Space.
void ringWhileFocused(QWidget& widget);
void pressOnReturn(QAbstractButton& button);

} // namespace FocusRing

} // namespace kv

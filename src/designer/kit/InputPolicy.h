#pragma once

// How the designer's widgets take the wheel and the undo keys, for the whole program at once.
//
// The wheel scrolls what lies under the pointer: a menu, a spin box or a slider changes its value
// by the wheel only while it has the keyboard (a click or Tab gives it), otherwise the turn goes on
// to the page it sits in, so reading down a page of settings changes none of them.
//
// Ctrl+Z and Ctrl+Shift+Z belong to a text field only while it has something of its own to undo
// or redo; otherwise they go on to the window's Undo and Redo, which act on the project (a name
// just committed by Return keeps the keyboard, and Ctrl+Z then takes the rename back).

#include <QObject>

class QWidget;

namespace kv {

class InputPolicy final : public QObject
{
    Q_OBJECT
public:
    // Puts the policy on every widget of the program, those made later included; once is enough.
    static void install();
    static bool isInstalled();

    // Whether a turn of the wheel over the widget changes its value: a menu, spin box or slider
    // without the keyboard does not.
    static bool takesWheel(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputPolicy(QObject* parent) : QObject(parent) {}
};

} // namespace kv

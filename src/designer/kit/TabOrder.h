#pragma once

// The order Tab goes through a window's parts where the order the widgets were made in is not the
// order they stand in: fields made afresh after the buttons beside them, a band of heads moved into
// the grid below it.

#include <QList>

class QWidget;

namespace kv::TabOrder {

// Whether Tab stops at the widget as it stands: shown, enabled, taking Tab, and not passing the
// keyboard to another widget.
bool stops(const QWidget& widget);
// The widgets under `root` (itself included) that take Tab, in the order their layouts show them
// (children no layout holds after the others): a widget that takes Tab itself is one stop, whatever
// it holds. Hidden ones are listed too, so they come in their place once shown.
QList<QWidget*> stopsUnder(QWidget* root);
// Makes Tab go through the widgets in the order given, each after the one before it.
void chain(const QList<QWidget*>& widgets);

} // namespace kv::TabOrder

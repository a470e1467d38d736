#pragma once

// A row of the inspector whose field does not fit beside its label puts the label above the field,
// so that the field gets the whole width of the pane: a button row wider than the room beside the
// label, or a menu or a file name that would be cut short. It goes back beside the label when the
// pane is wide enough again.

class QWidget;

namespace kv {

class InspectorRow;

namespace InspectorRowFit {

// Lets every inspector row under the widget follow the width it is given.
void watchRows(QWidget* column);
// Whether the row shows its label above its field.
bool isStacked(const InspectorRow& row);

} // namespace InspectorRowFit

} // namespace kv

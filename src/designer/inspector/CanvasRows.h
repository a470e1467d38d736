#pragma once

// What the canvas board's section adds to its rows: the shape columns the bound table lacks and
// the ready-made templates that fill the table.

#include "core/models/objects/KelvasterObject.h"

#include <QStringList>

class QToolButton;
class QWidget;

namespace kv {

class KCanvas;
class KelvasterProject;
class ProjectStore;

namespace CanvasRows {

// The first twelve shape columns that the bound table lacks; none without a table.
QStringList missingShapeColumns(const KelvasterProject& project, const KCanvas& canvas);
// "Columns" with "Add the shape columns"; null when nothing is missing.
QWidget* columnsRow(ProjectStore& store, const KelvasterObjectPtr& canvas, QWidget* parent);
// "Template": the menu of the four templates; null without a bound table.
QWidget* templateRow(ProjectStore& store, const KelvasterObjectPtr& canvas, QWidget* parent);
QString signature(const KelvasterProject& project, const KCanvas& canvas);

} // namespace CanvasRows

} // namespace kv

#pragma once

// What the camera's section adds to its rows: the camera access to declare with its warning, the
// capture columns the bound table lacks, and the classifier model behind "Objects".

#include "core/models/objects/KelvasterObject.h"

#include <QStringList>

class QWidget;

namespace kv {

class KCamera;
class KelvasterProject;
class ProjectStore;

namespace CameraRows {

// The capture columns the bound table has under no letter case, in capture order; none without a table.
QStringList missingCaptureColumns(const KelvasterProject& project, const KCamera& camera);
// "Access" and its note, while the project declares no camera; null once it does.
QWidget* access(ProjectStore& store, QWidget* parent);
// "Columns" with "Add the capture columns"; null when nothing is missing.
QWidget* columnsRow(ProjectStore& store, const KelvasterObjectPtr& camera, QWidget* parent);
// "Model", while the camera looks for objects; null otherwise.
QWidget* modelRow(ProjectStore& store, const KelvasterObjectPtr& camera, QWidget* parent);
// What decides which of these parts show and what they say.
QString signature(const KelvasterProject& project, const KCamera& camera);

} // namespace CameraRows

} // namespace kv

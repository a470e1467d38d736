#pragma once

// The rows of the area grid's and the settings list's sections that are no property: "Shows", one
// switch per area or preference group of the project under a header that says whether every item
// is shown, and the count of the project's areas or preferences with "Edit…", which opens the app
// sheet where they are made.

#include "core/models/objects/KelvasterObject.h"

#include <QString>

class QWidget;

namespace kv {

class KelvasterProject;
class ProjectStore;

namespace ShownItemsRows {

QWidget* showsRow(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent);
QWidget* countRow(ProjectStore& store, const KelvasterObject& object, QWidget* parent);
QString signature(const KelvasterProject& project, const KelvasterObject& object);

} // namespace ShownItemsRows

} // namespace kv

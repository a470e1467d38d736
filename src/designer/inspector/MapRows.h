#pragma once

// What the map's section adds to its rows: the own pins while it has no table, the caption of
// "Where the phone is" that says the location will be asked for, and the banner that makes a
// table of places or adds the place columns the bound table lacks.

#include "core/models/objects/KelvasterObject.h"

#include <QString>

class QWidget;

namespace kv {

class KMap;
class KelvasterProject;
class ProjectStore;

namespace MapRows {

QString locationCaption(const KelvasterProject& project, const KMap& map);
// The banner's sentence; empty when there is none.
QString bannerText(const KelvasterProject& project, const KMap& map);
// The banner with its button; null when there is none.
QWidget* banner(ProjectStore& store, const KelvasterObjectPtr& map, QWidget* parent);
// What decides which of these parts show.
QString signature(const KelvasterProject& project, const KMap& map);

} // namespace MapRows

} // namespace kv

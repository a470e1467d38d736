#pragma once

// What the 3D model's section adds to its rows: the part columns the bound table lacks, the
// import of one file beside the file's name, and the import of a folder of parts.

#include "core/models/objects/KelvasterObject.h"

#include <QStringList>

class QWidget;

namespace kv {

class KModel;
class KelvasterProject;
class PropertyRow;
class ProjectStore;

namespace ModelRows {

// The fifteen part columns that the bound table lacks; none without a table.
QStringList missingPartColumns(const KelvasterProject& project, const KModel& model);
// "Columns" with "Add the part columns"; null when nothing is missing.
QWidget* columnsRow(ProjectStore& store, const KelvasterObjectPtr& model, QWidget* parent);
// "Import…" beside the file's name.
void addImportButton(ProjectStore& store, const KelvasterObjectPtr& model, PropertyRow* fileRow);
// "Parts": the import of a folder of part files.
QWidget* partsRow(ProjectStore& store, const KelvasterObjectPtr& model, QWidget* parent);
QString signature(const KelvasterProject& project, const KModel& model);

} // namespace ModelRows

} // namespace kv

#pragma once

// What the document's section adds to its rows: while the document shows an imported file, the
// file's name with the button that imports or changes it.

#include "core/models/objects/KelvasterObject.h"

#include <QString>

class QWidget;

namespace kv {

class KDocument;
class ProjectStore;

namespace DocumentRows {

// "File"; null unless the document shows an imported file.
QWidget* fileRow(ProjectStore& store, const KelvasterObjectPtr& document, QWidget* parent);
QString signature(const KDocument& document);

} // namespace DocumentRows

} // namespace kv

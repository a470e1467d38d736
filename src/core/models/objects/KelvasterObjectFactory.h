#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// Makes design objects of the right class: from JSON by its "kind", or fresh from a kind with the
// palette's default content.
namespace KelvasterObjectFactory {

// An object of the class of the JSON's "kind" (required, one of the raw kind texts exactly).
KelvasterObjectPtr decode(JsonReader& reader);

// A fresh control of a kind with its palette defaults. Screens, bars, tab items, forms and the app
// object are never made here: for those kinds it makes a label.
KelvasterObjectPtr makeNew(ObjectKind kind, const QString& name);

// Reads one object from a whole JSON object.
std::expected<KelvasterObjectPtr, JsonError> decodeObject(const QJsonObject& object);

} // namespace KelvasterObjectFactory

// The name of the table the object is bound to: the own table of list boxes, calendars, charts,
// photo grids, canvases, Gantt charts, cameras, maps and 3D models; none for anything else.
std::optional<QString> boundTable(const KelvasterObject& object);
// A text field or a text area (which is a text field with more lines).
inline bool isTextField(const KelvasterObject& object)
{
    return isTextEntry(object.kind());
}
inline bool isBound(const KelvasterObject& object)
{
    return boundTable(object).has_value();
}
// Whether the object shows a list of its table's rows (a bound 3D model, chart, photo grid, list box or
// calendar).
bool listsRows(const KelvasterObject& object);

} // namespace kv

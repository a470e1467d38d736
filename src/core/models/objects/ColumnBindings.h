#pragma once

// What a control takes from the table it is bound to: the field that names the table and the
// fields that name its columns, each with the word for what the control reads there. Renames and
// removals follow exactly these fields, and the where-used lists count them.

#include "core/models/objects/KelvasterObject.h"

namespace kv {

struct ColumnBinding
{
    QString role;    // what the control reads from the column: "date", "label", "picture", …
    QString* column; // the field naming the column; may be empty for none
};

// The field naming the table of an object bound to one: the own table of list boxes, calendars,
// charts, photo grids, canvases, Gantt charts, cameras, documents, maps and 3D models, and a
// picker's options table; null for anything else.
std::optional<QString>* boundTableField(KelvasterObject& object);

// The fields of a bound object that name columns of its table by name (a list's headings and a
// picker's options column are not among them: they are matched differently).
QList<ColumnBinding> columnBindings(KelvasterObject& object);

} // namespace kv

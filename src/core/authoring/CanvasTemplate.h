#pragma once

// The ready-made pictures a drawing canvas's table can be filled with, as rows the shape
// model reads.

#include "core/models/rich/CanvasShape.h"
#include "core/values/EnumTable.h"

namespace kv {

enum class CanvasTemplate { room, kanban, whiteboard, sitePlan };

template <> struct EnumTable<CanvasTemplate>
{
    static constexpr std::array rows = std::to_array<EnumRow<CanvasTemplate>>({
        {CanvasTemplate::room, u"Room with tables"},
        {CanvasTemplate::kanban, u"Kanban board"},
        {CanvasTemplate::whiteboard, u"Whiteboard"},
        {CanvasTemplate::sitePlan, u"Site plan"},
    });
};
static_assert(tableIsInDeclarationOrder<CanvasTemplate>());

namespace CanvasTemplates {

// The template's records in drawing order.
QList<CanvasShape::Record> rows(CanvasTemplate which);
// The first twelve standard columns, then every later standard column some row holds, and for the
// whiteboard the Points its strokes are kept in.
QStringList columns(CanvasTemplate which);
// The rows as cells in the order of the given columns, matched ignoring case.
QList<QStringList> sampleRows(const QStringList& columnNames, CanvasTemplate which);

} // namespace CanvasTemplates

} // namespace kv

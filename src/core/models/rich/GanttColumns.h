#pragma once

// The names of the table columns a Gantt chart reads its bars from; an empty name means the
// value is not read and its default applies.

#include <QString>

namespace kv {

struct GanttColumns
{
    QString title;
    QString start;
    QString end;
    QString group;
    QString progress;
    QString after;
    QString color;
    QString locked;

    bool operator==(const GanttColumns&) const = default;
};

} // namespace kv

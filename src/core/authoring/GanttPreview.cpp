/*
 * Lays a preview's dates over a copy of the task with the same index; other tasks come back
 * unchanged.
 */
#include "core/authoring/GanttPreview.h"

namespace kv {

GanttTask GanttPreview::apply(const std::optional<GanttPreview>& preview, const GanttTask& task)
{
    if (!preview || preview->index != task.index) return task;
    GanttTask shown = task;
    shown.start = preview->start;
    shown.end = preview->end;
    return shown;
}

} // namespace kv

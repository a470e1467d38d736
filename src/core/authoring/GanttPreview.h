#pragma once

// The dates a task is shown with while it is being dragged, before they are written back.

#include "core/models/rich/GanttTask.h"

#include <QDateTime>

#include <optional>

namespace kv {

struct GanttPreview
{
    qint64 index = 0;
    QDateTime start;
    QDateTime end;

    bool operator==(const GanttPreview&) const = default;

    // The task as shown under the preview: its dates replaced when the preview is for it.
    static GanttTask apply(const std::optional<GanttPreview>& preview, const GanttTask& task);
};

} // namespace kv

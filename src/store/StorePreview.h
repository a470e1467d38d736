#pragma once

// What a project window's store asks of the preview runtime that plays its design: the runtime
// itself (RuntimePreview), or a double in tests.

#include "core/models/project/KelvasterProject.h"

#include <QCoro/QCoroTask>

#include <memory>

#include <optional>

namespace kv {

class PreviewRuntime;

class StorePreview
{
public:
    virtual ~StorePreview() = default;

    // The folder the play reads the project's asset and data files from.
    virtual std::optional<QString> projectURL() const = 0;
    // Stores the folder, telling the runtime's watchers only when it differs.
    virtual void setProjectURL(const std::optional<QString>& folder) = 0;
    // Empties the play state and opens the screen, with its opening and appearing handlers run.
    virtual QCoro::Task<> start(KelvasterProjectPtr project, QUuid screenID) = 0;
    // The play itself, for the commands that fire events, read the trace or stage facts; none in a
    // double that only records starts.
    virtual std::shared_ptr<PreviewRuntime> playing() const { return nullptr; }
};

} // namespace kv

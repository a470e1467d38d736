#pragma once

// What a live run reads of the project window it mirrors: the project of this moment, where it
// lives on disk, its revision and the window's log. The window's store provides it.

#include "core/models/project/KelvasterProject.h"
#include "devices/RunLog.h"

#include <optional>

namespace kv {

class LiveRunHost
{
public:
    virtual ~LiveRunHost() = default;
    virtual KelvasterProjectPtr project() const = 0;
    virtual std::optional<QString> documentURL() const = 0;
    virtual qint64 revision() const = 0;
    virtual RunLog& log() = 0;
};

} // namespace kv

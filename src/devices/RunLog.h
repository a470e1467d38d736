#pragma once

// Where phone runs and live runs tell the person what happened: the project window's activity
// log, reached through this seam because the log belongs to the store above.

#include <QString>

#include <optional>

namespace kv {

class RunLog
{
public:
    enum class Kind { info, success, failure };

    virtual ~RunLog() = default;
    // An entry made now, first in the log, indent 0, without jump or attachment.
    virtual void add(Kind kind, const QString& message, std::optional<double> duration) = 0;
};

} // namespace kv

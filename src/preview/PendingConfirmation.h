#pragma once

// A question the playing app asks before a handler runs, and the run that follows a yes.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace kv {

struct PendingConfirmation
{
    QString message;
    QString confirmTitle;
    bool isDestructive = false;
    // The confirmed run of the handler; it holds the runtime only weakly.
    std::function<QCoro::Task<>()> run;
};

} // namespace kv

#pragma once

// "Start a task and go on": the work begins on the next turn of the event loop, after the caller
// has returned, and only while the context object still exists.

#include <QObject>
#include <QTimer>

#include <functional>

namespace kv {

inline void postTask(QObject* context, std::function<void()> work)
{
    QTimer::singleShot(0, context, std::move(work));
}

} // namespace kv

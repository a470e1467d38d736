#pragma once

// Waiting for a coroutine from plain code: the event loop runs until the task has finished, for at
// most a minute, and its result is given back. A task that never finishes stops the program with a
// sentence rather than hanging it.
// (Benchmarks use it too, so it does without GoogleTest and its Eventually.h.)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kv::test {

inline void spinUntilFinished(const bool& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done) qFatal("a task did not finish within a minute");
}

template <class T> T finish(QCoro::Task<T> task)
{
    bool done = false;
    std::optional<T> value;
    auto follow = task.then([&](T result) {
        value = std::move(result);
        done = true;
    });
    spinUntilFinished(done);
    return std::move(*value);
}

inline void finish(QCoro::Task<> task)
{
    bool done = false;
    auto follow = task.then([&] { done = true; });
    spinUntilFinished(done);
}

} // namespace kv::test

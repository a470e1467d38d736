#pragma once

// The result of work handed to a worker thread, awaited in a coroutine and always taken up in a later
// turn of the event loop, also when the work has already finished by the time it is awaited (a
// plain co_await of a finished QFuture goes on at once, inside the call that started the work).
// What the caller says before awaiting (a "Reading…" status, a "Fetching…" line in the log) thus
// always stands before what the result brings, however fast the worker was.
//
//     const QList<PhoneReport> reports = co_await resultInALaterTurn(QtConcurrent::run(fetch));

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <coroutine>
#include <utility>

namespace kv {

template <typename T>
class LaterResult
{
public:
    explicit LaterResult(QFuture<T> future) : m_future(std::move(future)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // A watcher hears of a future that has already finished through a posted event as well.
        auto* watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, [watcher, waiting] {
            watcher->deleteLater();
            waiting.resume();
        });
        watcher->setFuture(m_future);
    }
    // Taken out of the future, so that what it holds is freed where the caller lets go of it, not
    // with the watcher (a page of many thousand records on the window's thread).
    T await_resume() { return m_future.takeResult(); }

private:
    QFuture<T> m_future;
};

template <typename T>
LaterResult<T> resultInALaterTurn(QFuture<T> future)
{
    return LaterResult<T>(std::move(future));
}

} // namespace kv

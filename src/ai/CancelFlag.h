#pragma once

// The stop flag an owner holds for the asynchronous work it started. Setting it is final; work
// that waits on the network or on a pause hears of it at once, other work at its next check.

#include <QObject>

#include <chrono>
#include <coroutine>
#include <memory>

namespace kv {

class CancelFlag final : public QObject
{
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel()
    {
        if (m_cancelled) return;
        m_cancelled = true;
        emit cancelled();
    }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

// co_await PauseUnlessCancelled(flag, duration): waits for the duration, or less when the flag is
// set meanwhile (at once when it already is). The coroutine goes on from the event loop.
class PauseUnlessCancelled
{
public:
    PauseUnlessCancelled(std::shared_ptr<CancelFlag> flag, std::chrono::milliseconds duration)
        : m_flag(std::move(flag)), m_duration(duration)
    {
    }

    bool await_ready() const noexcept { return m_flag->isCancelled(); }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<CancelFlag> m_flag;
    std::chrono::milliseconds m_duration;
};

} // namespace kv

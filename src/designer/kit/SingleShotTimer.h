#pragma once

// A wait that runs a function once when it has run its full length, and can be abandoned. Views
// that clear themselves after a while take one, so tests move time by hand instead of sleeping.

#include <QTimer>

#include <functional>
#include <memory>

namespace kv {

class SingleShotTimer
{
public:
    virtual ~SingleShotTimer() = default;
    // Starts a new wait, abandoning the one under way.
    virtual void start(int milliseconds, std::function<void()> fire) = 0;
    // Abandons the wait under way; nothing fires.
    virtual void stop() = 0;

    // A wait on the main thread's event loop.
    static std::unique_ptr<SingleShotTimer> system();
};

class QtSingleShotTimer final : public SingleShotTimer
{
public:
    QtSingleShotTimer();
    void start(int milliseconds, std::function<void()> fire) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

} // namespace kv

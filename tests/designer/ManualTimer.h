#pragma once

// A wait that moves only when the test moves time, so nothing sleeps.

#include "designer/kit/SingleShotTimer.h"

#include <functional>
#include <memory>
#include <optional>

namespace kv::test {

struct ManualClock
{
    int now = 0; // milliseconds
};

class ManualTimer final : public SingleShotTimer
{
public:
    explicit ManualTimer(std::shared_ptr<ManualClock> clock) : m_clock(std::move(clock)) {}

    void start(int milliseconds, std::function<void()> fire) override
    {
        m_due = m_clock->now + milliseconds;
        m_fire = std::move(fire);
    }
    void stop() override
    {
        m_due.reset();
        m_fire = {};
    }
    // Moves the shared clock on and fires a wait that has run its full length.
    void advanceTo(int milliseconds)
    {
        m_clock->now = milliseconds;
        if (m_due && *m_due <= m_clock->now) {
            auto fire = std::move(m_fire);
            m_due.reset();
            m_fire = {};
            if (fire) fire();
        }
    }

private:
    std::shared_ptr<ManualClock> m_clock;
    std::optional<int> m_due;
    std::function<void()> m_fire;
};

} // namespace kv::test

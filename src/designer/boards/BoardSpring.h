#pragma once

// A value that follows its target like a damped spring, given by its response (the period of the
// undamped swing, in seconds) and its damping fraction (1 comes to rest without overshoot). The
// value is worked out from the time it is asked at, so it can be read at any moment of a clock,
// and a new target taken mid-way keeps the speed the value has then.

#include <functional>

namespace kv {

class BoardSpring
{
public:
    // Seconds on a steady clock: the boards' own unless a test gives another.
    using Clock = std::function<double()>;
    static Clock steadyClock();

    explicit BoardSpring(double value = 0, double response = 0.5, double dampingFraction = 0.85);

    // Moves towards `target` from `now`; without animation the value is there at once.
    void setTarget(double target, double now, bool animated = true);
    double target() const { return m_target; }
    double value(double now) const;
    double velocity(double now) const;
    // Whether the value has come to rest at its target (it then reads as the target exactly).
    bool isSettled(double now) const;

private:
    // Displacement from the target and its speed, `t` seconds after the last start.
    void state(double t, double& displacement, double& speed) const;

    double m_target;
    double m_start = 0;
    double m_displacement = 0;
    double m_speed = 0;
    double m_omega;
    double m_zeta;
};

} // namespace kv

/*
 * Moves a number towards a target like a damped spring. The motion is solved in closed form from
 * the time since the last setTarget, so nothing is stepped per frame and skipped frames do not
 * change the path. The offset from the target and the speed at that moment are the starting
 * conditions for every later reading. Callers pass times in seconds from one clock.
 */
#include "designer/boards/BoardSpring.h"

#include <QElapsedTimer>

#include <cmath>
#include <numbers>

namespace kv {

namespace {
// Below these the swing is no longer visible: a thousandth of a point, radian or step.
constexpr double boardSpringRestDistance = 1e-4;
constexpr double boardSpringRestSpeed = 1e-3;
} // namespace

BoardSpring::Clock BoardSpring::steadyClock()
{
    // The timer is static, so every clock returned here shares one zero: the first call to any of
    // them.
    return [] {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return double(timer.nsecsElapsed()) / 1e9;
    };
}

BoardSpring::BoardSpring(double value, double response, double dampingFraction)
    : m_target(value), m_omega(2 * std::numbers::pi / std::max(response, 1e-6)), m_zeta(std::max(dampingFraction, 0.0))
{
}

void BoardSpring::state(double t, double& x, double& v) const
{
    if (m_displacement == 0 && m_speed == 0) {
        x = v = 0;
        return;
    }
    t = std::max(t, 0.0);
    const double w = m_omega, z = m_zeta, x0 = m_displacement, v0 = m_speed;
    const double decay = std::exp(-z * w * t);
    // Critical damping needs its own branch, since wd and root are both 0 at z == 1 and the other
    // formulas divide by them.
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        const double b = (v0 + z * w * x0) / wd;
        const double c = std::cos(wd * t), s = std::sin(wd * t);
        x = decay * (x0 * c + b * s);
        v = decay * ((b * wd - z * w * x0) * c - (x0 * wd + z * w * b) * s);
    } else if (z == 1) {
        const double b = v0 + w * x0;
        x = decay * (x0 + b * t);
        v = decay * (b - w * (x0 + b * t));
    } else {
        const double root = w * std::sqrt(z * z - 1);
        const double r1 = -z * w + root, r2 = -z * w - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
        v = c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
    }
}

void BoardSpring::setTarget(double target, double now, bool animated)
{
    if (!animated) {
        m_target = target;
        m_displacement = m_speed = 0;
        m_start = now;
        return;
    }
    // Read both before changing any member, as they depend on the old motion. Resting at 0 with a
    // new target of 10 stores -10, so the value still starts at 0.
    const double current = value(now), speed = velocity(now);
    m_target = target;
    m_start = now;
    m_displacement = current - target;
    m_speed = speed;
}

bool BoardSpring::isSettled(double now) const
{
    double x = 0, v = 0;
    state(now - m_start, x, v);
    // Speed counts too, because a swinging spring crosses its target at full tilt.
    return std::abs(x) < boardSpringRestDistance && std::abs(v) < boardSpringRestSpeed;
}

double BoardSpring::value(double now) const
{
    if (isSettled(now)) return m_target;
    double x = 0, v = 0;
    state(now - m_start, x, v);
    return m_target + x;
}

double BoardSpring::velocity(double now) const
{
    if (isSettled(now)) return 0;
    double x = 0, v = 0;
    state(now - m_start, x, v);
    return v;
}

} // namespace kv

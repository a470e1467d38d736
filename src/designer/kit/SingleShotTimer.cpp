#include "designer/kit/SingleShotTimer.h"

namespace kv {

std::unique_ptr<SingleShotTimer> SingleShotTimer::system()
{
    return std::make_unique<QtSingleShotTimer>();
}

QtSingleShotTimer::QtSingleShotTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The function may start the next wait, so it is moved out first.
        auto fire = std::move(m_fire);
        m_fire = {};
        if (fire) fire();
    });
}

void QtSingleShotTimer::start(int milliseconds, std::function<void()> fire)
{
    m_fire = std::move(fire);
    m_timer.start(milliseconds);
}

void QtSingleShotTimer::stop()
{
    m_timer.stop();
    m_fire = {};
}

} // namespace kv

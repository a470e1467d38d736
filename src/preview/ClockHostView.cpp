#include "preview/ClockHostView.h"

#include "preview/PostTask.h"
#include "preview/PreviewScheduler.h"

namespace kv {

ClockHostView::ClockHostView(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClockHostView::clockFired);
    m_timer.start();
}

void ClockHostView::clockFired()
{
    if (!m_isRunning || !m_project) return;
    const auto runtime = m_runtime.lock();
    if (!runtime) return;
    // Each second is its own task; a tick still waiting on a handler does not hold the next back.
    postTask(this, [runtime, project = m_project] { PreviewScheduler::tick(runtime, project); });
}

} // namespace kv

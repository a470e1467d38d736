/*
 * Suspends a coroutine until a timer runs out or the stop flag is set. Both signals lead to one
 * shared handler, which lets only the first through and frees the parentless timer.
 */
#include "ai/CancelFlag.h"

#include <QCoreApplication>
#include <QTimer>

namespace kv {

void PauseUnlessCancelled::await_suspend(std::coroutine_handle<> waiting)
{
    struct State
    {
        bool fired = false;
        QTimer* timer = nullptr;
        QMetaObject::Connection stop;
    };
    auto state = std::make_shared<State>();
    state->timer = new QTimer();
    state->timer->setSingleShot(true);
    // Whichever comes first resumes the coroutine, once; the other is undone.
    auto wake = [state, waiting] {
        if (state->fired) return;
        state->fired = true;
        QObject::disconnect(state->stop);
        state->timer->stop();
        state->timer->deleteLater();
        // Queued, so the coroutine never goes on inside the call that set the flag.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    };
    QObject::connect(state->timer, &QTimer::timeout, state->timer, wake);
    state->stop = QObject::connect(m_flag.get(), &CancelFlag::cancelled, state->timer, wake);
    state->timer->start(m_duration);
}

} // namespace kv

/*
 * Folds repeated calls into one refresh through a flag shared with the timer. The flag is cleared
 * before the refresh runs, so a call made during it queues another.
 */
#include "designer/flow/QueuedRefresh.h"

#include <QTimer>

#include <memory>

namespace kv {

std::function<void()> queuedRefresh(QObject* context, std::function<void()> refresh)
{
    auto queued = std::make_shared<bool>(false);
    auto shared = std::make_shared<std::function<void()>>(std::move(refresh));
    return [context, queued, shared] {
        if (*queued) return;
        *queued = true;
        QTimer::singleShot(0, context, [queued, shared] {
            *queued = false;
            (*shared)();
        });
    };
}

} // namespace kv

// Work on a worker thread whose result a coroutine awaits: the result is taken up in a later turn of
// the event loop, also when the work had finished before it was awaited.

#include "platform/LaterResult.h"
#include "support/Eventually.h"

#include <QCoro/QCoroTask>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace kv;

namespace {

QCoro::Task<> laterResultAwaited(QFuture<int> work, QList<int>* seen)
{
    const int result = co_await resultInALaterTurn(std::move(work));
    seen->append(result);
}

} // namespace

// What the caller does right after starting the work (here: 0) always comes before the result, whether
// the work had finished already or finishes on its worker later.
TEST(LaterResult, TheResultComesAfterWhatTheCallerDidNextHoweverFastTheWorkWas)
{
    // The worker finishes once the caller has gone on; the other work is done before it is awaited.
    QSemaphore go;
    const std::function<QFuture<int>()> works[] = {
        [&go] {
            return QtConcurrent::run([&go] {
                go.acquire();
                return 7;
            });
        },
        [] { return QtFuture::makeReadyFuture(7); },
    };
    for (const auto& work : works) {
        QList<int> seen;
        QCoro::Task<> task = laterResultAwaited(work(), &seen);
        seen.append(0);
        go.release();
        EXPECT_TRUE(test::eventuallyEq([&] { return seen; }, QList<int>{0, 7}));
    }
}

#pragma once

// Waiting for something that comes later: the event loop turns until a condition holds or a limit
// passes. A failure is a GoogleTest failure that says what was last seen, so a test that waits can
// fail (use it under ASSERT_TRUE where the rest of the test depends on it):
//
//     ASSERT_TRUE(test::eventually([&] { return board.isIdle(); }));
//     ASSERT_TRUE(test::eventuallyEq([&] { return calls.opened; }, QList<qint64>{3}));
//     EXPECT_TRUE(test::eventuallyThat([&] { return board.renderedPageCount(); }, [](int n) { return n > 0;
//     }));
//
// `settled` is for the opposite: that something did not happen once the work under way has run.

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

namespace kv::test {

// Long enough for a sanitizer build on a busy machine; a condition that holds returns at once.
inline constexpr std::chrono::milliseconds kEventuallyLimit{30000};

// One turn: delivers what is pending, then waits for the next event, a few milliseconds at most,
// so nothing spins while a worker thread or a timer is still on its way.
inline void turnEventLoop()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

// Turns the event loop until `predicate(probe())` holds; on failure says the last value `probe` gave.
template <typename Probe, typename Predicate>
::testing::AssertionResult eventuallyThat(Probe&& probe, Predicate&& predicate,
                                          std::chrono::milliseconds limit = kEventuallyLimit)
{
    const QDeadlineTimer deadline(limit);
    for (;;) {
        auto seen = probe();
        if (predicate(std::as_const(seen))) return ::testing::AssertionSuccess();
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "the condition still did not hold after " << limit.count()
                                                 << " ms; last seen: " << ::testing::PrintToString(seen);
        turnEventLoop();
    }
}

// Turns the event loop until `probe()` is true.
template <typename Probe>
::testing::AssertionResult eventually(Probe&& probe, std::chrono::milliseconds limit = kEventuallyLimit)
{
    return eventuallyThat(std::forward<Probe>(probe), [](bool held) { return held; }, limit);
}

// Turns the event loop until `probe()` equals `expected`; on failure says both.
template <typename Probe, typename T>
::testing::AssertionResult eventuallyEq(Probe&& probe, const T& expected,
                                        std::chrono::milliseconds limit = kEventuallyLimit)
{
    auto result = eventuallyThat(std::forward<Probe>(probe), [&](const auto& seen) { return seen == expected; }, limit);
    if (!result) result << "; expected: " << ::testing::PrintToString(expected);
    return result;
}

// Turns the event loop until the work queued on it has run out: every call queued to run next (a
// zero-delay single shot, a queued signal, a posted task, a pending layout) and whatever that queues
// in turn. A check that something did not happen comes after it, so that it does not pass merely
// because the work had not run yet. Work that waits for a timer of some length or for another
// thread is not waited for: wait for its outcome with `eventually`.
//
//     ASSERT_TRUE(test::settled());
//     EXPECT_TRUE(calls.pages.isEmpty());
inline ::testing::AssertionResult settled(std::chrono::milliseconds limit = kEventuallyLimit)
{
    struct QueuedWork final : QObject
    {
        int ran = 0;
        bool eventFilter(QObject* receiver, QEvent* event) override
        {
            const auto type = event->type();
            if (type == QEvent::MetaCall || type == QEvent::LayoutRequest) ++ran;
            if (const auto* timer = qobject_cast<QTimer*>(receiver); timer && type == QEvent::Timer)
                ran += timer->interval() == 0;
            return false;
        }
    } work;
    QCoreApplication::instance()->installEventFilter(&work);
    const QDeadlineTimer deadline(limit);
    for (;;) {
        // A round ends with a marker queued behind everything queued so far; a round in which the
        // marker was all that ran leaves nothing queued.
        const int before = work.ran;
        const auto reached = std::make_shared<bool>(false);
        QTimer::singleShot(0, QCoreApplication::instance(), [reached] { *reached = true; });
        auto round = eventually([&reached] { return *reached; },
                                std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        if (!round)
            return ::testing::AssertionFailure() << "queued work was still running after " << limit.count() << " ms";
        if (work.ran - before <= 1) return ::testing::AssertionSuccess();
    }
}

} // namespace kv::test

// The same helpers for tests written outside the project's namespace.
namespace test = kv::test;

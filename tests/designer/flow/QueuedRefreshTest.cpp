// The flow views answer a burst of store signals with one refresh on the next turn of the loop.

#include "designer/flow/QueuedRefresh.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace kv;

TEST(QueuedRefresh, ABurstOfSignalsRefreshesOnceOnTheNextTurn)
{
    QObject context;
    int refreshes = 0;
    const auto later = queuedRefresh(&context, [&] { ++refreshes; });
    const auto copy = later; // connected to several signals, the copies share the one request
    later();
    copy();
    later();
    EXPECT_EQ(refreshes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);
    // Once it ran, the next signal asks again.
    copy();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
}

TEST(QueuedRefresh, NoRefreshRunsAfterItsContextIsGone)
{
    auto context = std::make_unique<QObject>();
    int refreshes = 0;
    const auto later = queuedRefresh(context.get(), [&] { ++refreshes; });
    later();
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 0);
}

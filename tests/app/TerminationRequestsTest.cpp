// A termination request is taken when the window thread is free, and also when it is flooded with
// posted events that each turn of its loop works through.

#include "app/TerminationRequests.h"

#include "support/Eventually.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

// A flood of posted events: every event delivered posts the next, so that as many wait as were
// posted at first, and each moves the clock on by a millisecond.
struct Flood final : QObject
{
    qint64& now;
    int delivered = 0;
    bool running = true;
    std::function<void(int)> onEvent;

    Flood(qint64& now, int waiting) : now(now)
    {
        for (int i = 0; i < waiting; ++i)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++delivered;
        ++now;
        if (onEvent) onEvent(delivered);
        if (running) QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
    }
};

} // namespace

// A request made while ten thousand events wait, each turn of the loop delivering them all before
// the request's socket is read: the request is taken between two of them once it has waited its
// patience, well before the turn ends; and a loop that then still does not end is ended.
TEST(TerminationRequests, AFloodedWindowThreadTakesTheRequestBetweenTwoEvents)
{
    qint64 now = 0;
    int takenAt = 0;
    int endedAt = 0;
    Flood flood(now, 10000);
    TerminationRequests requests([&] { takenAt = flood.delivered; return true; },
                                 {[&] { return now; }, [&] { endedAt = flood.delivered; flood.running = false; }});
    ASSERT_TRUE(requests.isListening());
    flood.onEvent = [](int delivered) {
        if (delivered == 100) TerminationRequests::request();
    };
    ASSERT_TRUE(test::eventually([&] { return endedAt > 0; }));
    EXPECT_EQ(requests.taken(), 1);
    EXPECT_TRUE(requests.tookBetweenEvents());
    EXPECT_GE(takenAt, 100 + int(TerminationRequests::patience));
    EXPECT_LE(takenAt, 100 + int(TerminationRequests::patience) + 2) << "taken long after its patience";
    EXPECT_GE(endedAt, takenAt + int(TerminationRequests::patience));
    EXPECT_LE(endedAt, takenAt + int(TerminationRequests::patience) + 2);
    ASSERT_TRUE(test::settled());
    EXPECT_EQ(requests.taken(), 1) << "the request's byte, read late, is not taken again";
}

// Where the thread is free the request is taken on its next turn, its clock never moving. When the
// changes could be kept nowhere the program runs on and is not ended; a later request is taken.
TEST(TerminationRequests, AFreeWindowThreadTakesTheRequestAtOnce)
{
    bool keeps = false;
    bool ended = false;
    TerminationRequests requests([&] { return keeps; }, {[] { return qint64(0); }, [&] { ended = true; }});
    ASSERT_TRUE(requests.isListening());
    TerminationRequests::request();
    ASSERT_TRUE(test::eventuallyEq([&] { return requests.taken(); }, 1));
    EXPECT_FALSE(requests.tookBetweenEvents());
    keeps = true;
    TerminationRequests::request();
    ASSERT_TRUE(test::eventuallyEq([&] { return requests.taken(); }, 2));
    ASSERT_TRUE(test::settled());
    EXPECT_FALSE(ended);
}

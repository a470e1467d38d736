/*
 * Checks LiveRun, which keeps a phone supplied with the current project while it is being edited.
 * start pushes once, and pushIfChanged pushes again only when the revision has moved on; changes
 * that arrive during a push are folded into one further push. Pushing goes on after these calls
 * return, so the tests call settle before reading results. Starting and stopping go to the
 * window's log, while the outcome of a push shows only in the status and the last error.
 */
#include "devices/LiveRun.h"
#include "support/Eventually.h"
#include "support/FakeDeviceTooling.h"
#include "support/QStringPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Plays the host that LiveRun asks for project, revision and log. Changing current announces
// nothing by itself; a test has to call pushIfChanged afterwards.
class Window final : public LiveRunHost
{
public:
    KelvasterProjectPtr shown = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    qint64 current = 0;
    RecordingRunLog lines;
    KelvasterProjectPtr project() const override { return shown; }
    std::optional<QString> documentURL() const override { return std::nullopt; }
    qint64 revision() const override { return current; }
    RunLog& log() override { return lines; }
};

// The members build on each other: runner takes tooling, live takes runner and clock, so their
// order must stay. The fixed clock is what makes "sent 14:30:05" predictable in the status.
struct LiveFixture
{
    QTemporaryDir temporary;
    QByteArray previous = qgetenv("TMPDIR");
    std::shared_ptr<FakeDeviceTooling> tooling = std::make_shared<FakeDeviceTooling>();
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(14, 30, 5), QTimeZone::utc()));
    DeviceRunner runner{tooling};
    LiveRun live{runner, clock};
    std::shared_ptr<Window> window = std::make_shared<Window>();
    RunDevice device{u"PHONE-1"_qs, u"Ana's iPhone"_qs, u"iOS 18.1"_qs, true, RunDevice::Kind::device};

    LiveFixture() { qputenv("TMPDIR", temporary.path().toUtf8()); }
    ~LiveFixture() { qputenv("TMPDIR", previous); }

    // Lets the push loop run to its end.
    void settle()
    {
        // A fatal check ends only the function it stands in, so after a timeout the calling test
        // still continues with its next line.
        ASSERT_TRUE(test::eventually([this] { return !live.isPushing(); }));
    }
};

} // namespace

TEST(LiveRunTest, StartingLogsAndPushesTheCurrentProjectOnce)
{
    LiveFixture f;
    f.live.start(f.device, f.window);
    EXPECT_TRUE(f.live.isActive());
    EXPECT_EQ(f.live.status(), u"Live on Ana's iPhone"_qs);
    EXPECT_EQ(f.window->lines.messages(),
              QStringList{u"Live on Ana's iPhone — every change goes to the phone."_qs});
    EXPECT_EQ(f.window->lines.lines[0].kind, RunLog::Kind::success);
    // What the toolbar does right after a start: no new revision, so nothing more is pushed.
    f.live.pushIfChanged();
    f.settle();

    ASSERT_EQ(f.tooling->pushed.size(), 1);
    EXPECT_TRUE(f.tooling->pushed[0].endsWith(u"/live/Shop.kelvaster"_qs))
        << f.tooling->pushed[0].toStdString();
    EXPECT_TRUE(QFile::exists(f.tooling->pushed[0] + u"/project.json"_qs));
    EXPECT_EQ(f.tooling->pushedBundleIDs, QStringList{DeviceRunner::plainPlayerBundleID()});
    EXPECT_EQ(f.live.pushes(), 1);
    EXPECT_FALSE(f.live.lastError());
    EXPECT_EQ(f.live.status(), u"Live on Ana's iPhone · sent 14:30:05 · 12 KB"_qs);
    // The finished push adds no line to the log; the one entry is from the start.
    EXPECT_EQ(f.window->lines.lines.size(), 1);
}

TEST(LiveRunTest, APushThatCopiedNothingShowsNoByteCountAndAnUnreachablePhoneSaysSo)
{
    LiveFixture f;
    // An empty report still means the phone was reached, so the push counts and only the size is
    // left out of the status. No report at all, as set further down, means failure and leaves the
    // count at 1.
    f.tooling->pushAnswer = DeviceTooling::PushReport{};
    f.live.start(f.device, f.window);
    f.settle();
    EXPECT_EQ(f.live.status(), u"Live on Ana's iPhone · sent 14:30:05"_qs);
    EXPECT_EQ(f.live.pushes(), 1);

    f.tooling->pushAnswer = std::nullopt;
    f.window->current = 1;
    f.live.pushIfChanged(1);
    f.settle();
    EXPECT_EQ(f.live.status(), u"Live — could not reach Ana's iPhone"_qs);
    EXPECT_EQ(f.live.lastError(), u"The phone did not take the project."_qs);
    EXPECT_EQ(f.live.pushes(), 1);
    // Failures stay out of the log.
    EXPECT_EQ(f.window->lines.lines.size(), 1);
}

TEST(LiveRunTest, ChangesDuringAPushLeadToExactlyOneMorePushWithTheNewestProject)
{
    LiveFixture f;
    f.live.start(f.device, f.window);
    // There is no settle between these calls, so they meet the push from start still under way.
    // Ten revisions collapse into one waiting push, which makes two in total, and the last one
    // carries revision 10.
    for (qint64 revision = 1; revision <= 10; ++revision) {
        f.window->current = revision;
        f.live.pushIfChanged(revision);
    }
    EXPECT_TRUE(f.live.isPending());
    f.settle();
    EXPECT_EQ(f.tooling->pushed.size(), 2);
    EXPECT_EQ(f.live.pushes(), 2);
    EXPECT_EQ(f.live.lastRevision(), 10);
    EXPECT_FALSE(f.live.isPending());
}

TEST(LiveRunTest, StoppingLogsOnceAndEmptiesTheStatus)
{
    LiveFixture f;
    f.live.start(f.device, f.window);
    f.settle();
    f.live.stop();
    EXPECT_FALSE(f.live.isActive());
    EXPECT_EQ(f.live.status(), QString());
    // Stopping again while already off must not add a second "Live off" line.
    f.live.stop();
    EXPECT_EQ(f.window->lines.messages(),
              (QStringList{u"Live on Ana's iPhone — every change goes to the phone."_qs,
                           u"Live off — Ana's iPhone keeps the last version."_qs}));
    EXPECT_EQ(f.window->lines.lines[1].kind, RunLog::Kind::info);
    // Off, a change pushes nothing.
    f.live.pushIfChanged(5);
    EXPECT_FALSE(f.live.isPushing());
    EXPECT_EQ(f.tooling->pushed.size(), 1);
}

TEST(LiveRunTest, AProjectThatCannotBeStagedIsReportedInTheStatus)
{
    LiveFixture f;
    f.window->shown = KelvasterProject::make(u"../Shop"_qs, u"com.example.shop"_qs);
    f.live.start(f.device, f.window);
    f.settle();
    EXPECT_TRUE(f.live.status().startsWith(u"Live — "_qs)) << f.live.status().toStdString();
    // The status repeats the last error behind "Live — ", so both always give the same reason. The
    // name "../Shop" fails at staging, and nothing reaches the tooling.
    EXPECT_EQ(u"Live — "_qs + f.live.lastError().value_or(QString()), f.live.status());
    EXPECT_TRUE(f.tooling->pushed.isEmpty());
}

TEST(LiveRunTest, ByteCountsReadAsFileSizes)
{
    // Units step by 1000, not 1024. Kilobytes are whole, so 12'499 reads "12 KB"; megabytes keep
    // one decimal, so 1'540'000 reads "1.5 MB"; gigabytes keep two. Trailing zeros are dropped,
    // and a single byte is written in the singular.
    const QList<std::pair<qint64, QString>> cases = {
        {1, u"1 byte"_qs},
        {999, u"999 bytes"_qs},
        {12'000, u"12 KB"_qs},
        {12'499, u"12 KB"_qs},
        {1'000'000, u"1 MB"_qs},
        {1'540'000, u"1.5 MB"_qs},
        {2'250'000'000, u"2.25 GB"_qs},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(LiveRun::byteCountText(bytes), text) << bytes;
}

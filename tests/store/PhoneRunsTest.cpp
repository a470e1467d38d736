/*
 * Checks what the store's log and status message say about work with a phone: reports fetched from
 * it, runs and live runs. A report becomes a headline entry with its details indented below it,
 * and the status message counts the reports. PhoneFixture points the data and temporary folders
 * into the test's own folder, while its devices object holds what a test sets up beforehand, such
 * as the container or the player app, and what it reads back, such as the pushes.
 */
#include "store/StoreSupport.h"
#include "support/QStringPrinting.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

const RunDevice simulator{u"SIM"_qs, u"iPhone 15"_qs, u"iOS 18.2"_qs, true, RunDevice::Kind::simulator};

// The designer's folders and temporary work land in the fixture's folder.
struct PhoneFixture : StoreFixture
{
    // Both old values are read by member initialisers, which run before the constructor body
    // overwrites the variables.
    QByteArray previousData = qgetenv("XDG_DATA_HOME");
    QByteArray previousTemporary = qgetenv("TMPDIR");
    PhoneFixture()
    {
        // path() comes from the base, which is complete by now. Whatever the base constructor
        // looked up still saw the old values.
        qputenv("XDG_DATA_HOME", path(u"data"_qs).toUtf8());
        QDir().mkpath(path(u"tmp"_qs));
        qputenv("TMPDIR", path(u"tmp"_qs).toUtf8());
    }
    // This body runs before the base is torn down, so the old values are back by then.
    ~PhoneFixture()
    {
        qputenv("XDG_DATA_HOME", previousData);
        qputenv("TMPDIR", previousTemporary);
    }
};

// The parts of a log entry the tests spell out, with memberwise equality so that a whole log
// compares with a literal list.
struct Line
{
    QString message;
    ActivityLog::Kind kind;
    qint64 indent;
    std::optional<ActivityLog::Jump> jump;
    std::optional<QString> attachment;
    bool operator==(const Line&) const = default;
};

QList<Line> lines(const ProjectStore& store)
{
    QList<Line> result;
    for (const ActivityLog::Entry& entry : store.log().entries())
        result.append({entry.message, entry.kind, entry.indent, entry.jump, entry.attachment});
    return result;
}

} // namespace

TEST(PhoneRunsTest, ReportsReadInTheirOwnOrderFromTheTopOfTheLog)
{
    PhoneFixture f;
    // Lies inside the reports folder, which is what lets it become an attachment.
    const QString picture = *PhoneReport::reportsFolder() + u"/20260302T090000-report-1.png"_qs;
    const QList<PhoneReport> reports = {
        {u"report-1"_qs,
         u"Total is wrong"_qs,
         u"Cart"_qs,
         {u"Tap Pay"_qs, u"Add tax"_qs, u"Show total"_qs},
         u"Card declined"_qs,
         QString(),
         picture},
        {u"report-2"_qs, QString(), u"Home"_qs, {}, QString(), QString(), std::nullopt},
    };
    f.store->showReports(reports, simulator);
    const auto failure = ActivityLog::Kind::failure;
    const auto info = ActivityLog::Kind::info;
    // The first report gives five lines: its headline, the alert, then the three steps in the
    // order they were taken. The second has no note, so a fixed phrase takes its place, and having
    // neither alert nor steps it gives one line. Only headlines carry a jump to the screen.
    EXPECT_EQ(lines(*f.store), (QList<Line>{
                                   {u"Total is wrong — Cart"_qs, failure, 0,
                                    ActivityLog::Jump{u"Cart"_qs, std::nullopt}, picture},
                                   {u"Alert: Card declined"_qs, info, 1, std::nullopt, std::nullopt},
                                   {u"Tap Pay"_qs, info, 1, std::nullopt, std::nullopt},
                                   {u"Add tax"_qs, info, 1, std::nullopt, std::nullopt},
                                   {u"Show total"_qs, info, 1, std::nullopt, std::nullopt},
                                   {u"Reported from the phone — Home"_qs, failure, 0,
                                    ActivityLog::Jump{u"Home"_qs, std::nullopt}, std::nullopt},
                               }));
    EXPECT_EQ(f.store->statusMessage(), u"2 reports from iPhone 15"_qs);

    f.store->showReports({reports[1]}, simulator);
    EXPECT_EQ(f.store->statusMessage(), u"1 report from iPhone 15"_qs);
}

TEST(PhoneRunsTest, NoReportsLeaveAHintAndTheStatusAsItWas)
{
    PhoneFixture f;
    // Set beforehand so that an overwritten or cleared status would show.
    f.store->setStatusMessage(u"Saved"_qs);
    f.store->showReports({}, simulator);
    EXPECT_EQ(
        lines(*f.store),
        (QList<Line>{{u"Nothing reported from iPhone 15. Hold two fingers on the player to write one."_qs,
                      ActivityLog::Kind::info, 0, std::nullopt, std::nullopt}}));
    EXPECT_EQ(f.store->statusMessage(), u"Saved"_qs);
}

TEST(PhoneRunsTest, APictureOutsideTheReportsFolderIsNotAttached)
{
    PhoneFixture f;
    // The path begins with the reports folder but climbs out of it through "..", so comparing
    // beginnings alone would take it for one inside.
    const QList<PhoneReport> reports = {{u"report-1"_qs,
                                         u"Look"_qs,
                                         u"Cart"_qs,
                                         {},
                                         QString(),
                                         QString(),
                                         *PhoneReport::reportsFolder() + u"/../../../etc/passwd"_qs}};
    f.store->showReports(reports, simulator);
    // The report itself is still logged; only its picture is dropped.
    ASSERT_EQ(f.store->log().entries().size(), 1);
    EXPECT_FALSE(f.store->log().entries().first().attachment);
}

TEST(PhoneRunsTest, FetchingNowTakesTheSimulatorsReportsAndShowsThem)
{
    PhoneFixture f;
    f.devices->container = f.path(u"container"_qs);
    QDir().mkpath(f.path(u"container/Documents/Remote/out"_qs));
    // Only a note and a screen are given: a report is read without the other fields.
    writeFile(f.path(u"container/Documents/Remote/out/report-1.json"_qs),
              R"({"note":"Odd","screen":"Cart"})");
    // One call both returns the reports and shows them, so showReports is not called here.
    const QList<PhoneReport> reports = f.store->fetchReportsNow(simulator);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].note, u"Odd"_qs);
    EXPECT_EQ(logMessages(*f.store), QStringList{u"Odd — Cart"_qs});
    EXPECT_EQ(f.store->statusMessage(), u"1 report from iPhone 15"_qs);
}

TEST(PhoneRunsTest, ARunSaysHowItWentInTheStatusMessage)
{
    PhoneFixture f;
    f.devices->simulators = {simulator};
    ASSERT_TRUE(finish(f.store->runOnDevice(simulator)));
    EXPECT_EQ(f.store->statusMessage(), u"Running on the simulator."_qs);
    // One run leaves two entries, with the outcome above the line that names the device.
    EXPECT_EQ(logMessages(*f.store), (QStringList{u"Running on the simulator."_qs, u"Run on iPhone 15"_qs}));

    f.devices->playerApp = std::nullopt;
    // finish gives true for this failed run as well: it tells that the run ended, and the status
    // message tells how.
    ASSERT_TRUE(finish(f.store->runOnDevice(simulator)));
    EXPECT_EQ(f.store->statusMessage(), u"The player app has not been built yet."_qs);
}

TEST(PhoneRunsTest, StartingLiveRunLogsAndPushesTheProjectOnce)
{
    PhoneFixture f;
    f.store->startLiveRun(simulator);
    EXPECT_TRUE(f.store->live().isActive());
    EXPECT_EQ(logMessages(*f.store), QStringList{u"Live on iPhone 15 — every change goes to the phone."_qs});
    // The push is still under way when startLiveRun returns, while the live state and the log line
    // are there at once. Counting pushes earlier would depend on timing.
    ASSERT_TRUE(spinUntil([&] { return !f.store->live().isPushing(); }));
    EXPECT_EQ(f.devices->pushed.size(), 1);
    // An exact time can be expected only because it does not come from the machine's clock.
    EXPECT_EQ(f.store->live().status(), u"Live on iPhone 15 · sent 09:00:00 · 12 KB"_qs);
}

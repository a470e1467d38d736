/*
 * Checks how reports written by the player are fetched from a simulator or a phone. A simulator's
 * outbox is a local folder that is read in name order and emptied of its reports, whereas a phone
 * is asked for numbered files one at a time and keeps them. Either way copies land in the reports
 * folder under names that begin with the fetch time, so repeated fetches don't overwrite each
 * other. The fixture lays out both sources under one temporary folder.
 */
#include "devices/PhoneReport.h"
#include "support/FakeDeviceTooling.h"
#include "support/QStringPrinting.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

using test::writeFile;

// The old variables are saved as members before the constructor body replaces them, and the
// destructor puts them back before the folder is removed.
struct ReportFixture
{
    QTemporaryDir dir;
    QByteArray previousData = qgetenv("XDG_DATA_HOME");
    QByteArray previousTemporary = qgetenv("TMPDIR");
    FakeDeviceTooling tooling;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(14, 30, 5), QTimeZone::utc())};
    RunDevice simulator{u"SIM"_qs, u"iPhone 16"_qs, u"iOS 18.2"_qs, true, RunDevice::Kind::simulator};
    RunDevice phone{u"PHONE"_qs, u"Ana's iPhone"_qs, u"iOS 18.1"_qs, true, RunDevice::Kind::device};

    ReportFixture()
    {
        qputenv("XDG_DATA_HOME", dir.filePath(u"data"_qs).toUtf8());
        qputenv("TMPDIR", dir.filePath(u"tmp"_qs).toUtf8());
        // Pointing TMPDIR at a folder does not create it, so it is made here before anything needs
        // temporary files.
        QDir().mkpath(dir.filePath(u"tmp"_qs));
        tooling.container = dir.filePath(u"container"_qs);
        tooling.phoneFolder = dir.filePath(u"phone"_qs);
    }
    ~ReportFixture()
    {
        qputenv("XDG_DATA_HOME", previousData);
        qputenv("TMPDIR", previousTemporary);
    }
    QString outbox() const { return dir.filePath(u"container/Documents/Remote/out"_qs); }
    QString reports() const { return *PhoneReport::reportsFolder(); }
};

} // namespace

TEST(PhoneReportTest, TheStampIsTheStartInUtcWithoutSeparators)
{
    // 15:30:05 at an offset of 3600 seconds is 14:30:05 in UTC, hence 143005.
    EXPECT_EQ(PhoneReport::stamp(QDateTime(QDate(2026, 12, 12), QTime(15, 30, 5), QTimeZone(3600))),
              u"20261212T143005"_qs);
}

TEST(PhoneReportTest, ASimulatorGivesItsReportsInNameOrderOnceAndKeepsCopies)
{
    ReportFixture f;
    // report-b is written before report-a, so the expected order can't come from the order of
    // writing.
    writeFile(
        f.outbox() + u"/report-b.json"_qs,
        R"({"note":"Total is wrong","screen":"Cart","trace":["Tap Pay","Show total"],"alert":"Oops","notice":"n","extra":1})");
    // The number among the texts spoils the whole trace: the report is still read, but with an
    // empty trace and not with just "one".
    writeFile(f.outbox() + u"/report-a.json"_qs, R"({"screen":"Home","trace":["one",2]})");
    writeFile(f.outbox() + u"/report-a.png"_qs, "PNG");
    // Valid JSON that isn't an object yields neither a report nor a copy, yet it leaves the outbox
    // like the others. note.json lacks the report- prefix and stays where it is.
    writeFile(f.outbox() + u"/report-c.json"_qs, R"(["not", "an", "object"])");
    writeFile(f.outbox() + u"/note.json"_qs, R"({"note":"not a report"})");

    const QList<PhoneReport> reports =
        PhoneReport::fetch(f.tooling, f.simulator, u"com.zoruri.player"_qs, f.clock);
    ASSERT_EQ(reports.size(), 2);
    const QString kept = f.reports() + u"/20261212T143005-report-a"_qs;
    // Keys absent from the file give empty fields, and the picture's path points at the kept copy,
    // since the original is gone from the outbox.
    EXPECT_EQ(reports[0], (PhoneReport{u"report-a"_qs, {}, u"Home"_qs, {}, {}, {}, kept + u".png"_qs}));
    EXPECT_EQ(reports[1], (PhoneReport{u"report-b"_qs,
                                       u"Total is wrong"_qs,
                                       u"Cart"_qs,
                                       {u"Tap Pay"_qs, u"Show total"_qs},
                                       u"Oops"_qs,
                                       u"n"_qs,
                                       std::nullopt}));
    EXPECT_EQ(QDir(f.outbox()).entryList(QDir::Files), QStringList{u"note.json"_qs});
    EXPECT_EQ(QDir(f.reports()).entryList(QDir::Files),
              (QStringList{u"20261212T143005-report-a.json"_qs, u"20261212T143005-report-a.png"_qs,
                           u"20261212T143005-report-b.json"_qs}));
    QFile copy(f.reports() + u"/20261212T143005-report-b.json"_qs);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy keeps keys that PhoneReport has no field for, so nothing the player wrote is lost.
    EXPECT_TRUE(copy.readAll().contains("\"extra\":1"));

    EXPECT_TRUE(PhoneReport::fetch(f.tooling, f.simulator, u"com.zoruri.player"_qs, f.clock).isEmpty());
}

TEST(PhoneReportTest, WithoutAPlayerContainerNothingIsFetched)
{
    ReportFixture f;
    f.tooling.container = std::nullopt;
    EXPECT_TRUE(PhoneReport::fetch(f.tooling, f.simulator, u"com.zoruri.player"_qs, f.clock).isEmpty());
}

TEST(PhoneReportTest, APhoneGivesItsNumberedReportsUpToTheFirstGapAndKeepsThem)
{
    ReportFixture f;
    const QString out = f.dir.filePath(u"phone/Documents/Remote/out/"_qs);
    writeFile(out + u"report-1.json"_qs, R"({"note":"first","screen":"Home"})");
    writeFile(out + u"report-1.png"_qs, "PNG");
    writeFile(out + u"report-2.json"_qs, R"({"screen":"Cart"})");
    // Number 3 is missing, so the fetch stops there and report-4 is never asked for.
    writeFile(out + u"report-4.json"_qs, R"({"screen":"Lost"})");

    QList<PhoneReport> reports = PhoneReport::fetch(f.tooling, f.phone, u"com.zoruri.player"_qs, f.clock);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].note, u"first"_qs);
    EXPECT_EQ(reports[0].picture, f.reports() + u"/20261212T143005-report-1.png"_qs);
    EXPECT_EQ(reports[1].name, u"report-2"_qs);
    EXPECT_FALSE(reports[1].picture);
    EXPECT_FALSE(f.tooling.phoneCopies.contains(u"Documents/Remote/out/report-4.json"_qs));

    // Nothing is taken off a phone: a later fetch gets the same reports under its own stamp.
    f.clock.advance(60'000);
    reports = PhoneReport::fetch(f.tooling, f.phone, u"com.zoruri.player"_qs, f.clock);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_TRUE(QFile::exists(f.reports() + u"/20261212T143105-report-2.json"_qs));
    EXPECT_TRUE(QFile::exists(f.reports() + u"/20261212T143005-report-2.json"_qs));
}

TEST(PhoneReportTest, AnUnreachablePhoneGivesNoReports)
{
    ReportFixture f;
    f.tooling.phoneFolder.clear();
    EXPECT_TRUE(PhoneReport::fetch(f.tooling, f.phone, u"com.zoruri.player"_qs, f.clock).isEmpty());
    // One failed request for the first report ends the fetch, without trying its picture or a
    // second number.
    EXPECT_EQ(f.tooling.phoneCopies, QStringList{u"Documents/Remote/out/report-1.json"_qs});
}

#include "samples/VidozoExampleBuilder.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::VidozoExample;

namespace {

struct Disk
{
    QTemporaryDir root;
    QString samples = root.filePath(u"Kelvaster Zoruri/Samples"_qs);
    QString data = samples + u"/Vidozo.kelvaster/data"_qs;
    QStringList reports;

    // Opens the small example; the labels reported on the way are kept in `reports`.
    KelvasterProjectPtr open(const QDateTime& programDate = {})
    {
        reports.clear();
        auto opened = openOrBuildIn(
            samples, true,
            [&](const QString& label, double fraction) {
                reports.append(label + u' ' + QString::number(fraction));
            },
            programDate);
        EXPECT_TRUE(opened) << opened.error().toStdString();
        return opened ? *opened : nullptr;
    }

    // Adds a line to a data file, so that a rewrite of it shows.
    void mark(const QString& fileName)
    {
        QFile file(QDir(data).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("marked\n");
    }
    bool isMarked(const QString& fileName)
    {
        QFile file(QDir(data).filePath(fileName));
        return file.open(QIODevice::ReadOnly) && file.readAll().endsWith("marked\n");
    }
};

} // namespace

TEST(VidozoOnDisk, BuildsOnceThenReusesTheSavedCopy)
{
    Disk disk;
    const auto first = disk.open();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, u"Vidozo"_qs);
    EXPECT_FALSE(first->screens.isEmpty());
    ASSERT_EQ(disk.reports.size(), 21);
    EXPECT_EQ(disk.reports.first(), u"Building the app 0"_qs);
    EXPECT_EQ(disk.reports[1], u"Customers 0"_qs);
    EXPECT_EQ(disk.reports.last(), u"Done 1"_qs);
    EXPECT_TRUE(VidozoData::missingFiles(disk.data).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(disk.samples + u"/Vidozo.kelvaster/project.json"_qs));

    disk.mark(u"customers.csv"_qs);
    const auto second = disk.open();
    ASSERT_TRUE(second);
    EXPECT_TRUE(disk.reports.isEmpty());
    EXPECT_EQ(second->screens.size(), first->screens.size());
    EXPECT_TRUE(disk.isMarked(u"customers.csv"_qs));
}

TEST(VidozoOnDisk, RepairsOnlyWhatIsMissingOrStale)
{
    Disk disk;
    ASSERT_TRUE(disk.open());
    disk.mark(u"customers.csv"_qs);
    disk.mark(u"work-days.csv"_qs);

    // One missing file: the design is written again and only that file (with its partner) is written.
    ASSERT_TRUE(QFile::remove(QDir(disk.data).filePath(u"balances.csv"_qs)));
    ASSERT_TRUE(disk.open());
    EXPECT_EQ(disk.reports.size(), 21);
    EXPECT_TRUE(VidozoData::missingFiles(disk.data).isEmpty());
    EXPECT_TRUE(disk.isMarked(u"customers.csv"_qs));
    EXPECT_FALSE(disk.isMarked(u"work-days.csv"_qs));

    // A program newer than the copy rebuilds the design and leaves complete data alone.
    ASSERT_TRUE(disk.open(QDateTime::currentDateTimeUtc().addDays(1)));
    EXPECT_EQ(disk.reports, QStringList{u"Building the app 0"_qs});
    EXPECT_TRUE(disk.isMarked(u"customers.csv"_qs));

    // An empty probe file is data of no scale at all: every file is written again.
    QFile probe(QDir(disk.data).filePath(u"invoice-items.csv"_qs));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly | QIODevice::Truncate));
    probe.close();
    ASSERT_TRUE(disk.open());
    EXPECT_EQ(disk.reports.size(), 21);
    EXPECT_FALSE(disk.isMarked(u"customers.csv"_qs));
    EXPECT_GT(QFileInfo(probe.fileName()).size(), 0);
}

TEST(VidozoOnDisk, ASamplesFolderThatCannotBeMadeFailsBeforeSaving)
{
    QTemporaryDir root;
    const QString blocker = root.filePath(u"file"_qs);
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList reports;
    const auto opened = openOrBuildIn(blocker + u"/Samples"_qs, true,
                                      [&](const QString& label, double) { reports.append(label); }, {});
    ASSERT_FALSE(opened);
    EXPECT_FALSE(opened.error().isEmpty());
    EXPECT_EQ(reports, QStringList{u"Building the app"_qs});
}

// Every file-sourced table of the example knows as many rows as its data file holds: the time
// clock's files too, whose rows the working days give (no weekends, today only what has happened).
TEST(VidozoOnDisk, EveryTableKnowsTheRowsItsFileHolds)
{
    Disk disk;
    ASSERT_TRUE(disk.open());
    // A design made again over data that is kept.
    const auto project = disk.open(QDateTime::currentDateTimeUtc().addDays(1));
    ASSERT_TRUE(project);
    EXPECT_EQ(disk.reports, QStringList{u"Building the app 0"_qs});
    int files = 0;
    for (const DatabaseTable& table : project->schema.tables) {
        if (table.source.kind != TableSource::Kind::file) continue;
        SCOPED_TRACE(table.name.toStdString());
        ++files;
        QFile file(QDir(disk.data).filePath(table.source.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qint64 lines = file.readAll().count('\n');
        EXPECT_EQ(table.source.knownRowCount, lines - 1);
    }
    EXPECT_EQ(files, 20);
}

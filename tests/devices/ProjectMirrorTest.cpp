/*
 * Runs ProjectMirror::sync on real folders in a temporary directory and checks the report it
 * returns, the summary made from it and what then stands on disk. The sync tests start from a
 * fresh fixture, change the source or the destination, and sync again where the first copy has to
 * exist already. A report is written as four numbers in order: files copied, files removed, bytes
 * copied, files left as they were.
 */
#include "devices/ProjectMirror.h"
#include "support/QStringPrinting.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

using test::writeFile;

// Moves the date on from the one the file has now, so successive calls add up. ReadWrite opens the
// file without emptying it, so its size stays the same and the date alone differs.
void touch(const QString& path, qint64 milliseconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addMSecs(milliseconds),
                                 QFileDevice::FileModificationTime));
}

struct MirrorFixture
{
    QTemporaryDir dir;
    // Both paths are built from dir, so dir has to be declared before them: members are
    // initialised in the order they are declared.
    QString source = dir.filePath(u"Shop.kelvaster"_qs);
    QString destination = dir.filePath(u"Documents/Shop.kelvaster"_qs);
    MirrorFixture()
    {
        // The three visible files hold 2 + 5 + 3 = 10 bytes, the total a first report gives. The
        // six bytes of .hidden are not in it.
        writeFile(source + u"/project.json"_qs, "{}");
        writeFile(source + u"/screens/Home/screen.json"_qs, "12345");
        writeFile(source + u"/screens/Cart/screen.json"_qs, "123");
        writeFile(source + u"/.hidden"_qs, "secret");
    }
};

} // namespace

TEST(ProjectMirrorTest, AFirstSyncCopiesEverythingAndASecondNothing)
{
    MirrorFixture f;
    const auto first = ProjectMirror::sync(f.source, f.destination);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (ProjectMirror::Report{3, 0, 10, 0}));
    EXPECT_EQ(first->summary(), u"Sent 3 files (10 bytes)."_qs);
    // A hidden file goes along with a whole copy, uncounted.
    EXPECT_TRUE(QFile::exists(f.destination + u"/.hidden"_qs));
    EXPECT_EQ(
        ProjectMirror::relativeFiles(f.destination),
        (QSet<QString>{u"project.json"_qs, u"screens/Home/screen.json"_qs, u"screens/Cart/screen.json"_qs}));

    const auto second = ProjectMirror::sync(f.source, f.destination);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (ProjectMirror::Report{0, 0, 0, 3}));
    EXPECT_EQ(second->summary(), u"Nothing had changed — nothing was sent."_qs);
}

TEST(ProjectMirrorTest, ChangedFilesAreCopiedAndGoneOnesRemovedWithTheirEmptyFolders)
{
    MirrorFixture f;
    // The destination exists before the first sync here. Old/Deep is gone by the second report,
    // which counts one removal, that of the Cart screen.
    writeFile(f.destination + u"/screens/Old/Deep/screen.json"_qs, "x");
    writeFile(f.destination + u"/.keep/screen.json"_qs, "x");
    ASSERT_TRUE(ProjectMirror::sync(f.source, f.destination));
    writeFile(f.source + u"/screens/Home/screen.json"_qs, "1234567");
    QFile::remove(f.source + u"/screens/Cart/screen.json"_qs);
    QDir(f.source + u"/screens/Cart"_qs).removeRecursively();
    writeFile(f.source + u"/.another"_qs, "x");

    const auto report = ProjectMirror::sync(f.source, f.destination);
    ASSERT_TRUE(report);
    // Home is copied with its 7 new bytes, Cart is removed and project.json is the one left as it
    // was.
    EXPECT_EQ(*report, (ProjectMirror::Report{1, 1, 7, 1}));
    EXPECT_EQ(report->summary(), u"Sent 1 file (7 bytes), 1 removed, 1 already there."_qs);
    EXPECT_FALSE(QFileInfo::exists(f.destination + u"/screens/Cart"_qs));
    EXPECT_FALSE(QFileInfo::exists(f.destination + u"/.another"_qs));
    EXPECT_TRUE(QFileInfo::exists(f.destination + u"/.keep/screen.json"_qs));
}

TEST(ProjectMirrorTest, AFileIsTheSameWhenItsDateMovedLessThanASecond)
{
    MirrorFixture f;
    ASSERT_TRUE(ProjectMirror::sync(f.source, f.destination));
    const QString home = f.source + u"/screens/Home/screen.json"_qs;
    touch(home, 500);
    EXPECT_EQ(ProjectMirror::sync(f.source, f.destination)->filesCopied, 0);
    // The file now stands 1500 ms past its first date, since the sync at 500 ms copied nothing.
    touch(home, 1000);
    EXPECT_EQ(ProjectMirror::sync(f.source, f.destination)->filesCopied, 1);
}

TEST(ProjectMirrorTest, APlainFileInTheWayIsReplacedByTheWholeFolder)
{
    MirrorFixture f;
    writeFile(f.destination, "not a folder");
    const auto report = ProjectMirror::sync(f.source, f.destination);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->filesCopied, 3);
    EXPECT_TRUE(QFileInfo(f.destination).isDir());
}

TEST(ProjectMirrorTest, SummariesNameWhatWasDone)
{
    // A part whose count is zero is left out, though "Sent" stays in front even when files were
    // only removed. Sizes count in thousands: 12'000 bytes read as 12 KB.
    const QList<std::pair<ProjectMirror::Report, QString>> cases = {
        {{1, 0, 0, 0}, u"Sent 1 file (Zero KB)."_qs},
        {{0, 0, 0, 12}, u"Nothing had changed — nothing was sent."_qs},
        {{0, 2, 0, 40}, u"Sent 2 removed, 40 already there."_qs},
        {{3, 1, 12'000, 40}, u"Sent 3 files (12 KB), 1 removed, 40 already there."_qs},
    };
    for (const auto& [report, text] : cases)
        EXPECT_EQ(report.summary(), text);
}

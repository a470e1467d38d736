// Putting two entries in each other's places at one instant.

#include "storage/FolderEntries.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kv;
using kv::test::readFile;
using kv::test::writeFile;

TEST(FolderEntries, ExchangeSwapsTwoFoldersWhole)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a"_qs);
    const QString b = dir.filePath(u"b"_qs);
    writeFile(a + u"/new.txt"_qs, "new");
    writeFile(b + u"/old.txt"_qs, "old");
    ASSERT_TRUE(FolderEntries::exchange(a, b));
    EXPECT_EQ(readFile(b + u"/new.txt"_qs), QByteArray("new"));
    EXPECT_EQ(readFile(a + u"/old.txt"_qs), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(b + u"/old.txt"_qs));
}

TEST(FolderEntries, ExchangeWithNothingThereMovesNothing)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a"_qs);
    writeFile(a + u"/new.txt"_qs, "new");
    EXPECT_FALSE(FolderEntries::exchange(a, dir.filePath(u"missing"_qs)));
    EXPECT_EQ(readFile(a + u"/new.txt"_qs), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"missing"_qs)));
}

// Syncing what a save wrote: many files (spread over a few threads), then folders; any entry that
// cannot be synced fails the whole request with its reason, whichever thread met it.
TEST(FolderEntries, SyncEachSyncsFilesAndFoldersAndReportsTheFirstFailure)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files.append(dir.filePath(u"screens/S%1/screen.json"_qs.arg(i)));
        writeFile(files.last(), "{}");
    }
    const QString folder = dir.filePath(u"screens"_qs);
    ASSERT_EQ(::symlink(QFile::encodeName(files.first()).constData(),
                        QFile::encodeName(dir.filePath(u"link.json"_qs)).constData()),
              0);
    QStringList oneMissing = files;
    oneMissing.insert(27, dir.filePath(u"gone.json"_qs));
    struct Case
    {
        const char* name;
        QStringList files;
        QStringList folders;
        int error; // 0: synced
    };
    const Case cases[] = {
        {"files and folders", files, {folder, dir.path()}, 0},
        {"nothing", {}, {}, 0},
        {"a file among many is missing", oneMissing, {folder}, ENOENT},
        {"a folder is missing", files, {dir.filePath(u"gone"_qs)}, ENOENT},
        {"a link stands for a file", QStringList{dir.filePath(u"link.json"_qs)}, {}, ELOOP},
        {"a file stands for a folder", {}, {files.first()}, ENOTDIR},
    };
    for (const Case& c : cases) {
        const auto synced = FolderEntries::syncEach(c.files, c.folders);
        EXPECT_EQ(synced ? 0 : synced.error().error, c.error) << c.name;
    }
}

// A sync opens each file it puts on the disk once, however many files there are (more than it
// holds open at a time), and each folder once: the kernel's notes of every open below the folder
// are counted by name.
TEST(FolderEntries, SyncEachOpensEveryFileAndFolderOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"screens"_qs);
    QStringList files;
    for (int i = 0; i < 300; ++i) {
        files.append(folder + u"/S%1.json"_qs.arg(i));
        writeFile(files.last(), "{}");
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN), 0);
    ASSERT_TRUE(FolderEntries::syncEach(files, {folder}));

    QHash<QString, int> opens; // by file name; the folder itself under ""
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens[event->len ? QFile::decodeName(event->name) : QString()] += 1;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    EXPECT_EQ(opens.size(), files.size() + 1);
    for (const QString& file : files)
        EXPECT_EQ(opens.value(QFileInfo(file).fileName()), 1) << file.toStdString();
    EXPECT_EQ(opens.value(QString()), 1);
}

// Syncing what a save wrote with one sync of the file system: every entry is looked at first, and
// any that is not what it is asked to be fails the whole request with its reason.
TEST(FolderEntries, SyncTogetherSyncsFilesAndFoldersAndRefusesWhatIsNotThere)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files.append(dir.filePath(u"screens/S%1/screen.json"_qs.arg(i)));
        writeFile(files.last(), "{}");
    }
    const QString folder = dir.filePath(u"screens"_qs);
    ASSERT_EQ(::symlink(QFile::encodeName(files.first()).constData(),
                        QFile::encodeName(dir.filePath(u"link.json"_qs)).constData()),
              0);
    QStringList oneMissing = files;
    oneMissing.insert(27, dir.filePath(u"gone.json"_qs));
    struct Case
    {
        const char* name;
        QStringList files;
        QStringList folders;
        int error; // 0: synced
    };
    const Case cases[] = {
        {"files and folders", files, {folder, dir.path()}, 0},
        {"files alone", files, {}, 0},
        {"nothing", {}, {}, 0},
        {"a file among many is missing", oneMissing, {folder}, ENOENT},
        {"a folder is missing", files, {dir.filePath(u"gone"_qs)}, ENOENT},
        {"a link stands for a file", QStringList{dir.filePath(u"link.json"_qs)}, {}, ELOOP},
        {"a file stands for a folder", {}, {files.first()}, ENOTDIR},
    };
    for (const Case& c : cases) {
        const auto synced = FolderEntries::syncTogether(c.files, c.folders);
        EXPECT_EQ(synced ? 0 : synced.error().error, c.error) << c.name;
    }
}

// However many files there are, the sync opens at most one entry of their file system (to sync
// it through), not each of them.
TEST(FolderEntries, SyncTogetherOpensNoEntryForEach)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"screens"_qs);
    QStringList files;
    for (int i = 0; i < 300; ++i) {
        files.append(folder + u"/S%1.json"_qs.arg(i));
        writeFile(files.last(), "{}");
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN), 0);
    ASSERT_TRUE(FolderEntries::syncTogether(files, {folder}));

    int opens = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            ++opens;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    EXPECT_LE(opens, 1);
}

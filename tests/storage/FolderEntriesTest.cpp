// Putting two entries in each other's places at one instant.

#include "storage/FolderEntries.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/wait.h>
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

// What a save's sync is asked, good and bad: forty files below screens/, a link to the first, and
// the list of files with a missing one among them.
struct SyncCases
{
    struct Case
    {
        const char* name;
        QStringList files;
        QStringList folders;
        int error; // 0: synced
    };

    QTemporaryDir dir;
    QStringList files;
    QString folder = dir.filePath(u"screens"_qs);
    QList<Case> cases;
    bool linked = false;

    SyncCases()
    {
        for (int i = 0; i < 40; ++i) {
            files.append(dir.filePath(u"screens/S%1/screen.json"_qs.arg(i)));
            writeFile(files.last(), "{}");
        }
        linked = ::symlink(QFile::encodeName(files.first()).constData(),
                           QFile::encodeName(dir.filePath(u"link.json"_qs)).constData()) == 0;
        QStringList oneMissing = files;
        oneMissing.insert(27, dir.filePath(u"gone.json"_qs));
        cases = {
            {"files and folders", files, {folder, dir.path()}, 0},
            {"files alone", files, {}, 0},
            {"nothing", {}, {}, 0},
            {"a file among many is missing", oneMissing, {folder}, ENOENT},
            {"a folder is missing", files, {dir.filePath(u"gone"_qs)}, ENOENT},
            {"a link stands for a file", QStringList{dir.filePath(u"link.json"_qs)}, {}, ELOOP},
            {"a file stands for a folder", {}, {files.first()}, ENOTDIR},
        };
    }
};

// Syncing what a save wrote: many files (spread over a few threads), then folders; any entry that
// cannot be synced fails the whole request with its reason, whichever thread met it.
TEST(FolderEntries, SyncEachSyncsFilesAndFoldersAndReportsTheFirstFailure)
{
    const SyncCases s;
    ASSERT_TRUE(s.linked);
    for (const SyncCases::Case& c : s.cases) {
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
    const SyncCases s;
    ASSERT_TRUE(s.linked);
    for (const SyncCases::Case& c : s.cases) {
        const auto synced = FolderEntries::syncTogether(c.files, c.folders);
        EXPECT_EQ(synced ? 0 : synced.error().error, c.error) << c.name;
    }
    // Entries below a folder this program made are taken as lying on its file system; those
    // outside it are still looked at.
    EXPECT_TRUE(FolderEntries::syncTogether(s.files, {s.folder, s.dir.path()}, s.folder));
    const auto outside =
        FolderEntries::syncTogether(s.files + QStringList{s.dir.filePath(u"link.json"_qs)}, {}, s.folder);
    EXPECT_EQ(outside ? 0 : outside.error().error, ELOOP);
    const auto missingWithin =
        FolderEntries::syncTogether({s.dir.filePath(u"gone/S.json"_qs)}, {}, s.dir.filePath(u"gone"_qs));
    EXPECT_EQ(missingWithin ? 0 : missingWithin.error().error, ENOENT);
}

// A folder's entries come with what each is itself, a link as a link; a folder opened below the
// project folder is reached without following a link, and its files are read through it.
TEST(FolderEntries, EntriesAndAnOpenFolderNeverFollowALink)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(u"P"_qs);
    writeFile(project + u"/screens/Home/screen.json"_qs, "{\"a\":1}");
    writeFile(project + u"/screens/Home/b.txt"_qs, "b");
    writeFile(dir.filePath(u"outside/screen.json"_qs), "{\"a\":1}");
    const auto link = [](const QString& to, const QString& at) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
    };
    ASSERT_TRUE(link(dir.filePath(u"outside"_qs), project + u"/screens/Away"_qs));
    ASSERT_TRUE(link(dir.filePath(u"outside/screen.json"_qs), project + u"/screens/Home/linked.json"_qs));
    ASSERT_TRUE(FolderEntries::makeFolder(project + u"/screens/Home/sub"_qs));

    using FolderEntries::Kind;
    const auto home = FolderEntries::entries(project + u"/screens/Home"_qs);
    ASSERT_TRUE(home);
    EXPECT_EQ(*home, (QList<FolderEntries::Entry>{{u"b.txt"_qs, Kind::file},
                                                  {u"linked.json"_qs, Kind::link},
                                                  {u"screen.json"_qs, Kind::file},
                                                  {u"sub"_qs, Kind::folder}}));
    EXPECT_FALSE(FolderEntries::entries(project + u"/screens/Away"_qs));

    const auto away = FolderEntries::OpenFolder::below(project, u"screens/Away"_qs);
    ASSERT_FALSE(away);
    EXPECT_TRUE(away.error().isLink());
    const auto notAFolder = FolderEntries::OpenFolder::below(project, u"screens/Home/b.txt"_qs);
    ASSERT_FALSE(notAFolder);
    EXPECT_EQ(notAFolder.error().error, ENOTDIR);

    auto opened = FolderEntries::OpenFolder::below(project, u"screens/Home"_qs);
    ASSERT_TRUE(opened);
    // Twice: each listing starts from the first entry.
    EXPECT_EQ(opened->entries().value_or(QList<FolderEntries::Entry>()), *home);
    EXPECT_EQ(opened->entries().value_or(QList<FolderEntries::Entry>()), *home);
    EXPECT_EQ(opened->holds(u"screen.json"_qs, "{\"a\":1}"), true);
    EXPECT_EQ(opened->holds(u"screen.json"_qs, "{\"a\":2}"), false);
    EXPECT_EQ(opened->holds(u"screen.json"_qs, "{}"), false);
    EXPECT_TRUE(opened->opens(u"b.txt"_qs));
    struct Refused
    {
        const char* name;
        QString file;
        int error;
    };
    const Refused refused[] = {
        {"a link", u"linked.json"_qs, ELOOP},
        {"a folder", u"sub"_qs, EISDIR},
        {"a missing file", u"gone.json"_qs, ENOENT},
        {"a path, not a name", u"sub/x"_qs, EINVAL},
    };
    for (const Refused& r : refused) {
        const auto held = opened->holds(r.file, "{\"a\":1}");
        EXPECT_EQ(held ? 0 : held.error().error, r.error) << r.name;
        const auto opens = opened->opens(r.file);
        EXPECT_EQ(opens ? 0 : opens.error().error, r.error) << r.name;
    }
}

// A folder is removed with everything in it; a link inside is removed as the link, and what it
// names stays as it was.
TEST(FolderEntries, RemoveTreeRemovesLinksNotWhatTheyName)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(u"tree"_qs);
    for (int i = 0; i < 30; ++i)
        writeFile(tree + u"/S%1/screen.json"_qs.arg(i), "{}");
    writeFile(tree + u"/S3/deep/er/file.txt"_qs, "x");
    writeFile(dir.filePath(u"outside/keep.txt"_qs), "keep");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(u"outside"_qs)).constData(),
                        QFile::encodeName(tree + u"/S4/outside"_qs).constData()),
              0);
    ASSERT_TRUE(FolderEntries::removeTree(tree));
    EXPECT_EQ(FolderEntries::kindOf(tree), FolderEntries::Kind::missing);
    EXPECT_EQ(readFile(dir.filePath(u"outside/keep.txt"_qs)), QByteArray("keep"));
    EXPECT_TRUE(FolderEntries::removeTree(tree)) << "a missing entry counts as removed";
}

// A folder handed over is removed on another thread, with everything in it; a link inside goes as
// the link, and a link handed over is left as it is. A folder put where the handed-over one stood,
// after it was moved away, is not what was handed over, and is left alone.
TEST(FolderEntries, RemoveTreeLaterRemovesWhatWasHandedOverAndNothingElse)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(u"tree"_qs);
    for (int i = 0; i < 30; ++i)
        writeFile(tree + u"/S%1/screen.json"_qs.arg(i), "{}");
    writeFile(dir.filePath(u"outside/keep.txt"_qs), "keep");
    const QByteArray outside = QFile::encodeName(dir.filePath(u"outside"_qs));
    ASSERT_EQ(::symlink(outside.constData(), QFile::encodeName(tree + u"/S4/outside"_qs).constData()), 0);
    const QString link = dir.filePath(u"link"_qs);
    ASSERT_EQ(::symlink(outside.constData(), QFile::encodeName(link).constData()), 0);
    const QString moving = dir.filePath(u"moving"_qs);
    for (int i = 0; i < 30; ++i)
        writeFile(moving + u"/S%1/screen.json"_qs.arg(i), "{}");

    FolderEntries::removeTreeLater(tree);
    FolderEntries::removeTreeLater(link);
    FolderEntries::removeTreeLater(moving);
    // Whether or not its removal has begun, the folder moves away and another takes its name.
    const QString moved = dir.filePath(u"moved"_qs);
    const bool wasMoved = QDir().rename(moving, moved);
    writeFile(moving + u"/mine.txt"_qs, "mine");
    FolderEntries::waitForRemovals();

    EXPECT_EQ(FolderEntries::kindOf(tree), FolderEntries::Kind::missing);
    EXPECT_EQ(readFile(dir.filePath(u"outside/keep.txt"_qs)), QByteArray("keep"));
    EXPECT_EQ(FolderEntries::kindOf(link), FolderEntries::Kind::link);
    EXPECT_EQ(readFile(moving + u"/mine.txt"_qs), QByteArray("mine"));
    if (wasMoved) {
        EXPECT_TRUE(QDir(moved).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    EXPECT_FALSE(FolderEntries::isBeingRemoved(tree));
}

// A child made by fork, whose parent's removals have a thread (now waiting for more), has no such
// thread of its own: what it hands over is removed by a thread it starts itself.
TEST(FolderEntries, AForkedChildRemovesWhatItHandsOverOnAThreadOfItsOwn)
{
    QTemporaryDir dir;
    const QString parents = dir.filePath(u"parents"_qs);
    const QString childs = dir.filePath(u"childs"_qs);
    for (int i = 0; i < 20; ++i) {
        writeFile(parents + u"/S%1/screen.json"_qs.arg(i), "{}");
        writeFile(childs + u"/S%1/screen.json"_qs.arg(i), "{}");
    }
    FolderEntries::removeTreeLater(parents);
    FolderEntries::waitForRemovals();
    ASSERT_EQ(FolderEntries::kindOf(parents), FolderEntries::Kind::missing);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30); // a child left waiting for a thread it does not have ends
        FolderEntries::removeTreeLater(childs);
        FolderEntries::waitForRemovals();
        ::_exit(FolderEntries::kindOf(childs) == FolderEntries::Kind::missing ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child waited for a removal no thread of its made";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's folder was not removed";
    EXPECT_EQ(FolderEntries::kindOf(childs), FolderEntries::Kind::missing);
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

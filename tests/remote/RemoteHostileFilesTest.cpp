// Command files and imported files that would take the designer's memory or hold up its windows.

#include "remote/RemoteSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

// A file of that size that takes no room on the disk: only its length is set.
void dropSparse(const RemoteFixture& f, const QString& name, qint64 size)
{
    const int fd = ::open(QFile::encodeName(f.inPath(name)).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, off_t(size)), 0);
    ::close(fd);
}

} // namespace

TEST(RemoteHostileFiles, ACommandFileLargerThanAnyCommandIsAnsweredByItsSizeUnread)
{
    for (const qint64 size : {RemoteControl::largestCommandFile + 1, qint64(200) * 1024 * 1024}) {
        RemoteFixture f;
        dropSparse(f, u"big.json"_qs, size);
        f.pollAndRun();
        EXPECT_EQ(
            f.answerOf(u"big.json"_qs),
            parse(
                R"({"ok": false, "error": "Could not read big.json: a command file may be at most 16 MB"})"))
            << size;
        EXPECT_FALSE(QFileInfo::exists(f.inPath(u"big.json"_qs))) << size;
        EXPECT_EQ(f.remote->commandCount(), 0);
    }
}

TEST(RemoteHostileFiles, ALargeCommandFileIsReadOffTheWindowsThreadAndKeepsItsTurn)
{
    RemoteFixture f;
    const QByteArray padding(RemoteControl::quicklyReadCommandFile + 1000, 'x');
    f.drop(u"a.json"_qs, R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "First"})");
    f.drop(u"b.json"_qs, R"({"cmd": "rename", "name": "First", "to": "Second", "pad": ")" + padding + "\"}");
    f.drop(u"c.json"_qs, R"({"cmd": "rename", "name": "Second", "to": "Third"})");
    f.remote->poll();
    // The small file was taken at once; the large one is with a worker, and the one after it waits.
    EXPECT_FALSE(QFileInfo::exists(f.inPath(u"a.json"_qs)));
    EXPECT_TRUE(QFileInfo::exists(f.inPath(u"b.json"_qs)));
    EXPECT_TRUE(QFileInfo::exists(f.inPath(u"c.json"_qs)));
    // A poll meanwhile takes nothing twice.
    f.remote->poll();
    ASSERT_TRUE(RemoteFixture::spinUntil([&] { return QFileInfo::exists(f.outPath(u"c.json"_qs)); }, 10000));
    EXPECT_EQ(f.answerOf(u"a.json"_qs), parse(R"({"ok": true, "result": "First"})"));
    EXPECT_EQ(f.answerOf(u"b.json"_qs), parse(R"({"ok": true, "result": "Second"})"));
    EXPECT_EQ(f.answerOf(u"c.json"_qs), parse(R"({"ok": true, "result": "Third"})"));
    EXPECT_EQ(f.remote->commandCount(), 3);
    EXPECT_TRUE(QDir(f.folder() + u"/in"_qs).isEmpty());
}

TEST(RemoteHostileFiles, AnImportFromAPipeIsRefusedAtOnce)
{
    RemoteFixture f;
    const QString pipe = f.dir.filePath(u"rows.csv"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The file is read on a worker, so the answer comes on a later turn of the event loop; the pipe
    // is refused without waiting for a writer.
    const QJsonObject answer = f.sendAndWait(R"({"cmd": "import", "file": ")" + pipe.toUtf8() + "\"}");
    EXPECT_EQ(answer, parse(R"({"ok": false, "error": "rows.csv: it is not a regular file."})"))
        << compact(answer);
}

TEST(RemoteHostileFiles, EveryCommandFileNameGetsAnAnswerAndNothingStays)
{
    struct Case
    {
        QByteArray fileName; // as the file system holds it
        QString answer;
    };
    const QByteArray longest = QByteArray(250, 'a') + ".json";
    const Case cases[] = {
        {longest, QString::fromUtf8(longest)},
        {"caf\xe9.json", u"caf%E9.json"_qs},
        {"100%\xff.json", u"100%25%FF.json"_qs},
        {QByteArray(100, '\xe9') + ".json", QString(83 * 3 + 1, u'x') + u".json"_qs},
    };
    for (const auto& c : cases) {
        RemoteFixture f;
        const QByteArray path = QFile::encodeName(f.folder() + u"/in/"_qs) + c.fileName;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray command = R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "First"})";
        ASSERT_EQ(::write(fd, command.constData(), size_t(command.size())), command.size());
        ::close(fd);
        f.pollAndRun();
        const QString answer = RemoteControl::answerName(c.fileName);
        if (c.answer.startsWith(u'x')) {
            // Shortened to the longest name a file may have, before its ".json".
            EXPECT_EQ(answer.toUtf8().size(), 255);
            EXPECT_TRUE(answer.startsWith(u"%E9%E9"_qs));
        } else {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_TRUE(answer.endsWith(u".json"_qs));
        EXPECT_EQ(f.answerOf(answer), parse(R"({"ok": true, "result": "First"})")) << answer.toStdString();
        EXPECT_TRUE(QDir(f.folder() + u"/in"_qs).isEmpty()) << answer.toStdString();
        EXPECT_EQ(QDir(f.folder() + u"/out"_qs).entryList(QDir::Files | QDir::Hidden), QStringList{answer});
    }
}

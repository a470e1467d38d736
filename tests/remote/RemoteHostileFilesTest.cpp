// Command files and imported files that would take the designer's memory or hold up its windows.

#include "remote/RemoteSupport.h"

#include "platform/LongWork.h"

#include "designer/boards/DocumentBoardView.h"
#include "designer/shell/DesignerWindow.h"

#include "support/PipeRelease.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>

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
    // The worker is kept from the read until the files are looked at: a worker that finished first
    // would hand the command back within the poll.
    QThreadPool* workers = longWork();
    const int threads = workers->maxThreadCount();
    workers->setMaxThreadCount(1);
    QSemaphore held;
    const auto release = std::make_shared<QSemaphore>();
    workers->start([&held, release] {
        held.release();
        release->acquire();
    });
    held.acquire();
    auto letGo = qScopeGuard([&] {
        release->release();
        workers->setMaxThreadCount(threads);
    });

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
    letGo.dismiss();
    release->release();
    workers->setMaxThreadCount(threads);
    ASSERT_TRUE(RemoteFixture::spinUntil([&] { return QFileInfo::exists(f.outPath(u"c.json"_qs)); }, 10000));
    EXPECT_EQ(f.answerOf(u"a.json"_qs), parse(R"({"ok": true, "result": "First"})"));
    EXPECT_EQ(f.answerOf(u"b.json"_qs), parse(R"({"ok": true, "result": "Second"})"));
    EXPECT_EQ(f.answerOf(u"c.json"_qs), parse(R"({"ok": true, "result": "Third"})"));
    EXPECT_EQ(f.remote->commandCount(), 3);
    EXPECT_TRUE(QDir(f.folder() + u"/in"_qs).isEmpty());
}

// Qt's painting hands its fills to the shared pool and waits for them, so no command is read there:
// with that pool's one thread held (a machine of one core), a large command file is still read and
// answered.
TEST(RemoteHostileFiles, ALargeCommandFileIsReadWhileQtsSharedPoolIsHeld)
{
    RemoteFixture f;
    QThreadPool* shared = QThreadPool::globalInstance();
    const int threads = shared->maxThreadCount();
    shared->setMaxThreadCount(1);
    QSemaphore held;
    const auto release = std::make_shared<QSemaphore>();
    shared->start([&held, release] {
        held.release();
        release->acquire();
    });
    held.acquire();
    const auto letGo = qScopeGuard([&] {
        release->release();
        shared->setMaxThreadCount(threads);
    });

    const QByteArray padding(RemoteControl::quicklyReadCommandFile + 1000, 'x');
    f.drop(u"b.json"_qs,
           R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "First", "pad": ")" + padding + "\"}");
    f.remote->poll();
    ASSERT_TRUE(RemoteFixture::spinUntil([&] { return QFileInfo::exists(f.outPath(u"b.json"_qs)); }));
    EXPECT_EQ(f.answerOf(u"b.json"_qs), parse(R"({"ok": true, "result": "First"})"));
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

namespace {

// The fields of the object of that name, wherever it stands in a screen's file, changed as given.
QJsonValue withObjectChanged(const QJsonValue& value, const QString& name, const QJsonObject& fields,
                             int& found)
{
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue& item : value.toArray())
            items.append(withObjectChanged(item, name, fields, found));
        return items;
    }
    if (!value.isObject()) return value;
    QJsonObject object = value.toObject();
    for (auto field = object.begin(); field != object.end(); ++field)
        *field = withObjectChanged(*field, name, fields, found);
    if (object.value(u"name"_qs) == name) {
        ++found;
        for (auto field = fields.begin(); field != fields.end(); ++field)
            object.insert(field.key(), field.value());
    }
    return object;
}

} // namespace

// A project received from someone: one of its document boards, hand-edited in the screen's file,
// points at a named pipe. The reload answers, the designer showing that screen comes back at once
// and says what the board cannot show, and the next command is answered.
TEST(RemoteHostileFiles, AReloadedBoardOnAPipeNeitherHoldsTheReloadNorTheDesigner)
{
    RemoteFixture f;
    DesignerWindow::Context context;
    context.settings = std::make_shared<QSettings>(f.dir.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    DesignerWindow designer(*f.store, context);
    designer.resize(1180, 720);
    designer.show();
    const QJsonObject added = f.send(R"({"cmd": "add", "kind": "Document", "screen": "ScreenNewContact"})");
    ASSERT_EQ(added.value(u"ok"_qs), true) << compact(added);
    const QString name = added.value(u"result"_qs)[u"name"_qs].toString();
    ASSERT_FALSE(name.isEmpty()) << compact(added);
    ASSERT_EQ(f.send(R"({"cmd": "screen", "name": "ScreenNewContact"})").value(u"ok"_qs), true);
    const QString folder = f.dir.filePath(u"Received.kelvaster"_qs);
    ASSERT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, u"save"_qs}, {u"to"_qs, folder}}).toJson()),
              RemoteControl::okAnswer(folder));

    const QString pipe = f.dir.filePath(u"x.txt"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString screenFile = folder + u"/screens/ScreenNewContact/screen.json"_qs;
    int found = 0;
    const QJsonValue edited = withObjectChanged(
        QJsonDocument::fromJson(readFile(screenFile)).object(), name,
        {{u"source"_qs, u"Web address"_qs}, {u"address"_qs, QUrl::fromLocalFile(pipe).toString()}}, found);
    ASSERT_EQ(found, 1);
    writeFile(screenFile, QJsonDocument(edited.toObject()).toJson());

    // Should anything wait on the pipe, it is let go after a while and the test fails.
    test::PipeRelease release(pipe, std::chrono::seconds(10));
    EXPECT_EQ(f.send(R"({"cmd": "reload"})"), parse(R"({"ok": true, "result": true})"));
    // The reloaded project opens on its first screen; the person goes to the board's.
    EXPECT_EQ(f.send(R"({"cmd": "screen", "name": "ScreenNewContact"})").value(u"ok"_qs), true);
    // Whether a document board the designer shows says that.
    const auto aBoardSays = [](const QString& notice) {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::ranges::any_of(widgets, [&](QWidget* widget) {
            const auto* board = qobject_cast<DocumentBoardView*>(widget);
            return board && board->notice() == notice;
        });
    };
    EXPECT_TRUE(RemoteFixture::spinUntil(
        [&] { return aBoardSays(u"x.txt\nThis cannot be shown: it is not a regular file."_qs); }, 8000));
    EXPECT_EQ(f.send(R"({"cmd": "ping"})", u"ping.json"_qs).value(u"ok"_qs), true);
    EXPECT_FALSE(release.returned()) << "the pipe was waited on";
}

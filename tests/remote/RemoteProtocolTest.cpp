#include "remote/RemoteSupport.h"
#include "store/RemoteCommand.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QMap>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(RemoteProtocolTest, StartMakesPrivateFoldersAndWritesTheReadmeOnce)
{
    RemoteFixture f;
    EXPECT_TRUE(f.remote->isRunning());
    EXPECT_FALSE(f.remote->refusal().has_value());
    for (const QString& path : {f.folder(), f.folder() + u"/in"_qs, f.folder() + u"/out"_qs})
        EXPECT_EQ(modeOf(path), 0700u) << path.toStdString();

    const QByteArray readme = readFile(f.folder() + u"/README.txt"_qs);
    EXPECT_EQ(readme.size(), 7076);
    EXPECT_TRUE(
        readme.startsWith("Kelvaster Zoruri \xE2\x80\x94 Remote Control\n\nDrop a JSON command into  in/"));
    EXPECT_TRUE(readme.endsWith("A\n\"script\" containing a run waits for it too."));
    EXPECT_EQ(readme, RemoteControl::readmeText().toUtf8());

    // A second start writes nothing.
    QFile::remove(f.folder() + u"/README.txt"_qs);
    f.remote->start();
    EXPECT_FALSE(QFileInfo::exists(f.folder() + u"/README.txt"_qs));
}

// Every command the reference shows is one the designer knows: none answers "Unknown command".
TEST(RemoteProtocolTest, TheReadmeShowsOnlyCommandsThatExist)
{
    const QStringList known = RemoteControl::commandWords();
    static const QRegularExpression shown(u"\"cmd\": \"([^\"]+)\""_qs);
    int count = 0;
    for (const QRegularExpressionMatch& match : shown.globalMatch(RemoteControl::readmeText())) {
        ++count;
        EXPECT_TRUE(known.contains(match.captured(1).toLower())) << match.captured(1).toStdString();
    }
    EXPECT_GT(count, 40);
}

TEST(RemoteProtocolTest, RefusesAFolderOthersCouldWriteOrThatIsNotTheUsers)
{
    {
        RemoteFixture f(std::nullopt, false);
        ASSERT_TRUE(QDir().mkpath(f.folder() + u"/in"_qs));
        ::chmod(QFile::encodeName(f.folder()).constData(), 0700);
        ::chmod(QFile::encodeName(f.folder() + u"/in"_qs).constData(), 0777);
        f.remote->start();
        EXPECT_FALSE(f.remote->isRunning());
        EXPECT_EQ(
            f.remote->refusal().value_or(QString()).toStdString(),
            (u"The remote control did not start: "_qs + f.folder() + u"/in can be written by other users."_qs)
                .toStdString());
    }
    {
        // The control stands in for another user: the folders it finds are not that user's own.
        RemoteFixture f(::getuid() + 1, false);
        f.remote->start();
        EXPECT_FALSE(f.remote->isRunning());
        EXPECT_EQ(f.remote->refusal().value_or(QString()).toStdString(),
                  (u"The remote control did not start: "_qs + f.folder() + u" belongs to another user."_qs)
                      .toStdString());
    }
}

TEST(RemoteProtocolTest, TakesEveryJsonFileOfOneTickInNameOrderAndLeavesOtherNames)
{
    RemoteFixture f;
    f.drop(u"b.json"_qs, R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Second"})");
    f.drop(u"a.json"_qs, R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "First"})");
    f.drop(u"notes.txt"_qs, R"({"cmd": "state"})");
    f.drop(u"X.JSON"_qs, R"({"cmd": "state"})");
    f.remote->poll();
    EXPECT_EQ(entries(f.folder() + u"/in"_qs), (QStringList{u"X.JSON"_qs, u"notes.txt"_qs}));
    f.pollAndRun();

    // a.json renamed the button first, so b.json no longer finds it.
    EXPECT_EQ(f.answerOf(u"a.json"_qs), parse(R"({"ok": true, "result": "First"})"));
    EXPECT_EQ(f.answerOf(u"b.json"_qs), parse(R"({"ok": false, "error": "Unknown object"})"));
    EXPECT_EQ(entries(f.folder() + u"/out"_qs), (QStringList{u"a.json"_qs, u"b.json"_qs}));
    EXPECT_EQ(f.remote->commandCount(), 2);
}

TEST(RemoteProtocolTest, AnswersAnUnreadableCommandFileAndRemovesIt)
{
    const QList<std::pair<const char*, QByteArray>> cases{
        {"an array", "[1, 2]"},
        {"an empty file", ""},
        {"text that is not JSON", "cmd: state"},
        {"JSON cut off half-way", R"({"cmd": "sta)"},
        {"a bare value", "\"state\""},
    };
    for (const auto& [what, bytes] : cases) {
        RemoteFixture f;
        EXPECT_EQ(f.send(bytes, u"x.json"_qs), parse(R"({"ok": false, "error": "Could not read x.json"})"))
            << what;
        EXPECT_FALSE(QFileInfo::exists(f.inPath(u"x.json"_qs))) << what;
        EXPECT_EQ(f.remote->commandCount(), 0) << what;
    }
}

// A change seen in the folder wakes a look at once, while the writer may still be writing: a file
// that is no command yet stays for a later look, and the tick answers it when it never becomes one.
TEST(RemoteProtocolTest, ALookWokenByTheFolderLeavesAFileThatIsNotACommandYet)
{
    RemoteFixture f;
    f.drop(u"x.json"_qs, R"({"cmd": "sta)");
    f.remote->poll(RemoteControl::Unreadable::leave);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(f.inPath(u"x.json"_qs)));
    EXPECT_EQ(f.answerOf(u"x.json"_qs), QJsonObject());

    f.drop(u"x.json"_qs, R"({"cmd": "dirty"})");
    f.remote->poll(RemoteControl::Unreadable::leave);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(f.inPath(u"x.json"_qs)));
    EXPECT_EQ(f.answerOf(u"x.json"_qs).value(u"ok"_qs), QJsonValue(true));

    f.drop(u"y.json"_qs, "cmd: state");
    f.remote->poll(RemoteControl::Unreadable::leave);
    EXPECT_TRUE(QFileInfo::exists(f.inPath(u"y.json"_qs)));
    f.pollAndRun();
    EXPECT_EQ(f.answerOf(u"y.json"_qs), parse(R"({"ok": false, "error": "Could not read y.json"})"));
    EXPECT_FALSE(QFileInfo::exists(f.inPath(u"y.json"_qs)));
}

TEST(RemoteProtocolTest, ACommandFileThatCannotBeRemovedIsAnsweredOnce)
{
    RemoteFixture f;
    // A folder named like a command can be listed but neither read nor unlinked.
    ASSERT_TRUE(QDir().mkpath(f.inPath(u"stuck.json"_qs)));
    f.pollAndRun();
    EXPECT_EQ(f.answerOf(u"stuck.json"_qs), parse(R"({"ok": false, "error": "Could not read stuck.json"})"));
    QFile::remove(f.outPath(u"stuck.json"_qs));
    f.pollAndRun();
    f.pollAndRun();
    EXPECT_FALSE(QFileInfo::exists(f.outPath(u"stuck.json"_qs)));
}

TEST(RemoteProtocolTest, ALinkIsNeverFollowedIntoACommand)
{
    RemoteFixture f;
    const QString elsewhere = f.dir.filePath(u"elsewhere.json"_qs);
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"cmd": "add", "kind": "Screen"})");
    file.close();
    ASSERT_TRUE(QFile::link(elsewhere, f.inPath(u"link.json"_qs)));
    const auto screens = f.store->project()->screens.size();

    f.pollAndRun();
    EXPECT_EQ(f.answerOf(u"link.json"_qs), parse(R"({"ok": false, "error": "Could not read link.json"})"));
    EXPECT_EQ(f.store->project()->screens.size(), screens);
    EXPECT_FALSE(QFileInfo(f.inPath(u"link.json"_qs)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

TEST(RemoteProtocolTest, APipeNamedLikeACommandIsNeverWaitedOn)
{
    RemoteFixture f;
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.inPath(u"pipe.json"_qs)).constData(), 0600), 0);
    f.pollAndRun();
    EXPECT_EQ(f.answerOf(u"pipe.json"_qs), parse(R"({"ok": false, "error": "Could not read pipe.json"})"));
    EXPECT_FALSE(QFileInfo::exists(f.inPath(u"pipe.json"_qs)));
}

TEST(RemoteProtocolTest, ACommandFileOfAnotherUserIsNotRun)
{
    // The command files are this process's; the control stands in for someone else.
    RemoteFixture other(::getuid() + 1, false);
    ASSERT_TRUE(QDir().mkpath(other.folder() + u"/in"_qs));
    ASSERT_TRUE(QDir().mkpath(other.folder() + u"/out"_qs));
    other.drop(u"job.json"_qs, R"({"cmd": "add", "kind": "Screen"})");
    const auto screens = other.store->project()->screens.size();

    other.pollAndRun();
    EXPECT_EQ(other.store->project()->screens.size(), screens);
    EXPECT_EQ(other.answerOf(u"job.json"_qs), parse(R"({"ok": false, "error": "Could not read job.json"})"));
    EXPECT_EQ(other.remote->commandCount(), 0);
}

TEST(RemoteProtocolTest, AnswersArePrivatePrettySortedAndEscapeSlashes)
{
    RemoteFixture f;
    // A name a save could not keep is refused, and the refusal's words hold a slash.
    f.send(R"({"cmd": "rename", "name": "ButtonSaveContact", "to": "Save/Close"})");
    const QByteArray bytes = readFile(f.outPath(u"job.json"_qs));
    EXPECT_EQ(bytes.toStdString(),
              "{\n    \"error\": \"A name may not be “.” or “..” or hold “\\/”, “\\\\” or NUL: the project keeps "
              "it as a file name.\",\n    \"ok\": false\n}");
    EXPECT_EQ(modeOf(f.outPath(u"job.json"_qs)), 0600u);
    // Nothing but the answer is left in "out".
    EXPECT_EQ(entries(f.folder() + u"/out"_qs), QStringList{u"job.json"_qs});

    // A second command of the same name replaces the answer.
    EXPECT_EQ(f.send(R"({"cmd": "dirty"})"), parse(R"({"ok": true, "result": false})"));
}

TEST(RemoteProtocolTest, AnAnswerJSONCannotCarryBecomesAnErrorNamingTheCommand)
{
    RemoteFixture f;
    f.remote->answer(RemoteControl::okAnswer(std::nan("")), u"early.json"_qs);
    EXPECT_EQ(f.answerOf(u"early.json"_qs),
              parse(R"({"ok": false, "error": "The answer to the command held a value JSON cannot carry"})"));

    f.send(R"({"cmd": "DIRTY"})");
    f.remote->answer(RemoteControl::okAnswer(QJsonArray{1, INFINITY}), u"late.json"_qs);
    EXPECT_EQ(f.answerOf(u"late.json"_qs),
              parse(R"({"ok": false, "error": "The answer to dirty held a value JSON cannot carry"})"));
}

TEST(RemoteProtocolTest, WithoutAProjectOnlyWindowIsAnswered)
{
    RemoteFixture f;
    f.projectOpen = false;
    for (const char* word : {"state", "design", "run", "say", "foo", "export", ""})
        EXPECT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, QString::fromLatin1(word)}}).toJson()),
                  parse(R"({"ok": false, "error": "No project open"})"))
            << word;

    EXPECT_EQ(f.send(R"({"cmd": "Window"})"), parse(R"({"ok": true, "result": "opening"})"));
    EXPECT_EQ(f.windowsOpened, 1);
    f.offersNewProject = false;
    EXPECT_EQ(f.send(R"({"cmd": "window"})"), parse(R"({"ok": false, "error": "No New Project menu item"})"));
    f.projectOpen = true;
    EXPECT_EQ(f.send(R"({"cmd": "window"})"), parse(R"({"ok": true, "result": "open"})"));
    EXPECT_EQ(f.remote->commandCount(), 0);
}

TEST(RemoteProtocolTest, EveryCommandWordIsListedOnceInTheOneTable)
{
    const QStringList words = RemoteControl::commandWords();
    const QStringList expected{
        u"window"_qs,       u"undo"_qs,
        u"redo"_qs,         u"dirty"_qs,
        u"save"_qs,         u"reload"_qs,
        u"state"_qs,        u"screens"_qs,
        u"objects"_qs,      u"inspect"_qs,
        u"select"_qs,       u"screen"_qs,
        u"add"_qs,          u"delete"_qs,
        u"move"_qs,         u"rename"_qs,
        u"set"_qs,          u"duplicate"_qs,
        u"copy"_qs,         u"paste"_qs,
        u"removescreen"_qs, u"duplicatescreen"_qs,
        u"folder"_qs,       u"ping"_qs,
        u"tab"_qs,          u"sheet"_qs,
        u"sidebar"_qs,      u"navigator"_qs,
        u"areas"_qs,        u"modules"_qs,
        u"openmodules"_qs,  u"datasheet"_qs,
        u"reloadsample"_qs, u"importparts"_qs,
        u"designstate"_qs,  u"vidozo"_qs,
        u"addressbook"_qs,  u"starter"_qs,
        u"activate"_qs,     u"alert"_qs,
        u"action"_qs,       u"step"_qs,
        u"condition"_qs,    u"wire"_qs,
        u"table"_qs,        u"module"_qs,
        u"variable"_qs,     u"sizes"_qs,
        u"readout"_qs,      u"flow"_qs,
        u"screenshot"_qs,   u"export"_qs,
        u"board"_qs,        u"makemodule"_qs,
        u"extract"_qs,      u"runtime"_qs,
        u"back"_qs,         u"dismissalert"_qs,
        u"data"_qs,         u"device"_qs,
        u"tap"_qs,          u"type"_qs,
        u"toggle"_qs,       u"mode"_qs,
        u"area"_qs,         u"appevent"_qs,
        u"walk"_qs,         u"try"_qs,
        u"fetch"_qs,        u"tests"_qs,
        u"removetest"_qs,   u"simulators"_qs,
        u"devices"_qs,      u"reports"_qs,
        u"live"_qs,         u"livestate"_qs,
        u"say"_qs,          u"import"_qs,
        u"ask"_qs,          u"paper"_qs,
        u"trysheet"_qs,     u"sheets"_qs,
        u"papers"_qs,       u"addtest"_qs,
        u"run"_qs,          u"design"_qs,
        u"script"_qs,
    };
    EXPECT_EQ(words, expected);
    EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), words.size());

    // Every word but "window" reaches the project check, quick or long, and none is counted there.
    RemoteFixture f;
    f.projectOpen = false;
    for (const QString& word : words) {
        if (word == u"window"_qs) continue;
        EXPECT_EQ(f.send(QJsonDocument(QJsonObject{{u"cmd"_qs, word}, {u"build"_qs, true}}).toJson()),
                  parse(R"({"ok": false, "error": "No project open"})"))
            << word.toStdString();
    }
    EXPECT_EQ(f.remote->commandCount(), 0);
}

TEST(RemoteProtocolTest, CountsEveryWordPastTheProjectCheck)
{
    RemoteFixture f;
    EXPECT_EQ(f.send(R"({"cmd": "foo"})"), parse(R"({"ok": false, "error": "Unknown command 'foo'"})"));
    EXPECT_EQ(f.send(R"({"cmd": 7})"), parse(R"({"ok": false, "error": "Unknown command ''"})"));
    EXPECT_EQ(f.send(R"({"name": "ButtonSaveContact"})"),
              parse(R"({"ok": false, "error": "Unknown command ''"})"));
    // Words of the examples the folder's README mentions that the designer itself has not.
    EXPECT_EQ(f.send(R"({"cmd": "floorplan"})"),
              parse(R"({"ok": false, "error": "Unknown command 'floorplan'"})"));
    EXPECT_EQ(f.send(R"({"cmd": "INSPECT", "name": "nobody"})"),
              parse(R"({"ok": false, "error": "Unknown object"})"));
    EXPECT_EQ(f.remote->commandCount(), 5);
    EXPECT_EQ(f.remote->lastCommand().value_or(QString()).toStdString(), "inspect");

    // Of the long commands only run, design and script are counted.
    f.send(R"({"cmd": "say", "text": "hello"})");
    EXPECT_EQ(f.remote->commandCount(), 5);
    f.send(R"({"cmd": "Design", "prompt": "a visit log"})");
    EXPECT_EQ(f.remote->commandCount(), 6);
    EXPECT_EQ(f.remote->lastCommand().value_or(QString()).toStdString(), "design");
}

TEST(RemoteProtocolTest, TheRunningMarkHoldsUntilTheLastOverlappingCommandEnds)
{
    EXPECT_FALSE(RemoteControl::commandRunning());
    auto first = std::make_unique<RemoteCommand::Running>();
    auto second = std::make_unique<RemoteCommand::Running>();
    first.reset();
    EXPECT_TRUE(RemoteControl::commandRunning());
    second.reset();
    EXPECT_FALSE(RemoteControl::commandRunning());
}

namespace {

// When the file was written or moved where it is: its change time, as the remote control reads it.
QDateTime changedAt(const QString& path)
{
    struct stat info
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return QDateTime::fromMSecsSinceEpoch(qint64(info.st_ctim.tv_sec) * 1000 + info.st_ctim.tv_nsec / 1'000'000)
        .toUTC();
}

// A remote folder made by hand, closed to others, with its "in" folder.
void makeRemoteFolder(const RemoteFixture& f)
{
    for (const QString& folder : {f.folder(), f.folder() + u"/in"_qs}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

} // namespace

// A command file put into the folder before the designer started (a ping of two hours ago, a save
// queued before the last designer ended) is not run: it is moved aside unread and answered with the
// sentence that says so. What was put there since the start runs as ever. The time read is the one
// a rename sets too, which no client can date back or forward: a file dated in the future that was
// there before the start is set aside, and one written before the start but moved in since is run.
TEST(RemoteProtocolTest, CommandsPutInTheFolderBeforeTheStartAreSetAsideUnread)
{
    RemoteFixture f(std::nullopt, false);
    makeRemoteFolder(f);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct
    {
        QString name;
        QByteArray command;
        QDateTime dated;
    } before[] = {{u"ping.json"_qs, R"({"cmd":"ping"})", now.addSecs(-7200)},
                  {u"save.json"_qs, R"({"cmd":"save"})", now.addSecs(-7200)},
                  {u"later.json"_qs, R"({"cmd":"save"})", now.addDays(30)}};
    for (const auto& file : before) {
        f.drop(file.name, file.command);
        QFile old(f.inPath(file.name));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(file.dated, QFileDevice::FileModificationTime));
    }
    // One already there from before: the one set aside later gets a name of its own.
    ASSERT_TRUE(QDir().mkpath(f.folder() + u"/old"_qs));
    ::chmod(QFile::encodeName(f.folder() + u"/old"_qs).constData(), 0700);
    {
        QFile earlier(f.folder() + u"/old/save.json"_qs);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    }
    QMap<QString, QString> written;
    for (const auto& file : before) written.insert(file.name, changedAt(f.inPath(file.name)).toString(Qt::ISODate));
    // The designer starts well after the files were put there.
    f.remake(now.addSecs(RemoteControl::startSlackMilliseconds / 1000 + 60));
    f.remote->start();
    ASSERT_TRUE(f.remote->isRunning());
    f.pollAndRun();

    EXPECT_EQ(f.answerOf(u"ping.json"_qs),
              parse(u"{\"ok\":false,\"error\":\"Not run: the command was written at %1, before the designer "
                    u"started; it was moved to old/ping.json.\"}"_qs.arg(written[u"ping.json"_qs]).toUtf8()));
    EXPECT_EQ(f.answerOf(u"save.json"_qs).value(u"error"_qs).toString(),
              u"Not run: the command was written at %1, before the designer started; it was moved to "
              u"old/save 2.json."_qs.arg(written[u"save.json"_qs]));
    EXPECT_EQ(f.answerOf(u"later.json"_qs).value(u"error"_qs).toString(),
              u"Not run: the command was written at %1, before the designer started; it was moved to "
              u"old/later.json."_qs.arg(written[u"later.json"_qs]));
    EXPECT_EQ(entries(f.folder() + u"/in"_qs), QStringList());
    EXPECT_EQ(entries(f.folder() + u"/old"_qs),
              (QStringList{u"later.json"_qs, u"ping.json"_qs, u"save 2.json"_qs, u"save.json"_qs}));
    EXPECT_EQ(readFile(f.folder() + u"/old/ping.json"_qs), QByteArray(R"({"cmd":"ping"})"));
    EXPECT_FALSE(f.store->hasUnsavedChanges());
    EXPECT_EQ(f.remote->commandCount(), 0);

    // Written two hours ago somewhere else, moved in after a start an hour ago: it runs.
    const QString elsewhere = f.dir.filePath(u"moved.json"_qs);
    {
        QFile moved(elsewhere);
        ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
        moved.write(R"({"cmd":"ping"})");
        ASSERT_TRUE(moved.setFileTime(now.addSecs(-7200), QFileDevice::FileModificationTime));
    }
    f.remake(now.addSecs(-3600));
    f.remote->start();
    ASSERT_TRUE(QFile::rename(elsewhere, f.inPath(u"moved.json"_qs)));
    f.pollAndRun();
    EXPECT_EQ(f.answerOf(u"moved.json"_qs).value(u"ok"_qs), true) << compact(f.answerOf(u"moved.json"_qs));
    EXPECT_EQ(f.remote->commandCount(), 1);
}

// Thousands of stale command files hold neither the start nor the windows: the first of them are
// moved aside and answered, the rest removed unread on a worker, and the set-aside folder keeps only
// its newest files.
TEST(RemoteProtocolTest, ManyStaleCommandFilesAreMovedAsideOnlyUpToACap)
{
    RemoteFixture f(std::nullopt, false);
    makeRemoteFolder(f);
    const qsizetype stale = RemoteControl::setAsideAtOnce + 150;
    for (qsizetype i = 0; i < stale; ++i)
        f.drop(u"c%1.json"_qs.arg(i, 4, 10, QChar(u'0')), R"({"cmd":"ping"})");
    ASSERT_TRUE(QDir().mkpath(f.folder() + u"/old"_qs));
    ::chmod(QFile::encodeName(f.folder() + u"/old"_qs).constData(), 0700);
    for (qsizetype i = 0; i < RemoteControl::keptAside; ++i) {
        QFile earlier(f.folder() + u"/old/earlier %1.json"_qs.arg(i));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    }
    f.remake(QDateTime::currentDateTimeUtc().addSecs(RemoteControl::startSlackMilliseconds / 1000 + 60));
    f.remote->start();
    f.remote->poll();
    ASSERT_TRUE(f.spinUntil([&] { return entries(f.folder() + u"/in"_qs).isEmpty(); }));
    EXPECT_EQ(entries(f.folder() + u"/out"_qs).size(), RemoteControl::setAsideAtOnce);
    EXPECT_TRUE(QFileInfo::exists(f.outPath(u"c0000.json"_qs)));
    EXPECT_FALSE(QFileInfo::exists(f.outPath(u"c%1.json"_qs.arg(RemoteControl::setAsideAtOnce))));
    // The files moved aside now are the newest there; the earlier ones made room for them.
    ASSERT_TRUE(f.spinUntil([&] { return entries(f.folder() + u"/old"_qs).size() == RemoteControl::keptAside; }));
    EXPECT_TRUE(QFileInfo::exists(f.folder() + u"/old/c0000.json"_qs));
    EXPECT_EQ(f.remote->commandCount(), 0);
}

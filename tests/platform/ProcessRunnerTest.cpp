#include "platform/ProcessRunner.h"

#include "platform/LongWork.h"
#include "support/Eventually.h"

#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;

namespace {

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool hasEnded(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_qs.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

// The number a program wrote into the file once it is there whole; 0 until then.
qint64 writtenNumber(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = file.readAll();
    return text.endsWith('\n') ? text.trimmed().toLongLong() : 0;
}

// A shell line that writes its own process id (or that of what it starts in the background) into
// the file whole and then waits.
QString writesItsNumber(const QString& file, bool background)
{
    const QString quoted = u"'"_qs + file + u"'"_qs;
    return background ? u"sleep 300 & echo $! > "_qs + quoted + u".part && mv "_qs + quoted + u".part "_qs + quoted +
                            u"; wait"_qs
                      : u"echo $$ > "_qs + quoted + u".part && mv "_qs + quoted + u".part "_qs + quoted +
                            u" && exec sleep 300"_qs;
}

} // namespace

// Run only by the test below, in a program of its own that it then ends: this program stands in for
// the designer, waiting for a program it started.
TEST(ProcessRunnerTest, StandInForADesignerThatIsEnded)
{
    const QByteArray file = qgetenv("KV_PROCESS_RUNNER_WAITER");
    if (file.isEmpty()) GTEST_SKIP() << "run by AProgramEndsWithTheDesignerHoweverTheDesignerEnds";
    ProcessRunner::run(u"/bin/sh"_qs, {u"-c"_qs, writesItsNumber(QString::fromUtf8(file), false)});
}

// A program the designer waits for ends when the designer ends, by a termination request or by a
// kill it cannot answer: nobody would wait for it any more.
TEST(ProcessRunnerTest, AProgramEndsWithTheDesignerHoweverTheDesignerEnds)
{
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"waiter"_qs);
        QProcess designer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"KV_PROCESS_RUNNER_WAITER"_qs, file);
        designer.setProcessEnvironment(environment);
        designer.start(QCoreApplication::applicationFilePath(),
                       {u"--gtest_filter=ProcessRunnerTest.StandInForADesignerThatIsEnded"_qs});
        ASSERT_TRUE(designer.waitForStarted());
        ASSERT_TRUE(test::eventually([&] { return writtenNumber(file) > 0; }));
        const qint64 waiter = writtenNumber(file);
        EXPECT_FALSE(hasEnded(waiter));
        ::kill(pid_t(designer.processId()), signal);
        ASSERT_TRUE(designer.waitForFinished());
        EXPECT_TRUE(test::eventually([&] { return hasEnded(waiter); }));
        if (!hasEnded(waiter)) ::kill(pid_t(waiter), SIGKILL);
    }
}

// A program held to limits of its own keeps them without the designer: it ends by its own clock,
// cannot take more memory than it is given, and what it starts goes with it when it is stopped.
TEST(ProcessRunnerTest, AProgramKeepsTheLimitsOfItsOwn)
{
    ProcessRunner::Limits own;
    own.ownTime = std::chrono::seconds(1);
    const ProcessRunner::Result slept = ProcessRunner::run(u"/bin/sleep"_qs, {u"30"_qs}, own);
    EXPECT_EQ(slept.status, -1) << "ended by its own alarm";
    EXPECT_FALSE(slept.timedOut);

    ProcessRunner::Limits small;
    small.ownMemory = qint64(256) << 20;
    const QStringList takes{u"-I"_qs, u"-c"_qs, u"bytearray(1 << 30)"_qs};
    EXPECT_EQ(ProcessRunner::run(u"/usr/bin/python3"_qs, takes, small).status, 1)
        << "refused the memory it asked for";
    EXPECT_EQ(ProcessRunner::run(u"/usr/bin/python3"_qs, takes).status, 0);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"started"_qs);
    ProcessRunner::Limits stopped;
    stopped.time = std::chrono::milliseconds(300);
    stopped.ownTime = std::chrono::seconds(60);
    const ProcessRunner::Result group =
        ProcessRunner::run(u"/bin/sh"_qs, {u"-c"_qs, writesItsNumber(file, true)}, stopped);
    EXPECT_TRUE(group.timedOut);
    const qint64 started = writtenNumber(file);
    ASSERT_GT(started, 0);
    EXPECT_TRUE(test::eventually([&] { return hasEnded(started); }));
    if (!hasEnded(started)) ::kill(pid_t(started), SIGKILL);
}

TEST(ProcessRunnerTest, RunsAProgramByPathAndGivesItsStatusAndOutputs)
{
    struct Case
    {
        const char* what;
        QString executable;
        QStringList arguments;
        int status;
        QByteArray output;
        std::optional<QString> errorText; // none: any text that is not empty
    };
    const Case cases[] = {
        // The arguments reach the program as they are: no shell reads them.
        {"output", u"/bin/echo"_qs, {u"a b"_qs, u"$HOME;"_qs}, 0, "a b $HOME;\n", QString()},
        {"a failing program", u"/bin/ls"_qs, {u"/no/such/place"_qs}, 2, {}, std::nullopt},
        {"a program that is not there", u"/no/such/tool"_qs, {}, -1, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessRunner::Result result = ProcessRunner::run(c.executable, c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
        EXPECT_FALSE(result.timedOut);
        if (c.errorText)
            EXPECT_EQ(result.errorText, *c.errorText);
        else
            EXPECT_FALSE(result.errorText.isEmpty());
    }
}

TEST(ProcessRunnerTest, AProgramPastItsTimeLimitIsStopped)
{
    const ProcessRunner::Result result =
        ProcessRunner::run(u"/bin/sleep"_qs, {u"30"_qs}, std::chrono::milliseconds(200));
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.errorText, u"/bin/sleep did not end within 1 second and was stopped."_qs);

    const ProcessRunner::Result quick =
        ProcessRunner::run(u"/bin/echo"_qs, {u"x"_qs}, std::chrono::seconds(20));
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.output, "x\n");
}

TEST(ProcessRunnerTest, AProgramWritingPastItsOutputLimitIsStopped)
{
    // `yes` writes for ever; what it wrote is not kept.
    const ProcessRunner::Result endless =
        ProcessRunner::run(u"/usr/bin/yes"_qs, {}, std::chrono::seconds(20), 1'000'000);
    EXPECT_TRUE(endless.outputTooLong);
    EXPECT_FALSE(endless.timedOut);
    EXPECT_EQ(endless.status, -1);
    EXPECT_TRUE(endless.output.isEmpty());
    EXPECT_EQ(endless.errorText, u"/usr/bin/yes wrote more than 1000000 bytes and was stopped."_qs);

    // Output up to the limit comes whole, with or without a time limit.
    for (const auto limit : {std::optional<std::chrono::milliseconds>(std::chrono::seconds(20)),
                             std::optional<std::chrono::milliseconds>()}) {
        const ProcessRunner::Result within = ProcessRunner::run(u"/bin/echo"_qs, {u"1234"_qs}, limit, 5);
        EXPECT_FALSE(within.outputTooLong);
        EXPECT_EQ(within.status, 0);
        EXPECT_EQ(within.output, "1234\n");
    }
}

TEST(ProcessRunnerTest, OutputThatIsNotUtf8ReadsAsNoText)
{
    EXPECT_EQ((ProcessRunner::Result{0, "caf\xc3\xa9", {}, false}.outputText()), u"café"_qs);
    EXPECT_EQ((ProcessRunner::Result{0, "caf\xe9", {}, false}.outputText()), QString());
}

// Programs that may never end (here each waits on a named pipe nobody writes to) fill every thread
// of the long-work pool; work queued behind them still gets a thread.
TEST(ProcessRunnerTest, ProgramsThatWaitDoNotHoldUpTheLongWorkQueuedBehindThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int waiters = longWork()->maxThreadCount();
    QStringList pipes;
    for (int i = 0; i < waiters; ++i) {
        pipes.append(dir.filePath(QString::number(i)));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipes.back()).constData(), 0600), 0);
    }
    QList<QFuture<ProcessRunner::Result>> waiting;
    for (const QString& pipe : std::as_const(pipes))
        waiting.append(
            QtConcurrent::run(longWork(), [pipe] { return ProcessRunner::run(u"/bin/cat"_qs, {pipe}); }));
    const auto ran = std::make_shared<std::atomic<bool>>(false);
    longWork()->start([ran] { *ran = true; });
    EXPECT_TRUE(test::eventually([&] { return ran->load(); }));

    // Each program is let go: its pipe is opened for writing (once the program has it open for
    // reading) and closed, so it reads the end.
    for (const QString& pipe : std::as_const(pipes)) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    for (QFuture<ProcessRunner::Result>& program : waiting) {
        EXPECT_EQ(program.result().status, 0);
        EXPECT_EQ(program.result().output, QByteArray());
    }
}

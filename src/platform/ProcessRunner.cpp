#include "platform/ProcessRunner.h"

#include "platform/LongWork.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringDecoder>

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kv {

namespace {

// The bytes as UTF-8, or the empty text when they are not UTF-8.
QString strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

QString ProcessRunner::Result::outputText() const
{
    return strictUtf8(output);
}

ProcessRunner::Result ProcessRunner::run(const QString& executable, const QStringList& arguments,
                                         std::optional<std::chrono::milliseconds> timeLimit,
                                         std::optional<qint64> outputLimit)
{
    return run(executable, arguments, Limits{timeLimit, outputLimit, std::nullopt, std::nullopt});
}

ProcessRunner::Result ProcessRunner::run(const QString& executable, const QStringList& arguments,
                                         const Limits& limits)
{
    const std::optional<std::chrono::milliseconds> timeLimit = limits.time;
    const std::optional<qint64> outputLimit = limits.output;
    // The program may take minutes, or never end when no time limit is given.
    const LongWorkWait waiting;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program in a group of its own must not read the terminal (it would be stopped for it).
    const bool confined = limits.ownTime || limits.ownMemory;
    if (confined)
        process.setStandardInputFile(QProcess::nullDevice());
    else
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProgram(executable);
    process.setArguments(arguments);
    // Everything the child does between its fork and its start is worked out here: only calls that
    // are safe there (no allocation, no lock) run in it.
    const pid_t parent = ::getpid();
    const qint64 memory = limits.ownMemory.value_or(0);
    const unsigned ownSeconds = limits.ownTime ? unsigned(std::max<qint64>(limits.ownTime->count(), 1)) : 0;
    process.setChildProcessModifier([parent, memory, confined, ownSeconds] {
        // The designer waits for every program it starts: once it is gone, nothing would.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        if (!confined) return;
        ::setpgid(0, 0);
        if (memory > 0) {
            const rlimit space{rlim_t(memory), rlim_t(memory)};
            ::setrlimit(RLIMIT_AS, &space);
        }
        if (ownSeconds > 0) {
            // The alarm outlives the program's start; its default action ends the program.
            const rlimit processor{rlim_t(ownSeconds), rlim_t(ownSeconds + 1)};
            ::setrlimit(RLIMIT_CPU, &processor);
            ::alarm(ownSeconds);
        }
    });
    process.start(QIODevice::ReadOnly);
    Result result;
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }
    const QDeadlineTimer deadline = timeLimit ? QDeadlineTimer(std::max<qint64>(timeLimit->count(), 1))
                                              : QDeadlineTimer(QDeadlineTimer::Forever);
    const auto stop = [&](QString why) {
        // A confined program leads a group of its own: what it started goes with it.
        if (confined && process.processId() > 0) ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished(-1);
        result.output.clear();
        result.errorText = std::move(why);
        return result;
    };
    const auto stopForOutput = [&] {
        result.outputTooLong = true;
        return stop(executable + u" wrote more than "_qs + QString::number(*outputLimit) +
                    u" bytes and was stopped."_qs);
    };
    if (outputLimit) {
        // Read as it comes, a slice of time at a time, so that the output is never held much past
        // the limit. (A program that has closed its output only waits for its end.)
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            const int slice = deadline.isForever() ? 20 : int(std::min<qint64>(deadline.remainingTime(), 20));
            if (!process.waitForReadyRead(slice) && process.state() != QProcess::NotRunning)
                process.waitForFinished(slice);
            result.output += process.readAllStandardOutput();
            if (result.output.size() > *outputLimit) return stopForOutput();
        }
    }
    if (!process.waitForFinished(deadline.isForever() ? -1 : int(deadline.remainingTime())) &&
        process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        const qint64 seconds = (timeLimit->count() + 999) / 1000;
        return stop(executable + u" did not end within "_qs + QString::number(seconds) +
                    (seconds == 1 ? u" second"_qs : u" seconds"_qs) + u" and was stopped."_qs);
    }
    result.output += process.readAllStandardOutput();
    if (outputLimit && result.output.size() > *outputLimit) return stopForOutput();
    result.errorText = strictUtf8(process.readAllStandardError());
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (process.exitStatus() == QProcess::CrashExit && result.errorText.isEmpty())
        result.errorText = process.errorString();
    return result;
}

} // namespace kv

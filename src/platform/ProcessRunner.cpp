#include "platform/ProcessRunner.h"

#include "platform/LongWork.h"

#include <QProcess>
#include <QStringDecoder>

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
                                         std::optional<std::chrono::milliseconds> timeLimit)
{
    // The program may take minutes, or never end when no time limit is given.
    const LongWorkWait waiting;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProgram(executable);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    Result result;
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }
    const int limit = timeLimit ? int(std::max<qint64>(timeLimit->count(), 1)) : -1;
    if (!process.waitForFinished(limit) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        result.timedOut = true;
        const qint64 seconds = (timeLimit->count() + 999) / 1000;
        result.errorText = executable + u" did not end within "_qs + QString::number(seconds) +
                           (seconds == 1 ? u" second"_qs : u" seconds"_qs) + u" and was stopped."_qs;
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errorText = strictUtf8(process.readAllStandardError());
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (process.exitStatus() == QProcess::CrashExit && result.errorText.isEmpty())
        result.errorText = process.errorString();
    return result;
}

} // namespace kv

#pragma once

// Device tooling for tests: lists the devices it is given, answers runs and pushes as told, and
// records what it was asked. A phone's files are taken from a folder standing in for its
// player's data folder.

#include "devices/DeviceTooling.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>

#include <optional>

namespace kv {

class FakeDeviceTooling final : public DeviceTooling
{
public:
    QList<RunDevice> simulators;
    QList<RunDevice> phones;
    std::optional<QString> playerApp = u"/players/Kelvaster Player.app"_qs;
    Outcome outcome{true, u"Running on the simulator."_qs};
    QStringList deliverySteps; // said as progress while delivering
    // When set, a delivery waits on its worker thread until the test lets it on (one release), so
    // that a run is seen while it is under way however fast or slow the machine is.
    QSemaphore* deliveryGate = nullptr;
    std::optional<PushReport> pushAnswer = PushReport{3, 0, 12'000, 0};
    std::optional<QString> container; // the simulator player's data folder
    QString phoneFolder;              // the phone player's data folder; empty: the phone is unreachable

    // What was asked, in order.
    int listings = 0;
    QStringList delivered; // staged project folders
    QStringList pushed;    // staged project folders
    QStringList pushedBundleIDs;
    QStringList phoneCopies; // sources
    // Tools started by path: each run's executable followed by its arguments, and its time limit.
    QList<QStringList> toolRuns;
    QList<std::optional<std::chrono::milliseconds>> toolLimits;
    // What every tool run answers; `writesFile` is made as if the tool had written it.
    ProcessRunner::Result toolAnswer{0, {}, {}, false};
    QString writesFile;

    QList<RunDevice> listSimulators() override
    {
        ++listings;
        return simulators;
    }
    QList<RunDevice> listPhones() override { return phones; }
    std::optional<QString> player(RunDevice::Kind) override { return playerApp; }
    Outcome deliver(const RunDevice&, const QString&, const QString&, const QString& projectFolder,
                    const Progress& progress, const Log& log) override
    {
        {
            QMutexLocker lock(&m_mutex);
            delivered.append(projectFolder);
        }
        if (deliveryGate) deliveryGate->acquire();
        for (const QString& step : deliverySteps) {
            progress(step);
            log(step, true, 0);
        }
        return outcome;
    }
    std::optional<PushReport> pushLive(const RunDevice&, const QString& bundleID,
                                       const QString& projectFolder) override
    {
        QMutexLocker lock(&m_mutex);
        pushed.append(projectFolder);
        pushedBundleIDs.append(bundleID);
        return pushAnswer;
    }
    std::optional<QString> simulatorDataContainer(const QString&) override { return container; }
    bool copyFromPhone(const QString&, const QString&, const QString& source,
                       const QString& destination) override
    {
        phoneCopies.append(source);
        if (phoneFolder.isEmpty()) return false;
        const QString from = QDir(phoneFolder).filePath(source);
        QFile::remove(destination);
        return QFile::exists(from) && QFile::copy(from, destination);
    }

    ProcessRunner::Result runTool(const QString& executable, const QStringList& arguments,
                                  std::optional<std::chrono::milliseconds> timeLimit) override
    {
        QMutexLocker lock(&m_mutex);
        toolRuns.append(QStringList{executable} + arguments);
        toolLimits.append(timeLimit);
        if (!writesFile.isEmpty()) {
            QFile file(writesFile);
            if (file.open(QIODevice::WriteOnly)) file.write("picture");
        }
        return toolAnswer;
    }

private:
    QMutex m_mutex;
};

} // namespace kv

#include "devices/RunLog.h"

namespace kv {

// A log that keeps what it was told, oldest first.
class RecordingRunLog final : public RunLog
{
public:
    struct Line
    {
        Kind kind;
        QString message;
        std::optional<double> duration;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines;
    void add(Kind kind, const QString& message, std::optional<double> duration) override
    {
        lines.append({kind, message, duration});
    }
    QStringList messages() const
    {
        QStringList result;
        for (const Line& line : lines)
            result.append(line.message);
        return result;
    }
};

} // namespace kv

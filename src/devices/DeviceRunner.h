#pragma once

// How a project window reaches simulators and phones: the devices found by the last refresh, the
// grouping the run menu shows, and a run that puts the project on one device through the player
// app. All state belongs to the main thread; the tooling's blocking work runs on a worker thread.

#include "core/models/project/KelvasterProject.h"
#include "devices/DeviceTooling.h"
#include "devices/RunDevice.h"
#include "devices/RunLog.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kv {

class DeviceRunner final : public QObject
{
    Q_OBJECT
public:
    // One header of the run menu and the devices under it.
    struct Section
    {
        QString title;
        QList<RunDevice> devices;
        bool operator==(const Section&) const = default;
    };

    // The identifier the player app is installed under when it does not carry a project's name.
    static QString plainPlayerBundleID();

    explicit DeviceRunner(std::shared_ptr<DeviceTooling> tooling,
                          std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);

    const QString& runningBundleID() const { return m_runningBundleID; }
    const QList<RunDevice>& devices() const { return m_devices; }
    bool isBusy() const { return m_isBusy; }
    const std::optional<QString>& progress() const { return m_progress; }
    const std::optional<QString>& lastMessage() const { return m_lastMessage; }
    const std::shared_ptr<RunLog>& log() const { return m_log; }
    const std::shared_ptr<DeviceTooling>& tooling() const { return m_tooling; }

    void setLog(std::shared_ptr<RunLog> log);

    // Lists the simulators and then the phones anew, keeps them in `devices` and returns them.
    QList<RunDevice> refreshDevices();

    // "Connected" with the phones first when there are any, then one group per simulator runtime,
    // the newest runtime first; devices by name inside each group.
    QList<Section> deviceGroups() const;
    QList<Section> sections() const { return deviceGroups(); }

    // "com.apple.CoreSimulator.SimRuntime.iOS-18-2" gives "iOS 18.2".
    static QString runtimeName(const QString& identifier);

    // Installs and starts the player app with the project on the device; true when it runs.
    // `folder` is where the project lives on disk, so that its assets and data files come along.
    QCoro::Task<bool> run(KelvasterProjectPtr project, RunDevice device, std::optional<QString> folder);

signals:
    void devicesChanged();
    void isBusyChanged();
    void progressChanged();
    void lastMessageChanged();
    void logChanged();

private:
    void setDevices(const QList<RunDevice>& devices);
    void setBusy(bool busy);
    void setProgress(const std::optional<QString>& progress);
    void setLastMessage(const std::optional<QString>& message);
    void addLog(RunLog::Kind kind, const QString& message, std::optional<double> duration);

    std::shared_ptr<DeviceTooling> m_tooling;
    std::shared_ptr<Clock> m_clock;
    QString m_runningBundleID;
    QList<RunDevice> m_devices;
    bool m_isBusy = false;
    std::optional<QString> m_progress;
    std::optional<QString> m_lastMessage;
    std::shared_ptr<RunLog> m_log;
};

} // namespace kv

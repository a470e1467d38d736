#pragma once

// Keeps one simulator or phone in step with the project being designed: every new revision is
// saved into a staging folder and pushed to the player already running there. Pushes wait a
// moment for a burst of edits to settle and never overlap; edits made during a push lead to
// exactly one more push with the newest project.

#include "devices/DeviceRunner.h"
#include "devices/LiveRunHost.h"
#include "devices/RunDevice.h"
#include "devices/StoreLiveRun.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace kv {

class LiveRun final : public QObject, public StoreLiveRun
{
    Q_OBJECT
public:
    // How long a push waits for edits to settle.
    static constexpr std::chrono::milliseconds settle{450};

    LiveRun(DeviceRunner& runner, std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);

    const std::optional<RunDevice>& device() const { return m_device; }
    bool isActive() const { return m_device.has_value(); }
    const QString& status() const { return m_status; }
    qint64 pushes() const { return m_pushes; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    bool isPushing() const { return m_pushing; }
    bool isPending() const { return m_pending; }
    qint64 lastRevision() const { return m_lastRevision; }

    // Turns live run on for the device, held by the window `host` (kept weakly), and pushes the
    // current revision.
    void start(const RunDevice& device, std::weak_ptr<LiveRunHost> host);
    // Turns live run off; the player keeps the last version it took.
    void stop();
    // Pushes when live run is on and the window's revision moved since the last push.
    void pushIfChanged();
    void pushIfChanged(qint64 revision) override;

    // A byte count as the person reads it: "1 byte", "999 bytes", "12 KB", "1.5 MB".
    static QString byteCountText(qint64 bytes);

signals:
    void deviceChanged();
    void statusChanged();
    void pushesChanged();
    void lastErrorChanged();
    void pushingChanged();
    void pendingChanged();

private:
    static QCoro::Task<> pushLoop(QPointer<LiveRun> live);
    static QCoro::Task<> pushOnce(QPointer<LiveRun> live);

    void setDevice(const std::optional<RunDevice>& device);
    void setStatus(const QString& status);
    void setPushes(qint64 pushes);
    void setLastError(const std::optional<QString>& error);
    void setPushing(bool pushing);
    void setPending(bool pending);

    DeviceRunner& m_runner;
    std::shared_ptr<Clock> m_clock;
    std::optional<RunDevice> m_device;
    QString m_status;
    qint64 m_pushes = 0;
    std::optional<QString> m_lastError;
    bool m_pushing = false;
    bool m_pending = false;
    qint64 m_lastRevision = -1;
    std::weak_ptr<LiveRunHost> m_host;
};

} // namespace kv

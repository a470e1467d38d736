/*
 * Saves the window's project into a staging folder and sends it to a device when the revision
 * moves. pushIfChanged() is the way in: it notes the revision and either starts pushLoop() or,
 * while one runs, marks another round as pending. pushLoop() waits, calls pushOnce() and repeats
 * while something is pending. Both coroutines hold the object through a QPointer and look at it
 * again after each wait, since it can be destroyed meanwhile.
 */
#include "devices/LiveRun.h"

#include "platform/AppDataFolders.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "storage/ProjectIO.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

// The folder a push saves the project into: "live/<name>.kelvaster" in the private temporary
// folder, one per project name and reused by every push.
std::expected<QString, QString> stagingFolder(const QString& projectName)
{
    const auto temporary = AppDataFolders::privateTemporaryFolder();
    if (!temporary) return std::unexpected(temporary.error().description());
    const QString live = QDir(*temporary).filePath(u"live"_qs);
    QDir().mkpath(live);
    // The project's name becomes a folder name: it must stay one component inside "live".
    const auto name =
        PathSafety::component(projectName + u".kelvaster"_qs, u"The project “%1”"_qs.arg(projectName));
    if (!name) return std::unexpected(name.error().description());
    return QDir(live).filePath(*name);
}

// Zeros are trimmed only behind a decimal point: with two places 1.2 becomes "1.20" and then
// "1.2", and 2 becomes "2.00", "2." and then "2". Without places 120 keeps its zero.
QString decimals(double value, int places)
{
    QString text = QLocale().toString(value, 'f', places);
    const QString point = QLocale().decimalPoint();
    if (places > 0 && text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

} // namespace

LiveRun::LiveRun(DeviceRunner& runner, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_runner(runner), m_clock(std::move(clock))
{
}

// This setter and the five below store the value before they emit, and emit only on a real change,
// so a slot already reads the new state.
void LiveRun::setDevice(const std::optional<RunDevice>& device)
{
    if (m_device == device) return;
    m_device = device;
    emit deviceChanged();
}

void LiveRun::setStatus(const QString& status)
{
    if (m_status == status) return;
    m_status = status;
    emit statusChanged();
}

void LiveRun::setPushes(qint64 pushes)
{
    if (m_pushes == pushes) return;
    m_pushes = pushes;
    emit pushesChanged();
}

void LiveRun::setLastError(const std::optional<QString>& error)
{
    if (m_lastError == error) return;
    m_lastError = error;
    emit lastErrorChanged();
}

void LiveRun::setPushing(bool pushing)
{
    if (m_pushing == pushing) return;
    m_pushing = pushing;
    emit pushingChanged();
}

void LiveRun::setPending(bool pending)
{
    if (m_pending == pending) return;
    m_pending = pending;
    emit pendingChanged();
}

void LiveRun::start(const RunDevice& device, std::weak_ptr<LiveRunHost> host)
{
    m_host = std::move(host);
    setDevice(device);
    // Forgets the last revision, so that pushIfChanged() below sends even a project whose revision
    // already went to another device.
    m_lastRevision = -1;
    setLastError(std::nullopt);
    setStatus(u"Live on "_qs + device.name);
    if (const auto window = m_host.lock())
        window->log().add(RunLog::Kind::success,
                          u"Live on "_qs + device.name + u" — every change goes to the phone."_qs,
                          std::nullopt);
    pushIfChanged();
}

void LiveRun::stop()
{
    if (!m_device) return;
    if (const auto window = m_host.lock())
        window->log().add(RunLog::Kind::info,
                          u"Live off — "_qs + m_device->name + u" keeps the last version."_qs, std::nullopt);
    // Cleared only after the log entry, which needs the name. A loop still waiting is not
    // cancelled; its pushOnce() finds no device and returns.
    setDevice(std::nullopt);
    setStatus(QString());
}

void LiveRun::pushIfChanged()
{
    const auto window = m_host.lock();
    if (!window) return;
    pushIfChanged(window->revision());
}

void LiveRun::pushIfChanged(qint64 revision)
{
    if (!m_device || m_host.expired()) return;
    if (revision == m_lastRevision) return;
    // Noted when the push is scheduled, not when it succeeds: a further call with the same
    // revision does nothing until start() resets it.
    m_lastRevision = revision;
    if (m_pushing) {
        setPending(true);
        return;
    }
    // Marked as under way before the loop's first turn, so that further change marks in this
    // same turn only set `pending` and never start a second loop.
    setPushing(true);
    QCoro::Task<> loop = pushLoop(QPointer<LiveRun>(this));
}

QCoro::Task<> LiveRun::pushLoop(QPointer<LiveRun> live)
{
    live->setPending(false);
    for (;;) {
        // With edits at 0 and 200 ms the push begins at about 450 ms and holds both; the second
        // edit also set the pending mark, so one more round follows.
        co_await QCoro::sleepFor(settle);
        if (!live) co_return;
        co_await pushOnce(live);
        if (!live) co_return;
        if (!live->m_pending) break;
        live->setPending(false);
    }
    live->setPushing(false);
}

QCoro::Task<> LiveRun::pushOnce(QPointer<LiveRun> live)
{
    if (!live->m_device) co_return;
    const std::shared_ptr<LiveRunHost> window = live->m_host.lock();
    if (!window) co_return;
    // A copy, because stop() or start() can change m_device while the transfer runs.
    const RunDevice device = *live->m_device;
    const KelvasterProjectPtr project = window->project();

    const auto staging = stagingFolder(project->name);
    std::optional<QString> failure;
    if (!staging) {
        failure = staging.error();
    } else if (const auto saved = ProjectIO::saveProject(*project, *staging, window->documentURL()); !saved) {
        failure = saved.error().sentence();
    }
    if (failure) {
        live->setLastError(*failure);
        live->setStatus(u"Live — "_qs + *failure);
        co_return;
    }

    const QString bundleID = live->m_runner.runningBundleID();
    std::shared_ptr<DeviceTooling> tooling = live->m_runner.tooling();
    const QString folder = *staging;
    // Only the transfer runs on the longWork() pool; the save above ran on the calling thread. The
    // lambda owns its copies and a share of the tooling, so it can finish after the LiveRun is
    // gone.
    QFuture<std::optional<DeviceTooling::PushReport>> pushing =
        QtConcurrent::run(longWork(), [tooling, device, bundleID, folder] {
            return tooling->pushLive(device, bundleID, folder);
        });
    const std::optional<DeviceTooling::PushReport> report = co_await pushing;
    if (!live) co_return;

    if (!report) {
        live->setLastError(u"The phone did not take the project."_qs);
        live->setStatus(u"Live — could not reach "_qs + device.name);
        co_return;
    }
    live->setPushes(live->m_pushes + 1);
    live->setLastError(std::nullopt);
    const QDateTime now = live->m_clock->now().toTimeZone(live->m_clock->timeZone());
    QString status = u"Live on "_qs + device.name + u" · sent "_qs + now.toString(u"HH:mm:ss"_qs);
    // A push that copied no file shows its time without a size.
    if (report->filesCopied >= 1) status += u" · "_qs + byteCountText(report->bytesCopied);
    live->setStatus(status);
}

// Units are powers of 1000, not 1024, and numbers follow the locale: in an English one 12345 gives
// "12 KB", 1500000 gives "1.5 MB" and 2000000 gives "2 MB".
QString LiveRun::byteCountText(qint64 bytes)
{
    if (bytes == 0) return u"Zero KB"_qs;
    if (bytes == 1) return u"1 byte"_qs;
    if (bytes < 1000) return QLocale().toString(bytes) + u" bytes"_qs;
    if (bytes < 1000 * 1000) return decimals(double(bytes) / 1e3, 0) + u" KB"_qs;
    if (bytes < 1000LL * 1000 * 1000) return decimals(double(bytes) / 1e6, 1) + u" MB"_qs;
    return decimals(double(bytes) / 1e9, 2) + u" GB"_qs;
}

} // namespace kv

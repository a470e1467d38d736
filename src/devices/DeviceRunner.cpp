/*
 * Keeps the list of devices and carries a project to one of them. run() refuses while another run
 * is under way or when there is no player, saves the project to a folder, then lets the tooling
 * deliver that folder on a worker thread and awaits the outcome without blocking. Progress and log
 * lines from the worker are posted back to the main thread, so the runner's fields are touched
 * there alone.
 */
#include "devices/DeviceRunner.h"

#include "platform/AppDataFolders.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "storage/ProjectIO.h"

#include <QCollator>
#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

// Compares by character code, so capitals come before small letters and "iPhone 15" before "iPhone
// 9". Equal names keep the order of the listing.
void sortByName(QList<RunDevice>& devices)
{
    std::ranges::stable_sort(devices, [](const RunDevice& a, const RunDevice& b) { return a.name < b.name; });
}

// Where the project is saved for a run: a fresh "KelvasterRun" folder in the private temporary
// folder, holding the project under its own name.
std::expected<QString, QString> stage(const KelvasterProject& project, const std::optional<QString>& folder)
{
    const auto temporary = AppDataFolders::privateTemporaryFolder();
    if (!temporary) return std::unexpected(temporary.error().description());
    const QString runFolder = QDir(*temporary).filePath(u"KelvasterRun"_qs);
    // Clears what an earlier run left, so that its files do not end up beside the new project.
    QDir(runFolder).removeRecursively();
    if (!QDir().mkpath(runFolder))
        return std::unexpected(u"The folder “%1” could not be made."_qs.arg(runFolder));
    // The project's name becomes a folder name: it must stay one component inside the run folder.
    const auto name =
        PathSafety::component(project.name + u".kelvaster"_qs, u"The project “%1”"_qs.arg(project.name));
    if (!name) return std::unexpected(name.error().description());
    const QString projectFolder = QDir(runFolder).filePath(*name);
    const auto saved = ProjectIO::saveProject(project, projectFolder, folder);
    if (!saved) return std::unexpected(saved.error().sentence());
    return projectFolder;
}

} // namespace

QString DeviceRunner::plainPlayerBundleID()
{
    return u"com.zoruri.KelvasterPlayer"_qs;
}

DeviceRunner::DeviceRunner(std::shared_ptr<DeviceTooling> tooling, std::shared_ptr<Clock> clock,
                           QObject* parent)
    : QObject(parent), m_tooling(std::move(tooling)), m_clock(std::move(clock)),
      m_runningBundleID(plainPlayerBundleID())
{
}

void DeviceRunner::setLog(std::shared_ptr<RunLog> log)
{
    m_log = std::move(log);
    emit logChanged();
}

void DeviceRunner::setDevices(const QList<RunDevice>& devices)
{
    if (m_devices == devices) return;
    m_devices = devices;
    emit devicesChanged();
}

void DeviceRunner::setBusy(bool busy)
{
    if (m_isBusy == busy) return;
    m_isBusy = busy;
    emit isBusyChanged();
}

void DeviceRunner::setProgress(const std::optional<QString>& progress)
{
    if (m_progress == progress) return;
    m_progress = progress;
    emit progressChanged();
}

void DeviceRunner::setLastMessage(const std::optional<QString>& message)
{
    if (m_lastMessage == message) return;
    m_lastMessage = message;
    emit lastMessageChanged();
}

void DeviceRunner::addLog(RunLog::Kind kind, const QString& message, std::optional<double> duration)
{
    if (m_log) m_log->add(kind, message, duration);
}

// Asks the tools on the calling thread. The message appears only when both listings are empty; the
// devices kept before are replaced even then.
QList<RunDevice> DeviceRunner::refreshDevices()
{
    QList<RunDevice> found = m_tooling->listSimulators();
    found.append(m_tooling->listPhones());
    setDevices(found);
    if (found.isEmpty()) setLastMessage(u"Could not reach the simulator tooling."_qs);
    return found;
}

QList<DeviceRunner::Section> DeviceRunner::deviceGroups() const
{
    QList<Section> sections;
    QList<RunDevice> phones;
    QMap<QString, QList<RunDevice>> byRuntime;
    for (const RunDevice& device : m_devices) {
        if (device.kind == RunDevice::Kind::device)
            phones.append(device);
        else
            byRuntime[device.runtime].append(device);
    }
    if (!phones.isEmpty()) {
        sortByName(phones);
        sections.append({u"Connected"_qs, phones});
    }
    QStringList runtimes = byRuntime.keys();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Descending, with runs of digits compared as numbers: "iOS 18.2" comes before "iOS 9.3",
    // which plain text order would turn round. Between platforms the letters decide, so "watchOS"
    // groups precede "iOS" ones.
    std::ranges::stable_sort(
        runtimes, [&collator](const QString& a, const QString& b) { return collator.compare(a, b) > 0; });
    for (const QString& runtime : runtimes) {
        QList<RunDevice> group = byRuntime.value(runtime);
        sortByName(group);
        sections.append({runtime, group});
    }
    return sections;
}

// Joins what follows the first piece with points: "tvOS-17-0-1" gives "tvOS 17.0.1". A rest with
// fewer than two pieces, such as "iOS", comes back as it is.
QString DeviceRunner::runtimeName(const QString& identifier)
{
    QString rest = identifier;
    rest.remove(u"com.apple.CoreSimulator.SimRuntime."_qs);
    const QStringList pieces = rest.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() < 2) return rest;
    return pieces.first() + u' ' + pieces.mid(1).join(u'.');
}

QCoro::Task<bool> DeviceRunner::run(KelvasterProjectPtr project, RunDevice device,
                                    std::optional<QString> folder)
{
    // Nothing suspends between this test and setBusy(true), so a second call on the main thread
    // cannot slip in between.
    if (m_isBusy) {
        setLastMessage(u"A run is already under way."_qs);
        co_return false;
    }
    const std::optional<QString> app = m_tooling->player(device.kind);
    if (!app) {
        setLastMessage(
            device.kind == RunDevice::Kind::simulator
                ? u"The player app has not been built yet."_qs
                : u"For a real phone the player has to be built for iOS first: xcodebuild -scheme \"Kelvaster Player\" -sdk iphoneos build"_qs);
        co_return false;
    }
    // The returns above have nothing to undo; from here on, an exit with the runner still alive
    // must clear both busy and progress.
    setBusy(true);
    setProgress(u"Packing the project…"_qs);

    // Saved before the worker starts, which then gets only the folder's path and never reads the
    // project object itself.
    const auto staged = stage(*project, folder);
    if (!staged) {
        setLastMessage(u"Could not stage the project: "_qs + staged.error());
        setBusy(false);
        setProgress(std::nullopt);
        co_return false;
    }
    addLog(RunLog::Kind::info, u"Run on "_qs + device.name, std::nullopt);
    const QDateTime started = m_clock->now();

    // The delivery blocks on the tools; its words come back to the main thread in the order they
    // were said, and are dropped when the runner has gone.
    QPointer<DeviceRunner> self(this);
    // Called on the worker thread, so it only posts. The application object is the receiver
    // because the runner may be deleted meanwhile; self is tested on the main thread, where the
    // runner lives.
    DeviceTooling::Progress progress = [self](const QString& text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, text] {
                if (self) self->setProgress(text);
            },
            Qt::QueuedConnection);
    };
    DeviceTooling::Log log = [self](const QString& text, bool succeeded, double seconds) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, text, succeeded, seconds] {
                if (self)
                    self->addLog(succeeded ? RunLog::Kind::success : RunLog::Kind::failure, text, seconds);
            },
            Qt::QueuedConnection);
    };
    // The worker holds its own share of the tooling and copies of the rest, but not the runner, so
    // the delivery can finish after the runner has gone.
    std::shared_ptr<DeviceTooling> tooling = m_tooling;
    const QString bundleID = plainPlayerBundleID();
    QFuture<DeviceTooling::Outcome> delivering =
        QtConcurrent::run(longWork(), [tooling, device, app, bundleID, staged, progress, log] {
            return tooling->deliver(device, *app, bundleID, *staged, progress, log);
        });
    // Taken up in a later turn, also when the tools were done at once: the words they said were
    // posted before, and stand before the outcome in the log and the progress line.
    const DeviceTooling::Outcome outcome = co_await resultInALaterTurn(std::move(delivering));
    // The runner may have been deleted during the wait, so no member may be touched before this
    // test. The caller then gets false, whatever the outcome was.
    if (!self) co_return false;

    setLastMessage(outcome.message);
    // Milliseconds to seconds: 2350 becomes 2.35. Staging is not counted, as the start is taken
    // after it.
    const double seconds = double(started.msecsTo(m_clock->now())) / 1000.0;
    addLog(outcome.succeeded ? RunLog::Kind::success : RunLog::Kind::failure, outcome.message, seconds);
    if (outcome.succeeded) refreshDevices();
    setBusy(false);
    setProgress(std::nullopt);
    co_return outcome.succeeded;
}

} // namespace kv

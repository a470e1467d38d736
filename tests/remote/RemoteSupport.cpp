/*
 * Builds the fixture the remote tests stand on, and the small JSON helpers they compare answers
 * with. A command travels as a file: drop writes it into the in folder, a poll picks it up, and
 * the answer is read from a file of the same name in the out folder. The store runs on a fixed
 * clock and a sample project built for that same day, so dates come out alike on every run.
 */
#include "remote/RemoteSupport.h"

#include "samples/SampleProject.h"
#include "store/RuntimePreview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::test {

// Ends at once without playing anything, so tests that do not ask for a playing preview see an app
// that is not running.
QCoro::Task<> SilentPreview::start(KelvasterProjectPtr, QUuid)
{
    co_return;
}

RemoteFixture::RemoteFixture(std::optional<uint> user, bool startNow, bool plays,
                             std::shared_ptr<DeviceTooling> tooling)
{
    ProjectStore::Services services;
    services.deviceTooling = std::move(tooling);
    services.clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::utc()));
    if (plays)
        services.preview = std::make_shared<RuntimePreview>();
    else
        services.preview = std::make_shared<SilentPreview>();
    services.settings = std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = dir.filePath(u"Samples"_qs);
    store = std::make_unique<ProjectStore>(SampleProject::build(QDate(2026, 12, 14)), std::nullopt, services);

    owner = user;
    // The hooks read the fixture's members when they are called, so a test can change projectOpen
    // or offersNewProject after construction. They capture this, so the fixture must outlive the
    // remote control and stay where it is.
    host.frontStore = [this]() -> ProjectStore* { return projectOpen ? store.get() : nullptr; };
    host.openProjectWindow = [this] {
        if (!offersNewProject) return false;
        ++windowsOpened;
        return true;
    };
    host.openDesignWindow = [this] { ++designWindowsOpened; };
    host.designSession = &designSession;
    host.designSettings = &design.settings;
    // Made last, once the host is filled in, because it is constructed from the host.
    remote = std::make_unique<RemoteControl>(host, RemoteControl::Options{folder(), user});
    if (startNow) remote->start();
}

void RemoteFixture::remake(const QDateTime& startedAt)
{
    // Replaces the remote control but keeps the store and host, as after a restart. It is not
    // started here, whatever startNow was.
    remote = std::make_unique<RemoteControl>(host, RemoteControl::Options{folder(), owner, startedAt});
}

void RemoteFixture::drop(const QString& name, const QByteArray& bytes) const
{
    QFile file(inPath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    else
        ADD_FAILURE() << "cannot write " << name.toStdString();
}

void RemoteFixture::pollAndRun()
{
    remote->poll();
    // Each command runs on a later turn of the event loop; none of these waits for anything.
    EXPECT_TRUE(settled());
}

// For commands that finish within one poll and the turns it sets off. The old answer is removed
// first, or a command that gives none would seem to have answered with the previous one.
QJsonObject RemoteFixture::send(const QByteArray& command, const QString& name)
{
    QFile::remove(outPath(name));
    drop(name, command);
    pollAndRun();
    return answerOf(name);
}

::testing::AssertionResult RemoteFixture::spinUntil(const std::function<bool()>& condition, int milliseconds)
{
    // The limit can be made longer but not shorter: a value below kEventuallyLimit is raised to
    // it.
    return eventually(condition, std::max(kEventuallyLimit, std::chrono::milliseconds(milliseconds)));
}

// For commands that take longer: it polls once, then turns the event loop until the answer file
// exists or the time is up.
QJsonObject RemoteFixture::sendAndWait(const QByteArray& command, const QString& name, int milliseconds)
{
    QFile::remove(outPath(name));
    drop(name, command);
    remote->poll();
    EXPECT_TRUE(spinUntil([&] { return QFileInfo::exists(outPath(name)); }, milliseconds))
        << name.toStdString();
    return answerOf(name);
}

QJsonObject RemoteFixture::answerOf(const QString& name) const
{
    return parse(readFile(outPath(name)));
}

// Objects are compared key by key and may hold more than expected; anything else, arrays included,
// must be equal as a whole. Expecting {"result": {"width": 120}} accepts a result that also has a
// height, but not one without a width.
bool containsSubset(const QJsonValue& actual, const QJsonValue& expected)
{
    if (!expected.isObject()) return actual == expected;
    if (!actual.isObject()) return false;
    const QJsonObject have = actual.toObject();
    const QJsonObject want = expected.toObject();
    for (auto it = want.begin(); it != want.end(); ++it)
        if (!have.contains(it.key()) || !containsSubset(have.value(it.key()), it.value())) return false;
    return true;
}

QJsonObject parse(const QByteArray& json)
{
    // Text that is not valid JSON, or whose top level is not an object, gives an empty object, so
    // a typing mistake in an expected answer shows up as {}.
    return QJsonDocument::fromJson(json).object();
}

std::string compact(const QJsonObject& answer)
{
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace kv::test

/*
 * Collects the player's report files and turns them into PhoneReport values, keeping a copy of
 * each file under a time stamp. fetch() settles the folder and the stamp, then branches: a
 * simulator's files are read straight from its data container, a phone's are first copied one by
 * one into a temporary folder. Both ways end in parse(), which checks the JSON, writes the kept
 * copies and picks out the fields. No state lasts between fetches except the files themselves.
 */
#include "devices/PhoneReport.h"

#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kv {

namespace {

// None means the file could not be opened; an empty file gives empty bytes, which parse() then
// turns down as JSON.
std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write leaves
// an earlier file of that name whole. An error in write() also makes commit() return false, which
// is why it is not checked by itself.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

// A missing key or a value of another type reads as empty text, so one odd field does not cost the
// whole report.
QString text(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// One entry that is not a string voids the whole list: ["a", 1, "b"] gives an empty list, not "a"
// and "b".
QStringList lines(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray()) return {};
    QStringList result;
    for (const QJsonValue& line : value.toArray()) {
        if (!line.isString()) return {};
        result.append(line.toString());
    }
    return result;
}

// "<folder>/<stamp>-<name><extension>", or none when the name would leave the folder.
std::optional<QString> keptPath(const QString& folder, const QString& stamp, const QString& name,
                                const QString& extension)
{
    const auto component =
        PathSafety::component(stamp + u'-' + name + extension, u"The report “%1”"_qs.arg(name));
    if (!component) return std::nullopt;
    return QDir(folder).filePath(*component);
}

} // namespace

std::optional<QString> PhoneReport::reportsFolder()
{
    return AppDataFolders::path(AppDataFolders::Folder::reports);
}

// Local times are converted first: 16:30:05 at UTC+2 ends in "T143005". The fixed width makes kept
// files sort by time.
QString PhoneReport::stamp(const QDateTime& time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss"_qs).remove(u':');
}

QList<PhoneReport> PhoneReport::fetch(DeviceTooling& tooling, const RunDevice& device,
                                      const QString& bundleID, const Clock& clock)
{
    const std::optional<QString> folder = reportsFolder();
    if (!folder) return {};
    QDir().mkpath(*folder);
    // Taken once before any transfer, so that all files of this fetch share it however long
    // copying takes.
    const QString when = stamp(clock.now());
    if (device.kind == RunDevice::Kind::device)
        return fetchFromPhone(tooling, device, bundleID, when, *folder);
    return fetchFromSimulator(tooling, bundleID, when, *folder);
}

std::optional<PhoneReport> PhoneReport::parse(const QByteArray& bytes,
                                              const std::optional<QByteArray>& picture, const QString& name,
                                              const QString& stamp, const QString& folder)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Checked before anything is written, so bytes that are no JSON object leave no kept copy.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;

    PhoneReport report;
    report.name = name;
    if (picture) {
        const auto path = keptPath(folder, stamp, name, u".png"_qs);
        // The path is set only once the picture is on disk; otherwise the report goes on without
        // one.
        if (path && writeFile(*path, *picture)) report.picture = *path;
    }
    // A copy that cannot be written does not drop the report, as the fields below come from the
    // bytes in memory.
    if (const auto path = keptPath(folder, stamp, name, u".json"_qs)) writeFile(*path, bytes);

    const QJsonObject object = document.object();
    report.note = text(object, u"note"_qs);
    report.screen = text(object, u"screen"_qs);
    report.trace = lines(object, u"trace"_qs);
    report.alert = text(object, u"alert"_qs);
    report.notice = text(object, u"notice"_qs);
    return report;
}

QList<PhoneReport> PhoneReport::fetchFromSimulator(DeviceTooling& tooling, const QString& bundleID,
                                                   const QString& stamp, const QString& folder)
{
    const std::optional<QString> container = tooling.simulatorDataContainer(bundleID);
    // Whitespace around the path is cut before use, and a blank answer counts as no container.
    if (!container || container->trimmed().isEmpty()) return {};
    const QDir outbox(QDir(container->trimmed()).filePath(u"Documents/Remote/out"_qs));
    if (!outbox.exists()) return {};
    QStringList names = outbox.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // Plain character order, independent of the locale: "report-10.json" comes before
    // "report-2.json".
    std::ranges::sort(names);

    QList<PhoneReport> reports;
    for (const QString& file : names) {
        if (!file.startsWith(u"report-"_qs) || !file.endsWith(u".json"_qs)) continue;
        const std::optional<QByteArray> bytes = readFile(outbox.filePath(file));
        // A file that cannot be opened stays in the outbox, since this skips the removals below.
        if (!bytes) continue;
        // The check above ensures the five characters of ".json" are there: "report-3.json"
        // becomes "report-3", which also names the picture.
        const QString name = file.chopped(5);
        const QString picturePath = outbox.filePath(name + u".png"_qs);
        const std::optional<QByteArray> picture = readFile(picturePath);
        if (auto report = parse(*bytes, picture, name, stamp, folder)) reports.append(std::move(*report));
        // A report is taken off a simulator once, read or not.
        QFile::remove(outbox.filePath(file));
        QFile::remove(picturePath);
    }
    return reports;
}

QList<PhoneReport> PhoneReport::fetchFromPhone(DeviceTooling& tooling, const RunDevice& device,
                                               const QString& bundleID, const QString& stamp,
                                               const QString& folder)
{
    const auto temporary = AppDataFolders::privateTemporaryFolder();
    if (!temporary) return {};
    const QDir work(QDir(*temporary).filePath(u"KelvasterReports"_qs));
    // Emptied first, so that files of an earlier fetch cannot mix with this one's.
    QDir(work.path()).removeRecursively();
    QDir().mkpath(work.path());

    QList<PhoneReport> reports;
    // At most 20 reports are taken, in number order. Nothing is removed from the phone here, so a
    // later fetch can return the same reports under a new stamp.
    for (int n = 1; n <= 20; ++n) {
        const QString name = u"report-"_qs + QString::number(n);
        const QString json = work.filePath(name + u".json"_qs);
        // The player numbers its reports without gaps: the first missing one ends the list.
        if (!tooling.copyFromPhone(device.id, bundleID, u"Documents/Remote/out/"_qs + name + u".json"_qs,
                                   json))
            break;
        const QString png = work.filePath(name + u".png"_qs);
        const bool copiedPicture =
            tooling.copyFromPhone(device.id, bundleID, u"Documents/Remote/out/"_qs + name + u".png"_qs, png);
        const std::optional<QByteArray> bytes = readFile(json);
        // The copy arrived but cannot be read; only this report is skipped, while a failed copy
        // above ends the loop.
        if (!bytes) continue;
        const std::optional<QByteArray> picture = copiedPicture ? readFile(png) : std::nullopt;
        if (auto report = parse(*bytes, picture, name, stamp, folder)) reports.append(std::move(*report));
    }
    return reports;
}

} // namespace kv

#include "storage/ProjectIO.h"
#include "core/values/TextRules.h"

#include "core/values/JsonWriter.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kv {

namespace {

constexpr int kStoredRowCap = 300;
const QString kStagingPrefix = QStringLiteral(".kelvaster-saving-");
const QString kDamagedSuffix = QStringLiteral(".damaged");
// What a save replaces, in the order it swaps them in; the manifest last.
const QStringList kSavedItems = {QStringLiteral("data/schema.json"), QStringLiteral("tests.json"),
                                 QStringLiteral("modules"),          QStringLiteral("papers"),
                                 QStringLiteral("screens"),          QStringLiteral("project.json")};

ProjectIOError fileError(const QString& sentence)
{
    return {ProjectIOError::Kind::fileSystem, sentence};
}

std::expected<void, ProjectIOError> writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(fileError(QStringLiteral("Could not write %1: %2.").arg(path, file.errorString())));
    return {};
}

std::expected<void, ProjectIOError> makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return std::unexpected(fileError(QStringLiteral("Could not make the folder %1.").arg(path)));
    return {};
}

bool removeItem(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool copyItem(const QString& from, const QString& to)
{
    QFileInfo info(from);
    if (info.isSymLink())
        return false; // never follow a link out of the project
    if (!info.isDir())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!copyItem(entry.filePath(), QDir(to).filePath(entry.fileName())))
            return false;
    return true;
}

QByteArray readBytes(const QString& path, bool* ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    return file.readAll();
}

// Moves a file that could not be read out of the way of later saves, keeping it for the person.
QString setAside(const QString& path, const QString& shown, const QString& reason)
{
    const QString aside = path + kDamagedSuffix;
    removeItem(aside);
    if (QFile::rename(path, aside))
        return QStringLiteral("%1 could not be read (%2); it was kept as %3.")
            .arg(shown, reason, QFileInfo(aside).fileName());
    return QStringLiteral("%1 could not be read (%2) and was left out.").arg(shown, reason);
}

// Copies the files set aside as damaged in an old folder into its replacement, so a save keeps them.
bool carryDamaged(const QString& oldFolder, const QString& newFolder)
{
    if (!QFileInfo(oldFolder).isDir())
        return true;
    QDirIterator it(oldFolder, {QStringLiteral("*") + kDamagedSuffix}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(oldFolder).relativeFilePath(path);
        const QString target = QDir(newFolder).filePath(relative);
        if (!QDir().mkpath(QFileInfo(target).path()) || (!QFile::exists(target) && !QFile::copy(path, target)))
            return false;
    }
    return true;
}

// A crash in the middle of swapping leaves the previous items in the staging folder: put back
// whatever is missing, then drop the staging folder.
void recoverInterruptedSave(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& staging : dir.entryList({kStagingPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden)) {
        const QString previous = dir.filePath(staging + QStringLiteral("/previous"));
        for (const QString& item : kSavedItems) {
            const QString kept = QDir(previous).filePath(QString(item).replace(u'/', u'_'));
            const QString live = dir.filePath(item);
            if (QFileInfo::exists(kept) && !QFileInfo::exists(live))
                QFile::rename(kept, live);
        }
        QDir(dir.filePath(staging)).removeRecursively();
    }
}

std::expected<void, ProjectIOError> refuseClash(const QString& sentence)
{
    return std::unexpected(ProjectIOError{ProjectIOError::Kind::nameClash, sentence});
}

std::expected<void, ProjectIOError> checkComponent(const QString& name, const QString& what)
{
    auto component = PathSafety::component(name, what);
    if (!component)
        return std::unexpected(ProjectIOError{ProjectIOError::Kind::badName, component.error().description()});
    return {};
}

bool hasStoredHandlers(const KelvasterObject& object)
{
    return std::any_of(object.handlers.begin(), object.handlers.end(),
                       [](const EventHandlerPtr& h) { return !h->steps.isEmpty() || !h->notes.isEmpty(); });
}

} // namespace

// MARK: records

ProjectIO::HandlerRecord ProjectIO::HandlerRecord::from(const EventHandler& handler)
{
    return {handler.trigger, handler.steps, handler.notes};
}

EventHandlerPtr ProjectIO::HandlerRecord::toHandler() const
{
    return std::make_shared<EventHandler>(trigger, steps, notes);
}

ProjectIO::HandlerRecord ProjectIO::HandlerRecord::decode(JsonReader& r)
{
    HandlerRecord record;
    record.trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    if (!r.has(u"steps") && r.ok())
        r.fail(JsonError::Kind::missingKey, u"steps");
    record.steps = ActionRule::decodeList(r, u"steps");
    record.notes = r.objectList(u"notes", HandlerNote::decode);
    return record;
}

QJsonObject ProjectIO::HandlerRecord::encode() const
{
    JsonWriter w;
    w.set(u"trigger", trigger);
    w.set(u"steps", ActionRule::encodeList(steps));
    if (!notes.isEmpty())
        w.setList(u"notes", notes, [](const HandlerNote& n) { return n.encode(); });
    return w.take();
}

EventHandlerPtr ProjectIO::LegacyHandlerRecord::decode(JsonReader& r)
{
    const ActionTrigger trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    auto step = ActionRule::make(r.requiredEnum(u"verb", ActionVerb::openScreen));
    step->targetObjectID = r.optUuid(u"targetObjectID");
    step->targetTable = r.optString(u"targetTable");
    step->stringValue = r.string(u"stringValue");
    step->boolValue = r.boolean(u"boolValue", true);
    step->numberValue = r.number(u"numberValue", 0);
    return EventHandler::make(trigger, {step});
}

ProjectIO::Manifest ProjectIO::Manifest::from(const KelvasterProject& project)
{
    Manifest m;
    m.name = project.name;
    m.bundleIdentifier = project.bundleIdentifier;
    m.supportedDeviceSizes = project.supportedDeviceSizes;
    m.appSettings = project.appSettings;
    m.preferences = project.preferences;
    m.variables = project.variables;
    m.capabilities = project.capabilities;
    for (const auto& s : project.screens)
        m.screenOrder.append(s->name);
    m.moduleOrder = QStringList();
    for (const auto& module : project.modules)
        m.moduleOrder->append(module->name);
    m.screenFolders = project.screenFolders;
    m.areas = project.areas;
    for (const auto& h : project.app->handlers)
        m.appHandlers.append(HandlerRecord::from(*h));
    if (auto start = project.screen(project.startScreenID))
        m.startScreen = start->name;
    m.appID = project.app->id;
    m.appIsVisible = project.app->isVisible;
    m.appIsEnabled = project.app->isEnabled;
    m.appFillsHeight = project.app->fillsHeight;
    return m;
}

ProjectIO::Manifest ProjectIO::Manifest::decode(JsonReader& r)
{
    Manifest m;
    m.name = r.requiredString(u"name");
    m.bundleIdentifier = r.requiredString(u"bundleIdentifier");
    if (!r.has(u"supportedDeviceSizes") && r.ok())
        r.fail(JsonError::Kind::missingKey, u"supportedDeviceSizes");
    m.supportedDeviceSizes = r.enumList<DeviceSize>(u"supportedDeviceSizes");
    if (auto settings = r.optObject(u"appSettings", AppSettings::decode))
        m.appSettings = *settings;
    m.preferences = r.objectList(u"preferences", AppPreference::decode);
    m.variables = r.objectList(u"variables", ProjectVariable::decode);
    m.capabilities = r.objectList(u"capabilities", AppCapability::decode);
    if (!r.has(u"screenOrder") && r.ok())
        r.fail(JsonError::Kind::missingKey, u"screenOrder");
    m.screenOrder = r.stringList(u"screenOrder");
    m.moduleOrder = r.optStringList(u"moduleOrder");
    m.screenFolders = r.stringList(u"screenFolders");
    m.areas = r.objectList(u"areas", AppArea::decode);
    m.appHandlers = r.objectList(u"appHandlers", HandlerRecord::decode);
    m.startScreen = r.optString(u"startScreen");
    m.appID = r.optUuid(u"appID");
    m.appIsVisible = r.optBool(u"appIsVisible").value_or(false);
    m.appIsEnabled = r.optBool(u"appIsEnabled").value_or(true);
    m.appFillsHeight = r.optBool(u"appFillsHeight").value_or(false);
    return m;
}

QJsonObject ProjectIO::Manifest::encode() const
{
    JsonWriter w;
    w.set(u"name", name);
    w.set(u"bundleIdentifier", bundleIdentifier);
    w.set(u"supportedDeviceSizes", supportedDeviceSizes);
    w.set(u"appSettings", appSettings.encode());
    w.setList(u"preferences", preferences, [](const AppPreference& p) { return p.encode(); });
    w.setList(u"variables", variables, [](const ProjectVariable& v) { return v.encode(); });
    if (!capabilities.isEmpty())
        w.setList(u"capabilities", capabilities, [](const AppCapability& c) { return c.encode(); });
    w.set(u"screenOrder", screenOrder);
    if (moduleOrder)
        w.set(u"moduleOrder", *moduleOrder);
    if (!screenFolders.isEmpty())
        w.set(u"screenFolders", screenFolders);
    if (!areas.isEmpty())
        w.setList(u"areas", areas, [](const AppAreaPtr& a) { return a->encode(); });
    if (!appHandlers.isEmpty())
        w.setList(u"appHandlers", appHandlers, [](const HandlerRecord& h) { return h.encode(); });
    w.setIfPresent(u"startScreen", startScreen);
    w.setIfPresent(u"appID", appID);
    if (appIsVisible) w.set(u"appIsVisible", true);
    if (!appIsEnabled) w.set(u"appIsEnabled", false);
    if (appFillsHeight) w.set(u"appFillsHeight", true);
    return w.take();
}

// MARK: names

QString ProjectIO::handlerFileName(const QString& objectName)
{
    if (objectName.isEmpty())
        return QStringLiteral("object");
    // The full lower-case mapping of the first character, which may be more than one code unit.
    const qsizetype firstLength = objectName.at(0).isHighSurrogate() && objectName.size() > 1 ? 2 : 1;
    return objectName.left(firstLength).toLower() + objectName.mid(firstLength);
}

void ProjectIO::sortHandlers(QList<EventHandlerPtr>& handlers)
{
    std::stable_sort(handlers.begin(), handlers.end(), [](const EventHandlerPtr& a, const EventHandlerPtr& b) {
        return static_cast<int>(a->trigger) < static_cast<int>(b->trigger);
    });
}

std::expected<void, ProjectIOError> ProjectIO::checkNames(const KelvasterProject& project)
{
    QHash<QString, QString> screens;
    for (const auto& s : project.screens) {
        if (auto ok = checkComponent(s->name, QStringLiteral("The screen “%1”").arg(s->name)); !ok)
            return ok;
        if (screens.contains(nfc(s->name)))
            return refuseClash(QStringLiteral("Two screens are called “%1”. Give each screen its own name before saving.")
                                   .arg(s->name));
        screens.insert(nfc(s->name), s->name);

        QHash<QString, QString> handlerFiles;
        for (const auto& o : s->allObjects()) {
            if (!hasStoredHandlers(*o))
                continue;
            const QString file = handlerFileName(o->name);
            if (auto ok = checkComponent(file + QStringLiteral(".action.json"),
                                         QStringLiteral("The object “%1” on the screen “%2”").arg(o->name, s->name));
                !ok)
                return ok;
            if (handlerFiles.contains(nfc(file)))
                return refuseClash(QStringLiteral("On the screen “%1”, the objects “%2” and “%3” would keep their steps in "
                                                  "one file. Rename one of them before saving.")
                                       .arg(s->name, handlerFiles.value(nfc(file)), o->name));
            handlerFiles.insert(nfc(file), o->name);
        }
    }
    QSet<QString> modules;
    for (const auto& m : project.modules) {
        if (auto ok = checkComponent(m->name, QStringLiteral("The module “%1”").arg(m->name)); !ok)
            return ok;
        if (modules.contains(nfc(m->name)))
            return refuseClash(QStringLiteral("Two modules are called “%1”. Give each module its own name before saving.")
                                   .arg(m->name));
        modules.insert(nfc(m->name));
    }
    QSet<QString> papers;
    for (const auto& p : project.papers) {
        if (auto ok = checkComponent(p->name, QStringLiteral("The paper “%1”").arg(p->name)); !ok)
            return ok;
        if (papers.contains(nfc(p->name)))
            return refuseClash(QStringLiteral("Two papers are called “%1”. Give each paper its own name before saving.")
                                   .arg(p->name));
        papers.insert(nfc(p->name));
    }
    return {};
}

QJsonObject ProjectIO::storedSchema(const DatabaseSchema& schema)
{
    DatabaseSchema stored = schema;
    for (auto& table : stored.tables) {
        if (table.source.kind == TableSource::Kind::local || table.sampleRows.size() <= kStoredRowCap)
            continue;
        table.source.knownRowCount = std::max<qint64>(table.source.knownRowCount, table.sampleRows.size());
        table.sampleRows = table.sampleRows.mid(0, kStoredRowCap);
    }
    return stored.encode();
}

// MARK: saving

std::expected<void, ProjectIOError> ProjectIO::writeHandlers(const KScreen& screen, const QString& screenFolder)
{
    for (const auto& o : screen.allObjects()) {
        if (o->handlers.isEmpty())
            continue;
        QList<EventHandlerPtr> sorted = o->handlers;
        sortHandlers(sorted);
        QJsonArray records;
        for (const auto& h : sorted)
            if (!h->steps.isEmpty() || !h->notes.isEmpty())
                records.append(HandlerRecord::from(*h).encode());
        if (records.isEmpty())
            continue;
        const QString path =
            QDir(screenFolder).filePath(handlerFileName(o->name) + QStringLiteral(".action.json"));
        if (auto ok = writeFile(path, jsonFileBytes(QJsonObject{{QStringLiteral("handlers"), records}})); !ok)
            return ok;
    }
    return {};
}

static std::expected<void, ProjectIOError> writeStaged(const KelvasterProject& project, const QString& folder,
                                                       const QString& staging)
{
    const QDir stage(staging);
    if (auto ok = makeFolder(stage.filePath(QStringLiteral("data"))); !ok)
        return ok;
    if (auto ok = writeFile(stage.filePath(QStringLiteral("project.json")),
                            jsonFileBytes(ProjectIO::Manifest::from(project).encode()));
        !ok)
        return ok;
    if (auto ok = writeFile(stage.filePath(QStringLiteral("data/schema.json")),
                            jsonFileBytes(ProjectIO::storedSchema(project.schema)));
        !ok)
        return ok;
    if (!project.tests.isEmpty()) {
        QJsonArray tests;
        for (const auto& t : project.tests)
            tests.append(t.encode());
        if (auto ok = writeFile(stage.filePath(QStringLiteral("tests.json")),
                                QJsonDocument(tests).toJson(QJsonDocument::Indented));
            !ok)
            return ok;
    }
    if (!project.modules.isEmpty()) {
        if (auto ok = makeFolder(stage.filePath(QStringLiteral("modules"))); !ok)
            return ok;
        for (const auto& m : project.modules)
            if (auto ok = writeFile(stage.filePath(QStringLiteral("modules/") + m->name + QStringLiteral(".module.json")),
                                    jsonFileBytes(m->encode()));
                !ok)
                return ok;
    }
    if (!project.papers.isEmpty()) {
        if (auto ok = makeFolder(stage.filePath(QStringLiteral("papers"))); !ok)
            return ok;
        for (const auto& p : project.papers)
            if (auto ok = writeFile(stage.filePath(QStringLiteral("papers/") + p->name + QStringLiteral(".paper.json")),
                                    jsonFileBytes(p->encode()));
                !ok)
                return ok;
    }
    if (auto ok = makeFolder(stage.filePath(QStringLiteral("screens"))); !ok)
        return ok;
    for (const auto& s : project.screens) {
        const QString screenFolder = stage.filePath(QStringLiteral("screens/") + s->name);
        if (auto ok = makeFolder(screenFolder); !ok)
            return ok;
        if (auto ok = writeFile(QDir(screenFolder).filePath(QStringLiteral("screen.json")), jsonFileBytes(s->encode()));
            !ok)
            return ok;
        if (auto ok = ProjectIO::writeHandlers(*s, screenFolder); !ok)
            return ok;
    }
    // Files set aside as damaged stay with the project until the person deals with them.
    const QDir live(folder);
    for (const QString& item : {QStringLiteral("modules"), QStringLiteral("papers"), QStringLiteral("screens")})
        if (!carryDamaged(live.filePath(item), stage.filePath(item)))
            return std::unexpected(fileError(QStringLiteral("Could not keep the damaged files of %1.").arg(item)));
    return {};
}

// Swaps the staged items in; on any failure puts every swapped item back.
static std::expected<void, ProjectIOError> swapIn(const QString& folder, const QString& staging)
{
    const QDir live(folder);
    const QDir stage(staging);
    const QString previous = stage.filePath(QStringLiteral("previous"));
    if (auto ok = makeFolder(previous); !ok)
        return ok;
    struct Swapped {
        QString live;
        QString kept; // empty when nothing was there before
    };
    QList<Swapped> done;
    const auto rollBack = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            removeItem(it->live);
            if (!it->kept.isEmpty())
                QFile::rename(it->kept, it->live);
        }
    };
    for (const QString& item : kSavedItems) {
        const QString livePath = live.filePath(item);
        const QString stagedPath = stage.filePath(item);
        Swapped swap{livePath, QString()};
        if (QFileInfo::exists(livePath)) {
            swap.kept = QDir(previous).filePath(QString(item).replace(u'/', u'_'));
            if (!QFile::rename(livePath, swap.kept)) {
                rollBack();
                return std::unexpected(fileError(QStringLiteral("Could not replace %1.").arg(livePath)));
            }
        }
        done.append(swap);
        if (QFileInfo::exists(stagedPath) && !QFile::rename(stagedPath, livePath)) {
            rollBack();
            return std::unexpected(fileError(QStringLiteral("Could not write %1.").arg(livePath)));
        }
    }
    return {};
}

std::expected<void, ProjectIOError> ProjectIO::save(const KelvasterProject& project, const QString& folder)
{
    if (auto ok = checkNames(project); !ok)
        return ok;
    if (auto ok = makeFolder(folder); !ok)
        return ok;
    if (auto ok = makeFolder(QDir(folder).filePath(QStringLiteral("data"))); !ok)
        return ok;
    recoverInterruptedSave(folder);
    const QString staging = QDir(folder).filePath(kStagingPrefix + uuidText(QUuid::createUuid()));
    if (auto ok = makeFolder(staging); !ok)
        return ok;
    auto written = writeStaged(project, folder, staging);
    if (written)
        written = swapIn(folder, staging);
    QDir(staging).removeRecursively();
    return written;
}

std::expected<void, ProjectIOError> ProjectIO::saveProject(const KelvasterProject& project, const QString& folder,
                                                           const std::optional<QString>& previousFolder)
{
    if (auto ok = save(project, folder); !ok)
        return ok;
    if (!previousFolder)
        return {};
    const QString from = QFileInfo(QDir::cleanPath(*previousFolder)).absoluteFilePath();
    const QString to = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
    const QString fromCanonical = QFileInfo(from).canonicalFilePath();
    const QString toCanonical = QFileInfo(to).canonicalFilePath();
    if (from == to || (!fromCanonical.isEmpty() && fromCanonical == toCanonical))
        return {};
    return copyAssets(*previousFolder, folder, project);
}

std::expected<void, ProjectIOError> ProjectIO::copyAssets(const QString& previousFolder, const QString& destination,
                                                          const KelvasterProject& project)
{
    const QDir from(previousFolder);
    const QDir to(destination);
    const QString assets = from.filePath(QStringLiteral("assets"));
    if (QFileInfo(assets).isDir()) {
        const QString targetAssets = to.filePath(QStringLiteral("assets"));
        if (auto ok = makeFolder(targetAssets); !ok)
            return ok;
        for (const QString& entry : QDir(assets).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString target = QDir(targetAssets).filePath(entry);
            if (!removeItem(target))
                return std::unexpected(fileError(QStringLiteral("Could not replace %1.").arg(target)));
            if (!copyItem(QDir(assets).filePath(entry), target))
                return std::unexpected(fileError(QStringLiteral("Could not copy %1.").arg(entry)));
        }
    }
    for (const auto& table : project.schema.tables) {
        if (table.source.kind != TableSource::Kind::file || table.source.fileName.isEmpty())
            continue;
        const QString what = QStringLiteral("The data file of the table “%1”").arg(table.name);
        auto source = PathSafety::resolveInside(from.filePath(QStringLiteral("data")), table.source.fileName, what);
        auto target = PathSafety::resolveInside(to.filePath(QStringLiteral("data")), table.source.fileName, what);
        if (!source || !target)
            return std::unexpected(ProjectIOError{ProjectIOError::Kind::badName, (!source ? source : target).error().description()});
        if (!QFileInfo::exists(*source))
            continue;
        if (!removeItem(*target) || !QDir().mkpath(QFileInfo(*target).path()) || !QFile::copy(*source, *target))
            return std::unexpected(fileError(QStringLiteral("Could not copy %1.").arg(table.source.fileName)));
    }
    return {};
}

// MARK: opening

void ProjectIO::readHandlers(const KScreen& screen, const QString& screenFolder, QStringList* notes)
{
    for (const auto& o : screen.allObjects()) {
        QList<EventHandlerPtr> handlers;
        const QString fileName = handlerFileName(o->name) + QStringLiteral(".action.json");
        const QString path = QDir(screenFolder).filePath(fileName);
        bool readable = false;
        const QByteArray bytes =
            PathSafety::isSingleComponent(fileName) ? readBytes(path, &readable) : QByteArray();
        if (readable) {
            auto present = JsonReader::decodeBytes(bytes, [](JsonReader& r) {
                if (!r.has(u"handlers") && r.ok())
                    r.fail(JsonError::Kind::missingKey, u"handlers");
                return r.objectList(u"handlers", HandlerRecord::decode);
            });
            if (present) {
                for (const auto& record : *present)
                    handlers.append(record.toHandler());
            } else {
                auto legacy = JsonReader::decodeBytes(bytes, [](JsonReader& r) {
                    if (!r.has(u"handlers") && r.ok())
                        r.fail(JsonError::Kind::missingKey, u"handlers");
                    return r.objectList(u"handlers", LegacyHandlerRecord::decode);
                });
                if (legacy) {
                    handlers = *legacy;
                } else {
                    const QString note = setAside(path, QStringLiteral("The steps of “%1” on the screen “%2”")
                                                            .arg(o->name, screen.name),
                                                  present.error().sentence());
                    if (notes)
                        notes->append(note);
                }
            }
        }
        sortHandlers(handlers);
        o->handlers = handlers;
    }
}

std::expected<ProjectIO::LoadResult, ProjectIOError> ProjectIO::load(const QString& folder)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("project.json"))))
        return std::unexpected(ProjectIOError::notAProjectFolder(folder));
    recoverInterruptedSave(folder);

    LoadResult result;
    bool readable = false;
    const QByteArray manifestBytes = readBytes(dir.filePath(QStringLiteral("project.json")), &readable);
    if (!readable)
        return std::unexpected(fileError(QStringLiteral("Could not read project.json in %1.").arg(folder)));
    auto manifest = JsonReader::decodeBytes(manifestBytes, Manifest::decode);
    if (!manifest)
        return std::unexpected(ProjectIOError{ProjectIOError::Kind::damaged,
                                              QStringLiteral("project.json is damaged: %1").arg(manifest.error().sentence())});

    // Screens, in the manifest's order.
    QList<KScreenPtr> screens;
    QStringList screenFolders; // the folder each screen was read from
    for (const QString& name : manifest->screenOrder) {
        if (!PathSafety::isSingleComponent(name)) {
            result.notes.append(QStringLiteral("The screen “%1” has a name that cannot be a folder and was left out.").arg(name));
            continue;
        }
        const QString path = dir.filePath(QStringLiteral("screens/") + name + QStringLiteral("/screen.json"));
        const QByteArray bytes = readBytes(path, &readable);
        if (!readable) {
            result.notes.append(QStringLiteral("The screen “%1” has no readable screen.json and was left out.").arg(name));
            continue;
        }
        auto screen = JsonReader::decodeBytes(bytes, KScreen::decode);
        if (!screen)
            return std::unexpected(ProjectIOError{
                ProjectIOError::Kind::damaged,
                QStringLiteral("The screen “%1” is damaged: %2").arg(name, screen.error().sentence())});
        screens.append(*screen);
        screenFolders.append(dir.filePath(QStringLiteral("screens/") + name));
    }

    // Tables.
    DatabaseSchema schema;
    const QString schemaPath = dir.filePath(QStringLiteral("data/schema.json"));
    const QByteArray schemaBytes = readBytes(schemaPath, &readable);
    if (readable) {
        if (auto decoded = JsonReader::decodeBytes(schemaBytes, DatabaseSchema::decode))
            schema = *decoded;
        else
            result.notes.append(setAside(schemaPath, QStringLiteral("The tables (data/schema.json)"), decoded.error().sentence()));
    }

    // Modules and papers: every file of their folder in code-point order.
    const auto readFolder = [&](const QString& sub, const QString& suffix, auto decode, const QString& what) {
        using Item = typename decltype(JsonReader::decodeBytes(QByteArray(), decode))::value_type;
        QList<Item> items;
        QStringList names = QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden);
        std::sort(names.begin(), names.end());
        for (const QString& file : names) {
            if (!file.endsWith(suffix))
                continue;
            const QString path = dir.filePath(sub + u'/' + file);
            const QByteArray bytes = readBytes(path, &readable);
            auto decoded = readable ? JsonReader::decodeBytes(bytes, decode)
                                    : std::unexpected(JsonError{JsonError::Kind::notJson, QString(),
                                                                QStringLiteral("it cannot be read")});
            if (decoded)
                items.append(*decoded);
            else
                result.notes.append(setAside(path, what.arg(file), decoded.error().sentence()));
        }
        return items;
    };
    QList<KelvaModulePtr> modules =
        readFolder(QStringLiteral("modules"), QStringLiteral(".module.json"), KelvaModule::decode,
                   QStringLiteral("The module file “%1”"));
    if (manifest->moduleOrder) {
        const QStringList& order = *manifest->moduleOrder;
        std::stable_sort(modules.begin(), modules.end(), [&](const KelvaModulePtr& a, const KelvaModulePtr& b) {
            const auto rank = [&](const KelvaModulePtr& m) {
                const qsizetype i = order.indexOf(m->name);
                return i < 0 ? order.size() : i;
            };
            return rank(a) < rank(b);
        });
    }
    QList<KelvasterPaperPtr> papers = readFolder(QStringLiteral("papers"), QStringLiteral(".paper.json"),
                                                 KelvasterPaper::decode, QStringLiteral("The paper file “%1”"));

    KelvasterProject::Parts parts;
    parts.appSettings = manifest->appSettings;
    parts.supportedDeviceSizes = manifest->supportedDeviceSizes;
    parts.screens = screens;
    parts.modules = modules;
    parts.schema = schema;
    parts.preferences = manifest->preferences;
    parts.variables = manifest->variables;
    parts.capabilities = manifest->capabilities;
    parts.areas = manifest->areas;
    parts.screenFolders = manifest->screenFolders;
    parts.papers = papers;
    auto project = KelvasterProject::make(manifest->name, manifest->bundleIdentifier, parts);
    if (manifest->appID)
        project->app->id = *manifest->appID;
    project->app->isVisible = manifest->appIsVisible;
    project->app->isEnabled = manifest->appIsEnabled;
    project->app->fillsHeight = manifest->appFillsHeight;
    for (const auto& record : manifest->appHandlers)
        project->app->setHandler(record.toHandler());

    const QString testsPath = dir.filePath(QStringLiteral("tests.json"));
    const QByteArray testsBytes = readBytes(testsPath, &readable);
    if (readable) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(testsBytes, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isArray())
            return std::unexpected(ProjectIOError{ProjectIOError::Kind::damaged,
                                                  QStringLiteral("tests.json is damaged: it is not a list of tests.")});
        auto tests = JsonReader::decode(QJsonObject{{QStringLiteral("tests"), document.array()}}, [](JsonReader& r) {
            return r.objectList(u"tests", [](JsonReader& t) { return AppTest::decode(t); });
        });
        if (!tests)
            return std::unexpected(ProjectIOError{ProjectIOError::Kind::damaged,
                                                  QStringLiteral("tests.json is damaged: %1").arg(tests.error().sentence())});
        project->tests = *tests;
    }

    project->startScreenID = screens.isEmpty() ? std::nullopt : std::optional<QUuid>(screens.first()->id);
    if (manifest->startScreen)
        for (const auto& s : screens)
            if (s->name == *manifest->startScreen) {
                project->startScreenID = s->id;
                break;
            }

    for (qsizetype i = 0; i < screens.size(); ++i)
        readHandlers(*screens[i], screenFolders[i], &result.notes);

    result.project = project;
    return result;
}

QString ProjectIO::samplesFolder()
{
    return AppDataFolders::path(AppDataFolders::Folder::samples);
}

} // namespace kv

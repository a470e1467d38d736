#include "storage/ProjectIO.h"
#include "core/values/TextRules.h"

#include "core/values/JsonTextBounds.h"
#include "core/values/JsonWriter.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"
#include "storage/FolderEntries.h"
#include "storage/SaveSwap.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {

namespace {

constexpr int kStoredRowCap = 300;

// Does the work for every item on a few of the machine's cores, each item once, and returns when
// all are done. The work of one item must touch nothing another item's work touches.
template <class T, class Work>
void eachSideBySide(QList<T>& items, const Work& work)
{
    const qsizetype count = items.size();
    const qsizetype helpers =
        std::min<qsizetype>(count, std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, 4)) - 1;
    std::atomic<qsizetype> next = 0;
    // What one item's work throws stops the others taking new items and reaches the caller, as it
    // would without the helpers, once every helper has ended.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        try {
            for (qsizetype i = next++; i < count; i = next++)
                work(items[i]);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    {
        std::vector<std::jthread> threads;
        for (qsizetype t = 0; t < helpers; ++t)
            threads.emplace_back(run);
        run();
    }
    if (failure) std::rethrow_exception(failure);
}
const QString kDamagedSuffix = u".damaged"_qs;

QString folderName(const QString& folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

// A save's failure names the project, never the staging folder, and says why.
ProjectIOError saveFailure(const QString& project, const FolderEntries::Failure& failure)
{
    return {ProjectIOError::Kind::fileSystem, u"Could not save %1: %2."_qs.arg(project, failure.reason())};
}

ProjectIOError unfinishedSwap(const QString& opening, const QString& project,
                              const FolderEntries::Failure& failure)
{
    const QString why = failure.detail.isEmpty()
                            ? u"an interrupted save could not be finished (%1)"_qs.arg(failure.reason())
                            : failure.detail;
    return {ProjectIOError::Kind::fileSystem, u"Could not %1 %2: %3."_qs.arg(opening, project, why)};
}

// The note for an entry that was not read because it is a link or lies behind one.
QString linkNote(const QString& shown)
{
    return u"%1 was not read: links inside a project folder are never followed. It was left as it is."_qs.arg(
        shown);
}

// The notes for the values of a file that were read cut or left out (JsonReader::Adjustment); the
// rest of the file opened as it was.
QStringList adjustmentNotes(const QString& shown, const QList<JsonReader::Adjustment>& adjustments)
{
    constexpr qsizetype mostTold = 5;
    QStringList notes;
    for (qsizetype i = 0; i < adjustments.size() && i < mostTold; ++i)
        notes.append(u"%1: %2"_qs.arg(shown, adjustments[i].sentence()));
    if (adjustments.size() > mostTold)
        notes.append(u"%1: %2 more values were cut or left out in the same way."_qs.arg(
            shown, QLocale().toString(adjustments.size() - mostTold)));
    return notes;
}

// Moves a file that could not be read out of the way of later saves, keeping it for the person; an
// earlier one set aside under the same name is kept too.
QString setAside(const QString& folder, const QString& relative, const QString& shown, const QString& reason)
{
    const QString path = folder + u'/' + relative;
    QString aside = path + kDamagedSuffix;
    for (int n = 2; FolderEntries::kindOf(aside) != FolderEntries::Kind::missing; ++n)
        aside = path + u'-' + QString::number(n) + kDamagedSuffix;
    if (FolderEntries::move(path, aside))
        return u"%1 could not be read (%2); it was kept as %3."_qs.arg(shown, reason,
                                                                       QFileInfo(aside).fileName());
    return u"%1 could not be read (%2) and was left out."_qs.arg(shown, reason);
}

bool hasStoredHandlers(const KelvasterObject& object)
{
    return std::any_of(object.handlers.begin(), object.handlers.end(), [](const EventHandlerPtr& h) {
        return !h->steps.isEmpty() || !h->notes.isEmpty() || !h->unreadSteps.isEmpty();
    });
}

const QString kHandlerSuffix = u".action.json"_qs;

// Whether the name, followed by the save's own ending, can be one file name.
bool fitsAFile(const QString& name, QStringView suffix)
{
    return PathSafety::component(name + suffix.toString(), QString()).has_value();
}

// A file name for an item of the save that none of `taken` (names in any letter case, as a Mac's
// disk keeps them) has: its own name where that can be one, else one made from it: the letters no
// file name holds become "-", it is cut to what a file system keeps with the ending, and a number
// keeps it apart from the names before it.
QString storedFileName(const QString& name, QStringView suffix, const QString& fallback, QSet<QString>& taken)
{
    QString base = name;
    if (!fitsAFile(base, suffix) || taken.contains(nameKey(base))) {
        for (QChar& c : base)
            if (c == u'/' || c == u'\\' || c.unicode() == 0 || c.category() == QChar::Other_Control) c = u'-';
        if (base.isEmpty() || base == u"." || base == u"..") base = fallback;
        // Room for " 9999" after it.
        const qsizetype room = PathSafety::longestComponentBytes - suffix.toUtf8().size() - 5;
        while (base.toUtf8().size() > room)
            base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    }
    QString candidate = base;
    for (int n = 2; taken.contains(nameKey(candidate)) || !fitsAFile(candidate, suffix); ++n)
        candidate = base + u' ' + QString::number(n);
    taken.insert(nameKey(candidate));
    return candidate;
}

} // namespace

ProjectIO::StoredNames ProjectIO::storedNames(const KelvasterProject& project)
{
    StoredNames names;
    QSet<QString> screens, modules, papers;
    for (const auto& s : project.screens) {
        names.screenFolders.append(storedFileName(s->name, {}, u"Screen"_qs, screens));
        // An object's steps are kept under its own handler file name where it can be one; the
        // others name their object inside, under a name no object of the screen has as its own.
        QHash<QUuid, QString> files;
        QSet<QString> taken;
        QList<KelvasterObjectPtr> others;
        for (const auto& o : s->allObjects()) {
            const QString own = handlerFileName(o->name);
            if (!hasStoredHandlers(*o)) {
                taken.insert(nameKey(own));
            } else if (fitsAFile(own, kHandlerSuffix) && !taken.contains(nameKey(own))) {
                taken.insert(nameKey(own));
                files.insert(o->id, own);
            } else {
                others.append(o);
            }
        }
        for (const auto& o : others)
            files.insert(o->id, storedFileName(handlerFileName(o->name), kHandlerSuffix, u"object"_qs, taken));
        names.handlerFiles.append(files);
    }
    for (const auto& m : project.modules)
        names.moduleFiles.append(storedFileName(m->name, u".module.json", u"Module"_qs, modules));
    for (const auto& p : project.papers)
        names.paperFiles.append(storedFileName(p->name, u".paper.json", u"Paper"_qs, papers));
    return names;
}

namespace {

// The handler files of a screen: file name and contents. A file not named after its object's own
// handler file name names the object inside.
QList<std::pair<QString, QByteArray>> handlerFiles(const KScreen& screen, const QHash<QUuid, QString>& names)
{
    QList<std::pair<QString, QByteArray>> files;
    for (const auto& o : screen.allObjects()) {
        if (o->handlers.isEmpty()) continue;
        QList<EventHandlerPtr> sorted = o->handlers;
        ProjectIO::sortHandlers(sorted);
        QList<ProjectIO::HandlerRecord> records;
        for (const auto& h : sorted)
            if (!h->steps.isEmpty() || !h->notes.isEmpty() || !h->unreadSteps.isEmpty())
                records.append(ProjectIO::HandlerRecord::from(*h));
        if (records.isEmpty()) continue;
        const QString file = names.value(o->id, ProjectIO::handlerFileName(o->name));
        const bool namesItsObject = file != ProjectIO::handlerFileName(o->name);
        files.append({file + kHandlerSuffix, jsonFileText([&](JsonWriter& w) {
                          w.setObjectList(u"handlers", records, [](JsonWriter& rw, const ProjectIO::HandlerRecord& r) {
                              r.encodeFields(rw);
                          });
                          if (namesItsObject) w.set(u"object", o->id);
                      })});
    }
    return files;
}

} // namespace

// MARK: records

ProjectIO::HandlerRecord ProjectIO::HandlerRecord::from(const EventHandler& handler)
{
    return {handler.trigger, handler.steps, handler.notes, handler.unreadSteps};
}

EventHandlerPtr ProjectIO::HandlerRecord::toHandler() const
{
    auto handler = std::make_shared<EventHandler>(trigger, steps, notes);
    handler->unreadSteps = unreadSteps;
    return handler;
}

ProjectIO::HandlerRecord ProjectIO::HandlerRecord::decode(JsonReader& r)
{
    HandlerRecord record;
    record.trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    if (!r.has(u"steps") && r.ok()) r.fail(JsonError::Kind::missingKey, u"steps");
    // A step that cannot be read (a verb from a newer designer, a slip of the hand) costs only itself.
    record.steps = r.objectListKeeping(u"steps", ActionRule::decode, record.unreadSteps);
    record.notes = r.objectList(u"notes", HandlerNote::decode);
    return record;
}

QJsonObject ProjectIO::HandlerRecord::encode() const
{
    JsonWriter w;
    encodeFields(w);
    return w.take();
}

void ProjectIO::HandlerRecord::encodeFields(JsonWriter& w) const
{
    w.set(u"trigger", trigger);
    ActionRule::writeList(w, u"steps", steps, JsonReader::Unread::appendedTo({}, unreadSteps));
    if (!notes.isEmpty()) w.setList(u"notes", notes, [](const HandlerNote& n) { return n.encode(); });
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

ProjectIO::Manifest ProjectIO::Manifest::from(const KelvasterProject& project, const QStringList& screenFolders)
{
    Manifest m;
    m.name = project.name;
    m.bundleIdentifier = project.bundleIdentifier;
    m.supportedDeviceSizes = project.supportedDeviceSizes;
    m.appSettings = project.appSettings;
    m.preferences = project.preferences;
    m.variables = project.variables;
    m.capabilities = project.capabilities;
    // The folders the screens are read from, in project order.
    for (qsizetype i = 0; i < project.screens.size(); ++i)
        m.screenOrder.append(i < screenFolders.size() ? screenFolders[i] : project.screens[i]->name);
    m.moduleOrder = QStringList();
    for (const auto& module : project.modules)
        m.moduleOrder->append(module->name);
    m.screenFolders = project.screenFolders;
    m.areas = project.areas;
    for (const auto& h : project.app->handlers)
        m.appHandlers.append(HandlerRecord::from(*h));
    if (auto start = project.screen(project.startScreenID)) m.startScreen = start->name;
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
    if (auto settings = r.optObject(u"appSettings", AppSettings::decode)) m.appSettings = *settings;
    m.preferences = r.objectList(u"preferences", AppPreference::decode);
    m.variables = r.objectList(u"variables", ProjectVariable::decode);
    m.capabilities = r.objectList(u"capabilities", AppCapability::decode);
    if (!r.has(u"screenOrder") && r.ok()) r.fail(JsonError::Kind::missingKey, u"screenOrder");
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
    if (moduleOrder) w.set(u"moduleOrder", *moduleOrder);
    if (!screenFolders.isEmpty()) w.set(u"screenFolders", screenFolders);
    if (!areas.isEmpty()) w.setList(u"areas", areas, [](const AppAreaPtr& a) { return a->encode(); });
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
    if (objectName.isEmpty()) return u"object"_qs;
    // The full lower-case mapping of the first character, which may be more than one code unit.
    const qsizetype firstLength = objectName.at(0).isHighSurrogate() && objectName.size() > 1 ? 2 : 1;
    return objectName.left(firstLength).toLower() + objectName.mid(firstLength);
}

void ProjectIO::sortHandlers(QList<EventHandlerPtr>& handlers)
{
    std::stable_sort(handlers.begin(), handlers.end(),
                     [](const EventHandlerPtr& a, const EventHandlerPtr& b) {
                         return static_cast<int>(a->trigger) < static_cast<int>(b->trigger);
                     });
}

namespace {

// The schema as a project file holds it: a table read from elsewhere keeps only its first rows.
DatabaseSchema storedTables(const DatabaseSchema& schema)
{
    DatabaseSchema stored = schema;
    for (auto& table : stored.tables) {
        if (table.source.kind == TableSource::Kind::local || table.sampleRows.size() <= kStoredRowCap)
            continue;
        table.source.knownRowCount = std::max<qint64>(table.source.knownRowCount, table.sampleRows.size());
        table.sampleRows = table.sampleRows.mid(0, kStoredRowCap);
    }
    return stored;
}

} // namespace

QJsonObject ProjectIO::storedSchema(const DatabaseSchema& schema)
{
    return storedTables(schema).encode();
}

// MARK: saving

std::expected<void, ProjectIOError> ProjectIO::writeHandlers(const KScreen& screen,
                                                             const QString& screenFolder,
                                                             const QHash<QUuid, QString>& names)
{
    for (const auto& [file, bytes] : handlerFiles(screen, names))
        if (auto ok = FolderEntries::replaceDurably(QDir(screenFolder).filePath(file), bytes); !ok)
            return std::unexpected(
                ProjectIOError{ProjectIOError::Kind::fileSystem,
                               u"Could not write %1: %2."_qs.arg(file, ok.error().reason())});
    return {};
}

namespace {

// A failure that lies in one item's name (too long, or refused by the file system) says which
// item; others (a full disk) concern the whole save.
FolderEntries::Result<> naming(FolderEntries::Result<> done, const QString& what)
{
    if (done) return done;
    FolderEntries::Failure failure = done.error();
    if (failure.detail.isEmpty() &&
        (failure.error == ENAMETOOLONG || failure.error == EINVAL || failure.error == EILSEQ))
        failure.detail = u"the file system refused the name of %1 (%2)"_qs.arg(what, failure.reason());
    return std::unexpected(failure);
}

// One screen's files as a save writes them.
struct ScreenFiles
{
    KScreenPtr screen;
    QString folder;  // its name inside "screens"
    QHash<QUuid, QString> handlerNames;
    QByteArray text; // screen.json
    QList<std::pair<QString, QByteArray>> handlers;
    size_t digest = 0;      // of all of them, names and bytes
    bool unchanged = false; // its folder holds exactly these files already
};

size_t digestOf(const ScreenFiles& files)
{
    size_t digest = qHash(files.text);
    for (const auto& [name, bytes] : files.handlers)
        digest = qHashMulti(digest, name, bytes);
    return digest;
}

// What the saves of this process last left in the screen folders of the project folders they
// saved to: a digest of each screen's files. A screen whose files differ from that digest is
// written anew without a look at its folder; only one that seems unchanged is compared byte for
// byte before it is carried over, so a wrong or missing digest costs a write, never a screen. The
// latest few project folders are remembered.
class SavedScreens
{
public:
    static SavedScreens& shared()
    {
        static SavedScreens saved;
        return saved;
    }
    static constexpr qsizetype keptFolders = 8;

    QHash<QString, size_t> of(const QString& folder) const
    {
        const std::lock_guard lock(m_lock);
        for (const auto& [name, digests] : m_folders)
            if (name == folder) return digests;
        return {};
    }
    void remember(const QString& folder, QHash<QString, size_t> digests)
    {
        const std::lock_guard lock(m_lock);
        forgetLocked(folder);
        m_folders.prepend({folder, std::move(digests)});
        while (m_folders.size() > keptFolders)
            m_folders.removeLast();
    }
    void forget(const QString& folder)
    {
        const std::lock_guard lock(m_lock);
        forgetLocked(folder);
    }

private:
    void forgetLocked(const QString& folder)
    {
        m_folders.removeIf([&](const auto& entry) { return entry.first == folder; });
    }
    mutable std::mutex m_lock;
    QList<std::pair<QString, QHash<QString, size_t>>> m_folders; // the latest first
};

QString savedFolderKey(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Whether the folder (no link, no name set aside) holds these files and nothing else.
bool holdsExactly(const QString& folder, const QString& relative, const ScreenFiles& files)
{
    if (relative.endsWith(kDamagedSuffix) || !PathSafety::isSingleComponent(files.folder)) return false;
    auto opened = FolderEntries::OpenFolder::below(folder, relative);
    if (!opened) return false;
    auto entries = opened->entries();
    if (!entries || entries->size() != files.handlers.size() + 1) return false;
    const auto same = [&](const QString& file, const QByteArray& bytes) {
        if (!std::ranges::any_of(*entries, [&](const FolderEntries::Entry& entry) { return entry.name == file; }))
            return false;
        const auto held = opened->holds(file, bytes);
        return held && *held;
    };
    if (!same(u"screen.json"_qs, files.text)) return false;
    return std::ranges::all_of(files.handlers, [&](const auto& handler) { return same(handler.first, handler.second); });
}

// The project's own files as a save writes them (its manifest, schema, tests, modules and papers).
struct ProjectFiles
{
    QByteArray manifest;
    QByteArray schema;
    std::optional<QByteArray> tests;
    QList<QByteArray> modules;
    QList<QByteArray> papers;
};

ProjectFiles projectFiles(const KelvasterProject& project, const ProjectIO::TestResults& results,
                          const ProjectIO::StoredNames& names)
{
    ProjectFiles files;
    files.manifest = jsonFileBytes(ProjectIO::Manifest::from(project, names.screenFolders).encode());
    files.schema = jsonFileText([stored = storedTables(project.schema)](JsonWriter& w) { stored.encodeFields(w); });
    if (!project.tests.isEmpty()) {
        QJsonArray tests;
        for (const auto& t : project.tests) {
            QJsonObject test = t.encode();
            if (const auto result = results.constFind(t.id); result != results.constEnd())
                test.insert(u"lastResult"_qs, result->encode());
            tests.append(test);
        }
        files.tests = QJsonDocument(tests).toJson(QJsonDocument::Indented);
    }
    for (const auto& m : project.modules)
        files.modules.append(jsonFileBytes(m->encode()));
    for (const auto& p : project.papers)
        files.papers.append(jsonFileBytes(p->encode()));
    return files;
}

// Every screen's digest goes into `digests`.
FolderEntries::Result<> writeStaged(const KelvasterProject& project, const ProjectIO::TestResults& results,
                                    const QString& folder, SaveSwap& swap, QHash<QString, size_t>& digests)
{
    // The project's own files are made on a thread of their own while the screens' files are made
    // on the others (a big schema alone takes as long as a quarter of the screens); everything is
    // written afterwards in the same order as ever.
    const ProjectIO::StoredNames names = ProjectIO::storedNames(project);
    auto madeProjectFiles = std::async(std::launch::async, [&project, &results, &names] {
        return projectFiles(project, results, names);
    });
    // Each screen's files are made on the machine's cores (each screen reads only itself), and
    // compared with what its folder holds now. A folder that already holds exactly these files,
    // byte for byte, is carried over by the swap as it is: nothing written, nothing left to remove.
    QList<ScreenFiles> screens;
    screens.reserve(project.screens.size());
    for (qsizetype i = 0; i < project.screens.size(); ++i)
        screens.append({project.screens[i], names.screenFolders[i], names.handlerFiles[i], {}, {}, 0, false});
    const QHash<QString, size_t> saved = SavedScreens::shared().of(savedFolderKey(folder));
    eachSideBySide(screens, [&](ScreenFiles& files) {
        files.text = jsonFileText([&files](JsonWriter& w) { files.screen->encodeFields(w); });
        files.handlers = handlerFiles(*files.screen, files.handlerNames);
        files.digest = digestOf(files);
        const auto last = saved.constFind(files.folder);
        const bool differs = last != saved.constEnd() && *last != files.digest;
        files.unchanged = !differs && holdsExactly(folder, u"screens/"_qs + files.folder, files);
    });
    const ProjectFiles own = madeProjectFiles.get();
    for (const ScreenFiles& files : std::as_const(screens))
        digests.insert(files.folder, files.digest);

    if (auto ok = swap.write(u"project.json"_qs, own.manifest); !ok) return ok;
    if (auto ok = swap.write(u"data/schema.json"_qs, own.schema); !ok) return ok;
    if (own.tests)
        if (auto ok = swap.write(u"tests.json"_qs, *own.tests); !ok) return ok;
    for (qsizetype i = 0; i < project.modules.size(); ++i)
        if (auto ok = naming(swap.write(u"modules/"_qs + names.moduleFiles[i] + u".module.json"_qs, own.modules[i]),
                             u"the module “%1”"_qs.arg(project.modules[i]->name));
            !ok)
            return ok;
    for (qsizetype i = 0; i < project.papers.size(); ++i)
        if (auto ok = naming(swap.write(u"papers/"_qs + names.paperFiles[i] + u".paper.json"_qs, own.papers[i]),
                             u"the paper “%1”"_qs.arg(project.papers[i]->name));
            !ok)
            return ok;
    if (auto ok = swap.makeFolder(u"screens"_qs); !ok) return ok;
    for (const ScreenFiles& files : std::as_const(screens)) {
        const auto& [s, stored, handlerNames, text, handlers, digest, unchanged] = files;
        const QString screenFolder = u"screens/"_qs + stored;
        if (unchanged) {
            if (auto ok = swap.carry(screenFolder, screenFolder); !ok) return ok;
            continue;
        }
        if (auto ok = naming(swap.write(screenFolder + u"/screen.json"_qs, text), u"the screen “%1”"_qs.arg(s->name));
            !ok)
            return ok;
        for (const auto& [file, bytes] : handlers)
            if (auto ok = naming(swap.write(screenFolder + u'/' + file, bytes),
                                 u"the steps file %1 of the screen “%2”"_qs.arg(file, s->name));
                !ok)
                return ok;
    }
    return {};
}

// Carries an entry over as it is, under a name of its own when the new project uses its name.
FolderEntries::Result<> keep(SaveSwap& swap, const QString& relative)
{
    QString to = relative;
    while (swap.holds(to))
        to += kDamagedSuffix;
    return swap.carry(relative, to);
}

// What of the folder outlives the save although the project in memory does not hold it: files set
// aside as damaged, links (which were never read), screens whose screen.json cannot be read, and
// whatever a person put beside the project's own files (a note in a screen's folder, a folder of
// pictures beside the modules): a save replaces only the files it writes.
FolderEntries::Result<> carryKept(const QString& folder, SaveSwap& swap)
{
    using FolderEntries::Kind;
    const auto kept = [](const QString& name, Kind kind, auto&& written) {
        return kind == Kind::link || name.endsWith(kDamagedSuffix) || !written(name);
    };
    const struct
    {
        QString item;
        QString suffix; // of the files the save writes there
    } items[] = {{u"modules"_qs, u".module.json"_qs}, {u"papers"_qs, u".paper.json"_qs}};
    for (const auto& [item, suffix] : items) {
        if (FolderEntries::kindOf(folder + u'/' + item) != Kind::folder) continue;
        auto found = FolderEntries::entries(folder + u'/' + item);
        if (!found) return std::unexpected(found.error());
        const auto written = [&suffix](const QString& name) { return name.endsWith(suffix); };
        for (const auto& [name, kind] : *found)
            if (kept(name, kind, written))
                if (auto ok = keep(swap, item + u'/' + name); !ok) return ok;
    }
    const auto writtenInScreen = [](const QString& name) {
        return name == u"screen.json"_qs || name.endsWith(u".action.json"_qs);
    };
    if (FolderEntries::kindOf(folder + u"/screens"_qs) != Kind::folder) return {};
    auto screens = FolderEntries::entries(folder + u"/screens"_qs);
    if (!screens) return std::unexpected(screens.error());
    // Each screen folder is looked into on the machine's cores; what is kept is then carried in the
    // order of the names.
    struct Look
    {
        FolderEntries::Entry entry;
        bool whole = false;         // the folder (or entry) is kept as it is
        QStringList inner;          // else these entries of it
        std::optional<FolderEntries::Failure> failure;
    };
    QList<Look> looks;
    looks.reserve(screens->size());
    for (const auto& entry : *screens)
        looks.append({entry, false, {}, std::nullopt});
    eachSideBySide(looks, [&](Look& look) {
        const auto& [name, kind] = look.entry;
        if (kind == Kind::link || name.endsWith(kDamagedSuffix)) {
            look.whole = true;
            return;
        }
        if (kind != Kind::folder) return;
        auto opened = FolderEntries::OpenFolder::below(folder, u"screens/"_qs + name);
        if (!opened || !opened->opens(u"screen.json"_qs)) {
            look.whole = true;
            return;
        }
        auto inner = opened->entries();
        if (!inner) {
            look.failure = inner.error();
            return;
        }
        for (const auto& [entry, entryKind] : *inner)
            if (kept(entry, entryKind, writtenInScreen)) look.inner.append(entry);
    });
    for (const Look& look : std::as_const(looks)) {
        if (look.failure) return std::unexpected(*look.failure);
        const QString relative = u"screens/"_qs + look.entry.name;
        if (look.whole) {
            if (auto ok = keep(swap, relative); !ok) return ok;
            continue;
        }
        for (const QString& entry : look.inner)
            if (auto ok = keep(swap, relative + u'/' + entry); !ok) return ok;
    }
    return {};
}

} // namespace

std::expected<void, ProjectIOError> ProjectIO::save(const KelvasterProject& project, const QString& folder,
                                                    const TestResults& results)
{
    const QString name = project.name.isEmpty() ? folderName(folder) : project.name;
    if (auto ok = FolderEntries::makeFolderPath(folder); !ok)
        return std::unexpected(saveFailure(name, ok.error()));
    // A save neither follows nor replaces a link where one of its items belongs.
    for (const QString& item : QStringList{u"data"_qs} + SaveSwap::items())
        if (FolderEntries::kindOf(QDir(folder).filePath(item)) == FolderEntries::Kind::link)
            return std::unexpected(ProjectIOError{
                ProjectIOError::Kind::link,
                u"Could not save %1: “%2” in its folder is a link, which a save neither follows nor replaces."_qs
                    .arg(name, item)});
    if (auto ok = SaveSwap::recover(folder); !ok)
        return std::unexpected(unfinishedSwap(u"save"_qs, name, ok.error()));
    if (auto ok = FolderEntries::makeFolder(QDir(folder).filePath(u"data"_qs)); !ok)
        return std::unexpected(saveFailure(name, ok.error()));

    SaveSwap swap(folder);
    QHash<QString, size_t> digests;
    FolderEntries::Result<> done = swap.begin();
    if (done) done = writeStaged(project, results, folder, swap, digests);
    if (done) done = carryKept(folder, swap);
    if (done) done = swap.commit();
    if (!done) {
        SavedScreens::shared().forget(savedFolderKey(folder));
        return std::unexpected(saveFailure(name, done.error()));
    }
    SavedScreens::shared().remember(savedFolderKey(folder), std::move(digests));
    return {};
}

std::expected<void, ProjectIOError> ProjectIO::saveProject(const KelvasterProject& project,
                                                           const QString& folder,
                                                           const std::optional<QString>& previousFolder,
                                                           const TestResults& results)
{
    if (auto ok = save(project, folder, results); !ok) return ok;
    if (!previousFolder) return {};
    const QString from = QFileInfo(QDir::cleanPath(*previousFolder)).absoluteFilePath();
    const QString to = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
    const QString fromCanonical = QFileInfo(from).canonicalFilePath();
    const QString toCanonical = QFileInfo(to).canonicalFilePath();
    if (from == to || (!fromCanonical.isEmpty() && fromCanonical == toCanonical)) return {};
    return copyAssets(*previousFolder, folder, project);
}

namespace {

ProjectIOError copyFailure(const QString& name, const QString& source, const FolderEntries::Failure& failure)
{
    const QString why = FolderEntries::kindOf(source) == FolderEntries::Kind::link
                            ? u"it is a link, and links are never copied"_qs
                            : failure.reason();
    return {ProjectIOError::Kind::fileSystem, u"Could not copy %1: %2."_qs.arg(name, why)};
}

} // namespace

std::expected<void, ProjectIOError> ProjectIO::copyAssets(const QString& previousFolder,
                                                          const QString& destination,
                                                          const KelvasterProject& project)
{
    using FolderEntries::Kind;
    const QDir from(previousFolder);
    const QDir to(destination);
    const QString assets = from.filePath(u"assets"_qs);
    const Kind assetsKind = FolderEntries::kindOf(assets);
    if (assetsKind == Kind::link) return std::unexpected(copyFailure(u"assets"_qs, assets, {}));
    if (assetsKind == Kind::folder) {
        const QString targetAssets = to.filePath(u"assets"_qs);
        if (auto ok = FolderEntries::makeFolder(targetAssets); !ok)
            return std::unexpected(copyFailure(u"assets"_qs, targetAssets, ok.error()));
        for (const QString& entry : FolderEntries::list(assets).value_or(QStringList())) {
            const QString target = QDir(targetAssets).filePath(entry);
            if (auto ok = FolderEntries::removeTree(target); !ok)
                return std::unexpected(
                    ProjectIOError{ProjectIOError::Kind::fileSystem,
                                   u"Could not replace %1: %2."_qs.arg(entry, ok.error().reason())});
            const QString source = QDir(assets).filePath(entry);
            if (auto ok = FolderEntries::copyTree(source, target); !ok)
                return std::unexpected(copyFailure(entry, source, ok.error()));
        }
    }
    for (const auto& table : project.schema.tables) {
        if (table.source.kind != TableSource::Kind::file || table.source.fileName.isEmpty()) continue;
        const QString what = u"The data file of the table “%1”"_qs.arg(table.name);
        auto source = PathSafety::resolveInside(from.filePath(u"data"_qs), table.source.fileName, what);
        auto target = PathSafety::resolveInside(to.filePath(u"data"_qs), table.source.fileName, what);
        if (!source || !target)
            return std::unexpected(ProjectIOError{ProjectIOError::Kind::badName,
                                                  (!source ? source : target).error().description()});
        const QString relative = u"data/"_qs + table.source.fileName;
        if (!FolderEntries::noLinkOnTheWay(from.path(), relative) ||
            !FolderEntries::noLinkOnTheWay(to.path(), relative))
            return std::unexpected(ProjectIOError{
                ProjectIOError::Kind::link,
                u"Could not copy %1: a folder on its way is a link, and links are never followed."_qs.arg(
                    table.source.fileName)});
        if (FolderEntries::kindOf(*source) == Kind::missing) continue;
        if (auto ok = FolderEntries::removeTree(*target); !ok)
            return std::unexpected(ProjectIOError{
                ProjectIOError::Kind::fileSystem,
                u"Could not replace %1: %2."_qs.arg(table.source.fileName, ok.error().reason())});
        FolderEntries::Result<> copied = FolderEntries::makeFolderPath(QFileInfo(*target).path());
        if (copied) copied = FolderEntries::copyTree(*source, *target);
        if (!copied) return std::unexpected(copyFailure(table.source.fileName, *source, copied.error()));
    }
    return {};
}

// MARK: opening

void ProjectIO::readHandlers(const KScreen& screen, const QString& screenFolder, QStringList* notes)
{
    const auto note = [&](const QString& text) {
        if (notes) notes->append(text);
    };
    // Most objects have no steps: the folder is listed once, and only the files it holds are
    // opened. Where it cannot be listed, each object's file is tried as it is.
    const auto listed = FolderEntries::list(screenFolder);
    const auto absent = [&](const QString& fileName) {
        return !PathSafety::isSingleComponent(fileName) ||
               (listed && !std::binary_search(listed->begin(), listed->end(), fileName));
    };
    const QList<KelvasterObjectPtr> objects = screen.allObjects();
    // A steps file under a name of no object of the screen names its object inside (a save gives
    // it where the object's own name cannot be a file name).
    QHash<QUuid, QString> byObject;
    if (listed) {
        QSet<QString> own;
        for (const auto& o : objects) own.insert(handlerFileName(o->name) + kHandlerSuffix);
        for (const QString& entry : *listed) {
            if (!entry.endsWith(kHandlerSuffix) || own.contains(entry)) continue;
            const auto bytes = FolderEntries::read(screenFolder, entry);
            if (!bytes) continue;
            const auto named = JsonReader::decodeBytes(*bytes, [](JsonReader& r) { return r.optUuid(u"object"); });
            if (named && *named) byObject.insert(**named, entry);
        }
    }
    for (const auto& o : objects) {
        QList<EventHandlerPtr> handlers;
        const QString fileName = byObject.value(o->id, handlerFileName(o->name) + kHandlerSuffix);
        if (absent(fileName)) {
            o->handlers = handlers;
            continue;
        }
        const QString shown = u"The steps of “%1” on the screen “%2”"_qs.arg(o->name, screen.name);
        auto bytes = FolderEntries::read(screenFolder, fileName);
        if (!bytes) {
            if (bytes.error().isLink())
                note(linkNote(
                    u"The file with the steps of “%1” on the screen “%2”"_qs.arg(o->name, screen.name)));
            else if (!bytes.error().isMissing())
                note(setAside(screenFolder, fileName, shown, bytes.error().reason()));
        } else {
            QList<JsonReader::Adjustment> adjusted;
            auto present = JsonReader::decodeBytes(
                *bytes,
                [](JsonReader& r) {
                    if (!r.has(u"handlers") && r.ok()) r.fail(JsonError::Kind::missingKey, u"handlers");
                    return r.objectList(u"handlers", HandlerRecord::decode);
                },
                &adjusted);
            if (present) {
                for (const QString& adjustment : adjustmentNotes(u"%1 (%2)"_qs.arg(shown, fileName), adjusted))
                    note(adjustment);
                for (const auto& record : *present) {
                    handlers.append(record.toHandler());
                    for (const auto& unread : record.unreadSteps)
                        note(u"%1: a step of %2 could not be read (%3); it is kept in %4 as it was written, "
                             "and the other steps were opened."_qs.arg(shown, rawText(record.trigger),
                                                                        unread.why.sentence(), fileName));
                }
            } else {
                auto legacy = JsonReader::decodeBytes(*bytes, [](JsonReader& r) {
                    if (!r.has(u"handlers") && r.ok()) r.fail(JsonError::Kind::missingKey, u"handlers");
                    return r.objectList(u"handlers", LegacyHandlerRecord::decode);
                });
                if (legacy)
                    handlers = *legacy;
                else
                    note(setAside(screenFolder, fileName, shown, present.error().sentence()));
            }
        }
        sortHandlers(handlers);
        o->handlers = handlers;
    }
}

namespace {

// The tables of data/schema.json. A file of texts within their bounds is read as one; else each
// table is looked at on its own, and one that holds a text longer than a file keeps is left out as
// it was written, as one that cannot be read otherwise is, costing no other table. What is no
// schema at all gives why.
std::expected<DatabaseSchema, JsonError> readSchema(const QByteArray& bytes)
{
    if (!JsonTextBounds::oversized(bytes)) return JsonReader::decodeBytes(bytes, DatabaseSchema::decode);
    auto parsed = JsonReader::parseObject(bytes);
    if (!parsed) return std::unexpected(parsed.error());
    const QJsonValue tables = parsed->value(u"tables");
    if (!tables.isArray())
        return std::unexpected(JsonError{JsonError::Kind::wrongType, u"tables"_qs, u"a list"_qs});
    DatabaseSchema schema;
    const QJsonArray list = tables.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue table = list.at(i);
        const QString at = u"tables[%1]"_qs.arg(i);
        if (!table.isObject()) {
            schema.unreadTables.append({table, JsonError{JsonError::Kind::wrongType, at, u"an object"_qs}});
            continue;
        }
        if (const auto oversized =
                JsonTextBounds::oversized(QJsonDocument(table.toObject()).toJson(QJsonDocument::Compact))) {
            schema.unreadTables.append({table, JsonError{JsonError::Kind::badValue, at, *oversized}});
            continue;
        }
        auto read = JsonReader::decode(table.toObject(), DatabaseTable::decode);
        if (read) {
            schema.tables.append(*read);
            continue;
        }
        JsonError why = read.error();
        why.path = why.path.isEmpty() ? at : at + u'.' + why.path;
        schema.unreadTables.append({table, why});
    }
    return schema;
}

// How a note names a table it could not read: by its name, unless it has none or one too long to
// show.
QString unreadTableShown(const JsonReader::Unread& unread)
{
    const QJsonValue name = unread.written.toObject().value(u"name");
    if (!name.isString() || name.toString().isEmpty()) return u"A table without a readable name"_qs;
    if (JsonTextBounds::nameRefusal(name.toString()))
        return u"A table with a name of %1 characters"_qs.arg(QLocale().toString(name.toString().size()));
    return u"The table “%1”"_qs.arg(name.toString());
}

// The tests of "tests.json" as far as they can be read, with the verdicts they were saved with.
struct ReadTests
{
    QList<AppTest> tests;
    ProjectIO::TestResults results;
    QList<JsonReader::Unread> unread; // the tests that could not be read
    qsizetype written = 0;            // how many the file lists
    std::optional<QString> unreadable; // why no test at all could be read
    QList<JsonReader::Adjustment> adjusted;
};

ReadTests readTests(const QByteArray& bytes)
{
    ReadTests read;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        read.unreadable = u"it is not a list of tests"_qs;
        return read;
    }
    read.written = document.array().size();
    // A verdict is only a reminder of the last run, read with its test: one that cannot be read is
    // dropped, and its test reads as not run yet. A test that had no id of its own has none.
    JsonReader reader(QJsonObject{{u"tests"_qs, document.array()}});
    read.tests = reader.objectListKeeping(
        u"tests",
        [&](JsonReader& t) {
            AppTest test = AppTest::decode(t);
            const QJsonValue last = t.object().value(u"lastResult");
            if (t.ok() && t.has(u"id") && last.isObject())
                if (auto verdict = JsonReader::decode(last.toObject(), TestResult::decode))
                    read.results.insert(test.id, *verdict);
            return test;
        },
        read.unread);
    read.adjusted = reader.adjustments();
    return read;
}

// Keeps a test file some of whose tests could not be read beside the project, as it was: the next
// save writes only the tests that opened.
QString setAsideTests(const QString& folder, const ReadTests& read)
{
    const QLocale locale;
    const qsizetype unread = read.unread.size();
    const QString which = unread == 1 && read.written == 1
                              ? u"The test in tests.json"_qs
                              : unread == 1 ? u"One of the %1 tests in tests.json"_qs.arg(locale.toString(read.written))
                                            : u"%1 of the %2 tests in tests.json"_qs.arg(locale.toString(unread),
                                                                                        locale.toString(read.written));
    const QString path = folder + u"/tests.json"_qs;
    QString aside = path + kDamagedSuffix;
    for (int n = 2; FolderEntries::kindOf(aside) != FolderEntries::Kind::missing; ++n)
        aside = path + u'-' + QString::number(n) + kDamagedSuffix;
    const QString why = read.unread.first().why.sentence();
    const QString others = read.tests.isEmpty() ? QString() : u" The others opened."_qs;
    if (FolderEntries::move(path, aside))
        return u"%1 could not be read (%2); the file was kept as %3.%4"_qs.arg(which, why, QFileInfo(aside).fileName(),
                                                                             others);
    return u"%1 could not be read (%2) and was left out.%3"_qs.arg(which, why, others);
}

} // namespace

std::expected<ProjectIO::LoadResult, ProjectIOError> ProjectIO::load(const QString& folder)
{
    using FolderEntries::Kind;
    const QString name = folderName(folder);
    if (!QFileInfo(folder).isDir()) return std::unexpected(ProjectIOError::notAProjectFolder(folder));
    // A crash in the middle of a save is dealt with first: until then the folder may hold neither project.
    if (auto ok = SaveSwap::recover(folder); !ok)
        return std::unexpected(unfinishedSwap(u"open"_qs, name, ok.error()));

    LoadResult result;
    auto manifestBytes = FolderEntries::read(folder, u"project.json"_qs);
    if (!manifestBytes) {
        const FolderEntries::Failure& failure = manifestBytes.error();
        if (failure.isMissing()) return std::unexpected(ProjectIOError::notAProjectFolder(folder));
        if (failure.isLink())
            return std::unexpected(ProjectIOError{
                ProjectIOError::Kind::link,
                u"project.json in %1 is a link, and a project is never read through one."_qs.arg(name)});
        return std::unexpected(
            ProjectIOError{ProjectIOError::Kind::fileSystem,
                           u"Could not read project.json in %1: %2."_qs.arg(name, failure.reason())});
    }
    // A name or a text longer than the designer shows is read cut to its bound (it would hold the
    // window while it is laid out): it costs itself, never the project.
    QList<JsonReader::Adjustment> manifestAdjusted;
    auto manifest = JsonReader::decodeBytes(*manifestBytes, Manifest::decode, &manifestAdjusted);
    if (!manifest)
        return std::unexpected(
            ProjectIOError{ProjectIOError::Kind::damaged,
                           u"project.json is damaged: %1"_qs.arg(manifest.error().sentence())});
    result.notes.append(adjustmentNotes(u"project.json"_qs, manifestAdjusted));

    // Screens, in the manifest's order.
    QList<KScreenPtr> screens;
    QStringList screenFolders; // the folder each screen was read from
    const bool screensLinked = FolderEntries::kindOf(folder + u"/screens"_qs) == Kind::link;
    if (screensLinked) result.notes.append(linkNote(u"The folder “screens”"_qs));
    // Each screen's file is read in the manifest's order, the texts are read into screens side by
    // side on the machine's cores, and what could not be read is told in the manifest's order.
    struct ScreenRead
    {
        QString name;
        QString relative;
        std::optional<QString> note; // why it was left out before its text was read
        QByteArray bytes;
        QList<JsonReader::Adjustment> adjusted; // values read cut or left out
        std::optional<std::expected<KScreenPtr, JsonError>> screen;
    };
    QList<ScreenRead> reads;
    QSet<QString> listed;
    for (const QString& screenName : manifest->screenOrder) {
        ScreenRead read{screenName, u"screens/"_qs + screenName, std::nullopt, {}, {}, std::nullopt};
        // One folder is read once: a name listed again would be two screens of one folder, read
        // (and set aside where damaged) side by side.
        if (listed.contains(screenName)) {
            read.note = u"The screen “%1” is listed twice in project.json and was read once."_qs.arg(screenName);
            reads.append(std::move(read));
            continue;
        }
        listed.insert(screenName);
        if (!PathSafety::isSingleComponent(screenName)) {
            read.note = u"The screen “%1” has a name that cannot be a folder and was left out."_qs.arg(screenName);
        } else if (screensLinked) {
            continue;
        } else if (auto bytes = FolderEntries::read(folder, read.relative + u"/screen.json"_qs)) {
            read.bytes = std::move(*bytes);
        } else {
            // Left as it is on disk: later saves keep it.
            read.note = bytes.error().isLink()
                            ? linkNote(u"The screen “%1”"_qs.arg(screenName))
                            : u"The screen “%1” has no readable screen.json and was left out."_qs.arg(screenName);
        }
        reads.append(std::move(read));
    }
    eachSideBySide(reads, [](ScreenRead& read) {
        if (read.note) return;
        read.screen = JsonReader::decodeBytes(read.bytes, KScreen::decode, &read.adjusted);
    });
    for (const ScreenRead& read : reads) {
        if (read.note) {
            result.notes.append(*read.note);
            continue;
        }
        const QString shown = u"The screen “%1” (%2/screen.json)"_qs.arg(read.name, read.relative);
        if (!*read.screen) {
            // The rest of the project opens; this screen's file is kept aside as it was, and later
            // saves carry its folder over (it has no readable screen.json).
            result.notes.append(setAside(folder, read.relative + u"/screen.json"_qs, shown,
                                         read.screen->error().sentence()));
            continue;
        }
        result.notes.append(adjustmentNotes(shown, read.adjusted));
        screens.append(**read.screen);
        screenFolders.append(folder + u'/' + read.relative);
    }

    // Tables.
    DatabaseSchema schema;
    const QString schemaShown = u"The tables (data/schema.json)"_qs;
    if (auto bytes = FolderEntries::read(folder, u"data/schema.json"_qs)) {
        if (auto decoded = readSchema(*bytes)) {
            schema = *decoded;
            // The others are opened; these stay in the file as they were written.
            for (const auto& unread : schema.unreadTables)
                result.notes.append(
                    u"%1 in data/schema.json could not be read (%2); it is left out of the designer "
                    "and kept in the file as it was written, and every other table was opened."_qs.arg(
                        unreadTableShown(unread), unread.why.sentence()));
        } else
            result.notes.append(
                setAside(folder, u"data/schema.json"_qs, schemaShown, decoded.error().sentence()));
    } else if (bytes.error().isLink()) {
        result.notes.append(linkNote(u"The table file data/schema.json"_qs));
    } else if (!bytes.error().isMissing()) {
        result.notes.append(setAside(folder, u"data/schema.json"_qs, schemaShown, bytes.error().reason()));
    }

    // Modules and papers: every file of their folder in code-point order.
    const auto readFolder = [&](const QString& sub, const QString& suffix, auto decode, const QString& what) {
        using Item = typename decltype(JsonReader::decodeBytes(QByteArray(), decode))::value_type;
        QList<Item> items;
        const Kind kind = FolderEntries::kindOf(folder + u'/' + sub);
        if (kind == Kind::link) result.notes.append(linkNote(u"The folder “%1”"_qs.arg(sub)));
        if (kind != Kind::folder) return items;
        auto names = FolderEntries::list(folder + u'/' + sub);
        if (!names) {
            result.notes.append(u"The folder “%1” could not be read (%2) and was left out."_qs.arg(
                sub, names.error().reason()));
            return items;
        }
        for (const QString& file : *names) {
            if (!file.endsWith(suffix)) continue;
            const QString relative = sub + u'/' + file;
            auto bytes = FolderEntries::read(folder, relative);
            if (!bytes) {
                if (bytes.error().isLink())
                    result.notes.append(linkNote(what.arg(file)));
                else if (!bytes.error().isMissing())
                    result.notes.append(setAside(folder, relative, what.arg(file), bytes.error().reason()));
                continue;
            }
            QList<JsonReader::Adjustment> adjusted;
            if (auto decoded = JsonReader::decodeBytes(*bytes, decode, &adjusted)) {
                items.append(*decoded);
                result.notes.append(adjustmentNotes(u"%1 (%2)"_qs.arg(what.arg(file), relative), adjusted));
            } else {
                result.notes.append(setAside(folder, relative, what.arg(file), decoded.error().sentence()));
            }
        }
        return items;
    };
    QList<KelvaModulePtr> modules =
        readFolder(u"modules"_qs, u".module.json"_qs, KelvaModule::decode, u"The module file “%1”"_qs);
    if (manifest->moduleOrder) {
        const QStringList& order = *manifest->moduleOrder;
        std::stable_sort(modules.begin(), modules.end(),
                         [&](const KelvaModulePtr& a, const KelvaModulePtr& b) {
                             const auto rank = [&](const KelvaModulePtr& m) {
                                 const qsizetype i = order.indexOf(m->name);
                                 return i < 0 ? order.size() : i;
                             };
                             return rank(a) < rank(b);
                         });
    }
    QList<KelvasterPaperPtr> papers =
        readFolder(u"papers"_qs, u".paper.json"_qs, KelvasterPaper::decode, u"The paper file “%1”"_qs);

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
    if (manifest->appID) project->app->id = *manifest->appID;
    project->app->isVisible = manifest->appIsVisible;
    project->app->isEnabled = manifest->appIsEnabled;
    project->app->fillsHeight = manifest->appFillsHeight;
    for (const auto& record : manifest->appHandlers)
        project->app->setHandler(record.toHandler());

    if (auto testsBytes = FolderEntries::read(folder, u"tests.json"_qs)) {
        // The tests are the project's own record of what it should do: one that cannot be read costs
        // itself (a file that cannot be read at all, every test), never the project. The file is
        // kept beside as it was for the person, and the tests that could be read open.
        auto read = readTests(*testsBytes);
        project->tests = read.tests;
        result.testResults.insert(read.results);
        result.notes.append(adjustmentNotes(u"The tests (tests.json)"_qs, read.adjusted));
        if (read.unreadable)
            result.notes.append(setAside(folder, u"tests.json"_qs, u"The tests (tests.json)"_qs, *read.unreadable));
        else if (!read.unread.isEmpty())
            result.notes.append(setAsideTests(folder, read));
    } else if (testsBytes.error().isLink()) {
        result.notes.append(linkNote(u"The test file tests.json"_qs));
    } else if (!testsBytes.error().isMissing()) {
        // Kept aside: a later save without tests would otherwise remove the only copy.
        result.notes.append(
            setAside(folder, u"tests.json"_qs, u"The tests (tests.json)"_qs, testsBytes.error().reason()));
    }

    project->startScreenID = screens.isEmpty() ? std::nullopt : std::optional<QUuid>(screens.first()->id);
    if (manifest->startScreen)
        for (const auto& s : screens)
            if (s->name == *manifest->startScreen) {
                project->startScreenID = s->id;
                break;
            }

    // Each screen's handler files side by side; their notes in the screens' order.
    QList<std::pair<qsizetype, QStringList>> handlerNotes;
    for (qsizetype i = 0; i < screens.size(); ++i)
        handlerNotes.append({i, QStringList()});
    eachSideBySide(handlerNotes, [&](std::pair<qsizetype, QStringList>& notes) {
        readHandlers(*screens[notes.first], screenFolders[notes.first], &notes.second);
    });
    for (const auto& [i, notes] : handlerNotes)
        result.notes.append(notes);

    result.project = project;
    return result;
}

QString ProjectIO::samplesFolder()
{
    return AppDataFolders::path(AppDataFolders::Folder::samples);
}

} // namespace kv

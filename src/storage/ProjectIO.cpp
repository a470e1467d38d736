// The records a project folder's files are made of (the manifest and the handler records) and the
// names its items are kept under; the saving and the opening are ProjectIOSaving.cpp and
// ProjectIOOpening.cpp.

#include "storage/ProjectIO.h"
#include "storage/ProjectIOPrivate.h"

#include "core/values/JsonWriter.h"
#include "core/values/TextRules.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kv {

namespace {

using projectio::kHandlerSuffix;

constexpr int kStoredRowCap = 300;

bool hasStoredHandlers(const KelvasterObject& object)
{
    return std::any_of(object.handlers.begin(), object.handlers.end(), [](const EventHandlerPtr& h) {
        return !h->steps.isEmpty() || !h->notes.isEmpty() || !h->unreadSteps.isEmpty();
    });
}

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

QString projectio::folderName(const QString& folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

ProjectIOError projectio::unfinishedSwap(const QString& opening, const QString& project,
                              const FolderEntries::Failure& failure)
{
    const QString why = failure.detail.isEmpty()
                            ? u"an interrupted save could not be finished (%1)"_qs.arg(failure.reason())
                            : failure.detail;
    return {ProjectIOError::Kind::fileSystem, u"Could not %1 %2: %3."_qs.arg(opening, project, why)};
}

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
    // Most names start with an ASCII letter, whose lower case is one letter: no mapping is looked up.
    const char16_t first = objectName.front().unicode();
    if (first < 0x80) {
        if (first < u'A' || first > u'Z') return objectName;
        QString name = objectName;
        name[0] = QChar(char16_t(first - u'A' + u'a'));
        return name;
    }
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

DatabaseSchema projectio::storedTables(const DatabaseSchema& schema)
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

QJsonObject ProjectIO::storedSchema(const DatabaseSchema& schema)
{
    return projectio::storedTables(schema).encode();
}

QString ProjectIO::samplesFolder()
{
    return AppDataFolders::path(AppDataFolders::Folder::samples);
}

} // namespace kv

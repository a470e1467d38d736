#include "storage/ProjectArchive.h"

#include "core/values/JsonWriter.h"

namespace kv {

ProjectArchive::HandlerRecord ProjectArchive::HandlerRecord::decode(JsonReader& r)
{
    HandlerRecord record;
    record.objectID = r.requiredUuid(u"objectID");
    record.trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    if (!r.has(u"steps") && r.ok()) r.fail(JsonError::Kind::missingKey, u"steps");
    record.steps = ActionRule::decodeList(r, u"steps");
    if (r.has(u"notes")) record.notes = r.objectList(u"notes", HandlerNote::decode);
    return record;
}

QJsonObject ProjectArchive::HandlerRecord::encode() const
{
    JsonWriter w;
    w.set(u"objectID", objectID);
    w.set(u"trigger", trigger);
    w.set(u"steps", ActionRule::encodeList(steps));
    if (notes && !notes->isEmpty())
        w.setList(u"notes", *notes, [](const HandlerNote& n) { return n.encode(); });
    return w.take();
}

ProjectArchive ProjectArchive::make(const KelvasterProject& project, std::optional<QUuid> currentScreenID,
                                    std::optional<QUuid> selectedObjectID)
{
    ProjectArchive a;
    a.name = project.name;
    a.bundleIdentifier = project.bundleIdentifier;
    a.appSettings = project.appSettings;
    a.preferences = project.preferences;
    a.variables = project.variables;
    a.capabilities = project.capabilities;
    a.screenFolders = project.screenFolders;
    a.areas = project.areas;
    a.tests = project.tests;
    a.supportedDeviceSizes = project.supportedDeviceSizes;
    a.screens = project.screens;
    a.modules = project.modules;
    a.papers = project.papers;
    a.schema = project.schema;
    a.app = project.app;
    a.startScreenID = project.startScreenID;
    a.currentScreenID = currentScreenID;
    a.selectedObjectID = selectedObjectID;
    const auto gather = [&](const KelvasterObject& o) {
        for (const auto& h : o.handlers)
            a.handlers.append(
                {o.id, h->trigger, h->steps,
                 h->notes.isEmpty() ? std::nullopt : std::optional<QList<HandlerNote>>(h->notes)});
    };
    for (const auto& s : project.screens)
        for (const auto& o : s->allObjects())
            gather(*o);
    gather(*project.app);
    return a;
}

KelvasterProjectPtr ProjectArchive::restore() const
{
    KelvasterProject::Parts parts;
    parts.appSettings = appSettings;
    parts.supportedDeviceSizes = supportedDeviceSizes;
    parts.screens = screens;
    parts.modules = modules;
    parts.schema = schema;
    parts.preferences = preferences;
    parts.variables = variables;
    parts.capabilities = capabilities;
    parts.areas = areas;
    parts.screenFolders = screenFolders;
    parts.papers = papers;
    parts.tests = tests;
    parts.startScreenID = startScreenID;
    auto project = KelvasterProject::make(name, bundleIdentifier, parts);
    if (app) project->app = app;

    QHash<QUuid, KelvasterObjectPtr> byID;
    for (const auto& s : project->screens)
        for (const auto& o : s->allObjects())
            byID.insert(o->id, o);
    byID.insert(project->app->id, project->app);
    for (const auto& record : handlers)
        if (auto object = byID.value(record.objectID))
            object->setHandler(std::make_shared<EventHandler>(record.trigger, record.steps,
                                                              record.notes.value_or(QList<HandlerNote>())));
    return project;
}

ProjectArchive ProjectArchive::decode(JsonReader& r)
{
    ProjectArchive a;
    const auto require = [&r](QStringView key) {
        if (!r.has(key) && r.ok()) r.fail(JsonError::Kind::missingKey, key);
    };
    for (QStringView key : {u"name", u"bundleIdentifier", u"appSettings", u"preferences", u"variables",
                            u"capabilities", u"screenFolders", u"areas", u"tests", u"supportedDeviceSizes",
                            u"screens", u"handlers", u"modules", u"papers", u"schema", u"app"})
        require(key);
    a.name = r.string(u"name");
    a.bundleIdentifier = r.string(u"bundleIdentifier");
    if (auto settings = r.optObject(u"appSettings", AppSettings::decode)) a.appSettings = *settings;
    a.preferences = r.objectList(u"preferences", AppPreference::decode);
    a.variables = r.objectList(u"variables", ProjectVariable::decode);
    a.capabilities = r.objectList(u"capabilities", AppCapability::decode);
    a.screenFolders = r.stringList(u"screenFolders");
    a.areas = r.objectList(u"areas", AppArea::decode);
    a.tests = r.objectList(u"tests", [](JsonReader& t) { return AppTest::decode(t); });
    a.supportedDeviceSizes = r.enumList<DeviceSize>(u"supportedDeviceSizes");
    a.screens = r.objectList(u"screens", KScreen::decode);
    a.handlers = r.objectList(u"handlers", HandlerRecord::decode);
    a.modules = r.objectList(u"modules", KelvaModule::decode);
    a.papers = r.objectList(u"papers", KelvasterPaper::decode);
    if (auto schema = r.optObject(u"schema", DatabaseSchema::decode)) a.schema = *schema;
    if (auto app = r.optObject(u"app", KApp::decode)) a.app = *app;
    a.startScreenID = r.optUuid(u"startScreenID");
    a.currentScreenID = r.optUuid(u"currentScreenID");
    a.selectedObjectID = r.optUuid(u"selectedObjectID");
    return a;
}

QJsonObject ProjectArchive::encode() const
{
    JsonWriter w;
    w.set(u"name", name);
    w.set(u"bundleIdentifier", bundleIdentifier);
    w.set(u"appSettings", appSettings.encode());
    w.setList(u"preferences", preferences, [](const AppPreference& p) { return p.encode(); });
    w.setList(u"variables", variables, [](const ProjectVariable& v) { return v.encode(); });
    w.setList(u"capabilities", capabilities, [](const AppCapability& c) { return c.encode(); });
    w.set(u"screenFolders", screenFolders);
    w.setList(u"areas", areas, [](const AppAreaPtr& area) { return area->encode(); });
    w.setList(u"tests", tests, [](const AppTest& t) { return t.encode(); });
    w.set(u"supportedDeviceSizes", supportedDeviceSizes);
    w.setList(u"screens", screens, [](const KScreenPtr& s) { return s->encode(); });
    w.setList(u"handlers", handlers, [](const HandlerRecord& h) { return h.encode(); });
    w.setList(u"modules", modules, [](const KelvaModulePtr& m) { return m->encode(); });
    w.setList(u"papers", papers, [](const KelvasterPaperPtr& p) { return p->encode(); });
    w.set(u"schema", schema.encode());
    w.set(u"app", app ? app->encode() : KApp(u"App"_qs).encode());
    w.setIfPresent(u"startScreenID", startScreenID);
    w.setIfPresent(u"currentScreenID", currentScreenID);
    w.setIfPresent(u"selectedObjectID", selectedObjectID);
    return w.take();
}

QByteArray ProjectArchive::snapshot() const
{
    return jsonFileBytes(encode());
}

std::expected<ProjectArchive, JsonError> ProjectArchive::fromSnapshot(const QByteArray& bytes)
{
    return JsonReader::decodeBytes(bytes, ProjectArchive::decode);
}

} // namespace kv

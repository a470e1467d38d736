/*
 * Turns a project into one indented JSON text and back. Going out, make copies the project's parts
 * and lists the event handlers apart from their objects, and snapshot writes it all; coming in,
 * fromSnapshot decodes the text and restore builds a project and attaches the handlers by object
 * id. The text can also be joined from pieces: a text with empty arrays is written first, and the
 * element texts are put into those arrays. Joining relies on the exact indentation, key names and
 * key order of the full text.
 */
#include "storage/ProjectArchive.h"

#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvaModule.h"
#include "core/values/IndentedJson.h"
#include "core/values/JsonWriter.h"

#include <QJsonArray>

namespace kv {

namespace {

// Adds one record per handler, in the object's own order, with the object's id as the only tie
// back to it. Empty notes become none, so the record has no notes key when written.
void gatherArchiveHandlers(const KelvasterObject& o, QList<ProjectArchive::HandlerRecord>& into)
{
    for (const auto& h : o.handlers)
        into.append({o.id, h->trigger, h->steps,
                     h->notes.isEmpty() ? std::nullopt : std::optional<QList<HandlerNote>>(h->notes),
                     h->unreadSteps});
}

} // namespace

ProjectArchive::HandlerRecord ProjectArchive::HandlerRecord::decode(JsonReader& r)
{
    HandlerRecord record;
    record.objectID = r.requiredUuid(u"objectID");
    record.trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    // The steps key must be there even when the list is empty. The check for ok leaves an earlier
    // failure as the one reported.
    if (!r.has(u"steps") && r.ok()) r.fail(JsonError::Kind::missingKey, u"steps");
    // Steps that cannot be read are collected in unreadSteps; encodeFields hands them to the
    // writer again, so that loading and saving does not drop them.
    record.steps = r.objectListKeeping(u"steps", ActionRule::decode, record.unreadSteps);
    if (r.has(u"notes")) record.notes = r.objectList(u"notes", HandlerNote::decode);
    return record;
}

QJsonObject ProjectArchive::HandlerRecord::encode() const
{
    JsonWriter w;
    encodeFields(w);
    return w.take();
}

void ProjectArchive::HandlerRecord::encodeFields(JsonWriter& w) const
{
    w.set(u"objectID", objectID);
    w.set(u"trigger", trigger);
    ActionRule::writeList(w, u"steps", steps, JsonReader::Unread::appendedTo({}, unreadSteps));
    if (notes && !notes->isEmpty())
        w.setList(u"notes", *notes, [](const HandlerNote& n) { return n.encode(); });
}

// Starts from the frame and adds what the frame leaves out. The schema is set whole here, whether
// or not the frame already has it.
ProjectArchive ProjectArchive::make(const KelvasterProject& project, std::optional<QUuid> currentScreenID,
                                    std::optional<QUuid> selectedObjectID)
{
    ProjectArchive a = frameOf(project, currentScreenID, selectedObjectID);
    a.schema = project.schema;
    a.screens = project.screens;
    a.modules = project.modules;
    a.papers = project.papers;
    a.tests = project.tests;
    for (const auto& s : project.screens)
        for (const auto& o : s->allObjects())
            gatherArchiveHandlers(*o, a.handlers);
    // The app's handlers come after those of all screens. joinedSnapshot puts them in the same
    // order, so a change here must be made there too.
    gatherArchiveHandlers(*project.app, a.handlers);
    return a;
}

// The archive without its screens, modules, papers, tests and handlers, whose arrays are therefore
// written empty. The schema stays at its default too, unless it has unread tables. joinedRest
// fills the modules, papers, tables and tests into the text of such a frame.
ProjectArchive ProjectArchive::frameOf(const KelvasterProject& project, std::optional<QUuid> currentScreenID,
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
    a.supportedDeviceSizes = project.supportedDeviceSizes;
    // Tables that could not be read follow the others in one list: the frame keeps them all then.
    if (!project.schema.unreadTables.isEmpty()) a.schema = project.schema;
    a.app = project.app;
    a.startScreenID = project.startScreenID;
    a.currentScreenID = currentScreenID;
    a.selectedObjectID = selectedObjectID;
    return a;
}

namespace {

// The elements of an array as they stand in the archive's indented text, each written by
// `writeOne(JsonWriter&, const T&)`: an element of an array that is a value of the root object
// stands at depth two, as the screens and handlers of the archive do; the tables of its schema
// stand a level deeper.
template <class T, class F> QByteArray archiveElementsText(const QList<T>& elements, F&& writeOne, int depth = 2)
{
    // Elements are parted by a comma and a line break, with nothing after the last one:
    // appendArchiveElements adds what follows, because it alone knows whether another list comes
    // next. An empty list gives an empty text.
    QByteArray text;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ",\n";
        IndentedJson::appendIndent(text, depth);
        JsonWriter w = JsonWriter::text(depth);
        writeOne(w, elements[i]);
        w.appendText(text);
    }
    return text;
}

// One element given as a JSON object.
QByteArray archiveElementText(const QJsonObject& element)
{
    // Depth two is fixed here, which fits modules, papers and tests, as their arrays are values of
    // the root object.
    QByteArray text;
    IndentedJson::appendIndent(text, 2);
    IndentedJson::appendValue(text, element, 2);
    return text;
}

// Shared by the full writing and by the pieces, so a handler has the same fields in both.
const auto writeHandler = [](JsonWriter& w, const ProjectArchive::HandlerRecord& h) { h.encodeFields(w); };

// Where the elements of a root key's empty array go in an indented archive text: before the
// indent of its closing bracket. -1 when the key is not there. `from`: where the search starts;
// `depth`: how deep the key stands (1 for a key of the root object).
qsizetype archiveArrayPlace(const QByteArray& text, QByteArrayView key, qsizetype from = 0, int depth = 1)
{
    // For "modules" at depth 1 the text sought is a line break, four spaces, the quoted key, a
    // colon, a space and the two brackets on lines of their own: 23 characters. Found at 100, it
    // gives 100 + 23 - 4 - 1 = 118, the start of the closing bracket's line. An array that already
    // holds elements is not found. The leading line break keeps out deeper keys, which have more
    // spaces, and text inside JSON strings, where a line break is escaped.
    const QByteArray indent(4 * depth, ' ');
    const QByteArray empty = "\n" + indent + '"' + key.toByteArray() + "\": [\n" + indent + ']';
    const qsizetype at = text.indexOf(empty, from);
    return at < 0 ? -1 : at + empty.size() - indent.size() - 1;
}

// Appends element texts, one list of them after the other, to an array's text.
void appendArchiveElements(QByteArray& into, const QList<QByteArray>& lists)
{
    bool first = true;
    for (const QByteArray& elements : lists) {
        // An empty text, such as the handlers of a screen that has none, is skipped, or it would
        // leave a comma with no element.
        if (elements.isEmpty()) continue;
        if (!first) into += ",\n";
        into += elements;
        first = false;
    }
    // Puts the closing bracket back on its own line. When nothing was added, the array stays as
    // the empty one it was.
    if (!first) into += '\n';
}

} // namespace

// The screen's element and the elements of its objects' handlers, kept apart because they go into
// two different arrays. Both depend on this screen alone.
ProjectArchive::ScreenText ProjectArchive::screenText(const KScreen& screen)
{
    QList<HandlerRecord> handlers;
    for (const auto& o : screen.allObjects())
        gatherArchiveHandlers(*o, handlers);
    return {archiveElementsText(QList<const KScreen*>{&screen},
                                [](JsonWriter& w, const KScreen* s) { s->encodeFields(w); }),
            archiveElementsText(handlers, writeHandler)};
}

ProjectArchive::RestText ProjectArchive::restText() const
{
    // Works on a copy, cleared of screens and handlers so that both arrays are written empty and
    // joinedSnapshot can find them. Modules, papers, tables and tests stay in the text.
    ProjectArchive rest = *this;
    rest.screens.clear();
    rest.handlers.clear();
    QList<HandlerRecord> appHandlers;
    // Taken from the app object itself, not from the archive's list of handlers, which also has
    // those of the screens.
    if (app) gatherArchiveHandlers(*app, appHandlers);
    return {rest.snapshot(), archiveElementsText(appHandlers, writeHandler)};
}

QByteArray ProjectArchive::moduleText(const KelvaModule& module)
{
    return archiveElementText(module.encode());
}

QByteArray ProjectArchive::paperText(const KelvasterPaper& paper)
{
    return archiveElementText(paper.encode());
}

QByteArray ProjectArchive::tableText(const DatabaseTable& table)
{
    // Tables lie in the schema object, one level below the root's arrays, hence depth 3 where the
    // other pieces have 2.
    return archiveElementsText(QList<const DatabaseTable*>{&table},
                               [](JsonWriter& w, const DatabaseTable* t) { t->encodeFields(w); }, 3);
}

QByteArray ProjectArchive::testText(const AppTest& test)
{
    return archiveElementText(test.encode());
}

QByteArray ProjectArchive::joinedRest(const RestPieces& pieces)
{
    const QByteArray& text = pieces.frame;
    // The keys are sorted: "modules", "papers", then "schema" with its "tables", and "tests" after
    // the screens.
    const qsizetype modulesAt = archiveArrayPlace(text, "modules");
    // Each search starts where the one before it ended. A place not found is -1 and is raised to 0
    // here, only to keep the start valid; the check below still sees the -1.
    const qsizetype papersAt = archiveArrayPlace(text, "papers", std::max<qsizetype>(modulesAt, 0));
    const qsizetype schemaAt = text.indexOf("\n    \"schema\": {\n", std::max<qsizetype>(papersAt, 0));
    const qsizetype tablesAt = schemaAt < 0 ? -1 : archiveArrayPlace(text, "tables", schemaAt, 2);
    // Without test pieces the place is the end of the text: the tests array need not be found, and
    // the last append copies nothing.
    const qsizetype testsAt =
        pieces.tests.isEmpty() ? text.size() : archiveArrayPlace(text, "tests", std::max({modulesAt, papersAt, tablesAt}));
    // An empty answer means the pieces do not fit the frame. Tables are only needed when there are
    // pieces for them; a frame that already holds its tables has no empty array to fill, so table
    // pieces then fail the join.
    if (modulesAt < 0 || papersAt < 0 || (tablesAt < 0 && !pieces.tables.isEmpty()) || testsAt < 0) return {};
    // Room for every piece with its comma and line break, and for the line break that ends each of
    // the four arrays, so that the text is built without growing.
    qsizetype size = text.size() + 8;
    for (const auto* list : {&pieces.modules, &pieces.papers, &pieces.tables, &pieces.tests})
        for (const QByteArray& piece : *list)
            size += piece.size() + 2;
    QByteArray whole;
    whole.reserve(size);
    whole.append(text.constData(), modulesAt);
    appendArchiveElements(whole, pieces.modules);
    whole.append(text.constData() + modulesAt, papersAt - modulesAt);
    appendArchiveElements(whole, pieces.papers);
    // Marks how far the frame has been copied. Without table pieces it stays at the papers, and
    // the next copy runs from there to the tests in one go.
    qsizetype at = papersAt;
    if (!pieces.tables.isEmpty()) {
        whole.append(text.constData() + at, tablesAt - at);
        appendArchiveElements(whole, pieces.tables);
        at = tablesAt;
    }
    whole.append(text.constData() + at, testsAt - at);
    appendArchiveElements(whole, pieces.tests);
    whole.append(text.constData() + testsAt, text.size() - testsAt);
    return whole;
}

QByteArray ProjectArchive::joinedSnapshot(const RestText& rest, const QList<ScreenText>& screens)
{
    const QByteArray& text = rest.text;
    // The keys are sorted: "handlers" comes before "screens".
    const qsizetype handlersAt = archiveArrayPlace(text, "handlers");
    const qsizetype screensAt = archiveArrayPlace(text, "screens");
    // The second comparison also catches missing screens, since -1 is below any place found. The
    // copies below need handlers to come first, or a length would be negative.
    if (handlersAt < 0 || screensAt < handlersAt) return {};
    QList<QByteArray> screenTexts;
    QList<QByteArray> handlerTexts;
    qsizetype size = text.size() + rest.appHandlers.size() + 8;
    screenTexts.reserve(screens.size());
    handlerTexts.reserve(screens.size() + 1);
    for (const auto& written : screens) {
        size += written.screen.size() + written.handlers.size() + 4;
        screenTexts.append(written.screen);
        handlerTexts.append(written.handlers);
    }
    // App handlers go last, as in make.
    handlerTexts.append(rest.appHandlers);
    QByteArray whole;
    whole.reserve(size);
    whole.append(text.constData(), handlersAt);
    appendArchiveElements(whole, handlerTexts);
    whole.append(text.constData() + handlersAt, screensAt - handlersAt);
    appendArchiveElements(whole, screenTexts);
    whole.append(text.constData() + screensAt, text.size() - screensAt);
    return whole;
}

// Gets each screen's text from the caller and writes only the rest itself. The order of the texts
// is the order of the screens.
QByteArray ProjectArchive::snapshot(const std::function<ScreenText(const KScreenPtr&)>& textOf) const
{
    QList<ScreenText> texts;
    texts.reserve(screens.size());
    for (const auto& screen : screens)
        texts.append(textOf(screen));
    const QByteArray whole = joinedSnapshot(restText(), texts);
    // When the pieces cannot be joined, the whole archive is written the long way, so the caller
    // does not get the empty text of a failed join.
    return whole.isEmpty() ? snapshot() : whole;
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
    // Must come before the handlers are attached: objectOf compares with the id of the project's
    // app and hands out that object, so handlers would otherwise land on the app replaced here.
    if (app) project->app = app;

    // The objects by their ids, indexed only when a handler of an object on a screen asks: a state
    // brought back from its screens as they stood has none to attach.
    QHash<QUuid, KelvasterObjectPtr> byID;
    const auto objectOf = [&](const QUuid& id) -> KelvasterObjectPtr {
        if (id == project->app->id) return project->app;
        if (byID.isEmpty())
            for (const auto& s : project->screens)
                for (const auto& o : s->allObjects())
                    byID.insert(o->id, o);
        // An id that no object has gives a null pointer, and the record is passed over without an
        // error. If two objects share an id, the one indexed last gets the handler.
        return byID.value(id);
    };
    for (const auto& record : handlers)
        if (auto object = objectOf(record.objectID)) {
            auto handler = std::make_shared<EventHandler>(record.trigger, record.steps,
                                                          record.notes.value_or(QList<HandlerNote>()));
            // Carried over separately, as the constructor takes only the steps that were read.
            handler->unreadSteps = record.unreadSteps;
            object->setHandler(handler);
        }
    return project;
}

ProjectArchive ProjectArchive::decode(JsonReader& r)
{
    ProjectArchive a;
    // Reports a missing key only while nothing else has failed, so the first missing key in the
    // list below is the one named.
    const auto require = [&r](QStringView key) {
        if (!r.has(key) && r.ok()) r.fail(JsonError::Kind::missingKey, key);
    };
    // These keys must be present even when their lists are empty. The three ids read at the end
    // are not among them and may be absent.
    for (QStringView key : {u"name", u"bundleIdentifier", u"appSettings", u"preferences", u"variables",
                            u"capabilities", u"screenFolders", u"areas", u"tests", u"supportedDeviceSizes",
                            u"screens", u"handlers", u"modules", u"papers", u"schema", u"app"})
        require(key);
    a.name = r.string(u"name");
    a.bundleIdentifier = r.string(u"bundleIdentifier");
    // When no object comes back, the archive keeps its default settings; the schema and the app
    // below are handled the same way.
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
    encodeFields(w);
    return w.take();
}

// Used for both the JSON object and the text. joinedRest and joinedSnapshot look for "modules",
// "papers", "schema", "tables", "tests", "handlers" and "screens" by name, so a key renamed here
// must be renamed there as well.
void ProjectArchive::encodeFields(JsonWriter& w) const
{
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
    w.setObjectList(u"screens", screens, [](JsonWriter& sw, const KScreenPtr& s) { s->encodeFields(sw); });
    w.setObjectList(u"handlers", handlers, writeHandler);
    w.setList(u"modules", modules, [](const KelvaModulePtr& m) { return m->encode(); });
    w.setList(u"papers", papers, [](const KelvasterPaperPtr& p) { return p->encode(); });
    w.setObject(u"schema", [this](JsonWriter& sw) { schema.encodeFields(sw); });
    w.setObject(u"app", [this](JsonWriter& aw) {
        // Decoding requires an "app" key, so an archive without an app writes a new one named
        // "App" in its place.
        if (app)
            app->encodeFields(aw);
        else
            KApp(u"App"_qs).encodeFields(aw);
    });
    // Ids that are not set leave no key, which decode reads back as none.
    w.setIfPresent(u"startScreenID", startScreenID);
    w.setIfPresent(u"currentScreenID", currentScreenID);
    w.setIfPresent(u"selectedObjectID", selectedObjectID);
}

QByteArray ProjectArchive::snapshot() const
{
    // The writer is filled directly, without building a JSON object for the whole archive first.
    return jsonFileText([this](JsonWriter& w) { encodeFields(w); });
}

std::expected<ProjectArchive, JsonError> ProjectArchive::fromSnapshot(const QByteArray& bytes)
{
    // Bytes that are not a complete archive come back as the error, not as a partly filled
    // archive.
    return JsonReader::decodeBytes(bytes, ProjectArchive::decode);
}

} // namespace kv

// Opening a project folder: the manifest, then the screens, the tables, the modules, the papers,
// the tests and the screens' handler files. A file that cannot be read costs only itself: it is set
// aside as ".damaged" where a later save would lose it, and the notes say so.

#include "storage/ProjectIO.h"
#include "storage/ProjectIOPrivate.h"

#include "core/values/JsonTextBounds.h"
#include "platform/PathSafety.h"
#include "storage/FolderEntries.h"
#include "storage/SaveSwap.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace kv {

namespace {

using projectio::eachSideBySide;
using projectio::folderName;
using projectio::kDamagedSuffix;
using projectio::kHandlerSuffix;
using projectio::unfinishedSwap;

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

} // namespace

void ProjectIO::readHandlers(const KScreen& screen, const QString& screenFolder, QStringList* notes)
{
    const auto note = [&](const QString& text) {
        if (notes) notes->append(text);
    };
    // Most objects have no steps: the folder is listed once, and only the files it holds are
    // opened. Where it cannot be listed, each object's file is tried as it is.
    const auto listed = FolderEntries::list(screenFolder);
    const auto absent = [&](const QString& fileName) {
        return (listed && !std::binary_search(listed->begin(), listed->end(), fileName)) ||
               !PathSafety::isSingleComponent(fileName);
    };
    const QList<KelvasterObjectPtr> objects = screen.allObjects();
    // Each object's own file name, made once.
    QStringList ownNames;
    ownNames.reserve(objects.size());
    for (const auto& o : objects) ownNames.append(handlerFileName(o->name) + kHandlerSuffix);
    // A steps file under a name of no object of the screen names its object inside (a save gives
    // it where the object's own name cannot be a file name).
    QHash<QUuid, QString> byObject;
    if (listed) {
        QStringList own = ownNames;
        std::sort(own.begin(), own.end());
        for (const QString& entry : *listed) {
            if (!entry.endsWith(kHandlerSuffix) || std::binary_search(own.begin(), own.end(), entry))
                continue;
            const auto bytes = FolderEntries::read(screenFolder, entry);
            if (!bytes) continue;
            const auto named = JsonReader::decodeBytes(*bytes, [](JsonReader& r) { return r.optUuid(u"object"); });
            if (named && *named) byObject.insert(**named, entry);
        }
    }
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const auto& o = objects[i];
        QList<EventHandlerPtr> handlers;
        const QString fileName = byObject.isEmpty() ? ownNames[i] : byObject.value(o->id, ownNames[i]);
        if (absent(fileName)) {
            o->handlers = handlers;
            continue;
        }
        // Only a note names the file's object and screen.
        const auto shownText = [&] {
            return u"The steps of “%1” on the screen “%2”"_qs.arg(o->name, screen.name);
        };
        auto bytes = FolderEntries::read(screenFolder, fileName);
        if (!bytes) {
            if (bytes.error().isLink())
                note(linkNote(
                    u"The file with the steps of “%1” on the screen “%2”"_qs.arg(o->name, screen.name)));
            else if (!bytes.error().isMissing())
                note(setAside(screenFolder, fileName, shownText(), bytes.error().reason()));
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
                if (!adjusted.isEmpty())
                    for (const QString& adjustment :
                         adjustmentNotes(u"%1 (%2)"_qs.arg(shownText(), fileName), adjusted))
                        note(adjustment);
                for (const auto& record : *present) {
                    handlers.append(record.toHandler());
                    for (const auto& unread : record.unreadSteps)
                        note(u"%1: a step of %2 could not be read (%3); it is kept in %4 as it was written, "
                             "and the other steps were opened."_qs.arg(shownText(), rawText(record.trigger),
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
                    note(setAside(screenFolder, fileName, shownText(), present.error().sentence()));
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

namespace {

// The manifest, project.json, once a save a crash broke off has been finished or undone: until
// then the folder may hold neither project.
std::expected<ProjectIO::Manifest, ProjectIOError> readManifest(const QString& folder, QStringList& notes)
{
    const QString name = folderName(folder);
    if (!QFileInfo(folder).isDir()) return std::unexpected(ProjectIOError::notAProjectFolder(folder));
    if (auto ok = SaveSwap::recover(folder); !ok)
        return std::unexpected(unfinishedSwap(u"open"_qs, name, ok.error()));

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
    auto manifest = JsonReader::decodeBytes(*manifestBytes, ProjectIO::Manifest::decode, &manifestAdjusted);
    if (!manifest)
        return std::unexpected(
            ProjectIOError{ProjectIOError::Kind::damaged,
                           u"project.json is damaged: %1"_qs.arg(manifest.error().sentence())});
    notes.append(adjustmentNotes(u"project.json"_qs, manifestAdjusted));
    return std::move(*manifest);
}

// The screens that opened, in the manifest's order, and the folder each was read from.
struct OpenedScreens
{
    QList<KScreenPtr> screens;
    QStringList folders;
};

// One screen of the manifest on its way in.
struct ScreenRead
{
    QString name;
    QString relative;
    std::optional<QString> note; // why it was left out before its text was read
    QByteArray bytes;
    QList<JsonReader::Adjustment> adjusted; // values read cut or left out
    std::optional<std::expected<KScreenPtr, JsonError>> screen;
};

// Each screen's file is read in the manifest's order, the texts are read into screens side by
// side on the machine's cores, and what could not be read is told in the manifest's order.
OpenedScreens readScreens(const QString& folder, const QStringList& order, QStringList& notes)
{
    OpenedScreens opened;
    const bool screensLinked = FolderEntries::kindOf(folder + u"/screens"_qs) == FolderEntries::Kind::link;
    if (screensLinked) notes.append(linkNote(u"The folder “screens”"_qs));
    QList<ScreenRead> reads;
    QSet<QString> listed;
    for (const QString& screenName : order) {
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
            notes.append(*read.note);
            continue;
        }
        const auto shown = [&] {
            return u"The screen “%1” (%2/screen.json)"_qs.arg(read.name, read.relative);
        };
        if (!*read.screen) {
            // The rest of the project opens; this screen's file is kept aside as it was, and later
            // saves carry its folder over (it has no readable screen.json).
            notes.append(
                setAside(folder, read.relative + u"/screen.json"_qs, shown(),
                         read.screen->error().sentence()));
            continue;
        }
        if (!read.adjusted.isEmpty()) notes.append(adjustmentNotes(shown(), read.adjusted));
        opened.screens.append(**read.screen);
        opened.folders.append(folder + u'/' + read.relative);
    }
    return opened;
}

// The tables of data/schema.json; a table that cannot be read stays in the file as it was written.
DatabaseSchema readTables(const QString& folder, QStringList& notes)
{
    DatabaseSchema schema;
    const QString schemaShown = u"The tables (data/schema.json)"_qs;
    if (auto bytes = FolderEntries::read(folder, u"data/schema.json"_qs)) {
        if (auto decoded = readSchema(*bytes)) {
            schema = *decoded;
            // The others are opened; these stay in the file as they were written.
            for (const auto& unread : schema.unreadTables)
                notes.append(
                    u"%1 in data/schema.json could not be read (%2); it is left out of the designer "
                    "and kept in the file as it was written, and every other table was opened."_qs.arg(
                        unreadTableShown(unread), unread.why.sentence()));
        } else
            notes.append(setAside(folder, u"data/schema.json"_qs, schemaShown, decoded.error().sentence()));
    } else if (bytes.error().isLink()) {
        notes.append(linkNote(u"The table file data/schema.json"_qs));
    } else if (!bytes.error().isMissing()) {
        notes.append(setAside(folder, u"data/schema.json"_qs, schemaShown, bytes.error().reason()));
    }
    return schema;
}

// The items of one folder of the project (the modules, the papers): every file of it with the
// ending, in code-point order.
template <class Decode>
auto readFolder(const QString& folder, const QString& sub, const QString& suffix, Decode decode,
                const QString& what, QStringList& notes)
{
    using Kind = FolderEntries::Kind;
    using Item = typename decltype(JsonReader::decodeBytes(QByteArray(), decode))::value_type;
    QList<Item> items;
    const Kind kind = FolderEntries::kindOf(folder + u'/' + sub);
    if (kind == Kind::link) notes.append(linkNote(u"The folder “%1”"_qs.arg(sub)));
    if (kind != Kind::folder) return items;
    auto names = FolderEntries::list(folder + u'/' + sub);
    if (!names) {
        notes.append(
            u"The folder “%1” could not be read (%2) and was left out."_qs.arg(sub, names.error().reason()));
        return items;
    }
    for (const QString& file : *names) {
        if (!file.endsWith(suffix)) continue;
        const QString relative = sub + u'/' + file;
        auto bytes = FolderEntries::read(folder, relative);
        if (!bytes) {
            if (bytes.error().isLink())
                notes.append(linkNote(what.arg(file)));
            else if (!bytes.error().isMissing())
                notes.append(setAside(folder, relative, what.arg(file), bytes.error().reason()));
            continue;
        }
        QList<JsonReader::Adjustment> adjusted;
        if (auto decoded = JsonReader::decodeBytes(*bytes, decode, &adjusted)) {
            items.append(*decoded);
            notes.append(adjustmentNotes(u"%1 (%2)"_qs.arg(what.arg(file), relative), adjusted));
        } else {
            notes.append(setAside(folder, relative, what.arg(file), decoded.error().sentence()));
        }
    }
    return items;
}

// The modules in the manifest's order, those it does not name after them as their files came.
void orderModules(QList<KelvaModulePtr>& modules, const std::optional<QStringList>& order)
{
    if (!order) return;
    std::stable_sort(modules.begin(), modules.end(), [&](const KelvaModulePtr& a, const KelvaModulePtr& b) {
        const auto rank = [&](const KelvaModulePtr& m) {
            const qsizetype i = order->indexOf(m->name);
            return i < 0 ? order->size() : i;
        };
        return rank(a) < rank(b);
    });
}

// The project the manifest and the files read make, starting on the screen the manifest names
// (else on the first).
KelvasterProjectPtr assemble(const ProjectIO::Manifest& manifest, const OpenedScreens& opened,
                             const QList<KelvaModulePtr>& modules, const DatabaseSchema& schema,
                             const QList<KelvasterPaperPtr>& papers)
{
    KelvasterProject::Parts parts;
    parts.appSettings = manifest.appSettings;
    parts.supportedDeviceSizes = manifest.supportedDeviceSizes;
    parts.screens = opened.screens;
    parts.modules = modules;
    parts.schema = schema;
    parts.preferences = manifest.preferences;
    parts.variables = manifest.variables;
    parts.capabilities = manifest.capabilities;
    parts.areas = manifest.areas;
    parts.screenFolders = manifest.screenFolders;
    parts.papers = papers;
    auto project = KelvasterProject::make(manifest.name, manifest.bundleIdentifier, parts);
    if (manifest.appID) project->app->id = *manifest.appID;
    project->app->isVisible = manifest.appIsVisible;
    project->app->isEnabled = manifest.appIsEnabled;
    project->app->fillsHeight = manifest.appFillsHeight;
    for (const auto& record : manifest.appHandlers)
        project->app->setHandler(record.toHandler());

    const auto& screens = opened.screens;
    project->startScreenID = screens.isEmpty() ? std::nullopt : std::optional<QUuid>(screens.first()->id);
    if (manifest.startScreen)
        for (const auto& s : screens)
            if (s->name == *manifest.startScreen) {
                project->startScreenID = s->id;
                break;
            }
    return project;
}

// The tests of tests.json and the verdicts they were saved with. The tests are the project's own
// record of what it should do: one that cannot be read costs itself (a file that cannot be read at
// all, every test), never the project. The file is kept beside as it was for the person, and the
// tests that could be read open.
void readProjectTests(const QString& folder, KelvasterProject& project, ProjectIO::LoadResult& result)
{
    if (auto testsBytes = FolderEntries::read(folder, u"tests.json"_qs)) {
        auto read = readTests(*testsBytes);
        project.tests = read.tests;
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
}

} // namespace

std::expected<ProjectIO::LoadResult, ProjectIOError> ProjectIO::load(const QString& folder)
{
    LoadResult result;
    auto manifest = readManifest(folder, result.notes);
    if (!manifest) return std::unexpected(manifest.error());
    const OpenedScreens opened = readScreens(folder, manifest->screenOrder, result.notes);
    const DatabaseSchema schema = readTables(folder, result.notes);
    QList<KelvaModulePtr> modules = readFolder(folder, u"modules"_qs, u".module.json"_qs, KelvaModule::decode,
                                               u"The module file “%1”"_qs, result.notes);
    orderModules(modules, manifest->moduleOrder);
    const QList<KelvasterPaperPtr> papers = readFolder(folder, u"papers"_qs, u".paper.json"_qs, KelvasterPaper::decode,
                                                       u"The paper file “%1”"_qs, result.notes);
    auto project = assemble(*manifest, opened, modules, schema, papers);
    readProjectTests(folder, *project, result);

    // Each screen's handler files side by side; their notes in the screens' order.
    QList<std::pair<qsizetype, QStringList>> handlerNotes;
    for (qsizetype i = 0; i < opened.screens.size(); ++i)
        handlerNotes.append({i, QStringList()});
    eachSideBySide(handlerNotes, [&](std::pair<qsizetype, QStringList>& notes) {
        readHandlers(*opened.screens[notes.first], opened.folders[notes.first], &notes.second);
    });
    for (const auto& [i, notes] : handlerNotes)
        result.notes.append(notes);

    result.project = project;
    return result;
}

} // namespace kv

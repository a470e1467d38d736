// Saving a project into its folder: every file of the save is staged and swapped in at once
// (SaveSwap), a screen whose files are unchanged is carried over as it is, and whatever the folder
// holds beside the project's own files outlives the save; the imported files follow a project
// saved elsewhere.

#include "storage/ProjectIO.h"
#include "storage/ProjectIOPrivate.h"

#include "core/values/JsonWriter.h"
#include "platform/PathSafety.h"
#include "storage/FolderEntries.h"
#include "storage/SaveSwap.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <future>
#include <mutex>

namespace kv {

namespace {

using projectio::eachSideBySide;
using projectio::folderName;
using projectio::kDamagedSuffix;
using projectio::kHandlerSuffix;
using projectio::storedTables;
using projectio::unfinishedSwap;

// A save's failure names the project, never the staging folder, and says why.
ProjectIOError saveFailure(const QString& project, const FolderEntries::Failure& failure)
{
    return {ProjectIOError::Kind::fileSystem, u"Could not save %1: %2."_qs.arg(project, failure.reason())};
}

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

} // namespace kv

#include "generator/export/ProjectExporter.h"
#include "generator/export/FolderLock.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/DocumentLinks.h"
#include "core/models/objects/KDocument.h"
#include "core/values/TextRules.h"
#include "platform/PathSafety.h"
#include "platform/RegularFile.h"
#include "storage/ProjectArchive.h"
#include "storage/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {

namespace {

using Written = std::expected<void, ExportError>;

// What failed where, for the sentence of a failed write.
ExportError failed(const QString& what, const FolderEntries::Failure& failure)
{
    return ExportError::writeFailure(what + u": "_qs + failure.reason());
}

// Writes into the folder being built and names the file by its place in the export when it fails.
class Staging
{
public:
    Staging(QString root, QString name) : m_root(std::move(root)), m_name(std::move(name)) {}

    QString path(const QString& relative) const { return m_root + u'/' + relative; }
    QString shown(const QString& relative) const { return m_name + u'/' + relative; }

    Written folder(const QString& relative) const
    {
        // Two hundred screens lie in one folder: it is made (each folder on the way looked at) once.
        if (m_made.contains(relative)) return {};
        if (auto made = FolderEntries::makeFolderPath(path(relative)); !made)
            return std::unexpected(failed(shown(relative), made.error()));
        m_made.insert(relative);
        return {};
    }

    // A new file, with the folders it lies in.
    Written write(const QString& relative, const QString& text) const
    {
        if (auto made = folderOf(relative); !made) return made;
        return writeInMadeFolder(relative, text);
    }

    // The folder a file lies in.
    Written folderOf(const QString& relative) const
    {
        const qsizetype slash = relative.lastIndexOf(u'/');
        return slash > 0 ? folder(relative.left(slash)) : Written();
    }

    // A new file whose folder is made: several threads may write so at once.
    Written writeInMadeFolder(const QString& relative, const QString& text) const
    {
        if (auto done = FolderEntries::writeNew(path(relative), text.toUtf8()); !done)
            return std::unexpected(failed(shown(relative), done.error()));
        return {};
    }

    // A copy of a file of the project folder; `replace` removes an entry of that name first.
    Written copy(const QString& from, const QString& relative, bool replace) const
    {
        if (replace)
            if (auto removed = FolderEntries::removeTree(path(relative)); !removed)
                return std::unexpected(failed(shown(relative), removed.error()));
        if (FolderEntries::kindOf(path(relative)) != FolderEntries::Kind::missing)
            return std::unexpected(ExportError::writeFailure(
                shown(relative) + u": something of that name is already in the exported sources"_qs));
        if (auto copied = FolderEntries::copyTree(from, path(relative)); !copied)
            return std::unexpected(failed(shown(relative), copied.error()));
        return {};
    }

private:
    QString m_root;
    QString m_name;
    mutable QSet<QString> m_made;
};

// The generated files into the staged sources, whose folders are made, on a few threads at once;
// the first failure met stops the rest.
Written writeAll(const Staging& sources, const QList<GeneratedFile>& files)
{
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> stopped = false;
    std::mutex failing;
    Written first;
    const auto run = [&] {
        for (qsizetype i = next++; i < files.size() && !stopped; i = next++)
            if (auto written = sources.writeInMadeFolder(files.at(i).path, files.at(i).contents); !written) {
                const std::lock_guard held(failing);
                if (first) first = written;
                stopped = true;
            }
    };
    // A helper for each 32 files, three at most, and none beyond the processors this process may
    // run on.
    const qsizetype helpers =
        std::clamp<qsizetype>(files.size() / 32, 0, std::clamp(QThread::idealThreadCount() - 1, 0, 3));
    {
        std::vector<std::jthread> threads;
        for (qsizetype t = 0; t < helpers; ++t) threads.emplace_back(run);
        run();
    }
    return first;
}

// A file name taken from the project, as one component of a folder of the project folder.
std::expected<QString, ExportError> projectFileName(const QString& name, const QString& what)
{
    auto component = PathSafety::component(name, what);
    if (!component) return std::unexpected(ExportError::writeFailure(component.error().description()));
    return *component;
}

bool isFile(const QString& path)
{
    return FolderEntries::kindOf(path) == FolderEntries::Kind::file;
}

// The part after the last dot, lower case; the whole name when it has no dot.
QString extensionOf(const QString& name)
{
    return name.mid(name.lastIndexOf(u'.') + 1).toLower();
}

// Whether an exported app can carry the file name: no line break or other control character.
bool isPortable(const QString& name)
{
    return std::ranges::none_of(name, [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
    });
}

QStringList listing(const QString& folder)
{
    return FolderEntries::list(folder).value_or(QStringList{});
}

QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The "Contents.json" of an image set or the app icon: one image with its members in order.
QString setContents(const QList<std::pair<QString, QString>>& members)
{
    QStringList image;
    for (const auto& [key, value] : members)
        image.append(u"      "_qs + jsonString(key) + u" : "_qs + jsonString(value));
    return u"{\n  \"images\" : [\n    {\n"_qs + image.join(u",\n"_qs) +
           u"\n    }\n  ],\n  \"info\" : { \"author\" : \"xcode\", \"version\" : 1 }\n}"_qs;
}

void collectTexts(const QJsonValue& value, QSet<QString>& texts)
{
    if (value.isString()) {
        texts.insert(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) collectTexts(element, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) collectTexts(it.value(), texts);
    }
}

// The pictures of `candidates` that the app names: in the project (a picture view, a document, a
// row of a table, a step) or in a table's data file, whose rows the app shows as they are.
QSet<QString> namedPictures(const KelvasterProject& project, const QString& projectFolder, QStringList candidates)
{
    QSet<QString> named;
    QSet<QString> texts;
    collectTexts(ProjectArchive::make(project).encode(), texts);
    candidates.removeIf([&](const QString& name) {
        if (!texts.contains(name)) return false;
        named.insert(name);
        return true;
    });
    for (const auto& table : project.schema.tables) {
        if (candidates.isEmpty()) break;
        if (table.source.kind != TableSource::Kind::file || !PathSafety::isSingleComponent(table.source.fileName))
            continue;
        QFile file(projectFolder + u"/data/"_qs + table.source.fileName);
        if (!RegularFile::open(file)) continue;
        QList<QByteArray> wanted;
        for (const QString& name : std::as_const(candidates)) wanted.append(name.toUtf8());
        // Read a piece at a time, each piece overlapping the last by the longest name.
        qsizetype longest = 0;
        for (const QByteArray& name : std::as_const(wanted)) longest = std::max(longest, name.size());
        QByteArray carried;
        while (!candidates.isEmpty()) {
            const QByteArray piece = carried + file.read(4 << 20);
            if (piece.size() == carried.size()) break;
            for (qsizetype i = candidates.size() - 1; i >= 0; --i)
                if (piece.contains(wanted[i])) {
                    named.insert(candidates[i]);
                    candidates.removeAt(i);
                    wanted.removeAt(i);
                }
            carried = piece.right(longest);
        }
    }
    return named;
}

Written assetCatalog(const KelvasterProject& project, const QString& projectFolder, const QString& assets,
                     const Staging& sources)
{
    if (FolderEntries::kindOf(assets) != FolderEntries::Kind::folder) return {};
    const QString icon = project.appSettings.iconAsset;
    QStringList images;
    // A name an app cannot carry (a line break in it), and one that only differs in letter case from
    // an earlier set's (one folder on a Mac's disk), make no set; two pictures of one name and
    // different extensions share a set, as ever.
    QHash<QString, QString> sets;
    for (const QString& entry : listing(assets)) {
        if (!entry.contains(u'.') || !imageFileExtensions().contains(extensionOf(entry)) || entry == icon ||
            !isFile(assets + u'/' + entry) || !isPortable(entry))
            continue;
        const QString set = entry.left(entry.lastIndexOf(u'.'));
        if (const auto earlier = sets.constFind(nameKey(set)); earlier != sets.constEnd() && *earlier != set) continue;
        sets.insert(nameKey(set), set);
        images.append(entry);
    }
    // Only the pictures the app names go; a page's pictures go beside it, not into the catalogue.
    const QSet<QString> named = namedPictures(project, projectFolder, images);
    images.removeIf([&](const QString& image) { return !named.contains(image); });
    const bool hasIcon =
        !icon.isEmpty() && PathSafety::isSingleComponent(icon) && isFile(assets + u'/' + icon);
    if (images.isEmpty() && !hasIcon) return {};

    const QString catalog = u"Assets.xcassets"_qs;
    if (auto made = sources.folder(catalog); !made) return made;
    if (auto written = sources.write(
            catalog + u"/Contents.json"_qs,
            u"{\n  \"info\" : {\n    \"author\" : \"xcode\",\n    \"version\" : 1\n  }\n}\n"_qs);
        !written)
        return written;
    for (const QString& image : images) {
        // Two pictures of one name and different extensions share a set; the later one names it.
        const QString set = catalog + u'/' + image.left(image.lastIndexOf(u'.')) + u".imageset"_qs;
        if (auto made = sources.folder(set); !made) return made;
        if (auto copied = sources.copy(assets + u'/' + image, set + u'/' + image, false); !copied)
            return copied;
        if (auto removed = FolderEntries::removeTree(sources.path(set + u"/Contents.json"_qs)); !removed)
            return std::unexpected(failed(sources.shown(set), removed.error()));
        if (auto written =
                sources.write(set + u"/Contents.json"_qs,
                              setContents({{u"filename"_qs, image}, {u"idiom"_qs, u"universal"_qs}}));
            !written)
            return written;
    }
    if (hasIcon) {
        const QString set = catalog + u"/AppIcon.appiconset"_qs;
        if (auto made = sources.folder(set); !made) return made;
        if (auto copied = sources.copy(assets + u'/' + icon, set + u'/' + icon, false); !copied)
            return copied;
        if (auto written =
                sources.write(set + u"/Contents.json"_qs, setContents({{u"filename"_qs, icon},
                                                                       {u"idiom"_qs, u"universal"_qs},
                                                                       {u"platform"_qs, u"ios"_qs},
                                                                       {u"size"_qs, u"1024x1024"_qs}}));
            !written)
            return written;
    }
    return {};
}

// The documents of the assets the app shows, and the files their pages link to beside them. A
// document named by a row's column may be any of the assets' documents.
struct UsedDocuments
{
    QStringList shown;   // documents
    QStringList beside;  // files the shown pages link to
    bool everyDocument = false;
};

UsedDocuments usedDocuments(const KelvasterProject& project, const QString& assets)
{
    UsedDocuments used;
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            if (object->kind() != ObjectKind::document) continue;
            const auto& document = static_cast<const KDocument&>(*object);
            if (document.source == KDocument::Source::column) used.everyDocument = true;
            if (document.source != KDocument::Source::file || document.file.isEmpty() ||
                !PathSafety::isSingleComponent(document.file) || used.shown.contains(document.file))
                continue;
            used.shown.append(document.file);
        }
    if (used.everyDocument)
        for (const QString& entry : listing(assets))
            if (documentFileExtensions().contains(extensionOf(entry)) && !used.shown.contains(entry))
                used.shown.append(entry);
    for (const QString& shown : std::as_const(used.shown))
        for (const QString& name : DocumentLinks::filesBeside(assets, shown).names)
            if (!used.shown.contains(name) && !used.beside.contains(name)) used.beside.append(name);
    return used;
}

// The files of the project folder the app reads at run time: the documents its screens show (with
// the files their pages link to), camera models, table data. Nothing else of the assets goes.
Written copyProjectFiles(const KelvasterProject& project, const QString& projectFolder, bool usesDocuments,
                         const Staging& sources)
{
    const QString assets = projectFolder + u"/assets"_qs;
    if (usesDocuments) {
        const UsedDocuments used = usedDocuments(project, assets);
        for (const QString& entry : used.shown)
            if (documentFileExtensions().contains(extensionOf(entry)) && isPortable(entry) &&
                isFile(assets + u'/' + entry))
                if (auto copied = sources.copy(assets + u'/' + entry, entry, true); !copied) return copied;
        // Beside the pages, where their links lead; never in place of a file the export wrote.
        for (const QString& entry : used.beside)
            if (isPortable(entry) && isFile(assets + u'/' + entry) &&
                FolderEntries::kindOf(sources.path(entry)) == FolderEntries::Kind::missing)
                if (auto copied = sources.copy(assets + u'/' + entry, entry, false); !copied) return copied;
    }
    for (const QString& model : swiftgen::cameraModelFiles(project)) {
        auto name = projectFileName(model, u"The camera model “%1”"_qs.arg(model));
        if (!name) return std::unexpected(name.error());
        // A model is a file or, compiled, a folder.
        if (FolderEntries::kindOf(assets + u'/' + *name) == FolderEntries::Kind::missing) continue;
        if (auto copied = sources.copy(assets + u'/' + *name, *name, true); !copied) return copied;
    }
    const QString data = projectFolder + u"/data"_qs;
    for (const auto& table : project.schema.tables) {
        if (table.source.kind != TableSource::Kind::file) continue;
        auto name =
            projectFileName(table.source.fileName, u"The data file of the table “%1”"_qs.arg(table.name));
        if (!name) return std::unexpected(name.error());
        if (!isFile(data + u'/' + *name)) continue;
        if (auto copied = sources.copy(data + u'/' + *name, *name, false); !copied) return copied;
    }
    return {};
}

QString entitlements(const KelvasterProject& project)
{
    QStringList lines{u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs,
                      u"<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      u"\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"_qs,
                      u"<plist version=\"1.0\">"_qs, u"<dict>"_qs};
    const auto entry = [&lines](const QString& key, const QStringList& strings) {
        lines.append(u"\t<key>"_qs + key + u"</key>"_qs);
        lines.append(u"\t<array>"_qs);
        for (const QString& text : strings)
            lines.append(u"\t\t<string>"_qs + text.toHtmlEscaped() + u"</string>"_qs);
        lines.append(u"\t</array>"_qs);
    };
    if (project.hasCapability(AppCapability::Kind::nfc))
        entry(u"com.apple.developer.nfc.readersession.formats"_qs, {u"NDEF"_qs, u"TAG"_qs});
    if (project.appSettings.cloud.isOn) {
        entry(u"com.apple.developer.icloud-container-identifiers"_qs,
              {project.appSettings.cloud.containerIdentifier(project.bundleIdentifier)});
        entry(u"com.apple.developer.icloud-services"_qs, {u"CloudKit"_qs});
    }
    lines.append(u"</dict>"_qs);
    lines.append(u"</plist>"_qs);
    return lines.join(u'\n') + u'\n';
}

// The build text read as a whole number plus one; anything else counts as 0. The largest
// number stays where it is rather than wrap round.
QString nextBuild(const QString& build)
{
    const QByteArray text = build.toLatin1();
    qsizetype start = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        start = 1;
    }
    const bool digits =
        text.size() > start &&
        std::all_of(text.begin() + start, text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        build.size() == text.size();
    qint64 value = 0;
    if (digits) {
        const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
        Q_UNUSED(end);
        if (error == std::errc::result_out_of_range)
            value = negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        else if (negative)
            value = -value;
    }
    if (value < std::numeric_limits<qint64>::max()) ++value;
    return QString::number(value);
}

// Where an export lists the files it wrote, inside its Xcode project folder, so that a later
// export over it can tell them from files a person put there.
constexpr QStringView exportedListName = u"kelvaster-files.txt";

// Every file below a folder by its path there, folders walked without following a link; a link
// counts as a file. Where asked, from the same walk, its folders deepest first, then the folder.
QStringList exportedFilesUnder(const QString& folder, const QString& relative = {}, QStringList* folders = nullptr)
{
    QStringList files;
    const QString here = relative.isEmpty() ? folder : folder + u'/' + relative;
    // The kinds come with the listing: hundreds of screen files are not looked at one by one.
    if (const auto listed = FolderEntries::entries(here))
        for (const FolderEntries::Entry& entry : *listed) {
            const QString path = relative.isEmpty() ? entry.name : relative + u'/' + entry.name;
            if (entry.kind == FolderEntries::Kind::folder)
                files += exportedFilesUnder(folder, path, folders);
            else
                files.append(path);
        }
    if (folders) folders->append(here);
    return files;
}

ProjectExporter::SyncSeam& syncSeam()
{
    static ProjectExporter::SyncSeam seam;
    return seam;
}

// Puts the files and folders on the disk, with one sync of the file system they lie on. Those inside
// `within`, a folder of this export's own that holds no link, lie on its file system.
Written syncWritten(const QStringList& files, const QStringList& folders, const QString& name,
                    const QString& within = {})
{
    const auto& seam = syncSeam();
    if (auto synced = seam ? seam(files, folders) : FolderEntries::syncTogether(files, folders, within); !synced)
        return std::unexpected(failed(name, synced.error()));
    return {};
}

// Carries the files a person put into the earlier export at `target` over into the new one at
// `staged`, at the same places. `written` are the files of the new export. An earlier export
// without a list of its files cannot tell a person's file from its own: one holding files the
// new export does not write is refused, and so is one where the new export would write over a
// person's file. `carried` tells whether a file was carried over.
Written keepPersonsFiles(const QString& target, const QString& staged, const QString& name,
                         const QString& listPath, const QStringList& written, bool& carried)
{
    carried = false;
    if (FolderEntries::kindOf(target) != FolderEntries::Kind::folder) return {};
    const QSet<QString> writes(written.begin(), written.end());
    std::optional<QSet<QString>> earlier;
    if (const auto listed = FolderEntries::read(target, listPath)) {
        const QStringList lines = QString::fromUtf8(*listed).split(u'\n', Qt::SkipEmptyParts);
        earlier = QSet<QString>(lines.begin(), lines.end());
    }
    const auto refuse = [&](const QString& file, const QString& why) {
        return std::unexpected(ExportError::writeFailure(
            u"the folder “%1” holds %2, which %3; move it out of the folder or export somewhere else"_qs.arg(
                target, file, why)));
    };
    QStringList kept;
    for (const QString& file : exportedFilesUnder(target)) {
        if (earlier && earlier->contains(file)) continue; // the earlier export's own
        if (!earlier) {
            if (writes.contains(file)) continue;
            return refuse(file, u"this export did not write"_qs);
        }
        if (writes.contains(file)) return refuse(file, u"this export would write over"_qs);
        kept.append(file);
    }
    for (const QString& file : std::as_const(kept)) {
        const qsizetype slash = file.lastIndexOf(u'/');
        if (slash > 0)
            if (auto made = FolderEntries::makeFolderPath(staged + u'/' + file.left(slash)); !made)
                return std::unexpected(failed(name + u'/' + file, made.error()));
        if (auto copied = FolderEntries::copyTree(target + u'/' + file, staged + u'/' + file); !copied)
            return std::unexpected(failed(name + u'/' + file, copied.error()));
        carried = true;
    }
    return {};
}

// Where the earlier export lies once the new one has taken its place: none when there was none.
using SwappedIn = std::expected<std::optional<QString>, ExportError>;

// A hidden name beside the export, for a folder of this export's own: "." + name + "." + what + "-"
// and eight hex digits.
QString besideName(const QString& destination, const QString& name, QStringView what)
{
    return destination + u"/."_qs + name + u'.' + what.toString() + u'-' +
           QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// Puts the finished folder in the place of the previous export; the previous export stays whole
// until the new one is there, and is left where it now lies (the caller removes it).
SwappedIn swapIn(const QString& staged, const QString& target, const QString& destination,
                 const QString& name)
{
    if (FolderEntries::kindOf(target) == FolderEntries::Kind::missing) {
        if (auto moved = FolderEntries::move(staged, target); !moved)
            return std::unexpected(failed(name, moved.error()));
        return std::nullopt;
    }
    // One exchange puts the new export in place and the old one where the staging folder was, so
    // no instant, not even a crash, finds the place empty or the old export under another name.
    if (auto swapped = FolderEntries::exchange(staged, target); swapped) return staged;
    // A file system without the exchange: the old one aside, then the new one in.
    const QString old = besideName(destination, name, u"old");
    if (auto moved = FolderEntries::move(target, old); !moved)
        return std::unexpected(failed(name, moved.error()));
    if (auto moved = FolderEntries::move(staged, target); !moved) {
        (void)FolderEntries::move(old, target);
        return std::unexpected(failed(name, moved.error()));
    }
    return old;
}

// Takes the new export out of its place again, back to `staged`, and puts the earlier one (at
// `earlier`, none when there was none) back where it was; whether all of that was done.
bool swapBack(const QString& staged, const QString& target, const std::optional<QString>& earlier)
{
    if (earlier && *earlier == staged) return bool(FolderEntries::exchange(staged, target));
    if (!FolderEntries::move(target, staged)) return false;
    return !earlier || bool(FolderEntries::move(*earlier, target));
}

// The hidden folders an export of this name that was killed left in the destination: its staging
// folders and the earlier export it had moved aside. An earlier export moved aside while its place
// is empty goes back there (the kill came between its two moves); everything else goes. A folder
// another export is writing now (it holds the folder's lock) is left to that export.
void finishLeftovers(const QString& destination, const QString& name, const QString& target)
{
    static const QRegularExpression hex8(u"^[0-9a-f]{8}$"_qs, QRegularExpression::UseUnicodePropertiesOption);
    const auto names = FolderEntries::list(destination);
    if (!names) return;
    QStringList staged, aside;
    const QString prefix = u'.' + name + u'.';
    for (const QString& entry : *names) {
        if (!entry.startsWith(prefix)) continue;
        const QString rest = entry.mid(prefix.size());
        const bool isStaged = rest.startsWith(u"export-"_qs) && hex8.match(rest.mid(7)).hasMatch();
        const bool isAside = rest.startsWith(u"old-"_qs) && hex8.match(rest.mid(4)).hasMatch();
        // A link or a file of that name is not a folder of an export's: it is left alone.
        // An earlier export of this process still being removed is left to that removal.
        if ((!isStaged && !isAside) ||
            FolderEntries::kindOf(destination + u'/' + entry) != FolderEntries::Kind::folder ||
            FolderEntries::isBeingRemoved(destination + u'/' + entry))
            continue;
        (isStaged ? staged : aside).append(destination + u'/' + entry);
    }
    for (const QString& folder : aside) {
        FolderLock lock(folder);
        if (!lock.isHeld()) continue;
        if (FolderEntries::kindOf(target) == FolderEntries::Kind::missing &&
            FolderEntries::move(folder, target))
            continue;
        (void)FolderEntries::removeTree(folder);
    }
    for (const QString& folder : staged) {
        FolderLock lock(folder);
        if (lock.isHeld()) (void)FolderEntries::removeTree(folder);
    }
}

} // namespace

ExportError ExportError::refusal(QList<ExportProblem> problems)
{
    ExportError error;
    error.kind = Kind::refused;
    error.problems = std::move(problems);
    return error;
}

ExportError ExportError::writeFailure(QString detail)
{
    ExportError error;
    error.kind = Kind::couldNotWrite;
    error.detail = std::move(detail);
    return error;
}

QString ExportError::description() const
{
    if (kind == Kind::couldNotWrite) return u"Could not write the exported project: "_qs + detail;
    QStringList lines;
    for (const auto& problem : problems.mid(0, 6))
        lines.append(u"• "_qs + problem.text());
    QString text = u"This project cannot be turned into Swift yet:\n"_qs + lines.join(u'\n');
    if (problems.size() > 6) text += u"\n… and "_qs + QString::number(problems.size() - 6) + u" more."_qs;
    return text;
}

const QStringList& imageFileExtensions()
{
    static const QStringList extensions{u"png"_qs, u"jpg"_qs,  u"jpeg"_qs, u"heic"_qs,
                                        u"gif"_qs, u"tiff"_qs, u"pdf"_qs};
    return extensions;
}

const QStringList& documentFileExtensions()
{
    static const QStringList extensions{u"pdf"_qs,     u"html"_qs, u"htm"_qs,  u"md"_qs,   u"markdown"_qs,
                                        u"txt"_qs,     u"rtf"_qs,  u"csv"_qs,  u"docx"_qs, u"doc"_qs,
                                        u"xlsx"_qs,    u"xls"_qs,  u"pptx"_qs, u"ppt"_qs,  u"pages"_qs,
                                        u"numbers"_qs, u"key"_qs};
    return extensions;
}

std::expected<QString, QString> ProjectExporter::folderName(const QString& name)
{
    const auto sentence = [&name](const QString& why) {
        return std::unexpected(u"“%1” cannot name the exported folder: %2."_qs.arg(name, why));
    };
    if (name.isEmpty()) return sentence(u"the name is empty"_qs);
    if (!PathSafety::isSingleComponent(name))
        return sentence(u"it may not be “.” or “..” or hold “/”, “\\” or NUL"_qs);
    if (name.startsWith(u'.')) return sentence(u"a name that starts with a dot makes a hidden folder"_qs);
    if (std::ranges::any_of(name, [](QChar c) { return c.category() == QChar::Other_Control; }))
        return sentence(u"it holds a control character"_qs);
    return name;
}

void ProjectExporter::setSyncSeam(SyncSeam seam)
{
    syncSeam() = std::move(seam);
}

std::expected<ProjectExporter::Result, ExportError>
ProjectExporter::exportProject(KelvasterProject& project, const QString& folder,
                               const std::optional<QString>& projectFolder, const ExportedVerdicts& verdicts)
{
    swiftgen::FileList list;
    bool usesDocuments = false;
    {
        const SwiftGenerator analysis(project);
        if (auto problems = exportProblems(project, analysis); !problems.isEmpty())
            return std::unexpected(ExportError::refusal(std::move(problems)));
        list = swiftgen::fileList(analysis);
        usesDocuments = swiftgen::usesDocuments(project);
    }
    if (!list.missingTemplates.isEmpty())
        return std::unexpected(
            ExportError::writeFailure(u"this build does not carry %1, which the app needs"_qs.arg(
                list.missingTemplates.join(u", "_qs))));
    auto name = folderName(SwiftGenerator::upperCamel(project.name));
    if (!name) return std::unexpected(ExportError::writeFailure(name.error()));

    const QString destination = QDir::cleanPath(QDir(folder).absolutePath());
    if (auto made = FolderEntries::makeFolderPath(destination); !made)
        return std::unexpected(failed(destination, made.error()));
    const QString target = destination + u'/' + *name;
    finishLeftovers(destination, *name, target);
    const QString staged = besideName(destination, *name, u"export");
    if (auto made = FolderEntries::makeFolder(staged); !made)
        return std::unexpected(failed(*name, made.error()));
    const FolderLock writing(staged);

    const Staging root(staged, *name);
    const Staging sources(staged + u"/Sources"_qs, *name + u"/Sources"_qs);
    const QString xcodeproj = *name + u".xcodeproj"_qs;
    const AppSettings& settings = project.appSettings;
    const QString shown = settings.shownName(project.name);
    const auto write = [&]() -> Written {
        if (auto made = root.folder(u"Sources"_qs); !made) return made;
        for (const auto& file : list.files) {
            // The staged folder is this export's own, just made, and holds no link: a plain
            // relative path stays inside it.
            if (!PathSafety::isPlainRelative(file.path))
                return std::unexpected(
                    ExportError::writeFailure(file.path + u": not a path inside the sources"_qs));
            if (auto made = sources.folderOf(file.path); !made) return made;
        }
        // The folders made, the files go in a few at a time: each mostly waits for the file system.
        if (auto written = writeAll(sources, list.files); !written) return written;
        if (projectFolder) {
            if (auto made = assetCatalog(project, *projectFolder, *projectFolder + u"/assets"_qs, sources); !made)
                return made;
            if (auto copied = copyProjectFiles(project, *projectFolder, usesDocuments, sources); !copied)
                return copied;
        }
        if (auto made = root.folder(xcodeproj); !made) return made;
        QMap<QString, QString> extraKeys;
        if (settings.requiresUnlock)
            extraKeys.insert(u"NSFaceIDUsageDescription"_qs, shown + u" unlocks with Face ID."_qs);
        const bool needsEntitlements = project.hasCapability(AppCapability::Kind::nfc) || settings.cloud.isOn;
        std::optional<QString> entitlementsPath;
        if (needsEntitlements) entitlementsPath = u"Sources/"_qs + *name + u".entitlements"_qs;
        const QString pbxproj = projectFile(*name, u"Sources"_qs, settings, project.bundleIdentifier, shown,
                                            project.capabilities, extraKeys, entitlementsPath, QString());
        if (needsEntitlements)
            if (auto written = sources.write(*name + u".entitlements"_qs, entitlements(project)); !written)
                return written;
        if (auto written = root.write(xcodeproj + u"/project.pbxproj"_qs, pbxproj); !written) return written;
        if (auto written = root.write(xcodeproj + u"/xcshareddata/xcschemes/"_qs + *name + u".xcscheme"_qs,
                                      scheme(*name));
            !written)
            return written;
        if (auto written = root.write(u"README.md"_qs, readme(project, *name, verdicts)); !written) return written;
        return {};
    };
    Written done = write();
    qint64 writtenCount = 0;
    if (done) {
        // The list names itself, so that a later export never takes it for a person's file.
        const QString listPath = xcodeproj + u'/' + exportedListName.toString();
        QStringList folders;
        const QStringList written = exportedFilesUnder(staged, {}, &folders) << listPath;
        writtenCount = written.size();
        done = root.write(listPath, written.join(u'\n') + u'\n');
        bool carried = false;
        if (done) done = keepPersonsFiles(target, staged, *name, listPath, written, carried);
        // Every file of the new export, the person's files carried over too, then its folders and
        // the one that holds it: the list holds them all unless a person's file came over.
        if (done) {
            if (carried) folders.clear();
            QStringList files;
            for (const QString& file : carried ? exportedFilesUnder(staged, {}, &folders) : written)
                files.append(staged + u'/' + file);
            done = syncWritten(files, folders << destination, *name, staged);
        }
    }
    std::optional<QString> earlier;
    if (done) {
        if (auto swapped = swapIn(staged, target, destination, *name))
            earlier = *swapped;
        else
            done = std::unexpected(swapped.error());
    }
    // The export's new place. Until it is on the disk the earlier export is kept; when it cannot be
    // put there, the earlier export goes back to its place, so a failed export never leaves a new
    // one that the disk may not keep, nor loses the one before.
    if (done)
        if (auto synced = syncWritten({}, {destination}, *name); !synced) {
            if (!swapBack(staged, target, earlier))
                return std::unexpected(ExportError::writeFailure(
                    synced.error().detail +
                    u"; the new export stands in its place, but the disk may not keep it, "
                    "so export again"_qs));
            (void)FolderEntries::syncEach({}, {destination});
            done = synced;
        }
    if (!done) {
        (void)FolderEntries::removeTree(staged);
        return std::unexpected(done.error());
    }
    // The earlier export goes on a thread of its own, so that no one waits for its hundreds of
    // removals; one that will not go is only clutter, which the next export into this place removes.
    if (earlier) FolderEntries::removeTreeLater(*earlier);

    Result result;
    result.projectURL = target + u'/' + xcodeproj;
    result.folderURL = target;
    result.fileCount = list.files.size();
    result.writtenCount = writtenCount;
    result.build = settings.build;
    project.appSettings.build = nextBuild(result.build);
    return result;
}

} // namespace kv

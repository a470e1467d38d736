// Commands on the document as a whole: saving, opening another folder, the file panels, the
// unsaved-changes guard and the rebuilt sample.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/PropertyWrites.h"

#include "core/authoring/SettingsProperties.h"
#include "core/values/JsonWriter.h"
#include "platform/AppDataFolders.h"
#include "platform/PathSafety.h"
#include "samples/SamplesOnDisk.h"
#include "storage/ProjectIO.h"
#include "store/RecentProject.h"
#include "store/RemoteCommand.h"
#include "store/StepCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace kv {

bool StoreDocumentCommands::saveInto(const QString& folder)
{
    if (auto saved = ProjectIO::save(*self().project(), folder, self().currentTestResults()); !saved) {
        self().setStatusMessage(u"Could not save: "_qs + saved.error().sentence());
        return false;
    }
    return true;
}

bool StoreDocumentCommands::holdsNothingToSave()
{
    // The start window's project is no one's until it is edited: there is nothing to write, and
    // putting its sheet away would close the window while the save is still under way in it.
    if (!self().isPlaceholder() || self().hasUnsavedChanges()) return false;
    self().setStatusMessage(u"Nothing to save yet: start a project or open one first."_qs);
    return true;
}

namespace {

// Takes the data files of the folder that tables let go of and no table reads now to the desktop's
// trash (or, where it has none, away), saying so in the log: a table deleted and saved leaves no
// 88 MB file behind, and the trash still gives it back. No other file of the folder is touched.
void takeAwayUnreadDataFiles(ProjectStore& store, const QString& folder)
{
    QSet<QString> read;
    for (const auto& table : store.project()->schema.tables)
        if (table.source.kind == TableSource::Kind::file) read.insert(table.source.fileName);
    QStringList gone = std::exchange(StoreCore::of(store).importWork().dataFilesLetGo, {}).subtract(read).values();
    std::ranges::sort(gone);
    const QString data = QDir(folder).filePath(u"data"_qs);
    for (const QString& name : gone) {
        const auto path = PathSafety::resolveInside(data, name, u"The data file"_qs);
        if (!path || !QFileInfo(*path).isFile() || QFileInfo(*path).isSymLink()) continue;
        QFile file(*path);
        if (file.moveToTrash())
            store.log().add(ActivityLog::Kind::info, u"Moved data/"_qs + name + u" to the trash: no table reads it."_qs);
        else if (file.remove())
            store.log().add(ActivityLog::Kind::info, u"Removed data/"_qs + name + u": no table reads it."_qs);
        else
            store.log().add(ActivityLog::Kind::failure,
                            u"Could not remove data/"_qs + name + u", which no table reads: "_qs + file.errorString());
    }
}

} // namespace

bool StoreDocumentCommands::save()
{
    if (holdsNothingToSave()) return false;
    self().setActiveSheet(std::nullopt);
    if (!self().documentURL()) return self().saveAs();
    if (!self().saveInto(*self().documentURL())) return false;
    takeAwayUnreadDataFiles(self(), *self().documentURL());
    core().setHasUnsavedChanges(false);
    self().setStatusMessage(u"Saved "_qs + self().project()->name, ProjectStore::StatusKind::success);
    return true;
}

namespace {

// A folder a project may be written into: a new one, an empty one, or one that holds a project.
// Writing into any other folder would replace its "screens", "modules" and "papers".
std::optional<QString> refusedSaveTarget(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists()) return std::nullopt;
    const QString shown = info.fileName();
    if (!info.isDir()) return u"%1 is a file, not a folder."_qs.arg(shown);
    const QDir dir(folder);
    if (dir.exists(u"project.json"_qs) ||
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        return std::nullopt;
    return u"%1 already holds files that are not a project — choose a new or empty folder."_qs.arg(shown);
}

} // namespace

bool StoreDocumentCommands::saveAs()
{
    if (holdsNothingToSave()) return false;
    self().setActiveSheet(std::nullopt);
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::save;
    request.prompt = u"Save"_qs;
    request.proposedName = self().project()->name + u".kelvaster"_qs;
    request.kind = u"project"_qs;
    const auto folder = self().choose(request);
    if (!folder) return false;
    if (auto refused = refusedSaveTarget(*folder)) {
        self().setStatusMessage(u"Could not save: "_qs + *refused);
        return false;
    }
    if (auto saved =
            ProjectIO::saveProject(*self().project(), *folder, self().documentURL(), self().currentTestResults());
        !saved) {
        self().setStatusMessage(u"Could not save: "_qs + saved.error().sentence());
        return false;
    }
    self().setDocumentURL(*folder);
    // What the folder left behind held is that folder's business.
    core().importWork().dataFilesLetGo.clear();
    self().rememberRecentProject(*folder);
    core().setHasUnsavedChanges(false);
    self().setStatusMessage(u"Saved "_qs + self().project()->name, ProjectStore::StatusKind::success);
    return true;
}

bool StoreDocumentCommands::showOpenPanel()
{
    self().setActiveSheet(std::nullopt);
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFolder;
    request.prompt = u"Open"_qs;
    request.kind = u"project"_qs;
    const auto folder = self().choose(request);
    if (!folder) return false;
    if (!self().confirmDiscardingChanges(u"Opening another project"_qs)) return false;
    return self().openProject(*folder, true);
}

void StoreDocumentCommands::revealInFinder()
{
    if (self().documentURL()) self().showInFileManager(*self().documentURL());
}

DesktopOpener::Unanswered StoreDocumentCommands::sayUnanswered(const QString& sentence)
{
    QPointer<ProjectStore> store(&self());
    return [store, sentence] {
        if (store) store->setStatusMessage(sentence, ProjectStore::StatusKind::warning);
    };
}

void StoreDocumentCommands::showInFileManager(const QString& path)
{
    const auto desktop = core().services().desktop;
    if (!desktop) return;
    const auto say = sayUnanswered(u"No file manager answered. The folder is "_qs + path + u"."_qs);
    if (!desktop->reveal(path, say)) say();
}

QString StoreDocumentCommands::unansweredSentence(const QString& pathOrLink)
{
    const QUrl url(pathOrLink);
    if (pathOrLink.contains(u"://"_qs) && !url.isLocalFile())
        return u"No browser answered. The link is "_qs + pathOrLink + u"."_qs;
    const QString path = url.isLocalFile() ? url.toLocalFile() : pathOrLink;
    if (QFileInfo(path).isDir()) return u"No file manager answered. The folder is "_qs + path + u"."_qs;
    return u"No program answered. The file is "_qs + path + u"."_qs;
}

void StoreDocumentCommands::openOnDesktop(const QString& pathOrLink)
{
    const auto desktop = core().services().desktop;
    if (!desktop) return;
    const auto say = sayUnanswered(unansweredSentence(pathOrLink));
    if (!desktop->open(pathOrLink, say)) say();
}

bool StoreDocumentCommands::confirmDiscardingChanges(const QString& reason)
{
    if (!self().hasUnsavedChanges()) return true;
    if (RemoteCommand::isRunning()) {
        self().log().add(ActivityLog::Kind::info,
                   reason + u" discarded unsaved changes to "_qs + self().project()->name +
                       u" — asked over the remote, which cannot answer a dialog."_qs);
        return true;
    }
    Prompter::Question question;
    question.message = u"Save changes to "_qs + self().project()->name + u'?';
    question.informativeText = reason + u" will discard everything you changed since the last save."_qs;
    question.buttons = {u"Save"_qs, u"Discard"_qs, u"Cancel"_qs};
    // A window that cannot ask keeps the changes: no answer is Cancel.
    const auto answer = self().ask(question);
    if (answer == 0) return self().save();
    return answer == 1;
}

void StoreDocumentCommands::reloadSample(bool ask)
{
    if (ask && !self().confirmDiscardingChanges(u"Reloading the sample"_qs)) return;
    const QString folder = QDir(self().samplesFolder()).filePath(u"Contacts.kelvaster"_qs);
    QDir(folder).removeRecursively();
    auto opened = SamplesOnDisk().openSaved(folder);

    core().takeIn(opened.project, folder);
    for (const QString& note : opened.notes)
        self().log().add(ActivityLog::Kind::info, note);
    self().log().add(ActivityLog::Kind::success, u"Sample project rebuilt"_qs);
    // The rebuilt sample is what is on disk: nothing to undo yet.
    core().countRevision();
    core().setHasUnsavedChanges(false);
}

QStringList StoreDocumentCommands::countPhrases(const QList<std::pair<qint64, QString>>& counts)
{
    QStringList phrases;
    for (const auto& [count, text] : counts)
        phrases.append(QString::number(count) + u' ' + text);
    return phrases;
}

std::optional<QString> StoreDocumentCommands::assetURL(const QString& fileName) const
{
    if (fileName.isEmpty()) return std::nullopt;
    const auto inside = [&](const QString& folder) -> std::optional<QString> {
        auto path = PathSafety::resolveInside(folder, fileName, u"The asset"_qs);
        if (!path || !QFileInfo::exists(*path)) return std::nullopt;
        return *path;
    };
    if (const auto assets = self().assetsFolder())
        if (auto found = inside(*assets)) return found;
    // A PDF the played app made lies with the tried papers, not among the project's assets.
    if (fileName.endsWith(u".pdf"_qs, Qt::CaseInsensitive))
        if (const auto tried = AppDataFolders::triedPapersFolder()) return inside(*tried);
    return std::nullopt;
}

void StoreDocumentCommands::chooseAppIcon()
{
    if (auto name = self().importImage()) {
        self().project()->appSettings.iconAsset = *name;
        core().markChanged();
    }
}

static std::shared_ptr<QSettings> settingsOf(const ProjectStore::Services& services);

std::optional<QString> StoreDocumentCommands::choose(const FilePicker::Request& request) const
{
    if (!core().services().filePicker) return std::nullopt;
    // Each kind of file keeps the folder it was last picked in; the first time the person's
    // Documents, never the folder the program happens to run in.
    const auto settings = settingsOf(core().services());
    const QString key = u"lastFolders/"_qs + (request.kind.isEmpty() ? u"other"_qs : request.kind);
    FilePicker::Request asked = request;
    asked.startFolder = settings->value(key).toString();
    if (asked.startFolder.isEmpty() || !QFileInfo(asked.startFolder).isDir())
        asked.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto picked = core().services().filePicker->choose(asked);
    // An export goes into the folder picked; everything else is a file or project in its folder.
    if (picked)
        settings->setValue(key, request.kind == u"export"_qs ? QFileInfo(*picked).absoluteFilePath()
                                                             : QFileInfo(*picked).absolutePath());
    return picked;
}

// --- Opening projects

bool StoreDocumentCommands::openProject(const QString& folder, bool remember)
{
    auto loaded = ProjectIO::load(folder);
    if (!loaded) {
        self().setStatusMessage(u"Could not open: "_qs + loaded.error().sentence());
        return false;
    }
    // The console tells of the project the window shows: what it said of the one before is gone.
    self().log().clear();
    core().setProject(loaded->project);
    core().resetHistoryAsRead(folder);
    self().setDocumentURL(folder);
    core().importWork().dataFilesLetGo.clear();
    const QUuid screen = core().openingScreenID(*self().project());
    self().setCurrentScreenID(screen);
    self().setSelectedObjectID(core().openingSelection(*self().project(), screen));
    self().runtime()->setProjectURL(self().documentURL());
    core().startPlayLater();
    self().setStatusMessage(u"Opened "_qs + self().project()->name, ProjectStore::StatusKind::success);
    // Files that could not be read were set aside; the person hears which.
    for (const QString& note : loaded->notes)
        self().log().add(ActivityLog::Kind::failure, note);
    // What was just read is what is on disk: nothing to undo yet.
    core().countRevision();
    // The verdicts saved with the tests are of the app as it was saved: as it stands now.
    self().setTestResults(loaded->testResults);
    core().setHasUnsavedChanges(false);
    if (remember) self().rememberRecentProject(folder);
    return true;
}

void StoreDocumentCommands::openBuiltProject(KelvasterProjectPtr project, const QString& folder, const QString& title)
{
    const QString entry = core().openedEntry(title, *project);
    self().adopt(std::move(project), folder, entry);
}

static std::shared_ptr<QSettings> settingsOf(const ProjectStore::Services& services)
{
    return services.settings ? services.settings : std::make_shared<QSettings>();
}

std::optional<QString> StoreDocumentCommands::recentProjectURL() const
{
    return RecentProject(settingsOf(core().services())).existing();
}

void StoreDocumentCommands::rememberRecentProject(const QString& folder)
{
    RecentProject(settingsOf(core().services())).remember(folder);
}

bool StoreDocumentCommands::openRecentProject()
{
    RecentProject recent(settingsOf(core().services()));
    const auto folder = recent.stored();
    if (!folder) return false;
    if (self().openProject(*folder, false)) return true;
    recent.forget();
    return false;
}

void StoreDocumentCommands::markSaved()
{
    core().setHasUnsavedChanges(false);
}

bool StoreDocumentCommands::reloadDocument(QString* why)
{
    const auto folder = self().documentURL();
    if (!folder) return false;
    auto loaded = ProjectIO::load(*folder);
    if (!loaded) {
        if (why) *why = loaded.error().sentence();
        return false;
    }
    core().setProject(loaded->project);
    const QUuid screen = core().openingScreenID(*self().project());
    self().setCurrentScreenID(screen);
    self().setSelectedObjectID(core().openingSelection(*self().project(), screen));
    core().markChanged();
    return true;
}

bool StoreDocumentCommands::setSettingsProperty(QStringView key, const PropertyValue& value)
{
    return PropertyWrites::write(self(), SettingsProperties::rows(), *self().project(), key, value,
                                 StoreEdit::ofProjectParts().writing(PropertyTarget::settings, {}, key.toString()),
                                 {.missing = u"The app has no setting “%1”."_qs});
    return true;
}

} // namespace kv

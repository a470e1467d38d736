// Commands on the document as a whole: new and copied screens, modules, saving, opening another
// folder, the unsaved-changes guard and the rebuilt sample.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "core/values/JsonWriter.h"
#include "platform/PathSafety.h"
#include "samples/SamplesOnDisk.h"
#include "storage/ProjectIO.h"
#include "store/RecentProject.h"
#include "store/RemoteCommand.h"
#include "store/StepCopies.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

// Carries out commands on the project as a whole and keeps document folder, shown screen,
// selection, history and unsaved flag in step with it. Edits change the project in place, move the
// view to the new item and then call markChanged, so the recorded undo state includes that view.
// Saving and opening do their disk work first and touch the store's state only once that has
// succeeded. Commands that would throw work away pass through confirmDiscardingChanges, which may
// itself save. The shown screen falls back to the first one when the stored id matches none, and
// is null in a project without screens.
KScreenPtr ProjectStore::currentScreen() const
{
    if (auto screen = d->project->screen(d->currentScreenID)) return screen;
    return d->project->screens.isEmpty() ? nullptr : d->project->screens.first();
}

KScreenPtr ProjectStore::addScreen()
{
    // The number comes from how many screens there are now: with two present, the new one is
    // titled "Screen 3" and its bar is named "NavigationBar3".
    const qsizetype n = d->project->screens.size() + 1;
    const QString title = u"Screen %1"_qs.arg(n);
    auto bar = std::make_shared<KNavigationBar>(u"NavigationBar%1"_qs.arg(n), title);
    auto form = std::make_shared<KScrollForm>(u"ScrollForm%1"_qs.arg(n));
    auto screen = std::make_shared<KScreen>(d->project->newObjectName(ObjectKind::screen), title, bar, form);
    d->project->screens.append(screen);
    setCurrentScreenID(screen->id);
    setSelectedObjectID(screen->id);
    // Marked last, because the undo snapshot also records the shown screen and the selection,
    // which must already be the new screen's.
    markChanged();
    return screen;
}

// Copies a screen by writing it to JSON and reading it back, so the copy shares no objects with
// the source. Returns null, with a status message and the project untouched, when the copy cannot
// be read back.
KScreenPtr ProjectStore::duplicateScreen(const KScreenPtr& source)
{
    const auto failed = [&] {
        setStatusMessage(u"Could not duplicate %1."_qs.arg(source->name));
        return nullptr;
    };
    const QByteArray bytes = jsonFileBytes(source->encode());
    auto decoded = JsonReader::decodeBytes(bytes, KScreen::decode);
    if (!decoded || !*decoded) return failed();
    auto copy = *decoded;

    // The copy carries the handlers of the source's objects, as the clipboard carries a control's:
    // fresh handler and step ids at every depth. Both walks meet the objects in the same order.
    const auto sourceObjects = source->allObjects();
    const auto copyObjects = copy->allObjects();
    // The loop below pairs the objects by index, so lists of different length would put handlers
    // on the wrong object or run past the end.
    if (sourceObjects.size() != copyObjects.size()) return failed();
    StepCopies copies;
    for (qsizetype i = 0; i < sourceObjects.size(); ++i)
        for (const auto& handler : sourceObjects[i]->handlers)
            copyObjects[i]->setHandler(EventHandler::make(handler->trigger, copies.copy(handler->steps)));
    // Runs after the loop because one StoreCopies serves the handlers of every object and has to
    // have met them all.
    copies.finish();
    copy->renewObjectIDs();

    copy->name = d->project->uniqueObjectName(source->name);
    copy->title = source->title;
    copy->tabBar.reset();
    // The copy goes right after its source: a source at index 1 gives a copy at index 2. A source
    // that is not in the project's list gives -1, and the copy goes to the end.
    const qsizetype at = d->project->screens.indexOf(source);
    if (at < 0)
        d->project->screens.append(copy);
    else
        d->project->screens.insert(at + 1, copy);
    setCurrentScreenID(copy->id);
    // The selection follows to the copy only if something was selected; an empty selection stays
    // empty.
    if (d->selection.selectedObjectID) setSelectedObjectID(copy->id);
    markChanged();
    return copy;
}

// Without a name the module is based on "Module"; either way uniqueModuleName settles the final
// name. It starts on no schedule, and has a home screen only if the project has a screen to show.
KelvaModulePtr ProjectStore::addModule(const std::optional<QString>& name)
{
    auto module = KelvaModule::make(d->project->uniqueModuleName(name.value_or(u"Module"_qs)));
    module->summary.clear();
    module->icon = u"cube"_qs;
    if (auto screen = currentScreen()) module->homeScreenID = screen->id;
    module->schedule = ModuleSchedule::never();
    d->project->modules.append(module);
    setEditingModuleID(module->id);
    markChanged();
    return module;
}

// Writes the project and reports a failure in the status line. It leaves the unsaved flag alone,
// so the caller has to clear it after a true result.
bool ProjectStore::saveInto(const QString& folder)
{
    if (auto saved = ProjectIO::save(*d->project, folder); !saved) {
        setStatusMessage(u"Could not save: "_qs + saved.error().sentence());
        return false;
    }
    return true;
}

bool ProjectStore::save()
{
    setActiveSheet(std::nullopt);
    // A project that has no folder yet needs one chosen first; saveAs then does the whole job, its
    // own messages included.
    if (!d->documentURL) return saveAs();
    if (!saveInto(*d->documentURL)) return false;
    setHasUnsavedChanges(false);
    setStatusMessage(u"Saved "_qs + d->project->name);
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
    // A project.json makes the folder acceptable whatever else lies in it. Hidden and system
    // entries count as content, so a folder holding a single dotfile is refused.
    if (dir.exists(u"project.json"_qs) ||
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        return std::nullopt;
    return u"%1 already holds files that are not a project — choose a new or empty folder."_qs.arg(shown);
}

} // namespace

bool ProjectStore::saveAs()
{
    setActiveSheet(std::nullopt);
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::save;
    request.prompt = u"Save"_qs;
    request.proposedName = d->project->name + u".kelvaster"_qs;
    const auto folder = choose(request);
    if (!folder) return false;
    if (auto refused = refusedSaveTarget(*folder)) {
        setStatusMessage(u"Could not save: "_qs + *refused);
        return false;
    }
    // Takes the old document folder along with the new one, so this has to run before
    // setDocumentURL replaces it. On failure the document stays tied to its old folder and remains
    // unsaved.
    if (auto saved = ProjectIO::saveProject(*d->project, *folder, d->documentURL); !saved) {
        setStatusMessage(u"Could not save: "_qs + saved.error().sentence());
        return false;
    }
    setDocumentURL(*folder);
    rememberRecentProject(*folder);
    setHasUnsavedChanges(false);
    setStatusMessage(u"Saved "_qs + d->project->name);
    return true;
}

bool ProjectStore::showOpenPanel()
{
    setActiveSheet(std::nullopt);
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFolder;
    request.prompt = u"Open"_qs;
    const auto folder = choose(request);
    if (!folder) return false;
    // Asked only after a folder is picked, so backing out of the picker never raises the question
    // about unsaved changes.
    if (!confirmDiscardingChanges(u"Opening another project"_qs)) return false;
    return openProject(*folder, true);
}

void ProjectStore::revealInFinder()
{
    if (d->documentURL && d->services.desktop) d->services.desktop->reveal(*d->documentURL);
}

// True means the caller may go on and replace the project. With no prompter to ask, unsaved
// changes make the answer false.
bool ProjectStore::confirmDiscardingChanges(const QString& reason)
{
    if (!d->hasUnsavedChanges) return true;
    if (RemoteCommand::isRunning()) {
        d->log->add(ActivityLog::Kind::info,
                   reason + u" discarded unsaved changes to "_qs + d->project->name +
                       u" — asked over the remote, which cannot answer a dialog."_qs);
        return true;
    }
    if (!d->services.prompter) return false;
    Prompter::Question question;
    question.message = u"Save changes to "_qs + d->project->name + u'?';
    question.informativeText = reason + u" will discard everything you changed since the last save."_qs;
    question.buttons = {u"Save"_qs, u"Discard"_qs, u"Cancel"_qs};
    const auto answer = d->services.prompter->ask(question);
    // Answers are indexes into the buttons: 0 saves and goes on only if the save succeeded, so a
    // cancelled folder choice also stops the caller; 1 discards; anything else, Cancel's 2
    // included, stops it.
    if (answer == 0) return save();
    return answer == 1;
}

void ProjectStore::reloadSample(bool ask)
{
    if (ask && !confirmDiscardingChanges(u"Reloading the sample"_qs)) return;
    const QString folder = QDir(samplesFolder()).filePath(u"Contacts.kelvaster"_qs);
    QDir(folder).removeRecursively();
    auto opened = SamplesOnDisk().openSaved(folder);

    takeIn(opened.project, folder);
    for (const QString& note : opened.notes)
        d->log->add(ActivityLog::Kind::info, note);
    d->log->add(ActivityLog::Kind::success, u"Sample project rebuilt"_qs);
    // The rebuilt sample is what is on disk: nothing to undo yet.
    countRevision();
    // Must follow countRevision, which sets the unsaved flag as it counts.
    setHasUnsavedChanges(false);
}

// Prefers the selected trigger while the object offers it, else takes the first one offered; none
// for an object that offers no triggers.
std::optional<ActionTrigger> ProjectStore::shownTrigger(const KelvasterObject& object) const
{
    const auto offered = object.offeredTriggers();
    if (d->selection.selectedTrigger && offered.contains(*d->selection.selectedTrigger)) return d->selection.selectedTrigger;
    if (offered.isEmpty()) return std::nullopt;
    return offered.first();
}

void ProjectStore::showFlow(const KelvasterObjectPtr& object, std::optional<ActionTrigger> trigger)
{
    select(object);
    if (!object) return;
    if (!trigger) trigger = shownTrigger(*object);
    if (!trigger) return;
    setSelectedTrigger(trigger);
    // The fresh id makes each request a different target, even when the same object and trigger
    // are shown twice in a row.
    setFlowTarget(FlowTarget{QUuid::createUuid(), object->id, *trigger});
}

// Joins each number to its text as given: 3 with "screens" becomes "3 screens". Singular or plural
// is up to the caller.
QStringList ProjectStore::countPhrases(const QList<std::pair<qint64, QString>>& counts)
{
    QStringList phrases;
    for (const auto& [count, text] : counts)
        phrases.append(QString::number(count) + u' ' + text);
    return phrases;
}

std::optional<QString> ProjectStore::assetURL(const QString& fileName) const
{
    const auto assets = assetsFolder();
    if (fileName.isEmpty() || !assets) return std::nullopt;
    // The name is resolved against the assets folder and refused if that fails; a name that
    // resolves but has no file behind it also gives nothing.
    auto path = PathSafety::resolveInside(*assets, fileName, u"The asset"_qs);
    if (!path || !QFileInfo::exists(*path)) return std::nullopt;
    return *path;
}

void ProjectStore::chooseAppIcon()
{
    if (auto name = importImage()) {
        d->project->appSettings.iconAsset = *name;
        markChanged();
    }
}

std::optional<QString> ProjectStore::choose(const FilePicker::Request& request) const
{
    // A store without a picker behaves as if the person had cancelled.
    if (!d->services.filePicker) return std::nullopt;
    return d->services.filePicker->choose(request);
}

// --- Opening projects

bool ProjectStore::openProject(const QString& folder, bool remember)
{
    auto loaded = ProjectIO::load(folder);
    // Checked before anything is replaced, so a folder that cannot be read leaves the open project
    // as it was.
    if (!loaded) {
        setStatusMessage(u"Could not open: "_qs + loaded.error().sentence());
        return false;
    }
    setProject(loaded->project);
    // The history takes its first snapshot from the project now held, so it is reset only after
    // setProject.
    resetHistory();
    setDocumentURL(folder);
    const QUuid screen = openingScreenID(*d->project);
    setCurrentScreenID(screen);
    setSelectedObjectID(screen);
    d->services.preview->setProjectURL(d->documentURL);
    startPlayLater();
    setStatusMessage(u"Opened "_qs + d->project->name);
    // Files that could not be read were set aside; the person hears which.
    for (const QString& note : loaded->notes)
        d->log->add(ActivityLog::Kind::failure, note);
    // What was just read is what is on disk: nothing to undo yet.
    countRevision();
    // countRevision has just set the unsaved flag, so it is cleared here and not earlier.
    setHasUnsavedChanges(false);
    if (remember) rememberRecentProject(folder);
    return true;
}

void ProjectStore::openBuiltProject(KelvasterProjectPtr project, const QString& folder, const QString& title)
{
    // Built before the project is moved into adopt, after which the pointer no longer holds it.
    const QString entry = openedEntry(title, *project);
    adopt(std::move(project), folder, entry);
}

QString ProjectStore::openedEntry(const QString& title, const KelvasterProject& project)
{
    return u"Opened %1 — %2 screens, %3 tables, %4 areas"_qs.arg(title)
        .arg(project.screens.size())
        .arg(project.schema.tables.size())
        .arg(project.areas.size());
}

static std::shared_ptr<QSettings> settingsOf(const ProjectStore::Services& services)
{
    return services.settings ? services.settings : std::make_shared<QSettings>();
}

std::optional<QString> ProjectStore::recentProjectURL() const
{
    return RecentProject(settingsOf(d->services)).existing();
}

void ProjectStore::rememberRecentProject(const QString& folder)
{
    RecentProject(settingsOf(d->services)).remember(folder);
}

bool ProjectStore::openRecentProject()
{
    RecentProject recent(settingsOf(d->services));
    const auto folder = recent.stored();
    if (!folder) return false;
    // Passes false because the folder is already the remembered one. If it fails to open it is
    // forgotten, so the next call does not try it again.
    if (openProject(*folder, false)) return true;
    recent.forget();
    return false;
}

void ProjectStore::markSaved()
{
    setHasUnsavedChanges(false);
}

} // namespace kv

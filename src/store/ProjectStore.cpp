/*
 * Holds the state of one open project behind the private struct d and tells listeners about each
 * change. Construction fills in the services that were not given, builds the device runner and the
 * preview on top of them, picks the opening screen and then starts the history. Readers return
 * fields of d. Setters store the new value before they emit its signal, and many go through
 * assign(), which stays silent when nothing differs. Test results carry the app revision they were
 * made on, so an outdated result can be told from a current one.
 */
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"
#include "devices/LinuxDeviceTooling.h"
#include "store/StoreDeviceHost.h"

#include "core/values/JsonWriter.h"
#include "preview/ClockHostView.h"
#include "preview/DeviceIntelligence.h"
#include "preview/PostTask.h"
#include "preview/PreviewStepPerformer.h"
#include "store/RuntimePreview.h"
#include "devices/RunLog.h"
#include "core/models/project/ProjectWalk.h"

#include <QCoreApplication>
#include <QTimer>

namespace kv {

// --- Nested types

QString StoreFlowTarget::id() const
{
    // The session is left out, so two targets for the same object and trigger in different
    // sessions share this id. Equality of whole targets needs the session as well, which is why
    // qHash() below mixes it in.
    return uuidText(objectID) + u'-' + rawText(trigger);
}

QJsonObject StoreFlowTarget::encode() const
{
    JsonWriter w;
    w.set(u"sessionID", sessionID);
    w.set(u"objectID", objectID);
    w.set(u"trigger", trigger);
    return w.take();
}

// Reads back the three keys that encode() writes. The key names are spelled out in both places, so
// one changed in only one of them makes stored targets fail to decode.
StoreFlowTarget StoreFlowTarget::decode(JsonReader& r)
{
    StoreFlowTarget target;
    target.sessionID = r.requiredUuid(u"sessionID");
    target.objectID = r.requiredUuid(u"objectID");
    target.trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    return target;
}

// Bytes that cannot be decoded come back as a JsonError inside the result, so a caller has to
// check the result before using the target.
std::expected<StoreFlowTarget, JsonError> StoreFlowTarget::fromJSON(const QByteArray& bytes)
{
    return JsonReader::decodeBytes(bytes, &StoreFlowTarget::decode);
}

size_t qHash(const ProjectStore::FlowTarget& target, size_t seed)
{
    return qHashMulti(seed, target.sessionID, target.objectID, rawText(target.trigger));
}

// --- Making a store

KelvasterProjectPtr ProjectStore::untitledProject()
{
    // The navigation bar and the scroll form are used without a check, so KScreen::make has to
    // supply both for a new screen.
    auto screen = KScreen::make(u"Screen1"_qs, u"Untitled"_qs);
    screen->navigationBar->name = u"NavigationBar1"_qs;
    screen->scrollForm->name = u"ScrollForm1"_qs;
    KelvasterProject::Parts parts;
    parts.screens = {screen};
    // The id comes from the screen just made, so openingScreenID() gives a screen that exists and
    // the constructor can select it.
    parts.startScreenID = screen->id;
    auto project = KelvasterProject::make(u"Untitled"_qs, u"com.example.untitled"_qs, parts);
    project->app->isVisible = false;
    return project;
}

ProjectStore::ProjectStore(Services services, QObject* parent)
    : ProjectStore(untitledProject(), std::nullopt, std::move(services), parent)
{
}

ProjectStore::ProjectStore(KelvasterProjectPtr project, std::optional<QString> documentURL, Services services,
                           QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(*this))
{
    d->services = std::move(services);
    d->project = std::move(project);
    d->documentURL = std::move(documentURL);
    // The clock must be filled in before the lines below: the activity log, the device runner and
    // the live run are each handed d->services.clock as it is at that moment.
    if (!d->services.clock) d->services.clock = Clock::system();
    d->log = new ActivityLog(d->services.clock, this);
    if (!d->services.deviceTooling) d->services.deviceTooling = std::make_shared<LinuxDeviceTooling>();
    d->devices.host = std::make_shared<StoreDeviceHost>(*this);
    d->devices.runner = std::make_unique<DeviceRunner>(d->services.deviceTooling, d->services.clock);
    // This pointer looks at the host as a RunLog but shares ownership with d->devices.host. The
    // host therefore stays alive for as long as the runner keeps its log.
    d->devices.runner->setLog(std::shared_ptr<RunLog>(d->devices.host, d->devices.host.get()));
    // LiveRun is built on the runner itself, so the runner has to be made first.
    d->devices.live = std::make_unique<LiveRun>(*d->devices.runner, d->services.clock);
    // A start screen id is taken as it is, even when it names no screen.
    d->currentScreenID = openingScreenID(*d->project);
    // When the opening id names no screen, it still becomes the current screen id, but nothing is
    // selected, so the selection does not point at a missing object.
    if (d->project->screen(d->currentScreenID)) d->selection.selectedObjectID = d->currentScreenID;
    if (!d->services.preview) {
        // A window's own play carries out every step, with the process's language service.
        PreviewRuntime::Services play;
        play.performer = PreviewStepPerformer::make();
        auto runtime = PreviewRuntime::make(std::move(play));
        // This has to happen before the runtime is moved into RuntimePreview below, as the local
        // pointer is given up there. A language service passed in by the caller wins over the
        // designer's own.
        runtime->setIntelligence(d->services.intelligence ? d->services.intelligence
                                                          : DeviceIntelligence::forDesigner());
        d->services.preview = std::make_shared<RuntimePreview>(std::move(runtime));
    }
    // A preview may have no runtime to show. Then clockHost stays null, which is why setProject()
    // tests it before use.
    if (const auto runtime = d->services.preview->playing()) {
        d->clockHost = new ClockHostView(this);
        d->clockHost->setRuntime(runtime);
        d->clockHost->setProject(d->project);
    }
    resetHistory();
    // Connected as the last step, so only edits announced after construction reach
    // noteForChecks(). setRevision() is one source of them.
    connect(this, &ProjectStore::edited, this, [this](const StoreEdit& edit) { noteForChecks(edit); });
}

// Defined here because the unique_ptr in d needs the complete Private type to delete it.
ProjectStore::~ProjectStore() = default;

// Tries the project's start screen, then its first screen, then a fresh random id. With screens A
// and B and no start screen it gives A; with no screens at all it gives an id that matches
// nothing, so callers still have to look the screen up.
QUuid ProjectStore::openingScreenID(const KelvasterProject& project)
{
    if (project.startScreenID) return *project.startScreenID;
    if (!project.screens.isEmpty()) return project.screens.first()->id;
    return QUuid::createUuid();
}

void ProjectStore::startPlayLater()
{
    // The play starts on whatever screen is current when it runs, after the caller has returned.
    postTask(this, [this] {
        // QCoro runs the coroutine as soon as it is called, and a suspended one carries on after
        // its Task is destroyed. Letting the task go out of scope here therefore does not stop the
        // play; its result is simply not waited for.
        QCoro::Task<> play = d->services.preview->start(d->project, d->currentScreenID);
        Q_UNUSED(play);
    });
}

// --- Reading the state

const KelvasterProjectPtr& ProjectStore::project() const { return d->project; }
// Many of these readers return a reference into d, not a copy. A caller that keeps one across a
// setter call sees the new value, so copy anything that must stay as it was.
const std::optional<QString>& ProjectStore::documentURL() const { return d->documentURL; }
const QUuid& ProjectStore::currentScreenID() const { return d->currentScreenID; }
const std::optional<QUuid>& ProjectStore::selectedObjectID() const { return d->selection.selectedObjectID; }
std::optional<ActionTrigger> ProjectStore::selectedTrigger() const { return d->selection.selectedTrigger; }
DeviceSize ProjectStore::deviceSize() const { return d->deviceSize; }
std::optional<double> ProjectStore::zoom() const { return d->zoom; }
DesignerMode ProjectStore::mode() const { return d->mode; }
const std::optional<ProjectStore::FlowTarget>& ProjectStore::flowTarget() const { return d->selection.flowTarget; }
const std::optional<QUuid>& ProjectStore::selectedStepID() const { return d->selection.selectedStepID; }
const QSet<QUuid>& ProjectStore::selectedStepIDs() const { return d->selection.selectedStepIDs; }
const std::optional<QString>& ProjectStore::selectedCableID() const { return d->selection.selectedCableID; }
std::optional<qint64> ProjectStore::walkPosition() const { return d->walk.walkPosition; }
bool ProjectStore::walkReachedTheEnd() const { return d->walk.reachedTheEnd; }
const std::optional<QUuid>& ProjectStore::walkingStepID() const { return d->walk.walkingStepID; }
const ActionRulePtr& ProjectStore::walkingInsideModule() const { return d->walk.walkingInsideModule; }
const std::optional<ProjectStore::FlowTarget>& ProjectStore::walkTarget() const { return d->walk.walkTarget; }
bool ProjectStore::wireShowsScreen() const { return d->walk.wireShowsScreen; }
const std::optional<ProjectStore::PermissionAsk>& ProjectStore::permissionAsk() const { return d->permissionAsk; }
const QHash<QUuid, TestResult>& ProjectStore::testResults() const { return d->testResults; }
const std::optional<QDateTime>& ProjectStore::lastTestRun() const { return d->lastTestRun; }
const std::optional<WorkProgress>& ProjectStore::testRunProgress() const { return d->testRuns.progress; }
qint64 ProjectStore::revision() const { return d->revision; }
const std::optional<QString>& ProjectStore::statusMessage() const { return d->statusMessage; }
std::optional<ProjectStore::ActiveSheet> ProjectStore::activeSheet() const { return d->requests.activeSheet; }
bool ProjectStore::isPlaceholder() const { return d->requests.isPlaceholder; }
bool ProjectStore::isFinding() const { return d->requests.isFinding; }
const QString& ProjectStore::appSheetTab() const { return d->requests.appSheetTab; }
bool ProjectStore::wantsDataWindow() const { return d->requests.wantsDataWindow; }
const std::optional<QString>& ProjectStore::dataWindowTable() const { return d->requests.dataWindowTable; }
bool ProjectStore::wantsVariableWindow() const { return d->requests.wantsVariableWindow; }
bool ProjectStore::wantsModuleWindow() const { return d->requests.wantsModuleWindow; }
bool ProjectStore::wantsTestWindow() const { return d->requests.wantsTestWindow; }
bool ProjectStore::wantsPaperWindow() const { return d->requests.wantsPaperWindow; }
const std::optional<QUuid>& ProjectStore::currentPaperID() const { return d->selection.currentPaperID; }
ProjectStore::SidebarTab ProjectStore::sidebarTab() const { return d->requests.sidebarTab; }
const QSet<QUuid>& ProjectStore::selectionIDs() const { return d->selection.selectionIDs; }
bool ProjectStore::canPaste() const { return d->canPaste; }
const std::optional<QUuid>& ProjectStore::editingModuleID() const { return d->selection.editingModuleID; }
const QHash<QUuid, StepTrace::Outcome>& ProjectStore::tryOutcomes() const { return d->walk.tryOutcomes; }
const QList<ExportProblem>& ProjectStore::problems() const { return d->problems; }
qint64 ProjectStore::problemsRevision() const { return d->problemsRevision; }
const std::optional<QString>& ProjectStore::vidozoProgress() const { return d->vidozoProgress; }
const QSet<QUuid>& ProjectStore::loadingTableIDs() const { return d->loadingTableIDs; }
const std::optional<ProjectStore::PendingImport>& ProjectStore::pendingImport() const { return d->pendingImport; }
const std::optional<WorkProgress>& ProjectStore::work() const { return d->work; }
qint64 ProjectStore::undoCount() const { return d->history.undoCount; }
qint64 ProjectStore::redoCount() const { return d->history.redoCount; }
bool ProjectStore::hasUnsavedChanges() const { return d->hasUnsavedChanges; }
// Worked out from the mode, with no field or setter of its own: a listener follows it through
// modeChanged. In the same way showsAppSheet() follows activeSheetChanged.
bool ProjectStore::isPreviewing() const { return d->mode == DesignerMode::preview; }
bool ProjectStore::showsAppSheet() const { return d->requests.activeSheet == ActiveSheet::app; }

ActivityLog& ProjectStore::log() const { return *d->log; }

std::optional<qsizetype> ProjectStore::ask(const Prompter::Question& question) const
{
    // Without a prompter no question is put and the result is nullopt, so callers must be able to
    // go on without an answer.
    if (!d->services.prompter) return std::nullopt;
    return d->services.prompter->ask(question);
}
// The constructor makes a preview when none is passed in, which lets startPlayLater() use it
// without a check.
const std::shared_ptr<StorePreview>& ProjectStore::runtime() const { return d->services.preview; }
DeviceRunner& ProjectStore::devices() const { return *d->devices.runner; }
LiveRun& ProjectStore::live() const { return *d->devices.live; }
const std::shared_ptr<Clock>& ProjectStore::clock() const { return d->services.clock; }
const QList<QByteArray>& ProjectStore::pasteboard() const { return d->pasteboard; }
const QList<ProjectStore::Snapshot>& ProjectStore::undoStack() const { return d->history.steps.undoStack(); }
const QList<ProjectStore::Snapshot>& ProjectStore::redoStack() const { return d->history.steps.redoStack(); }
const std::optional<ProjectStore::Snapshot>& ProjectStore::lastSnapshot() const
{
    return d->history.steps.lastSnapshot();
}
const QDateTime& ProjectStore::lastSnapshotTime() const { return d->history.steps.lastSnapshotTime(); }
bool ProjectStore::isRestoring() const { return d->history.isRestoring; }
// A plain write with no signal, unlike the setters below that go through assign().
void ProjectStore::setIsRestoring(bool restoring) { d->history.isRestoring = restoring; }

// --- Announcing

template <class T> void ProjectStore::assign(T& field, T value, void (ProjectStore::*changed)())
{
    // The comparison has to come before the move, which overwrites the old value. It needs only
    // the == of the type. With a zoom of 1.5, setting 1.5 emits nothing, while setting 2.0 stores
    // it and emits once.
    const bool differs = !(field == value);
    field = std::move(value);
    // Emitted after the field is written, so a slot that reads the store back finds the new value.
    if (differs) emit(this->*changed)();
}

void ProjectStore::setProject(KelvasterProjectPtr project)
{
    d->history.writer.forget();
    // Compares the pointers, not the contents. A project changed in place and set again is not
    // announced by projectChanged.
    const bool differs = d->project != project;
    d->project = std::move(project);
    // The clock host gets the project before the signal goes out and also when the pointer is the
    // same, so slots on projectChanged find it already up to date.
    if (d->clockHost) d->clockHost->setProject(d->project);
    if (differs) emit projectChanged();
    // Setting any project ends the placeholder state, even the same one again. Only the
    // new-project sheet is closed with it; another open sheet stays.
    if (d->requests.isPlaceholder) {
        setIsPlaceholder(false);
        if (d->requests.activeSheet == ActiveSheet::newProject) setActiveSheet(std::nullopt);
    }
}

void ProjectStore::setDocumentURL(std::optional<QString> url)
{
    assign(d->documentURL, std::move(url), &ProjectStore::documentURLChanged);
}
void ProjectStore::setCurrentScreenID(QUuid id)
{
    assign(d->currentScreenID, id, &ProjectStore::currentScreenIDChanged);
}
// Like its neighbours, this writes one field and leaves the related ones alone. Choosing another
// object does not itself clear the selected trigger, step or cable, so the caller has to keep them
// in agreement.
void ProjectStore::setSelectedObjectID(std::optional<QUuid> id)
{
    assign(d->selection.selectedObjectID, id, &ProjectStore::selectedObjectIDChanged);
}
void ProjectStore::setSelectedTrigger(std::optional<ActionTrigger> trigger)
{
    assign(d->selection.selectedTrigger, trigger, &ProjectStore::selectedTriggerChanged);
}
void ProjectStore::setDeviceSize(DeviceSize size)
{
    assign(d->deviceSize, size, &ProjectStore::deviceSizeChanged);
}
void ProjectStore::setZoom(std::optional<double> zoom)
{
    // A value that is not a number equals nothing, itself included, so it is announced every time.
    assign(d->zoom, zoom, &ProjectStore::zoomChanged);
}
void ProjectStore::setMode(DesignerMode mode)
{
    assign(d->mode, mode, &ProjectStore::modeChanged);
}
void ProjectStore::setFlowTarget(std::optional<FlowTarget> target)
{
    assign(d->selection.flowTarget, std::move(target), &ProjectStore::flowTargetChanged);
}
void ProjectStore::setSelectedStepID(std::optional<QUuid> id)
{
    assign(d->selection.selectedStepID, id, &ProjectStore::selectedStepIDChanged);
}
void ProjectStore::setSelectedStepIDs(QSet<QUuid> ids)
{
    assign(d->selection.selectedStepIDs, std::move(ids), &ProjectStore::selectedStepIDsChanged);
}
void ProjectStore::setSelectedCableID(std::optional<QString> id)
{
    assign(d->selection.selectedCableID, std::move(id), &ProjectStore::selectedCableIDChanged);
}
void ProjectStore::setWalkPosition(std::optional<qint64> position)
{
    assign(d->walk.walkPosition, position, &ProjectStore::walkPositionChanged);
}
void ProjectStore::setWalkingStepID(std::optional<QUuid> id)
{
    assign(d->walk.walkingStepID, id, &ProjectStore::walkingStepIDChanged);
}
// Announced on every call without comparing, so setting the step already held still emits.
// setPermissionAsk() and setPendingImport() work the same way.
void ProjectStore::setWalkingInsideModule(ActionRulePtr step)
{
    d->walk.walkingInsideModule = std::move(step);
    emit walkingInsideModuleChanged();
}
void ProjectStore::setWalkTarget(std::optional<FlowTarget> target)
{
    assign(d->walk.walkTarget, std::move(target), &ProjectStore::walkTargetChanged);
}
void ProjectStore::setWireShowsScreen(bool shows)
{
    assign(d->walk.wireShowsScreen, shows, &ProjectStore::wireShowsScreenChanged);
}
void ProjectStore::setPermissionAsk(std::optional<PermissionAsk> ask)
{
    d->permissionAsk = std::move(ask);
    emit permissionAskChanged();
}
void ProjectStore::setTestResults(QHash<QUuid, TestResult> results)
{
    // Old stamps go first, so no revision is left behind for a result that is no longer in the
    // set. Each new result is then stamped with the present app revision, which makes the whole
    // set current.
    d->testRuns.resultRevisions.clear();
    for (auto result = results.cbegin(); result != results.cend(); ++result)
        d->testRuns.resultRevisions.insert(result.key(), d->testRuns.appRevision);
    // Must follow the loop above, because the results are moved away here.
    assign(d->testResults, std::move(results), &ProjectStore::testResultsChanged);
}
// Stores one result with the revision it was made on, or the present one when none is given. At
// app revision 7, a result passed with 5 is kept but is not current. The same result passed again
// without a revision is stamped 7, and that alone is enough to announce it.
void ProjectStore::setTestResult(const QUuid& id, TestResult result, std::optional<qint64> appRevision)
{
    const qint64 madeOn = appRevision.value_or(d->testRuns.appRevision);
    const auto held = d->testResults.find(id);
    // Nothing is announced only when both the result and its stamp are unchanged. The -1 stands in
    // for a missing stamp.
    if (held != d->testResults.end() && *held == result && d->testRuns.resultRevisions.value(id, -1) == madeOn) return;
    d->testResults.insert(id, std::move(result));
    d->testRuns.resultRevisions.insert(id, madeOn);
    emit testResultsChanged();
}
void ProjectStore::removeTestResult(const QUuid& id)
{
    // The stamp is removed along with the result, so that the two hashes keep the same ids. The
    // signal goes out only if there was a result.
    d->testRuns.resultRevisions.remove(id);
    if (d->testResults.remove(id)) emit testResultsChanged();
}
qint64 ProjectStore::appRevision() const { return d->testRuns.appRevision; }
bool ProjectStore::testResultIsCurrent(const QUuid& id) const
{
    // An outdated result stays in testResults() and is filtered out only by this test, on which
    // currentTestResults() relies.
    return d->testResults.contains(id) && d->testRuns.resultRevisions.value(id, -1) == d->testRuns.appRevision;
}
// Moves outdated results on to the present app revision without changing what they say. Ids with
// no result, or with a current one, are passed over, and one signal covers the whole list.
void ProjectStore::carryTestResults(const QList<QUuid>& ids)
{
    bool changed = false;
    for (const QUuid& id : ids)
        if (d->testResults.contains(id) && !testResultIsCurrent(id)) {
            d->testRuns.resultRevisions.insert(id, d->testRuns.appRevision);
            changed = true;
        }
    if (changed) emit testResultsChanged();
}
QHash<QUuid, TestResult> ProjectStore::currentTestResults() const
{
    QHash<QUuid, TestResult> current;
    for (auto result = d->testResults.cbegin(); result != d->testResults.cend(); ++result)
        if (testResultIsCurrent(result.key())) current.insert(result.key(), *result);
    return current;
}
void ProjectStore::setTestRunProgress(std::optional<WorkProgress> progress)
{
    assign(d->testRuns.progress, std::move(progress), &ProjectStore::testRunProgressChanged);
}
void ProjectStore::setLastTestRun(std::optional<QDateTime> when)
{
    assign(d->lastTestRun, std::move(when), &ProjectStore::lastTestRunChanged);
}
void ProjectStore::setRevision(qint64 revision)
{
    if (d->revision == revision) return;
    d->revision = revision;
    // The edit is reported as touching everything, since a bare revision number does not say what
    // changed. It goes out before revisionChanged, and both find the new revision already stored.
    emit edited(StoreEdit::everything());
    emit revisionChanged();
}
void ProjectStore::setStatusMessage(std::optional<QString> message)
{
    setStatusMessage(std::move(message), StatusKind::warning);
}
ProjectStore::StatusKind ProjectStore::statusKind() const { return d->statusKind; }
void ProjectStore::setStatusMessage(std::optional<QString> message, StatusKind kind)
{
    // The same words told as another kind are a new message.
    const bool otherKind = message && message == d->statusMessage && kind != d->statusKind;
    // The kind is written before the text is announced, so a slot that reads both gets a matching
    // pair.
    d->statusKind = kind;
    assign(d->statusMessage, std::move(message), &ProjectStore::statusMessageChanged);
    // assign() stays silent for equal text, so this covers the same words with a new kind. The two
    // cannot both emit, because otherKind requires equal text. A change of kind with no message is
    // not announced.
    if (otherKind) emit statusMessageChanged();
}
void ProjectStore::setActiveSheet(std::optional<ActiveSheet> sheet)
{
    assign(d->requests.activeSheet, sheet, &ProjectStore::activeSheetChanged);
}
void ProjectStore::setIsPlaceholder(bool placeholder)
{
    assign(d->requests.isPlaceholder, placeholder, &ProjectStore::isPlaceholderChanged);
}
void ProjectStore::setIsFinding(bool finding)
{
    assign(d->requests.isFinding, finding, &ProjectStore::isFindingChanged);
}
void ProjectStore::setAppSheetTab(QString tab)
{
    assign(d->requests.appSheetTab, std::move(tab), &ProjectStore::appSheetTabChanged);
}
void ProjectStore::setWantsDataWindow(bool wants)
{
    assign(d->requests.wantsDataWindow, wants, &ProjectStore::wantsDataWindowChanged);
}
std::optional<QString> ProjectStore::takeDataWindowTable()
{
    // Hands the table over once: the request is cleared as it is read, so a second call gives
    // nullopt. Clearing it emits no signal.
    return std::exchange(d->requests.dataWindowTable, std::nullopt);
}
void ProjectStore::requestDataWindow(std::optional<QString> table)
{
    // Announced even when the same table is asked for again: an open window turns back to it.
    d->requests.dataWindowTable = std::move(table);
    // The table is stored and announced before the window is asked for, so whoever opens the
    // window on wantsDataWindowChanged can already take it.
    emit dataWindowTableChanged();
    if (!wantsDataWindow()) setWantsDataWindow(true);
}
void ProjectStore::setWantsVariableWindow(bool wants)
{
    assign(d->requests.wantsVariableWindow, wants, &ProjectStore::wantsVariableWindowChanged);
}
void ProjectStore::setWantsModuleWindow(bool wants)
{
    assign(d->requests.wantsModuleWindow, wants, &ProjectStore::wantsModuleWindowChanged);
}
void ProjectStore::setWantsTestWindow(bool wants)
{
    assign(d->requests.wantsTestWindow, wants, &ProjectStore::wantsTestWindowChanged);
}
void ProjectStore::setWantsPaperWindow(bool wants)
{
    assign(d->requests.wantsPaperWindow, wants, &ProjectStore::wantsPaperWindowChanged);
}
void ProjectStore::setCurrentPaperID(std::optional<QUuid> id)
{
    assign(d->selection.currentPaperID, id, &ProjectStore::currentPaperIDChanged);
}
void ProjectStore::setSidebarTab(SidebarTab tab)
{
    assign(d->requests.sidebarTab, tab, &ProjectStore::sidebarTabChanged);
}
void ProjectStore::setSelectionIDs(QSet<QUuid> ids)
{
    assign(d->selection.selectionIDs, std::move(ids), &ProjectStore::selectionIDsChanged);
}
void ProjectStore::setCanPaste(bool can)
{
    assign(d->canPaste, can, &ProjectStore::canPasteChanged);
}
void ProjectStore::setEditingModuleID(std::optional<QUuid> id)
{
    assign(d->selection.editingModuleID, id, &ProjectStore::editingModuleIDChanged);
}
void ProjectStore::setTryOutcomes(QHash<QUuid, StepTrace::Outcome> outcomes)
{
    assign(d->walk.tryOutcomes, std::move(outcomes), &ProjectStore::tryOutcomesChanged);
}
void ProjectStore::setProblemsRevision(qint64 revision)
{
    assign(d->problemsRevision, revision, &ProjectStore::problemsRevisionChanged);
}
void ProjectStore::setVidozoProgress(std::optional<QString> progress)
{
    assign(d->vidozoProgress, std::move(progress), &ProjectStore::vidozoProgressChanged);
}
void ProjectStore::setLoadingTableIDs(QSet<QUuid> ids)
{
    assign(d->loadingTableIDs, std::move(ids), &ProjectStore::loadingTableIDsChanged);
}
void ProjectStore::setProblems(QList<ExportProblem> problems)
{
    // Problems carry fresh ids on every check, so a list is never the same as the one before.
    d->problems = std::move(problems);
    emit problemsChanged();
}
void ProjectStore::setPendingImport(std::optional<PendingImport> pending)
{
    d->pendingImport = std::move(pending);
    emit pendingImportChanged();
}
void ProjectStore::setWork(std::optional<WorkProgress> work)
{
    assign(d->work, std::move(work), &ProjectStore::workChanged);
}
void ProjectStore::setWorkDone(qint64 done)
{
    // Progress that arrives after the work was cleared is dropped, and does not bring the work
    // back.
    if (!d->work) return;
    d->work->done = done;
    emit workChanged();
}
// Sets only the count that is shown. The steps themselves live in d->history.steps, so whoever
// changes that stack has to update this number too.
void ProjectStore::setUndoCount(qint64 count)
{
    assign(d->history.undoCount, count, &ProjectStore::undoCountChanged);
}
void ProjectStore::setRedoCount(qint64 count)
{
    assign(d->history.redoCount, count, &ProjectStore::redoCountChanged);
}
// Passing false is not idle when the flag is already false: the block below still moves the saved
// state to the present one, and only the signal is left out.
void ProjectStore::setHasUnsavedChanges(bool unsaved)
{
    // What was saved is the state now: a step under way that comes back to where it began no
    // longer comes back to a saved state.
    if (!unsaved) {
        d->history.unsavedBeforeStep = true;
        // A project just read is not written into a state until it is needed: what was read is
        // kept as the saved state when it is.
        d->history.savedIsBase = d->history.unwrittenBase.has_value();
        // The saved state is remembered in one of two ways. While the base is unwritten,
        // savedIsBase is true and saved stays empty; otherwise a snapshot of the present state is
        // written and kept. The check below is needed because saved can be empty.
        d->history.saved = d->history.savedIsBase ? std::nullopt : writeSnapshot(StoreChange::of({}));
        // The next change is a step of its own, so that Undo comes back to what was saved.
        if (d->history.saved) d->history.steps.restored(*d->history.saved);
    }
    assign(d->hasUnsavedChanges, unsaved, &ProjectStore::hasUnsavedChangesChanged);
}

void ProjectStore::setShowsAppSheet(bool shows)
{
    // The app sheet is one value of activeSheet and has no flag of its own, so showing it takes
    // the place of any other open sheet.
    setActiveSheet(shows ? std::optional(ActiveSheet::app) : std::nullopt);
}

// --- Step lists

} // namespace kv

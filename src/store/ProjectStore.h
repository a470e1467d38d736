#pragma once

// The editor state of one project window: the project being edited, where it lives on disk, what
// is selected and shown, the requests for further windows, the undo history, the clipboard, and
// every command that changes the project. Each observable property announces itself through its
// own signal, and only when its value really changes (a few, without equality, on every write).
//
// This class is the one face of the store. Its state lives in parts, each with one job, behind a
// private implementation (ProjectStorePrivate.h, inside this folder only): the undo history and
// the snapshots it keeps, the selection, the requests for sheets and windows, the walk through a
// flow, and the phone runs. Its commands come in families, one header each (Store<Family>Commands.h,
// listed below), which the store inherits: a command is called on the store, and its family's
// header says what it does.
//
// A command changes the project and then marks the change once through the store's core
// (StoreCore.h, which nothing outside this folder includes, so only the store can mark): markChanged(),
// or, far cheaper on a big project, markChanged(object) when the edit stayed on one object's screen,
// markChangedBesideScreens(screens) when it changed the project's own parts and those screens, and
// markEdited(edit) for an edit the command describes. A command made of several marking steps opens
// a ChangeBatch first, so that it stays one undo step and one revision however long its snapshots
// take.


#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "preview/StepTrace.h"
#include "preview/WorkProgress.h"
#include "store/ActivityLog.h"
#include "store/DesignerMode.h"
#include "store/StoreAreaCommands.h"
#include "store/StoreAssetCommands.h"
#include "store/StoreBoardCommands.h"
#include "store/StoreCapabilityCommands.h"
#include "store/StoreClipboardCommands.h"
#include "store/StoreDeviceCommands.h"
#include "store/StoreDocumentCommands.h"
#include "store/StoreExportCommands.h"
#include "store/StoreModuleCommands.h"
#include "store/StoreObjectCommands.h"
#include "store/StorePaperCommands.h"
#include "store/StorePlayCommands.h"
#include "store/StoreSampleDataCommands.h"
#include "store/StoreScreenCommands.h"
#include "store/StoreSelectionCommands.h"
#include "store/StoreStarterCommands.h"
#include "store/StoreStepCommands.h"
#include "store/StoreTableCommands.h"
#include "store/StoreTestCommands.h"
#include "store/StoreVariableCommands.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QSettings;

namespace kv {

enum class DeviceSize; // core/models/project/DeviceSize.h
class FilePicker;
class Intelligence;
class StoreCore;

// The outside services a store uses. Anything left empty is treated as absent: no prompter
// means the unsaved-changes question is answered Cancel, no picker means every panel is
// cancelled. Without a preview the store makes its own runtime.
struct ProjectStoreServices
{
    std::shared_ptr<Clock> clock = Clock::system();
    std::shared_ptr<Prompter> prompter;
    std::shared_ptr<FilePicker> filePicker;
    std::shared_ptr<DesktopOpener> desktop;
    std::shared_ptr<StorePreview> preview;
    // The language service of the store's own play; none: the designer's, which may listen.
    std::shared_ptr<Intelligence> intelligence;
    std::shared_ptr<StoreLiveRun> live;             // none: the store's own live run
    std::shared_ptr<DeviceTooling> deviceTooling;   // none: this system's device tooling
    std::shared_ptr<QSettings> settings;            // the designer's settings; none: the user's own
    std::shared_ptr<TestSentenceReader> testReader; // none: the rules and the on-device model
    QString samplesFolder;                          // empty: the designer's samples folder
};

class ProjectStore final : public QObject,
                           public StoreStepCommands,
                           public StoreModuleCommands,
                           public StoreStarterCommands,
                           public StoreTestCommands,
                           public StorePaperCommands,
                           public StoreExportCommands,
                           public StoreDeviceCommands,
                           public StoreCapabilityCommands,
                           public StoreVariableCommands,
                           public StoreAreaCommands,
                           public StoreBoardCommands,
                           public StoreDocumentCommands,
                           public StoreScreenCommands,
                           public StoreSelectionCommands,
                           public StoreObjectCommands,
                           public StoreClipboardCommands,
                           public StoreSampleDataCommands,
                           public StoreTableCommands,
                           public StoreAssetCommands,
                           public StorePlayCommands
{
    Q_OBJECT
public:
    // --- Nested types

    // The value types' short names (SidebarTab, FlowTarget, Snapshot, …) come with every command
    // family (StoreTypeNames).
    using Services = ProjectStoreServices;
    using StatusKind = StoreStatusKind;

    // Holds back the change marks of the commands run while it lives and marks the change once
    // when the outermost batch ends: one undo step and one revision, however many steps the
    // command took and however long their snapshots took. Marks of one object's screen stay the
    // cheap kind when they all named that screen.
    class [[nodiscard]] ChangeBatch
    {
    public:
        explicit ChangeBatch(ProjectStore& store);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        QPointer<ProjectStore> m_store;
    };

    // --- Making a store

    // A store on the untitled project, as every new window starts.
    explicit ProjectStore(Services services = {}, QObject* parent = nullptr);
    ProjectStore(KelvasterProjectPtr project, std::optional<QString> documentURL, Services services = {},
                 QObject* parent = nullptr);
    ~ProjectStore() override;

    static KelvasterProjectPtr untitledProject();

    // --- Observable properties, each announced by its signal below

    // The document and how the window shows it
    const KelvasterProjectPtr& project() const;
    const std::optional<QString>& documentURL() const; void setDocumentURL(std::optional<QString> url);
    const QUuid& currentScreenID() const; void setCurrentScreenID(QUuid id);
    DeviceSize deviceSize() const; void setDeviceSize(DeviceSize size);
    std::optional<double> zoom() const; void setZoom(std::optional<double> zoom);
    DesignerMode mode() const; void setMode(DesignerMode mode);
    qint64 revision() const;
    bool hasUnsavedChanges() const;
    const std::optional<QString>& statusMessage() const;
    // A message without its kind is a refusal or a failure: one that asks the person to look.
    void setStatusMessage(std::optional<QString> message);
    // What the message shown tells: a thing done, a refusal, work under way, an undo or a redo.
    StatusKind statusKind() const;
    void setStatusMessage(std::optional<QString> message, StatusKind kind);
    qint64 undoCount() const;
    qint64 redoCount() const;

    // The selection
    const std::optional<QUuid>& selectedObjectID() const; void setSelectedObjectID(std::optional<QUuid> id);
    const QSet<QUuid>& selectionIDs() const; void setSelectionIDs(QSet<QUuid> ids);
    std::optional<ActionTrigger> selectedTrigger() const;
    void setSelectedTrigger(std::optional<ActionTrigger> trigger);
    const std::optional<FlowTarget>& flowTarget() const; void setFlowTarget(std::optional<FlowTarget> target);
    const std::optional<QUuid>& selectedStepID() const; void setSelectedStepID(std::optional<QUuid> id);
    const QSet<QUuid>& selectedStepIDs() const; void setSelectedStepIDs(QSet<QUuid> ids);
    const std::optional<QString>& selectedCableID() const; void setSelectedCableID(std::optional<QString> id);
    const std::optional<QUuid>& editingModuleID() const; void setEditingModuleID(std::optional<QUuid> id);
    const std::optional<QUuid>& currentPaperID() const; void setCurrentPaperID(std::optional<QUuid> id);
    bool canPaste() const; void setCanPaste(bool can);

    // What the window asks its shell to show
    std::optional<ActiveSheet> activeSheet() const; void setActiveSheet(std::optional<ActiveSheet> sheet);
    const QString& appSheetTab() const; void setAppSheetTab(QString tab);
    bool isPlaceholder() const; void setIsPlaceholder(bool placeholder);
    bool isFinding() const; void setIsFinding(bool finding);
    bool wantsDataWindow() const; void setWantsDataWindow(bool wants);
    // The table the data window is asked to show until the window takes the request; none for
    // whichever it shows.
    const std::optional<QString>& dataWindowTable() const;
    std::optional<QString> takeDataWindowTable();
    // Asks for the data window, showing the named table (none: whichever it shows).
    void requestDataWindow(std::optional<QString> table);
    bool wantsVariableWindow() const; void setWantsVariableWindow(bool wants);
    bool wantsModuleWindow() const; void setWantsModuleWindow(bool wants);
    bool wantsTestWindow() const; void setWantsTestWindow(bool wants);
    bool wantsPaperWindow() const; void setWantsPaperWindow(bool wants);
    SidebarTab sidebarTab() const; void setSidebarTab(SidebarTab tab);

    // Trying and walking a flow
    std::optional<qint64> walkPosition() const; void setWalkPosition(std::optional<qint64> position);
    // Whether the last walk step found the flow ended before the steps it was allowed (a call
    // skipped, a branch not taken): the walk stands at the flow's end, at its position.
    bool walkReachedTheEnd() const;
    const std::optional<QUuid>& walkingStepID() const; void setWalkingStepID(std::optional<QUuid> id);
    const ActionRulePtr& walkingInsideModule() const; void setWalkingInsideModule(ActionRulePtr step);
    const std::optional<FlowTarget>& walkTarget() const; void setWalkTarget(std::optional<FlowTarget> target);
    bool wireShowsScreen() const; void setWireShowsScreen(bool shows);
    const QHash<QUuid, StepTrace::Outcome>& tryOutcomes() const;
    void setTryOutcomes(QHash<QUuid, StepTrace::Outcome> outcomes);

    // Work under way and its results
    const std::optional<PermissionAsk>& permissionAsk() const;
    void setPermissionAsk(std::optional<PermissionAsk> ask);
    const QHash<QUuid, TestResult>& testResults() const;
    // Verdicts of the app as it stands (read with the project, or brought by a caller).
    void setTestResults(QHash<QUuid, TestResult> results);
    // One test's latest result, set without copying or comparing the others', made on the app as
    // it stood at `appRevision` (as it stands, without one).
    void setTestResult(const QUuid& id, TestResult result, std::optional<qint64> appRevision = std::nullopt);
    void removeTestResult(const QUuid& id);
    // Counts the changes of the app: every change but one of its tests alone. An undo or a redo
    // is a change like any other, unless it only takes back or makes again a change of the tests.
    qint64 appRevision() const;
    // Whether the test's verdict was made on the app as it stands; false without a verdict. A
    // verdict made before a change (an undo included) stays, as the last thing the test showed,
    // but it says nothing of the app in the window.
    bool testResultIsCurrent(const QUuid& id) const;
    // The verdicts that are current: what a save keeps with the tests.
    QHash<QUuid, TestResult> currentTestResults() const;
    // The verdicts of these tests are of the app as it stands again: for a change that touches
    // nothing a test runs on (the build number an export moves on).
    void carryTestResults(const QList<QUuid>& ids);
    // How far the full run of the tests under way is; none while no full run is under way.
    const std::optional<WorkProgress>& testRunProgress() const;
    void setTestRunProgress(std::optional<WorkProgress> progress);
    const std::optional<QDateTime>& lastTestRun() const; void setLastTestRun(std::optional<QDateTime> when);
    const QList<ExportProblem>& problems() const; void setProblems(QList<ExportProblem> problems);
    qint64 problemsRevision() const; void setProblemsRevision(qint64 revision);
    const std::optional<QString>& vidozoProgress() const;
    void setVidozoProgress(std::optional<QString> progress);
    const QSet<QUuid>& loadingTableIDs() const; void setLoadingTableIDs(QSet<QUuid> ids);
    const std::optional<PendingImport>& pendingImport() const;
    void setPendingImport(std::optional<PendingImport> pending);
    const std::optional<WorkProgress>& work() const; void setWork(std::optional<WorkProgress> work);
    // Replaces the done count of the work shown; nothing while no work is shown.
    void setWorkDone(qint64 done);

    bool isPreviewing() const;
    bool showsAppSheet() const;
    // True shows the app sheet in place of any other; false closes whatever sheet is shown.
    void setShowsAppSheet(bool shows);

    // --- Constants and plain state

    ActivityLog& log() const;
    // Puts a question to the person through the window's prompter: the position of the chosen
    // button; none when it was dismissed or the window has no way to ask.
    std::optional<qsizetype> ask(const Prompter::Question& question) const;
    const std::shared_ptr<StorePreview>& runtime() const;
    DeviceRunner& devices() const;
    LiveRun& live() const;
    const std::shared_ptr<Clock>& clock() const;
    const QList<QByteArray>& pasteboard() const;
    const QList<Snapshot>& undoStack() const;
    const QList<Snapshot>& redoStack() const;
    const std::optional<Snapshot>& lastSnapshot() const;
    const QDateTime& lastSnapshotTime() const;
    bool isRestoring() const;
    // Sets the restoring flag; recording does nothing while it is set.
    void setIsRestoring(bool restoring);

    // --- Undo history

    // (A command marks its change through the store's core, StoreCore.h: only the store marks.)
    // The screens a rename of the text can change: those whose last snapshot mentions it (every
    // screen when there is no such snapshot to go by).
    StoreChange screensMentioning(const QString& text) const;
    std::optional<Snapshot> makeSnapshot() const;
    // (The history's writers, recording, resetting and restoring a snapshot and the counts, are the
    // store's own, reached through its core.)
    void undo();
    void redo();

signals:
    void projectChanged(); void documentURLChanged(); void currentScreenIDChanged();
    void selectedObjectIDChanged(); void selectedTriggerChanged(); void deviceSizeChanged();
    void zoomChanged(); void modeChanged(); void flowTargetChanged();
    void selectedStepIDChanged(); void selectedStepIDsChanged(); void selectedCableIDChanged();
    void walkPositionChanged(); void walkingStepIDChanged(); void walkingInsideModuleChanged();
    void walkTargetChanged(); void wireShowsScreenChanged(); void permissionAskChanged();
    void testResultsChanged(); void lastTestRunChanged(); void revisionChanged();
    void testRunProgressChanged(); void testRunEnded();
    void statusMessageChanged(); void activeSheetChanged(); void isPlaceholderChanged();
    void isFindingChanged(); void appSheetTabChanged(); void wantsDataWindowChanged(); void dataWindowTableChanged();
    void wantsVariableWindowChanged(); void wantsModuleWindowChanged(); void wantsTestWindowChanged(); void wantsPaperWindowChanged();
    void currentPaperIDChanged(); void sidebarTabChanged(); void selectionIDsChanged();
    void canPasteChanged(); void editingModuleIDChanged(); void tryOutcomesChanged();
    void problemsChanged(); void problemsRevisionChanged(); void vidozoProgressChanged();
    void loadingTableIDsChanged(); void pendingImportChanged(); void workChanged();
    void undoCountChanged(); void redoCountChanged(); void hasUnsavedChangesChanged();
    // What the revision announced next changed: sent just before revisionChanged, for every
    // revision, so a view can skip what the change leaves alone.
    void edited(const kv::StoreEdit& edit);

private:
    // The families reach the store through its public methods and, for the rest, through its core
    // (StoreCore.h), which alone reaches the state and the helpers below.
    friend class StoreCore;

    struct Private;

    template <class T> void assign(T& field, T value, void (ProjectStore::*changed)());

    // The history and the document as only the store's commands change them (StoreCore forwards).
    void setProject(KelvasterProjectPtr project);
    void setRevision(qint64 revision);
    void setHasUnsavedChanges(bool unsaved);
    void setUndoCount(qint64 count);
    void setRedoCount(qint64 count);
    void recordSnapshot();
    void resetHistory();
    // `rename`: made on the screens as they stand where their bytes show that it gives the state's.
    // `leaving`: the screens of the state left, on Undo and Redo; the window then shows a screen the
    // step changed, so that the person sees what was taken back or made again.
    void restoreSnapshot(const Snapshot& snapshot, const std::optional<StoreRename>& rename = std::nullopt,
                         const QList<StoreSnapshot::Screen>* leaving = nullptr);

    // The first screen of a project that opens first: its start screen, else its first screen,
    // else a fresh id that names no screen.
    static QUuid openingScreenID(const KelvasterProject& project);
    // Counts a new revision without recording an undo step, for projects that arrive whole.
    void countRevision();
    // The revision count of a change whose snapshot was just recorded.
    void countSnapshotRevision(const StoreEdit& edit = StoreEdit::everything());
    // The snapshot of the project now, writing afresh what the change touched.
    std::optional<Snapshot> writeSnapshot(const StoreChange& touched);
    // The same with the screen shown and the object selected given.
    std::optional<Snapshot> writeSnapshot(const StoreChange& touched, const QUuid& shown,
                                          const std::optional<QUuid>& selected);
    // The snapshot of a change to record; `asItWas` tells whether a change that may leave the
    // project as it was did (then nothing is to be recorded).
    std::optional<Snapshot> snapshotOfChange(const StoreChange& touched, bool* asItWas);
    // The state now as Undo or Redo leaves it for the other stack, and the rename that made it.
    std::pair<std::optional<Snapshot>, std::optional<StoreRename>> snapshotLeaving();
    // Records the snapshot of a change and counts it, writing afresh what the change touched.
    void recordChange(const StoreChange& touched);
    // The mark of a change: held back by an open batch, else recorded.
    void markChange(const StoreChange& touched);
    // Marks a change of the owner's steps: of its object's screen, or of anything for a module.
    void markOwnerChanged(const StepOwner& owner);
    // Starts a play of the project on the current screen once the caller has returned.
    void startPlayLater();

    std::unique_ptr<Private> d;
};

} // namespace kv


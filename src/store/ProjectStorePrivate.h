#pragma once

// The state behind ProjectStore, for the store itself only (its command families reach what they
// need of it through the core, StoreCore.h). The document part is the project and how the window
// shows it; beside it sit parts with one job each: the undo history and its snapshots, the
// selection, the requests for sheets and windows, the walk through a flow, and the phone runs.

#include "store/StoreCore.h"

#include "analysis/ExportChecks.h"
#include "store/ChangeMarks.h"
#include "store/SnapshotWriter.h"
#include "store/UndoHistory.h"

#include <QSettings>

namespace kv {

// What is selected: objects on the canvas, the trigger, the steps and cable on the wiring board,
// the module and paper being edited.
struct StoreSelection
{
    std::optional<QUuid> selectedObjectID;
    QSet<QUuid> selectionIDs;
    std::optional<ActionTrigger> selectedTrigger;
    std::optional<StoreFlowTarget> flowTarget;
    std::optional<QUuid> selectedStepID;
    QSet<QUuid> selectedStepIDs;
    std::optional<QString> selectedCableID;
    std::optional<QUuid> editingModuleID;
    std::optional<QUuid> currentPaperID;
};

// What the window asks its shell to show: the sheet, the side windows, the sidebar's tab.
struct WindowRequests
{
    std::optional<ProjectStore::ActiveSheet> activeSheet;
    QString appSheetTab = u"App"_qs;
    bool isPlaceholder = false;
    bool isFinding = false;
    bool wantsDataWindow = false;
    std::optional<QString> dataWindowTable;
    bool wantsVariableWindow = false;
    bool wantsModuleWindow = false;
    bool wantsTestWindow = false;
    bool wantsPaperWindow = false;
    ProjectStore::SidebarTab sidebarTab = ProjectStore::SidebarTab::inspector;
};

// Trying and walking a flow in the preview. Overlapping walk steps: the latest one counts, earlier
// ones drop their results.
struct StoreWalk
{
    std::optional<qint64> walkPosition;
    std::optional<QUuid> walkingStepID;
    ActionRulePtr walkingInsideModule;
    std::optional<StoreFlowTarget> walkTarget;
    bool wireShowsScreen = false;
    QHash<QUuid, StepTrace::Outcome> tryOutcomes;
    quint64 generation = 0;
    // The last walk step took fewer steps than it was allowed: the flow ended there.
    bool reachedTheEnd = false;
    // The mode the window was in when the walk began, which its end goes back to.
    std::optional<DesignerMode> modeBefore;
};

// Running on simulators and phones. The runner and live run are gone only after everything else
// of the store, so that a run or push under way finds them until the store's own end; the host,
// what the runs read of this window, is gone first, so a late push finds no window.
struct StoreDevices
{
    std::unique_ptr<DeviceRunner> runner;
    std::unique_ptr<LiveRun> live;
    std::shared_ptr<StoreDeviceHost> host;
};

// The undo history, the snapshots that feed it and the marks held back by a change batch.
struct StoreHistory
{
    UndoHistory steps;
    SnapshotWriter writer;
    ChangeMarks marks;
    bool isRestoring = false;
    // Whose steps a drag on the wiring board has moved since it began; marked once when it ends.
    std::optional<StepOwner> placing;
    qint64 undoCount = 0;
    qint64 redoCount = 0;
    // The state the first step goes back to, while not yet written: the project as read from this
    // folder, which every change before it is written takes the state from (each change is
    // recorded, so a project with none recorded is still as read).
    struct UnwrittenBase
    {
        QString folder;
        std::weak_ptr<KelvasterProject> project;
    };
    std::optional<UnwrittenBase> unwrittenBase;
    // How many property writes are under way: their marks may leave the project as it was.
    int propertyWrites = 0;
    // Whether the project had unsaved changes when the step in progress began; a save since makes
    // its start differ from what was saved.
    bool unsavedBeforeStep = true;
    // The project as it was last saved or read, so that an Undo or Redo back to it leaves nothing
    // unsaved; none while no folder holds the project.
    std::optional<StoreSnapshot> saved;
    // What was read is what was saved: the state read is kept as saved once it is written.
    bool savedIsBase = false;
};

// Full runs of the tests: how far the latest one is, and the Stops asked for, which every run
// under way hears between two tests.
struct StoreTestRuns
{
    quint64 started = 0;
    quint64 stops = 0;
    std::optional<WorkProgress> progress;
    // Counts the changes of the app itself: every change but one of its tests alone.
    qint64 appRevision = 0;
    // The app revision each verdict was made on.
    QHash<QUuid, qint64> resultRevisions;
};

struct ProjectStore::Private
{
    explicit Private(ProjectStore& store) : core(store) {}
    ~Private() { devices.host.reset(); }

    StoreCore core;
    StoreDevices devices;
    Services services;
    ActivityLog* log = nullptr;
    ClockHostView* clockHost = nullptr;

    // The document and how the window shows it.
    KelvasterProjectPtr project;
    std::optional<QString> documentURL;
    QUuid currentScreenID;
    DeviceSize deviceSize = DeviceSize::iPhone16;
    std::optional<double> zoom;
    DesignerMode mode = DesignerMode::design;
    StoreModeSwitch modeSwitch;
    qint64 revision = 0;
    bool hasUnsavedChanges = false;
    std::optional<QString> statusMessage;
    StoreStatusKind statusKind = StoreStatusKind::warning;
    std::optional<PermissionAsk> permissionAsk;
    QHash<QUuid, TestResult> testResults;
    std::optional<QDateTime> lastTestRun;
    StoreTestRuns testRuns;
    QList<QByteArray> pasteboard;
    bool canPaste = false;
    QList<ExportProblem> problems;
    qint64 problemsRevision = -1;
    // The checks behind currentProblems, told of every edit as it is made.
    ExportChecks exportChecks;
    std::optional<QString> vidozoProgress;
    QSet<QUuid> loadingTableIDs;
    std::optional<PendingImport> pendingImport;
    std::optional<WorkProgress> work;
    StoreImportWork importWork;

    StoreSelection selection;
    WindowRequests requests;
    StoreWalk walk;
    StoreHistory history;
};

} // namespace kv

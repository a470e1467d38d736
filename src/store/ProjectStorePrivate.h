#pragma once

// The state behind ProjectStore, for the store's own source files only. The document part is the
// project and how the window shows it; beside it sit parts with one job each: the undo history and
// its snapshots, the selection, the requests for sheets and windows, the walk through a flow, and
// the phone runs. It also brings in what the store's commands work with, so that the public header
// can stay light.

#include "store/ProjectStore.h"

#include <atomic>
#include <memory>

#include "ai/PaperFactory.h"
#include "analysis/ExportProblem.h"
#include "core/models/project/DataSituation.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/TestResult.h"
#include "devices/DeviceRunner.h"
#include "devices/DeviceTooling.h"
#include "devices/LiveRun.h"
#include "devices/PhoneReport.h"
#include "devices/StoreLiveRun.h"
#include "import/ModelImport.h"
#include "import/TableImport.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompter.h"
#include "preview/RunningAppAnswers.h"
#include "preview/WorkProgress.h"
#include "storage/ProjectArchive.h"
#include "storage/TableDataSource.h"
#include "store/ChangeMarks.h"
#include "store/PendingImport.h"
#include "store/SnapshotWriter.h"
#include "store/StoreDeviceHost.h"
#include "store/StorePreview.h"
#include "store/TestSentenceReader.h"
#include "store/UndoHistory.h"

#include <QSettings>

namespace kv {

class ClockHostView;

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
    bool wantsVariableWindow = false;
    bool wantsModuleWindow = false;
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
};

struct ProjectStore::Private
{
    ~Private() { devices.host.reset(); }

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
    // Overlapping switches: the latest one counts.
    bool enteringPreview = false;
    quint64 modeGeneration = 0;
    qint64 revision = 0;
    bool hasUnsavedChanges = false;
    std::optional<QString> statusMessage;
    std::optional<PermissionAsk> permissionAsk;
    QHash<QUuid, TestResult> testResults;
    std::optional<QDateTime> lastTestRun;
    QList<QByteArray> pasteboard;
    bool canPaste = false;
    QList<ExportProblem> problems;
    qint64 problemsRevision = -1;
    std::optional<QString> vidozoProgress;
    QSet<QUuid> loadingTableIDs;
    std::optional<PendingImport> pendingImport;
    std::optional<WorkProgress> work;
    std::shared_ptr<std::atomic<bool>> importStop; // the stop flag of the import under way
    std::shared_ptr<std::atomic<bool>> readStop;   // the stop flag of the file being read for import
    QString readingFile;                           // the name of that file

    StoreSelection selection;
    WindowRequests requests;
    StoreWalk walk;
    StoreHistory history;
};

} // namespace kv

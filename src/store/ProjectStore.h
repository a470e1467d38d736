#pragma once

// The editor state of one project window: the project being edited, where it lives on disk, what
// is selected and shown, the requests for further windows, the undo history, the clipboard, and
// every command that changes the project. Each observable property announces itself through its
// own signal, and only when its value really changes (a few, without equality, on every write).
//
// This class is the one face of the store. Its state lives in parts, each with one job, behind a
// private implementation (ProjectStorePrivate.h, inside this folder only): the undo history and
// the snapshots it keeps, the selection, the requests for sheets and windows, the walk through a
// flow, and the phone runs. Commands are grouped by topic, one source file per group.
//
// A command changes the project and then marks the change once: markChanged(), or
// markChanged(object) when the edit stayed on one object's screen (a far cheaper undo snapshot).
// A command made of several marking steps opens a ChangeBatch first, so that it stays one undo
// step and one revision however long its snapshots take.

#include "core/authoring/CanvasTemplate.h"
#include "core/models/project/DeviceSize.h"
#include "core/models/project/ProjectVariable.h"
#include "platform/Clock.h"
#include "platform/FilePicker.h"
#include "preview/StepTrace.h"
#include "storage/BulkRows.h"
#include "store/ActivityLog.h"
#include "store/DesignerMode.h"
#include "store/StoreTypes.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace kv {

enum class ColumnType;
enum class DataSituation;
enum class PaperBlockKind;
enum class PaperLook;
namespace PaperFactory {
enum class Purpose;
}
namespace ModelImport {
struct Piece;
}

class ActionRule;
class AppArea;
class DesktopOpener;
class DeviceRunner;
class DeviceTooling;
class EventHandler;
class KCalendar;
class KCamera;
class KCanvas;
class KDocument;
class KListBox;
class KMap;
class KModel;
class KScreen;
class KelvaModule;
class KelvasterObject;
class KelvasterPaper;
class KelvasterProject;
class LiveRun;
class ModuleParameter;
class PaperBlock;
class PreviewRuntime;
class Prompter;
class StoreLiveRun;
class StorePreview;
class TestSentenceReader;
struct AppPreference;
struct AppTest;
struct DataSourceError;
struct DatabaseTable;
struct ExportProblem;
struct HandlerNote;
struct PhoneReport;
struct RunDevice;
struct RunningApp;
struct StoreImportedTable;
struct StorePendingImport;
struct TestResult;
struct WorkProgress;

using ActionRulePtr = std::shared_ptr<ActionRule>;
using AppAreaPtr = std::shared_ptr<AppArea>;
using EventHandlerPtr = std::shared_ptr<EventHandler>;
using KScreenPtr = std::shared_ptr<KScreen>;
using KelvaModulePtr = std::shared_ptr<KelvaModule>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;
using KelvasterPaperPtr = std::shared_ptr<KelvasterPaper>;
using KelvasterProjectPtr = std::shared_ptr<KelvasterProject>;
using ModuleParameterPtr = std::shared_ptr<ModuleParameter>;
using PaperBlockPtr = std::shared_ptr<PaperBlock>;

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
    std::shared_ptr<StoreLiveRun> live;             // none: the store's own live run
    std::shared_ptr<DeviceTooling> deviceTooling;   // none: this system's device tooling
    std::shared_ptr<QSettings> settings;            // the designer's settings; none: the user's own
    std::shared_ptr<TestSentenceReader> testReader; // none: the rules and the on-device model
    QString samplesFolder;                          // empty: the designer's samples folder
};

class ProjectStore final : public QObject
{
    Q_OBJECT
public:
    // --- Nested types

    // The value types, defined in StoreTypes.h and PendingImport.h.
    using SidebarTab = StoreSidebarTab;
    using Starter = StoreStarter;
    using ActiveSheet = StoreActiveSheet;
    using FlowTarget = StoreFlowTarget;
    using StepChain = StoreStepChain;
    using OwnedStep = StoreOwnedStep;
    using PermissionAsk = StorePermissionAsk;
    using DragPayload = StoreDragPayload;
    using Snapshot = StoreSnapshot;
    using PendingImport = StorePendingImport;
    using ImportedTable = StoreImportedTable;
    using Services = ProjectStoreServices;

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
    const KelvasterProjectPtr& project() const; void setProject(KelvasterProjectPtr project);
    const std::optional<QString>& documentURL() const; void setDocumentURL(std::optional<QString> url);
    const QUuid& currentScreenID() const; void setCurrentScreenID(QUuid id);
    DeviceSize deviceSize() const; void setDeviceSize(DeviceSize size);
    std::optional<double> zoom() const; void setZoom(std::optional<double> zoom);
    DesignerMode mode() const; void setMode(DesignerMode mode);
    qint64 revision() const; void setRevision(qint64 revision);
    bool hasUnsavedChanges() const; void setHasUnsavedChanges(bool unsaved);
    const std::optional<QString>& statusMessage() const;
    void setStatusMessage(std::optional<QString> message);
    qint64 undoCount() const; void setUndoCount(qint64 count);
    qint64 redoCount() const; void setRedoCount(qint64 count);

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
    bool wantsVariableWindow() const; void setWantsVariableWindow(bool wants);
    bool wantsModuleWindow() const; void setWantsModuleWindow(bool wants);
    bool wantsPaperWindow() const; void setWantsPaperWindow(bool wants);
    SidebarTab sidebarTab() const; void setSidebarTab(SidebarTab tab);

    // Trying and walking a flow
    std::optional<qint64> walkPosition() const; void setWalkPosition(std::optional<qint64> position);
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
    void setTestResults(QHash<QUuid, TestResult> results);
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

    // --- Change mark and undo history

    void markChanged();
    // The same for a change that touched only the object's screen (the object and its handlers):
    // the snapshot writes that screen afresh and keeps the bytes of the others from the last one.
    // An object on no screen (the app) counts as a change of anything.
    void markChanged(const KelvasterObject& touched);
    std::optional<Snapshot> makeSnapshot() const;
    void recordSnapshot();
    void resetHistory();
    void restoreSnapshot(const Snapshot& snapshot);
    void undo();
    void redo();

    // --- Step lists

    // The top-level steps of a module, or of an object's handler for a trigger; empty when missing.
    QList<ActionRulePtr> ownerSteps(const StepOwner& owner) const;
    static QList<ActionRulePtr> flattenSteps(const QList<ActionRulePtr>& steps);
    // The steps of every module, then of every handler of every object of every screen.
    QList<ActionRulePtr> topLevelSteps() const;
    // Every module, then every handler of every object of every screen.
    QList<StepOwner> stepOwners() const;
    QList<ActionRulePtr> flowSteps(const StepOwner& owner) const;
    // Stores the owner's own steps; an existing object without a handler for the trigger gets one.
    // Storing never marks the change: the caller marks once its whole edit is done.
    void setOwnerSteps(const StepOwner& owner, const QList<ActionRulePtr>& steps);
    // The chain naming the list that holds the step, searched level by level and only inside steps
    // that hold nested lists; none when not found.
    static std::optional<StepChain> findChain(const QList<ActionRulePtr>& steps, const StepChain& chain,
                                              const QUuid& stepID);
    // The chain of the step inside the owner's own steps, the owner's own list when not found.
    StepChain chainOf(const StepOwner& owner, const QUuid& stepID) const;
    QList<ActionRulePtr> chainSteps(const StepOwner& owner, const StepChain& chain) const;
    void setChainSteps(const StepOwner& owner, const StepChain& chain, const QList<ActionRulePtr>& steps);
    void deleteStep(const ActionRulePtr& step, const StepOwner& owner);
    // Places the step right after the anchor. A move that could lose the step (anchor inside it, or
    // either step not where its chain says) is refused and changes nothing.
    void moveStep(const ActionRulePtr& step, const ActionRulePtr& anchor, const StepOwner& owner);
    void moveStepToStart(const ActionRulePtr& step, const StepOwner& owner, const StepChain& target);

    // --- Step gaps: the fields of one step, addressed by its owner and id, edited one change at a time

    // The owner's step with that id, nested steps included; null when it is gone.
    ActionRulePtr ownedStep(const StepOwner& owner, const QUuid& stepID) const;
    // Applies the edit to that step and marks the change once; false, with nothing marked, when the
    // step is gone.
    bool editStep(const StepOwner& owner, const QUuid& stepID, const std::function<void(ActionRule&)>& edit);

    // --- Modules and handlers

    void renameModule(const KelvaModulePtr& module, const QString& name);
    void deleteModule(const KelvaModulePtr& module);
    void addModuleParameter(const KelvaModulePtr& module);
    void removeModuleParameter(const ModuleParameterPtr& parameter, const KelvaModulePtr& module);
    // Appends a new step of the verb, with its default values, to the owner's own steps; an object
    // without a handler for the trigger gets one. Marks the change; gives the step, none when the
    // owner names nothing.
    ActionRulePtr addStep(ActionVerb verb, const StepOwner& owner);
    EventHandlerPtr replaceHandlerWithStep(ActionVerb verb, const KelvasterObjectPtr& object,
                                           ActionTrigger trigger);
    ActionRulePtr appendStepToHandler(ActionVerb verb, const KelvasterObjectPtr& object,
                                      ActionTrigger trigger);
    KScreenPtr screenForOwner(const StepOwner& owner) const;
    QString ownerName(const StepOwner& owner) const;
    // Moves the owner's steps into a new module and leaves one call of it in their place.
    KelvaModulePtr extractModule(const StepOwner& owner, const QString& name);
    void addHandlerNote(const HandlerNote& note, const KelvasterObjectPtr& object, ActionTrigger trigger);

    // --- Starters, designs and built-in examples

    // "com.example." and the name's letters and digits (any script), lower-cased.
    static QString starterBundleIdentifier(const QString& name);
    static KelvasterProjectPtr starterProject(Starter starter, const QString& name);
    void newProject(Starter starter, const QString& name, bool asks);
    // Takes a whole project in: history afresh, the start screen current, one success entry, and
    // the change mark last, so the adopted project counts as unsaved with one undo step.
    void adopt(KelvasterProjectPtr project, const std::optional<QString>& folder, const QString& entry);
    QString samplesFolder() const;
    void useDesign(KelvasterProjectPtr project);
    void openExample();
    void openAddressBook(bool asks);
    // Opens the trading-business example, building it in the background when its saved copy will
    // not do; `completion` hears false when the person declined, true once the build has ended.
    // Ignored while a build runs.
    void openVidozo(bool small, bool asks, std::function<void(bool)> completion = {});
    // Shows a build's progress; callable from any thread, applied on the main thread.
    static void vidozoProgressReport(QPointer<ProjectStore> store, const QString& text, double fraction);
    void openVidozoSucceeded(KelvasterProjectPtr project);
    void openVidozoFailed(const QString& error);

    // --- App tests

    // Reads the sentence into test steps, appends the test, marks the change and runs it once in a
    // task of its own; fails with the reader's sentence, changing nothing.
    QCoro::Task<std::expected<AppTest, QString>> addTest(QString sentence, bool spoken);
    void removeTest(const QUuid& id);
    QCoro::Task<TestResult> runTest(AppTest test);
    // Runs the tests there are now, one after another, and sums them up in the log; the red ones.
    QCoro::Task<QList<AppTest>> runAllTests();

    // --- Papers

    KelvasterPaperPtr currentPaper() const;
    QString freePaperName(const QString& word) const;
    PaperLook lookForNewPaper() const;
    // A new paper of the kind, filled with starter blocks for the table (a letter without one),
    // appended and made current.
    KelvasterPaperPtr addPaper(PaperFactory::Purpose kind, const std::optional<DatabaseTable>& table);
    void selectPaper(const KelvasterPaperPtr& paper);
    void duplicatePaper(const KelvasterPaperPtr& paper);
    void removePaper(const KelvasterPaperPtr& paper);
    bool renamePaper(const KelvasterPaperPtr& paper, const QString& name);
    // Paints the paper over its table's rows into a new PDF file and opens it; the file, or none.
    std::optional<QString> printPaper(const KelvasterPaperPtr& paper, bool overEveryRow);
    PaperBlockPtr addBlock(PaperBlockKind kind, const KelvasterPaperPtr& paper, const PaperBlockPtr& after);
    static void insertBlock(const PaperBlockPtr& block, const KelvasterPaperPtr& paper,
                            const PaperBlockPtr& anchor);
    static bool insertBlockAfter(const PaperBlockPtr& block, const QUuid& anchor,
                                 QList<PaperBlockPtr>& blocks);
    static bool moveBlock(const QUuid& id, qint64 offset, QList<PaperBlockPtr>& blocks);
    static void removeBlock(const QUuid& id, QList<PaperBlockPtr>& blocks);
    static void freshBlockIDs(const QList<PaperBlockPtr>& blocks);
    // Every make-a-PDF step: the screens' handlers, then the modules, then the app's handlers.
    QList<ActionRulePtr> allSteps() const;
    std::optional<QString> dataFolder() const;

    // --- Export

    // The export problems of the project as it is now, worked out at most once per revision.
    const QList<ExportProblem>& currentProblems();
    QCoro::Task<> exportProject();

    // --- Phone runs and reports

    // Runs the project on the device and says in the status message how it went.
    QCoro::Task<> runOnDevice(RunDevice device);
    // Turns live run on for the device and pushes the current revision at once.
    void startLiveRun(const RunDevice& device);
    // Logs that reports are being fetched and fetches them in the background; returns at once.
    void fetchReports(const RunDevice& device);
    void fetchPhoneReports(const RunDevice& device) { fetchReports(device); }
    // Fetches the reports on this thread, shows them and returns them.
    QList<PhoneReport> fetchReportsNow(const RunDevice& device);
    // Writes the reports into the log, each headline followed by its alert and trace, and counts
    // them in the status message.
    void showReports(const QList<PhoneReport>& reports, const RunDevice& device);

    // --- Phone capabilities

    void setCapability(AppCapability::Kind kind, bool declared);
    void setUsageDescription(AppCapability::Kind kind, const QString& sentence);
    // Inserts the steps after the anchor (at the end when it is gone), or raises a permission ask
    // for the first capability they need that the project has not declared.
    void insertSteps(const QList<ActionRulePtr>& steps, const StepOwner& owner, const StepChain& chain,
                     const ActionRulePtr& after);
    void answerPermission(bool allowed, const QString& typedSentence);

    // --- Variables

    void addVariable(const ProjectVariable::Scope& scope);
    void removeVariable(const QUuid& id);
    // Renames the variable and the top-level steps that name it; refuses empty, unchanged and taken names.
    void renameVariable(const ProjectVariable& variable, const QString& name);
    void setVariableName(const QUuid& id, const QString& name);
    void setVariableType(const QUuid& id, ColumnType type);
    void setVariableStartValue(const QUuid& id, const QString& text);
    void setVariableScale(const QUuid& id, qint64 scale);
    void setVariableScale(const QUuid& id, double scale);
    void setVariableRemembered(const QUuid& id, bool remembered);
    void toggleVariableRemembered(const QUuid& id);

    // --- The app's own settings page

    QString addPreferenceGroup();
    AppPreference addPreference(const QString& group);
    void renamePreferenceGroup(const QString& oldName, const QString& newName);
    void movePreference(const QUuid& id, qint64 offset);
    void removePreference(const QUuid& id);
    bool renamePreference(const QString& oldName, const QString& newName);

    // --- The app's areas and their tabs (ProjectStoreAreas.cpp)

    // Appends an area named "Area" (made unique) with the next free preset tint; gives it.
    AppAreaPtr addArea();
    // Removes the area and every mention of it in the area grids' lists.
    void removeArea(const QUuid& id);
    // Swaps the area at the position with its neighbour one step away; nothing past either end.
    void moveArea(qsizetype position, qint64 step);
    // Appends a tab linked to the first screen no tab of the area shows yet ("Tab" with no screen
    // when every screen is shown).
    void addAreaTab(const QUuid& areaID);
    void removeAreaTab(const QUuid& areaID, qsizetype position);

    // --- The wiring board

    void selectStep(const std::optional<QUuid>& id, bool extend);
    std::optional<OwnedStep> ownerOfStep(const QUuid& id) const;
    QList<OwnedStep> selectedStepsInOrder() const;
    void deleteSelectedSteps();
    void deleteSelectedCable();
    ActionRulePtr duplicateStep(const QUuid& id);
    KelvaModulePtr groupNodesIntoModule(const QString& name);
    QString suggestedModuleName() const;

    // --- Document commands

    KScreenPtr currentScreen() const;
    KScreenPtr addScreen();
    KScreenPtr duplicateScreen(const KScreenPtr& screen);
    KelvaModulePtr addModule(const std::optional<QString>& name = std::nullopt);
    bool save();
    bool saveAs();
    bool showOpenPanel();
    // The open or save panel of the store's picker; none when cancelled or when there is no picker.
    std::optional<QString> choose(const FilePicker::Request& request) const;
    void revealInFinder();
    void reloadSample(bool ask);
    bool confirmDiscardingChanges(const QString& reason);
    void showFlow(const KelvasterObjectPtr& object, std::optional<ActionTrigger> trigger = std::nullopt);
    std::optional<ActionTrigger> shownTrigger(const KelvasterObject& object) const;
    static QStringList countPhrases(const QList<std::pair<qint64, QString>>& counts);
    std::optional<QString> assetURL(const QString& fileName) const;
    void chooseAppIcon();

    // --- Opening projects

    bool openProject(const QString& folder, bool remember);
    void openBuiltProject(KelvasterProjectPtr project, const QString& folder, const QString& title);
    std::optional<QString> recentProjectURL() const;
    void rememberRecentProject(const QString& folder);
    bool openRecentProject();
    void markSaved();

    // --- Selection (the canvas, the navigator, the find panel)

    void select(const KelvasterObjectPtr& object);
    bool isSelected(const KelvasterObject& object) const;
    void toggleSelection(const KelvasterObjectPtr& object);
    void selectObjectByID(const KelvasterObjectPtr& object, const KScreenPtr& screen);
    void showScreen(const KScreenPtr& screen);
    void followJump(const QString& screenName, const std::optional<QString>& objectName);

    KelvasterObjectPtr selectedObject() const;
    QList<KelvasterObjectPtr> selectedObjects() const;
    KScreenPtr selectedObjectScreen() const;

    // --- Objects and screens

    KelvasterObjectPtr addObject(ObjectKind kind);
    void bindNewCalendar(KCalendar& calendar);
    void addDeviceSize(DeviceSize size);
    bool renameColumn(const QString& oldName, const QString& newName, const QString& tableName);
    void renameObject(const KelvasterObjectPtr& object, const QString& name);
    void moveSelectedBarButton(qint64 offset);
    void deleteScreen(const KScreenPtr& screen);
    void addTabBar();
    void addTabItem();
    void addBarButton(bool right);

    QString addScreenFolder(const std::optional<QString>& name = std::nullopt);
    bool renameScreenFolder(const QString& oldName, const QString& newName);
    void moveScreenFolder(const QString& name, qint64 offset);
    void removeScreenFolder(const QString& name);
    void moveScreenToFolder(const KScreenPtr& screen, const QString& folder);

    // --- Clipboard and drops

    void copySelection();
    KelvasterObjectPtr paste();
    KelvasterObjectPtr duplicateSelection();
    void deleteSelection();
    KelvasterObjectPtr pasteHandlers(const QByteArray& clipping, const KScreenPtr& screen,
                                     const std::optional<QUuid>& anchor);
    void drop(const DragPayload& payload, qint64 position);

    // --- Sample data for rich controls

    void makeAppointmentsTable(KCalendar& calendar);
    void addCalendarColumns(const QString& tableName, KCalendar& calendar);
    void addShapeColumns(const QString& tableName);
    void addPartColumns(const QString& tableName);
    void addPlaceColumns(const QString& tableName);
    void addCaptureColumns(const QString& tableName);
    void fillFromTemplate(CanvasTemplate which, const QString& tableName, KCanvas* canvas = nullptr);
    void makePlacesTable(KMap& map);
    void declareCapability(AppCapability::Kind kind);
    void bindTable(KListBox& list, const std::optional<QString>& tableName);
    void ensureModelColumns(const QString& tableName);

    // --- Tables

    DatabaseTable addTable();
    void deleteTable(const DatabaseTable& table);
    bool renameTable(const QString& oldName, const QString& newName);
    void updateTable(const DatabaseTable& table);
    KScreenPtr buildScreens(const DatabaseTable& table);
    void reloadTableRows(const DatabaseTable& table, std::function<void(bool)> completion = {});
    void finishTableReload(const std::expected<BulkRows::Page, DataSourceError>& answer,
                           const DatabaseTable& table, std::function<void(bool)> completion);
    void importDataFile(const DatabaseTable& table);
    QString uniqueTableName(const QString& base) const;

    // --- Table import

    void chooseImportFile();
    // Reads the file into a pending import; false when it could not be read, with the reason on
    // the status line and an earlier pending import left as it was.
    bool prepareImport(const QString& url);
    // The completion hears the names of the tables that arrived, empty when none did; it is called
    // in every case, also when the import does not start or the window closed meanwhile.
    void importChosenTables(const PendingImport& pending, std::function<void(QStringList)> completion = {});

    void applyImport(const QList<ImportedTable>& tables, const QString& url, const QStringList& failures,
                     const QMap<QString, qint64>& lineBreaks,
                     const std::function<void(QStringList)>& completion);

    // --- Asset imports

    std::optional<QString> assetsFolder() const;
    std::optional<QString> importImage();
    std::optional<qint64> importParts(const std::shared_ptr<KModel>& model, const QString& folder);
    static QStringList partFiles(const QString& folder);
    static QList<ModelImport::Piece> readParts(const QStringList& files);
    void applyImportedParts(QList<ModelImport::Piece> pieces, const QStringList& files,
                            const std::shared_ptr<KModel>& model, const QString& assets);
    static QString ensureColumn(const QString& wanted, const QString& fallback, ColumnType type,
                                DatabaseTable& table);
    QString dayKeyFromToday(qint64 days) const;

    void importModelFile(KModel& model);
    void importDocument(KDocument& document);
    void importMLModel(KCamera& camera);
    void choosePartsFolder(const std::shared_ptr<KModel>& model);

    // --- Designer mode

    // The play the preview shows; none when the store was given a preview double.
    std::shared_ptr<PreviewRuntime> playRuntime() const;
    // What the answers about the running app read of this window; without a play of its own an
    // empty runtime, so the facts are the design's.
    RunningApp runningApp() const;
    // Switches between designing and playing; entering preview starts the play afresh from the
    // project folder, on the current screen, and shows preview only once it has started.
    QCoro::Task<> switchMode(DesignerMode mode);
    void setSituation(DataSituation situation);
    QCoro::Task<> simulateSystemEvent(ActionTrigger trigger);

    // --- Trying and walking flows

    QCoro::Task<> tryFlow(KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen);
    QCoro::Task<> walkFlow(qint64 count, KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen);
    void endWalk();
    // "10 ran, 2 refused": each outcome's count and word, sorted as texts.
    static QString tryOutcomeSummary(const QHash<QUuid, StepTrace::Outcome>& outcomes);
    // The step of the list (or of its nested lists) through which the step is reached: itself, or
    // the module call that leads to it.
    std::optional<QUuid> stepLeadingTo(const QList<ActionRulePtr>& steps, qint64 depth,
                                       const QUuid& id) const;
    qint64 countSteps(const QList<ActionRulePtr>& steps, qint64 depth) const;

    // --- Re-chaining steps on the wiring board (ProjectStoreWire.cpp)

    // Takes the step out of whichever flow holds it and puts it right after `after` (a step of the
    // target owner), or at the start of the target owner's list at `chain` when no step to follow
    // is given; one change mark. Refused, changing nothing, when the step or the place is not
    // found, when the step would follow itself, or when the place lies inside the moved step (it
    // would be lost with it). True when it moved.
    bool rechainStep(const QUuid& stepID, const StepOwner& target, const StepChain& chain,
                     const std::optional<QUuid>& after);

    // --- Data window: stopping a table import, rows of a table kept in a data file

    // Stops the copy importChosenTables started: it ends at its next batch of rows, every data file
    // it was writing is removed, the project stays as it was and the status line says so. Nothing
    // while no import runs.
    void cancelImport();
    bool isImporting() const;
    // The delimited data file a table's rows are read from, inside the project's data folder; none
    // for a table of another kind, a JSON file, a project never saved or a file that is not there.
    std::optional<QString> tableDataFile(const DatabaseTable& table) const;

signals:
    void projectChanged(); void documentURLChanged(); void currentScreenIDChanged();
    void selectedObjectIDChanged(); void selectedTriggerChanged(); void deviceSizeChanged();
    void zoomChanged(); void modeChanged(); void flowTargetChanged();
    void selectedStepIDChanged(); void selectedStepIDsChanged(); void selectedCableIDChanged();
    void walkPositionChanged(); void walkingStepIDChanged(); void walkingInsideModuleChanged();
    void walkTargetChanged(); void wireShowsScreenChanged(); void permissionAskChanged();
    void testResultsChanged(); void lastTestRunChanged(); void revisionChanged();
    void statusMessageChanged(); void activeSheetChanged(); void isPlaceholderChanged();
    void isFindingChanged(); void appSheetTabChanged(); void wantsDataWindowChanged();
    void wantsVariableWindowChanged(); void wantsModuleWindowChanged(); void wantsPaperWindowChanged();
    void currentPaperIDChanged(); void sidebarTabChanged(); void selectionIDsChanged();
    void canPasteChanged(); void editingModuleIDChanged(); void tryOutcomesChanged();
    void problemsChanged(); void problemsRevisionChanged(); void vidozoProgressChanged();
    void loadingTableIDsChanged(); void pendingImportChanged(); void workChanged();
    void undoCountChanged(); void redoCountChanged(); void hasUnsavedChangesChanged();

private:
    struct Private;

    template <class T> void assign(T& field, T value, void (ProjectStore::*changed)());

    // The first screen of a project that opens first: its start screen, else its first screen,
    // else a fresh id that names no screen.
    static QUuid openingScreenID(const KelvasterProject& project);
    // Counts a new revision without recording an undo step, for projects that arrive whole.
    void countRevision();
    // The revision count of a change whose snapshot was just recorded.
    void countSnapshotRevision();
    // Records the snapshot of a change and counts it: the whole project, or only the screen given.
    void recordChange(const KScreen* touched);
    // Marks a change of the owner's steps: of its object's screen, or of anything for a module.
    void markOwnerChanged(const StepOwner& owner);
    // Puts a whole project into the window: history afresh, the folder as its document and the
    // preview's, the opening screen current and selected, no multi-selection.
    void takeIn(KelvasterProjectPtr project, const std::optional<QString>& folder);
    // "Opened <title> — n screens, n tables, n areas": the log's line for a built project.
    static QString openedEntry(const QString& title, const KelvasterProject& project);
    // Starts a play of the project on the current screen once the caller has returned.
    void startPlayLater();
    // Makes the screen current and keeps the primary selection on it.
    void makeCurrent(const KScreen& screen);
    // The selection after a removal or paste: the new primary and multi-selection.
    void selectPasted(const QList<KelvasterObjectPtr>& pasted);
    QByteArray clipping(const KelvasterObject& object) const;
    // Copies a picked file into a folder of the project; gives the stored name or the failure.
    std::expected<QString, QString> copyIntoAssets(const QString& source);
    bool saveInto(const QString& folder);
    void insertAtChain(const QList<ActionRulePtr>& steps, const StepOwner& owner, const StepChain& chain,
                       const ActionRulePtr& after);
    // The problems the export checks find in the project now.
    QList<ExportProblem> checkProject() const;
    // Finds the variable by id, changes it, keeps remembering to app-wide variables and marks the
    // change; nothing when no variable has the id.
    void changeVariable(const QUuid& id, const std::function<void(ProjectVariable&)>& change);

    std::unique_ptr<Private> d;
};

} // namespace kv


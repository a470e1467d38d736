#pragma once

// The editor state of one project window: the project being edited, where it lives on disk, what
// is selected and shown, the requests for further windows, the undo history, the clipboard, and
// every command that changes the project. Each observable property announces itself through its
// own signal, and only when its value really changes (a few, without equality, on every write).

#include "ai/PaperFactory.h"
#include "analysis/ExportProblem.h"
#include "core/authoring/CanvasTemplate.h"
#include "core/models/behaviour/StepOwner.h"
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
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/FilePicker.h"
#include "platform/Prompter.h"
#include "preview/RunningAppAnswers.h"
#include "preview/StepTrace.h"
#include "preview/WorkProgress.h"
#include "storage/ProjectArchive.h"
#include "storage/TableDataSource.h"
#include "store/ActivityLog.h"
#include "store/DesignerMode.h"
#include "store/StorePreview.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace kv {

class ClockHostView;
class KCalendar;
class KCamera;
class KCanvas;
class KDocument;
class KListBox;
class KMap;
class KModel;
class PreviewRuntime;
class StoreDeviceHost;

// What turns a sentence about the app into test steps, and the parts of it it could not read.
class TestSentenceReader
{
public:
    struct Reading
    {
        QList<TestStep> steps;
        QStringList unclear;
    };
    virtual ~TestSentenceReader() = default;
    // Fails with a sentence for the person.
    virtual QCoro::Task<std::expected<Reading, QString>> read(QString sentence,
                                                              KelvasterProjectPtr project) = 0;
};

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

    enum class SidebarTab { inspector, palette };
    // What a new project starts out as; the raw value is also its title.
    enum class Starter { empty, form, listAndDetail, tabApp };
    enum class ActiveSheet { app, newProject, settings, classes };

    // One object's handler for one trigger in one project window: what a wiring-board window shows.
    struct FlowTarget
    {
        QUuid sessionID;
        QUuid objectID;
        ActionTrigger trigger = ActionTrigger::tapped;

        // The object's id in upper case, a hyphen and the trigger's persisted name.
        QString id() const;
        bool operator==(const FlowTarget&) const = default;

        QJsonObject encode() const;
        static FlowTarget decode(JsonReader& reader);
        static std::expected<FlowTarget, JsonError> fromJSON(const QByteArray& bytes);
    };

    // Where a step list lies inside its owner: the owner's own steps, or the then- or else-list of
    // a step.
    struct StepChain
    {
        std::optional<QUuid> parent; // none: the owner's own steps
        bool isThen = true;

        static StepChain top() { return {}; }
        static StepChain inside(const QUuid& parent, bool isThen) { return {parent, isThen}; }
        bool operator==(const StepChain&) const = default;
    };

    // A step together with the owner whose lists hold it: the wiring board's handle on a step.
    struct OwnedStep
    {
        ActionRulePtr step;
        StepOwner owner;
    };

    // Steps that wait for the person to declare the phone capability they need.
    struct PermissionAsk
    {
        QUuid id = QUuid::createUuid();
        AppCapability::Kind kind = AppCapability::Kind::camera;
        QList<ActionRulePtr> rules;
        StepOwner owner;
        StepChain chain;
        ActionRulePtr after;
    };

    // What is being dragged inside a project window, as one plain text.
    struct DragPayload
    {
        struct Kind
        {
            ObjectKind kind;
            bool operator==(const Kind&) const = default;
        };
        struct Object
        {
            QUuid id;
            bool operator==(const Object&) const = default;
        };
        struct Verb
        {
            ActionVerb verb;
            bool operator==(const Verb&) const = default;
        };
        struct Module
        {
            QUuid id;
            bool operator==(const Module&) const = default;
        };
        struct Screen
        {
            QString name;
            bool operator==(const Screen&) const = default;
        };

        std::variant<Kind, Object, Verb, Module, Screen> value;

        QString text() const;
        static std::optional<DragPayload> fromString(QStringView text);
        bool operator==(const DragPayload&) const = default;
    };

    // One state of the project for undo: the archive of the project with the current screen and
    // the selected object as JSON, the tables' rows kept beside it. Rows are values that copy on
    // write, so the snapshots of a project whose big table did not change all share its rows.
    struct Snapshot
    {
        QByteArray archive;             // the archive's JSON, its tables without their rows
        QList<QList<QStringList>> rows; // each table's rows, in the schema's order
        bool operator==(const Snapshot&) const = default;
    };

    // A table import waiting in the import sheet.
    struct PendingImport
    {
        QUuid id = QUuid::createUuid();
        QString url;
        TableImport::Reading reading;
        QSet<QString> chosen;
        QMap<QString, QString> names; // candidate name → the table name it gets
    };

    using Services = ProjectStoreServices;

    // --- Making a store

    // A store on the untitled project, as every new window starts.
    explicit ProjectStore(Services services = {}, QObject* parent = nullptr);
    ProjectStore(KelvasterProjectPtr project, std::optional<QString> documentURL, Services services = {},
                 QObject* parent = nullptr);
    ~ProjectStore() override;

    static KelvasterProjectPtr untitledProject();

    // --- Observable properties

    const KelvasterProjectPtr& project() const { return m_project; }
    void setProject(KelvasterProjectPtr project);
    const std::optional<QString>& documentURL() const { return m_documentURL; }
    void setDocumentURL(std::optional<QString> url);
    const QUuid& currentScreenID() const { return m_currentScreenID; }
    void setCurrentScreenID(QUuid id);
    const std::optional<QUuid>& selectedObjectID() const { return m_selectedObjectID; }
    void setSelectedObjectID(std::optional<QUuid> id);
    std::optional<ActionTrigger> selectedTrigger() const { return m_selectedTrigger; }
    void setSelectedTrigger(std::optional<ActionTrigger> trigger);
    DeviceSize deviceSize() const { return m_deviceSize; }
    void setDeviceSize(DeviceSize size);
    std::optional<double> zoom() const { return m_zoom; }
    void setZoom(std::optional<double> zoom);
    DesignerMode mode() const { return m_mode; }
    void setMode(DesignerMode mode);
    const std::optional<FlowTarget>& flowTarget() const { return m_flowTarget; }
    void setFlowTarget(std::optional<FlowTarget> target);
    const std::optional<QUuid>& selectedStepID() const { return m_selectedStepID; }
    void setSelectedStepID(std::optional<QUuid> id);
    const QSet<QUuid>& selectedStepIDs() const { return m_selectedStepIDs; }
    void setSelectedStepIDs(QSet<QUuid> ids);
    const std::optional<QString>& selectedCableID() const { return m_selectedCableID; }
    void setSelectedCableID(std::optional<QString> id);
    std::optional<qint64> walkPosition() const { return m_walkPosition; }
    void setWalkPosition(std::optional<qint64> position);
    const std::optional<QUuid>& walkingStepID() const { return m_walkingStepID; }
    void setWalkingStepID(std::optional<QUuid> id);
    const ActionRulePtr& walkingInsideModule() const { return m_walkingInsideModule; }
    void setWalkingInsideModule(ActionRulePtr step);
    const std::optional<FlowTarget>& walkTarget() const { return m_walkTarget; }
    void setWalkTarget(std::optional<FlowTarget> target);
    bool wireShowsScreen() const { return m_wireShowsScreen; }
    void setWireShowsScreen(bool shows);
    const std::optional<PermissionAsk>& permissionAsk() const { return m_permissionAsk; }
    void setPermissionAsk(std::optional<PermissionAsk> ask);
    const QHash<QUuid, TestResult>& testResults() const { return m_testResults; }
    void setTestResults(QHash<QUuid, TestResult> results);
    const std::optional<QDateTime>& lastTestRun() const { return m_lastTestRun; }
    void setLastTestRun(std::optional<QDateTime> when);
    qint64 revision() const { return m_revision; }
    void setRevision(qint64 revision);
    const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    void setStatusMessage(std::optional<QString> message);
    std::optional<ActiveSheet> activeSheet() const { return m_activeSheet; }
    void setActiveSheet(std::optional<ActiveSheet> sheet);
    bool isPlaceholder() const { return m_isPlaceholder; }
    void setIsPlaceholder(bool placeholder);
    bool isFinding() const { return m_isFinding; }
    void setIsFinding(bool finding);
    const QString& appSheetTab() const { return m_appSheetTab; }
    void setAppSheetTab(QString tab);
    bool wantsDataWindow() const { return m_wantsDataWindow; }
    void setWantsDataWindow(bool wants);
    bool wantsVariableWindow() const { return m_wantsVariableWindow; }
    void setWantsVariableWindow(bool wants);
    bool wantsModuleWindow() const { return m_wantsModuleWindow; }
    void setWantsModuleWindow(bool wants);
    bool wantsPaperWindow() const { return m_wantsPaperWindow; }
    void setWantsPaperWindow(bool wants);
    const std::optional<QUuid>& currentPaperID() const { return m_currentPaperID; }
    void setCurrentPaperID(std::optional<QUuid> id);
    SidebarTab sidebarTab() const { return m_sidebarTab; }
    void setSidebarTab(SidebarTab tab);
    const QSet<QUuid>& selectionIDs() const { return m_selectionIDs; }
    void setSelectionIDs(QSet<QUuid> ids);
    bool canPaste() const { return m_canPaste; }
    void setCanPaste(bool can);
    const std::optional<QUuid>& editingModuleID() const { return m_editingModuleID; }
    void setEditingModuleID(std::optional<QUuid> id);
    const QHash<QUuid, StepTrace::Outcome>& tryOutcomes() const { return m_tryOutcomes; }
    void setTryOutcomes(QHash<QUuid, StepTrace::Outcome> outcomes);
    const QList<ExportProblem>& problems() const { return m_problems; }
    void setProblems(QList<ExportProblem> problems);
    qint64 problemsRevision() const { return m_problemsRevision; }
    void setProblemsRevision(qint64 revision);
    const std::optional<QString>& vidozoProgress() const { return m_vidozoProgress; }
    void setVidozoProgress(std::optional<QString> progress);
    const QSet<QUuid>& loadingTableIDs() const { return m_loadingTableIDs; }
    void setLoadingTableIDs(QSet<QUuid> ids);
    const std::optional<PendingImport>& pendingImport() const { return m_pendingImport; }
    void setPendingImport(std::optional<PendingImport> pending);
    const std::optional<WorkProgress>& work() const { return m_work; }
    void setWork(std::optional<WorkProgress> work);
    // Replaces the done count of the work shown; nothing while no work is shown.
    void setWorkDone(qint64 done);
    qint64 undoCount() const { return m_undoCount; }
    void setUndoCount(qint64 count);
    qint64 redoCount() const { return m_redoCount; }
    void setRedoCount(qint64 count);
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    void setHasUnsavedChanges(bool unsaved);

    bool isPreviewing() const { return m_mode == DesignerMode::preview; }
    bool showsAppSheet() const { return m_activeSheet == ActiveSheet::app; }
    // True shows the app sheet in place of any other; false closes whatever sheet is shown.
    void setShowsAppSheet(bool shows);

    // --- Constants and plain state

    ActivityLog& log() const { return *m_log; }
    const std::shared_ptr<StorePreview>& runtime() const { return m_services.preview; }
    DeviceRunner& devices() const { return *m_devices; }
    LiveRun& live() const { return *m_live; }
    const std::shared_ptr<Clock>& clock() const { return m_services.clock; }
    const QList<QByteArray>& pasteboard() const { return m_pasteboard; }
    const QList<Snapshot>& undoStack() const { return m_undoStack; }
    const QList<Snapshot>& redoStack() const { return m_redoStack; }
    const std::optional<Snapshot>& lastSnapshot() const { return m_lastSnapshot; }
    const QDateTime& lastSnapshotTime() const { return m_lastSnapshotTime; }
    bool isRestoring() const { return m_isRestoring; }
    // Sets the restoring flag; recording does nothing while it is set.
    void setIsRestoring(bool restoring) { m_isRestoring = restoring; }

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

    // The result of importing one candidate, made away from the main thread.
    struct ImportedTable
    {
        DatabaseTable table;
        qint64 total = 0;   // rows the candidate holds in the file
        qint64 written = 0; // rows written to a data file; 0 for a table kept in the project
    };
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

signals:
    void projectChanged();
    void documentURLChanged();
    void currentScreenIDChanged();
    void selectedObjectIDChanged();
    void selectedTriggerChanged();
    void deviceSizeChanged();
    void zoomChanged();
    void modeChanged();
    void flowTargetChanged();
    void selectedStepIDChanged();
    void selectedStepIDsChanged();
    void selectedCableIDChanged();
    void walkPositionChanged();
    void walkingStepIDChanged();
    void walkingInsideModuleChanged();
    void walkTargetChanged();
    void wireShowsScreenChanged();
    void permissionAskChanged();
    void testResultsChanged();
    void lastTestRunChanged();
    void revisionChanged();
    void statusMessageChanged();
    void activeSheetChanged();
    void isPlaceholderChanged();
    void isFindingChanged();
    void appSheetTabChanged();
    void wantsDataWindowChanged();
    void wantsVariableWindowChanged();
    void wantsModuleWindowChanged();
    void wantsPaperWindowChanged();
    void currentPaperIDChanged();
    void sidebarTabChanged();
    void selectionIDsChanged();
    void canPasteChanged();
    void editingModuleIDChanged();
    void tryOutcomesChanged();
    void problemsChanged();
    void problemsRevisionChanged();
    void vidozoProgressChanged();
    void loadingTableIDsChanged();
    void pendingImportChanged();
    void workChanged();
    void undoCountChanged();
    void redoCountChanged();
    void hasUnsavedChangesChanged();

private:
    template <class T> void assign(T& field, T value, void (ProjectStore::*changed)());

    // The first screen of a project that opens first: its start screen, else its first screen,
    // else a fresh id that names no screen.
    static QUuid openingScreenID(const KelvasterProject& project);
    // Counts a new revision without recording an undo step, for projects that arrive whole.
    void countRevision();
    // The revision count of a change whose snapshot was just recorded.
    void countSnapshotRevision();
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

    // Made in the constructor and gone only after everything else of the store, so that a run or
    // push under way finds them until the store's own end.
    std::unique_ptr<DeviceRunner> m_devices;
    std::unique_ptr<LiveRun> m_live;

    Services m_services;
    ActivityLog* m_log = nullptr;

    KelvasterProjectPtr m_project;
    std::optional<QString> m_documentURL;
    QUuid m_currentScreenID;
    std::optional<QUuid> m_selectedObjectID;
    std::optional<ActionTrigger> m_selectedTrigger;
    DeviceSize m_deviceSize = DeviceSize::iPhone16;
    std::optional<double> m_zoom;
    DesignerMode m_mode = DesignerMode::design;
    std::optional<FlowTarget> m_flowTarget;
    std::optional<QUuid> m_selectedStepID;
    QSet<QUuid> m_selectedStepIDs;
    std::optional<QString> m_selectedCableID;
    std::optional<qint64> m_walkPosition;
    std::optional<QUuid> m_walkingStepID;
    ActionRulePtr m_walkingInsideModule;
    std::optional<FlowTarget> m_walkTarget;
    bool m_wireShowsScreen = false;
    std::optional<PermissionAsk> m_permissionAsk;
    QHash<QUuid, TestResult> m_testResults;
    std::optional<QDateTime> m_lastTestRun;
    qint64 m_revision = 0;
    std::optional<QString> m_statusMessage;
    std::optional<ActiveSheet> m_activeSheet;
    bool m_isPlaceholder = false;
    bool m_isFinding = false;
    QString m_appSheetTab = u"App"_qs;
    bool m_wantsDataWindow = false;
    bool m_wantsVariableWindow = false;
    bool m_wantsModuleWindow = false;
    bool m_wantsPaperWindow = false;
    std::optional<QUuid> m_currentPaperID;
    SidebarTab m_sidebarTab = SidebarTab::inspector;
    QSet<QUuid> m_selectionIDs;
    QList<QByteArray> m_pasteboard;
    bool m_canPaste = false;
    std::optional<QUuid> m_editingModuleID;
    QHash<QUuid, StepTrace::Outcome> m_tryOutcomes;
    QList<ExportProblem> m_problems;
    qint64 m_problemsRevision = -1;
    std::optional<QString> m_vidozoProgress;
    QSet<QUuid> m_loadingTableIDs;
    std::optional<PendingImport> m_pendingImport;
    std::optional<WorkProgress> m_work;
    QList<Snapshot> m_undoStack;
    QList<Snapshot> m_redoStack;
    std::optional<Snapshot> m_lastSnapshot;
    // Each screen's share of the last snapshot's bytes, valid for every screen but the touched one
    // while m_screenTextsHold (set by every snapshot, cleared by any change made without one).
    struct KeptScreenText
    {
        std::weak_ptr<KScreen> screen;
        ProjectArchive::ScreenText text;
    };
    mutable QHash<const KScreen*, KeptScreenText> m_screenTexts;
    mutable bool m_screenTextsHold = false;
    const KScreen* m_touchedScreen = nullptr;
    QDateTime m_lastSnapshotTime;
    bool m_isRestoring = false;
    qint64 m_undoCount = 0;
    qint64 m_redoCount = 0;
    bool m_hasUnsavedChanges = false;

    ClockHostView* m_clockHost = nullptr;
    // Overlapping switches and walk steps: the latest one counts, earlier ones drop their results.
    bool m_enteringPreview = false;
    quint64 m_modeGeneration = 0;
    quint64 m_walkGeneration = 0;
    // What the phone runs read of this window; gone first, so a late push finds no window.
    std::shared_ptr<StoreDeviceHost> m_deviceHost;
};

size_t qHash(const ProjectStore::FlowTarget& target, size_t seed = 0);
size_t qHash(const ProjectStore::StepChain& chain, size_t seed = 0);

template <> struct EnumTable<ProjectStore::Starter>
{
    static constexpr auto rows = std::to_array<EnumRow<ProjectStore::Starter>>({
        {ProjectStore::Starter::empty, u"Empty"},
        {ProjectStore::Starter::form, u"Form"},
        {ProjectStore::Starter::listAndDetail, u"List and Detail"},
        {ProjectStore::Starter::tabApp, u"Tab App"},
    });
};
static_assert(tableIsInDeclarationOrder<ProjectStore::Starter>());

template <> struct EnumTable<ProjectStore::SidebarTab>
{
    static constexpr auto rows = std::to_array<EnumRow<ProjectStore::SidebarTab>>({
        {ProjectStore::SidebarTab::inspector, u"Inspector"},
        {ProjectStore::SidebarTab::palette, u"Palette"},
    });
};
static_assert(tableIsInDeclarationOrder<ProjectStore::SidebarTab>());

template <> struct EnumTable<ProjectStore::ActiveSheet>
{
    static constexpr auto rows = std::to_array<EnumRow<ProjectStore::ActiveSheet>>({
        {ProjectStore::ActiveSheet::app, u"app"},
        {ProjectStore::ActiveSheet::newProject, u"newProject"},
        {ProjectStore::ActiveSheet::settings, u"settings"},
        {ProjectStore::ActiveSheet::classes, u"classes"},
    });
};
static_assert(tableIsInDeclarationOrder<ProjectStore::ActiveSheet>());

} // namespace kv

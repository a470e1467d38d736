#pragma once

// The designed app while it plays on the desktop: which screens are stacked, what each control
// holds, the play's own copy of every table, the variables and preferences, the messages, the step
// trace and the staged phone services. Every event of the playing app comes in here and runs its
// handler's steps; steps the runner does not carry out itself go to the step performer.
//
// Every stored property announces its changes through `changed`, by three rules: assigning a whole
// comparable value announces only a real change; the properties that cannot be compared (and the
// references) announce every assignment; and a change made in place (one entry of a map, one member
// of a set) always announces, whether or not the value changed.
//
// The runtime lives on the main thread and is always held by a shared pointer: a run keeps it alive
// while it waits, and tasks that outlive their step hold it weakly. Each start of a play begins a new
// play number; work of an earlier play that resumes after a restart stops without touching the new
// play.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/DataSituation.h"
#include "core/models/records/Record.h"
#include "core/models/rich/CalendarEntry.h"
#include "core/models/rich/CalendarMode.h"
#include "core/models/rich/CameraCapture.h"
#include "core/models/rich/CanvasShape.h"
#include "core/models/rich/GanttTask.h"
#include "core/models/rich/MapFocusRequest.h"
#include "core/models/rich/MapPin.h"
#include "core/models/rich/ModelPart.h"
#include "core/models/rich/ModelViewRequest.h"
#include "core/values/ListOrder.h"
#include "platform/GeocoderBackend.h"
#include "platform/LongWork.h"
#include "preview/CloudStoring.h"
#include "preview/PaperMakerPart.h"
#include "preview/PendingConfirmation.h"
#include "preview/StepRequest.h"
#include "preview/StepTrace.h"
#include "preview/WorkProgress.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kv {

class ActionCondition;
class AppArea;
class Clock;
class DatabaseTable;
class Geocoder;
class Intelligence;
class KAreaGrid;
class KCalendar;
class KCamera;
class KCanvas;
class KDocument;
class KGantt;
class KListBox;
class KMap;
class KModel;
class KPicker;
class KScreen;
class KSlider;
class KSwitch;
class KTabBar;
class KTextField;
class KDatePicker;
class KImageView;
class KLabel;
class KelvasterProject;
class PlaceSearch;
class PreviewDefaults;
class StepPerformer;
class SystemAccess;
struct CameraDetection;
enum class LocationPart;
enum class NearbyCentre;

class PreviewRuntime final : public QObject, public std::enable_shared_from_this<PreviewRuntime>
{
    Q_OBJECT

public:
    // The stored properties, in the order they are declared.
    enum class Field {
        navigationStack,
        modalScreenID,
        alertMessage,
        alertsWaiting,
        notice,
        progress,
        mapFocus,
        userLocation,
        mapTaps,
        mapCenters,
        following,
        modelViews,
        modelExplode,
        modelIsolated,
        modelColors,
        modelInSpace,
        modelFiles,
        fences,
        reminders,
        textValues,
        boolValues,
        numberValues,
        indexValues,
        dateValues,
        pickerText,
        listRows,
        selectedRows,
        enabledOverrides,
        visibleOverrides,
        visibleRevision,
        tabSelection,
        currentAreaID,
        hubScreenID,
        areaTransition,
        divingFromIndex,
        database,
        rowTotals,
        system,
        cloud,
        intelligence,
        pickedImages,
        imageNames,
        project,
        projectURL,
        loading,
        invalidFields,
        pendingConfirmation,
        preferenceValues,
        editingRecord,
        listOrder,
        calendarDays,
        timerRunning,
        timerElapsed,
        scheduleRuns,
        calendarModes,
        situation,
        appFacts,
        stepResults,
        stepBudget,
        stepsSpent,
        runningStep,
        trace,
        traceCounter,
        variableValues,
        insideModule,
        sorting,
        documentAddresses,
        documentPages,
        documentQueries,
        documentLinks,
        scanning,
        stopped
    };
    Q_ENUM(Field)

    // The record being edited for an object.
    struct EditedRecord
    {
        QString table;
        QHash<QString, QString> values;
        // How many rows holding exactly these values came before the row the form was filled from:
        // two identical rows are two records, and the one tapped is the one meant.
        qint64 occurrence = 0;
        bool operator==(const EditedRecord&) const = default;
    };
    // A circle watched around a map.
    struct Fence
    {
        MapCoordinate center;
        double metres = 0;
        std::optional<qint64> pin;
        bool inside = false;
    };
    struct Reminder
    {
        QString message;
        QDateTime date;
    };
    struct ModelInSpace
    {
        QUuid id;
        qint64 serial = 0;
    };

    // The services a runtime works with; whatever is left empty takes the designer's own.
    struct Services
    {
        std::shared_ptr<StepPerformer> performer;
        std::shared_ptr<PreviewDefaults> defaults;
        std::shared_ptr<Clock> clock;
        std::shared_ptr<Geocoder> geocoder;
        std::shared_ptr<PlaceSearch> placeSearch;
    };

    // The staged position of the phone on the desktop: Marienplatz, Munich.
    static constexpr MapCoordinate stagedPosition{48.13743, 11.57549};
    // How many rows of a table a play holds, and a row walk visits, at most.
    static constexpr qint64 heldRowLimit = 20000;
    // How many trace records are kept.
    static constexpr qsizetype traceLimit = 120;
    // The deepest nesting of step lists that still plays.
    static constexpr qint64 deepestList = 11;

    explicit PreviewRuntime(Services services = {});
    ~PreviewRuntime() override;
    static std::shared_ptr<PreviewRuntime> make(Services services = {})
    {
        return std::make_shared<PreviewRuntime>(std::move(services));
    }

    void setPerformer(std::shared_ptr<StepPerformer> performer) { m_performer = std::move(performer); }
    const std::shared_ptr<StepPerformer>& performer() const { return m_performer; }
    const std::shared_ptr<Clock>& clock() const { return m_clock; }
    const std::shared_ptr<Geocoder>& geocoder() const { return m_geocoder; }
    const std::shared_ptr<PreviewDefaults>& defaults() const { return m_defaults; }
    // The number of the play now running; it grows with every start.
    quint64 play() const { return m_play; }

    // ---- Stored properties --------------------------------------------------------------------
    const QList<QUuid>& navigationStack() const { return m_navigationStack; }
    void setNavigationStack(QList<QUuid> value);
    const std::optional<QUuid>& modalScreenID() const { return m_modalScreenID; }
    void setModalScreenID(std::optional<QUuid> value);
    // The alert on show; the alerts raised while it is up wait behind it, first raised first.
    const std::optional<QString>& alertMessage() const { return m_alertMessage; }
    void setAlertMessage(std::optional<QString> value);
    const QStringList& alertsWaiting() const { return m_alertsWaiting; }
    void setAlertsWaiting(QStringList value);
    // Shows the alert, or lets it wait behind the one on show: two alerts raised one after the
    // other are both seen, one after the other.
    void raiseAlert(const QString& text);
    // Takes the alert on show away and shows the next one waiting, if any.
    void dismissAlert();
    const std::optional<QString>& notice() const { return m_notice; }
    void setNotice(std::optional<QString> value);
    const std::optional<WorkProgress>& progress() const { return m_progress; }
    void setProgress(std::optional<WorkProgress> value);
    // Changes the progress in place (announced); nothing without a progress.
    void modifyProgress(const std::function<void(WorkProgress&)>& change);
    const QHash<QUuid, MapFocusRequest>& mapFocus() const { return m_mapFocus; }
    void setMapFocus(QHash<QUuid, MapFocusRequest> value);
    const std::optional<MapCoordinate>& userLocation() const { return m_userLocation; }
    void setUserLocation(std::optional<MapCoordinate> value);
    const QHash<QUuid, MapCoordinate>& mapTaps() const { return m_mapTaps; }
    void setMapTaps(QHash<QUuid, MapCoordinate> value);
    const QHash<QUuid, MapCoordinate>& mapCenters() const { return m_mapCenters; }
    void setMapCenters(QHash<QUuid, MapCoordinate> value);
    const QSet<QUuid>& following() const { return m_following; }
    void setFollowing(QSet<QUuid> value);
    const QHash<QUuid, ModelViewRequest>& modelViews() const { return m_modelViews; }
    void setModelViews(QHash<QUuid, ModelViewRequest> value);
    const QHash<QUuid, double>& modelExplode() const { return m_modelExplode; }
    void setModelExplode(QHash<QUuid, double> value);
    const QHash<QUuid, qint64>& modelIsolated() const { return m_modelIsolated; }
    void setModelIsolated(QHash<QUuid, qint64> value);
    const QHash<QUuid, QHash<qint64, QString>>& modelColors() const { return m_modelColors; }
    void setModelColors(QHash<QUuid, QHash<qint64, QString>> value);
    const std::optional<ModelInSpace>& modelInSpace() const { return m_modelInSpace; }
    void setModelInSpace(std::optional<ModelInSpace> value);
    const QHash<QUuid, QString>& modelFiles() const { return m_modelFiles; }
    void setModelFiles(QHash<QUuid, QString> value);
    const QHash<QUuid, QList<Fence>>& fences() const { return m_fences; }
    void setFences(QHash<QUuid, QList<Fence>> value);
    const QList<Reminder>& reminders() const { return m_reminders; }
    void setReminders(QList<Reminder> value);
    const QHash<QUuid, QString>& textValues() const { return m_textValues; }
    void setTextValues(QHash<QUuid, QString> value);
    const QHash<QUuid, bool>& boolValues() const { return m_boolValues; }
    void setBoolValues(QHash<QUuid, bool> value);
    const QHash<QUuid, double>& numberValues() const { return m_numberValues; }
    void setNumberValues(QHash<QUuid, double> value);
    const QHash<QUuid, qint64>& indexValues() const { return m_indexValues; }
    void setIndexValues(QHash<QUuid, qint64> value);
    const QHash<QUuid, QDateTime>& dateValues() const { return m_dateValues; }
    void setDateValues(QHash<QUuid, QDateTime> value);
    const QHash<QUuid, QString>& pickerText() const { return m_pickerText; }
    void setPickerText(QHash<QUuid, QString> value);
    const QHash<QUuid, QList<QStringList>>& listRows() const { return m_listRows; }
    void setListRows(QHash<QUuid, QList<QStringList>> value);
    const QHash<QUuid, qint64>& selectedRows() const { return m_selectedRows; }
    void setSelectedRows(QHash<QUuid, qint64> value);
    const QHash<QUuid, bool>& enabledOverrides() const { return m_enabledOverrides; }
    void setEnabledOverrides(QHash<QUuid, bool> value);
    const QHash<QUuid, bool>& visibleOverrides() const { return m_visibleOverrides; }
    // Every assignment also counts `visibleRevision` up, announced.
    void setVisibleOverrides(QHash<QUuid, bool> value);
    qint64 visibleRevision() const { return m_visibleRevision; }
    void setVisibleRevision(qint64 value);
    const QHash<QUuid, qint64>& tabSelection() const { return m_tabSelection; }
    void setTabSelection(QHash<QUuid, qint64> value);
    const std::optional<QUuid>& currentAreaID() const { return m_currentAreaID; }
    void setCurrentAreaID(std::optional<QUuid> value);
    const std::optional<QUuid>& hubScreenID() const { return m_hubScreenID; }
    void setHubScreenID(std::optional<QUuid> value);
    qint64 areaTransition() const { return m_areaTransition; }
    void setAreaTransition(qint64 value);
    const std::optional<qint64>& divingFromIndex() const { return m_divingFromIndex; }
    void setDivingFromIndex(std::optional<qint64> value);
    const QHash<QString, QList<Record>>& database() const { return m_database; }
    void setDatabase(QHash<QString, QList<Record>> value);
    const QHash<QString, qint64>& rowTotals() const { return m_rowTotals; }
    void setRowTotals(QHash<QString, qint64> value);
    std::shared_ptr<SystemAccess> system() const { return m_system.lock(); }
    void setSystem(const std::shared_ptr<SystemAccess>& value);
    const std::shared_ptr<CloudStoring>& cloud() const { return m_cloud; }
    std::shared_ptr<Intelligence> intelligence() const { return m_intelligence.lock(); }
    void setIntelligence(const std::shared_ptr<Intelligence>& value);
    const QHash<QUuid, QByteArray>& pickedImages() const { return m_pickedImages; }
    void setPickedImages(QHash<QUuid, QByteArray> value);
    const QHash<QUuid, QString>& imageNames() const { return m_imageNames; }
    void setImageNames(QHash<QUuid, QString> value);
    std::shared_ptr<KelvasterProject> project() const { return m_project.lock(); }
    void setProject(const std::shared_ptr<KelvasterProject>& value);
    // The project folder, for assets and table data files.
    const std::optional<QString>& projectURL() const { return m_projectURL; }
    void setProjectURL(std::optional<QString> value);
    const QSet<QString>& loading() const { return m_loading; }
    void setLoading(QSet<QString> value);
    // Removes the table from `loading`, announced.
    void endLoading(const QString& table);
    const QSet<QUuid>& invalidFields() const { return m_invalidFields; }
    void setInvalidFields(QSet<QUuid> value);
    const std::optional<PendingConfirmation>& pendingConfirmation() const { return m_pendingConfirmation; }
    void setPendingConfirmation(std::optional<PendingConfirmation> value);
    const QHash<QString, QString>& preferenceValues() const { return m_preferenceValues; }
    void setPreferenceValues(QHash<QString, QString> value);
    const QHash<QUuid, EditedRecord>& editingRecord() const { return m_editingRecord; }
    void setEditingRecord(QHash<QUuid, EditedRecord> value);
    const QHash<QUuid, ListOrder>& listOrder() const { return m_listOrder; }
    void setListOrder(QHash<QUuid, ListOrder> value);
    const QHash<QUuid, QDateTime>& calendarDays() const { return m_calendarDays; }
    void setCalendarDays(QHash<QUuid, QDateTime> value);
    const QHash<QUuid, bool>& timerRunning() const { return m_timerRunning; }
    void setTimerRunning(QHash<QUuid, bool> value);
    const QHash<QUuid, double>& timerElapsed() const { return m_timerElapsed; }
    void setTimerElapsed(QHash<QUuid, double> value);
    const QHash<QUuid, QDateTime>& scheduleRuns() const { return m_scheduleRuns; }
    void setScheduleRuns(QHash<QUuid, QDateTime> value);
    const QHash<QUuid, CalendarMode>& calendarModes() const { return m_calendarModes; }
    void setCalendarModes(QHash<QUuid, CalendarMode> value);
    DataSituation situation() const { return m_situation; }
    void setSituation(DataSituation value);
    const QHash<QString, QString>& appFacts() const { return m_appFacts; }
    void setAppFacts(QHash<QString, QString> value);
    // Sets one fact in place, announced.
    void setAppFact(const QString& name, const QString& value);
    // The fact a staged system event turns over, for the events that carry a state ("Sideways",
    // "Dark", "Online"); none for the others.
    static std::optional<QString> factTurnedBy(ActionTrigger trigger);
    const QHash<QUuid, QString>& stepResults() const { return m_stepResults; }
    void setStepResults(QHash<QUuid, QString> value);
    // Files a step's result in place, announced.
    void setStepResult(const QUuid& step, const QString& text);
    const std::optional<qint64>& stepBudget() const { return m_stepBudget; }
    // Stores the budget and puts `stepsSpent` back to 0.
    void setStepBudget(std::optional<qint64> value);
    qint64 stepsSpent() const { return m_stepsSpent; }
    // Whether the budget held a step back since it was set: false once a flow ran to its end
    // within it (a walk's flow that has ended).
    bool budgetHeldBack() const { return m_budgetHeldBack; }
    void setStepsSpent(qint64 value);
    const std::optional<QUuid>& runningStep() const { return m_runningStep; }
    void setRunningStep(std::optional<QUuid> value);
    const QList<StepTrace>& trace() const { return m_trace; }
    void setTrace(QList<StepTrace> value);
    qint64 traceCounter() const { return m_traceCounter; }
    void setTraceCounter(qint64 value);
    const QHash<QString, QString>& variableValues() const { return m_variableValues; }
    void setVariableValues(QHash<QString, QString> value);
    const std::optional<QUuid>& insideModule() const { return m_insideModule; }
    void setInsideModule(std::optional<QUuid> value);
    const QSet<QString>& sorting() const { return m_sorting; }
    void setSorting(QSet<QString> value);
    const QHash<QUuid, QString>& documentAddresses() const { return m_documentAddresses; }
    void setDocumentAddresses(QHash<QUuid, QString> value);
    const QHash<QUuid, qint64>& documentPages() const { return m_documentPages; }
    void setDocumentPages(QHash<QUuid, qint64> value);
    const QHash<QUuid, QString>& documentQueries() const { return m_documentQueries; }
    void setDocumentQueries(QHash<QUuid, QString> value);
    const QHash<QUuid, QString>& documentLinks() const { return m_documentLinks; }
    void setDocumentLinks(QHash<QUuid, QString> value);
    const QSet<QUuid>& scanning() const { return m_scanning; }
    void setScanning(QSet<QUuid> value);
    const QSet<QUuid>& stopped() const { return m_stopped; }
    void setStopped(QSet<QUuid> value);

    // ---- Messages and the screen on show ------------------------------------------------------
    // The one setter of the notice (quiet when the text is unchanged) and of the alert: a text is
    // raised (raiseAlert), none takes the alert on show away (dismissAlert).
    enum class MessageField { notice, alert };
    void setMessageField(MessageField field, std::optional<QString> value);
    // The modal screen while one is up, else the top of the stack, else none.
    std::optional<QUuid> currentScreenID() const;
    // The screen whose tab bar is the app's: the first with a tab bar shown that has items. Its
    // items are the app's tabs, and its bar is shown on every screen they lead to.
    static std::shared_ptr<KScreen> tabHolder(const KelvasterProject& project);
    // The screen a play that starts on the screen shows: the tab a start on the tab holder itself
    // comes up at (the tab of the project's start screen, else the first), else the screen.
    static QUuid startingScreen(const KelvasterProject& project, const QUuid& screenID);
    // The tab bar the shown screen is drawn with: the app's, on the screens of its tabs and those
    // opened from them; a screen's own elsewhere; none without one. A sheet shows its own only.
    std::shared_ptr<KTabBar> tabBarOnShow(const KelvasterProject& project, const KScreen& shown) const;
    // The tab of the bar lit now: the one leading to the screen at the bottom of the stack, else
    // the one last chosen.
    qint64 shownTab(const KTabBar& bar) const;
    bool showsModal() const { return m_modalScreenID.has_value(); }
    // The name of the project's screen with that id.
    std::optional<QString> screenName(const std::optional<QUuid>& screenID) const;

    // ---- Starting a play ----------------------------------------------------------------------
    QCoro::Task<> start(std::shared_ptr<KelvasterProject> project, QUuid screenID);

    // ---- Events -------------------------------------------------------------------------------
    QCoro::Task<> fire(ActionTrigger trigger, KelvasterObjectPtr object, std::shared_ptr<KScreen> screen,
                       std::optional<qint64> value = std::nullopt);
    QCoro::Task<> confirm();
    // A person's tap of a button: its handler starts on the next turn of the event loop, and a tap
    // of the button while its last tap still runs is let go, as the exported app's buttons let it go.
    void tap(KelvasterObjectPtr object, std::shared_ptr<KScreen> screen);
    // Whether a tap's handler is still to run or running.
    bool tapsRunning() const { return !m_tapsRunning.isEmpty(); }
    QCoro::Task<> screenOpened(std::shared_ptr<KScreen> screen);
    // Sets the fact of a system event and runs the app object's handler for it; true when a handler
    // ran to its end.
    QCoro::Task<bool> systemEvent(ActionTrigger trigger, std::optional<bool> flag = std::nullopt,
                                  std::optional<qint64> level = std::nullopt);

    // ---- Navigation and areas -----------------------------------------------------------------
    QCoro::Task<> goBack(std::shared_ptr<KelvasterProject> project);
    QCoro::Task<> openScreen(std::optional<QUuid> screenID, std::shared_ptr<KelvasterProject> project);
    QCoro::Task<> dismissModal(std::shared_ptr<KelvasterProject> project);
    QCoro::Task<> enterArea(std::shared_ptr<AppArea> area, std::shared_ptr<KelvasterProject> project,
                            std::optional<qint64> index = std::nullopt);
    QCoro::Task<> leaveArea(std::shared_ptr<KelvasterProject> project);
    QCoro::Task<> selectTab(qint64 index, std::shared_ptr<KTabBar> tabBar, std::shared_ptr<KScreen> screen,
                            std::shared_ptr<KelvasterProject> project);
    // Go to Tab: the screen comes up alone on the tab that shows it, lit on every tab bar leading to
    // it; the screen on show goes as it does when a person chooses the tab.
    QCoro::Task<> goToTab(std::shared_ptr<KScreen> screen, std::shared_ptr<KelvasterProject> project);
    QCoro::Task<> tapAreaTile(qint64 index, std::shared_ptr<KAreaGrid> grid, std::shared_ptr<KScreen> screen,
                              std::shared_ptr<KelvasterProject> project);
    QCoro::Task<> selectAreaTab(qint64 index, std::shared_ptr<AppArea> area,
                                std::shared_ptr<KelvasterProject> project);

    // ---- The step runner ----------------------------------------------------------------------
    // Plays a step list; true when it ran to its end, false when it was stopped.
    QCoro::Task<bool> runSteps(QList<ActionRulePtr> steps, KelvasterObjectPtr owner,
                               std::shared_ptr<KScreen> screen, std::shared_ptr<KelvasterProject> project,
                               std::optional<qint64> eventValue, EventFacts facts, qint64 depth);
    EventFacts eventFacts(ActionTrigger trigger, const KelvasterObject& object,
                          std::optional<qint64> value) const;
    // Whether a step's condition holds now; true without a condition.
    // `facts`: the event's facts, and inside a module its inputs, which a condition may look at.
    bool conditionHolds(const ActionCondition* condition, const KelvasterProject& project,
                        const EventFacts& facts = {}) const;
    // The text a value reference stands for in a run with these facts.
    QString resolveValue(const ValueRef& ref, const KelvasterProject& project, const EventFacts& facts) const;
    // The step's text: its literal, or its value reference put in place of "{}".
    QString stepText(const ActionRule& step, const KelvasterProject& project, const EventFacts& facts) const;
    // The number a control holds for the comparing condition tests.
    double controlNumber(const KelvasterObject& object) const;
    // Hands one step to the performer; false when it refused the step (or there is no performer).
    QCoro::Task<bool> performStep(StepRequest request);
    void traceStep(const ActionRule& step, const KelvasterObject& owner, const KScreen& screen,
                   const KelvasterProject& project, StepTrace::Outcome outcome, qint64 depth);

    // ---- Control values -----------------------------------------------------------------------
    bool isEnabled(const KelvasterObject& object) const;
    bool isVisible(const KelvasterObject& object) const;
    bool boolValue(const KSwitch& control) const;
    void setBoolValue(bool value, const KelvasterObject& control);
    double numberValue(const KSlider& control) const;
    void setNumberValue(double value, const KelvasterObject& control);
    QStringList pickerOptions(const KPicker& picker) const;
    void setIndexValue(qint64 value, const KelvasterObject& control);
    QString textValue(const KTextField& control) const;
    // Clears the missing mark of the field, then stores the text.
    void setTextValue(const QString& value, const KelvasterObject& control);
    QDateTime dateValue(const KDatePicker& control) const;
    void setDateValue(const QDateTime& value, const KDatePicker& control);
    QList<QStringList> rows(const KListBox& list) const;
    QString imageName(const KImageView& view) const;
    enum class IndexField { indexValues, selectedRows };
    void setIndexEntry(qint64 value, const KelvasterObject& control, IndexField field);
    // Selects a row of any control.
    void selectRow(const KelvasterObject& control, qint64 index);
    // Sets the control's text value in place, announced; nothing else.
    void storeTextValue(const QString& text, const QUuid& control);

    // ---- Current values and print parts ---------------------------------------------------------
    QString currentValueText(const KelvasterObject& object) const;
    QString labelText(const KLabel& label) const;
    QList<PaperMakerPart> screenPaperParts(const KScreen& screen, const KelvasterProject& project) const;

    // ---- Table rows and lists -----------------------------------------------------------------
    QList<QStringList> rowsOfTable(const QString& table) const;
    QList<QStringList> rowsForBoundControl(const KelvasterObject& control,
                                           const std::optional<QString>& table) const;
    QList<QStringList> rowsForControl(const KelvasterObject& control) const;
    QList<QStringList> modelRows(const KModel& model) const;
    std::optional<qint64> selectedRow(const KModel& model, const KScreen& screen) const;
    QString modelFile(const KModel& model) const;
    QList<QStringList> mapPinRows(const KMap& map) const;
    // Rebuilds the rows of every list box bound to the table, but the one given, and drops their
    // selection; they show the table again.
    void refreshLists(const QString& table, const std::optional<QUuid>& except = std::nullopt);
    // Whether a search (a filter with a text) or a record (Load Related) narrowed the list's rows:
    // such a list is sorted as it is, never from its table's file, which would show every row again.
    bool isListNarrowed(const QUuid& list) const { return m_narrowedLists.contains(list); }
    void setListNarrowed(const QUuid& list, bool narrowed);
    // A search of a big file found more rows than it brought into hand: how many it found in all.
    void setRowsFound(const QUuid& list, qint64 found) { m_rowsFound.insert(list, found); }
    // How many rows there are in all of what the list shows `shown` of: for a list a search narrowed,
    // what the search found; for any other, its rows and those that stay in its table's source.
    qint64 rowsInAll(const QUuid& list, const QString& table, qint64 shown) const;
    // Each step that sets a list's rows is numbered as it starts. The rows a search finds off the
    // window's thread are shown only while it is still the list's latest: an earlier search that
    // ends later (one letter typed, most of a big file found) must not replace what came after it.
    quint64 startListRows(const QUuid& list) { return ++m_listRowSteps[list]; }
    bool isLatestListRows(const QUuid& list, quint64 step) const { return m_listRowSteps.value(list) == step; }
    // A record of the table changed in place (or gone, without `now`): every list bound to the table
    // that shows it shows it changed (or no more), the row at that occurrence among identical rows,
    // and every list goes on showing what it showed besides, a search's rows among them; but the one
    // given. Their selection is dropped, as after a refresh.
    void changeInLists(const QString& table, const Record& was, const std::optional<Record>& now, qint64 occurrence,
                       const std::optional<QUuid>& except = std::nullopt);
    // Moves a number cell of the row (found ignoring case) by the delta.
    static void shiftCell(Record& row, const QString& column, double delta);
    // The rows of a table the play holds, or none.
    qint64 tableRowCount(const QString& table) const;
    // The rows of a table its source holds beyond those the play took from it; rows the play
    // saved or deleted since do not change it, so a list that shows every row in hand has none.
    qint64 rowsLeftInSource(const QString& table) const;
    // Replaces the rows the play holds of a table, announced.
    void setTableRows(const QString& table, QList<Record> rows);
    // Replaces the rows of a table with rows as its source holds them; what the play saves later is
    // told apart from these.
    void setSourceRows(const QString& table, QList<Record> rows);
    // What the play did to a table's rows since its source last gave them: the rows held now that
    // the source did not give (saved, or changed to), in the order held, and the rows the source
    // gave that are gone (deleted, or changed from), in the source's order. Equal rows count as
    // often as they occur.
    struct PlayChanges
    {
        QList<Record> added;
        QList<Record> removed;
        bool isEmpty() const { return added.isEmpty() && removed.isEmpty(); }
    };
    // A row deleted that a later reading of the source did not hold (a sort brings other rows into
    // hand) stays among the removed ones, for the readings after it.
    PlayChanges playChanges(const QString& table) const;
    // The rows a source gives with the changes done on them: each removed row taken out once, then
    // the added rows for which `belongs` holds appended. The removed rows the source's rows lack
    // are put in `unfound` when it is given.
    static QList<Record> withChanges(QList<Record> rows, const PlayChanges& changes,
                                     const std::function<bool(const Record&)>& belongs = {},
                                     QList<Record>* unfound = nullptr);
    // The rows of a table as its source gives them again. For a source that never takes what the
    // play writes (TableSource::keepsChangesApart) what the play did since the last reading is done
    // on them again, so a record saved, changed or deleted stays so; any other source's rows are
    // taken as they come. Answers the rows the play holds now.
    QList<Record> takeSourceRows(const QString& table, QList<Record> rows);
    // From this many rows on, rows the play lets go of are freed on a worker (`releaseAsLongWork`).
    static constexpr qsizetype bigRows = 2000;
    // Puts the rows at the key; the rows they replace are freed on a worker when they are many.
    template <typename Hash, typename Key, typename Rows> static void replaceRows(Hash& hash, const Key& key, Rows rows)
    {
        Rows before = hash.take(key);
        hash.insert(key, std::move(rows));
        if (before.size() >= bigRows) releaseAsLongWork(std::move(before));
    }
    QString cellValue(const KelvasterObject& object, const QString& column) const;

    // ---- Sorting ------------------------------------------------------------------------------
    void sortList(KelvasterObjectPtr control, qint64 column, bool ascending);
    std::optional<QString> bigTableFile(const DatabaseTable& table) const;
    void noteRowsInHand(const KelvasterObject& control, const QString& word);

    // ---- Variables and preferences -------------------------------------------------------------
    void setPreference(const QString& key, const QString& value);
    void loadPreferences(const KelvasterProject& project);
    void loadVariables(const KelvasterProject& project);
    void resetVariables(const QUuid& module, const KelvasterProject& project);
    void resetScreenVariables(const QUuid& screen);
    void setVariable(const QString& name, const QString& value);

    // ---- Calendars ----------------------------------------------------------------------------
    QDateTime calendarDay(const KCalendar& calendar) const;
    void showCalendarDay(const QDateTime& date, const KCalendar& calendar);
    void setCalendarMode(CalendarMode mode, const KCalendar& calendar);
    QList<CalendarEntry> calendarEntries(const KCalendar& calendar) const;

    // ---- Maps ---------------------------------------------------------------------------------
    QList<MapPin> mapPins(const KMap& map) const;
    QCoro::Task<> tapMap(std::shared_ptr<KMap> map, std::shared_ptr<KScreen> screen, double latitude,
                         double longitude);
    QCoro::Task<> holdMap(std::shared_ptr<KMap> map, std::shared_ptr<KScreen> screen, double latitude,
                          double longitude);
    QCoro::Task<> moveMapRegion(std::shared_ptr<KMap> map, std::shared_ptr<KScreen> screen, double latitude,
                                double longitude);
    QCoro::Task<> moveMapPin(std::shared_ptr<KMap> map, qint64 index, std::shared_ptr<KScreen> screen,
                             double latitude, double longitude);
    // Adds one pin: a row of the map's table, or a row of its own pins.
    void addPin(const KMap& map, const QString& title, const QString& subtitle, const QString& address,
                double latitude, double longitude);

    // ---- Documents ----------------------------------------------------------------------------
    QString documentAddress(const KDocument& document) const;
    QCoro::Task<> turnDocumentPage(std::shared_ptr<KDocument> document, qint64 page,
                                   std::shared_ptr<KScreen> screen);
    QCoro::Task<> tapDocumentLink(std::shared_ptr<KDocument> document, QString link,
                                  std::shared_ptr<KScreen> screen);

    // ---- Gantt schedules ----------------------------------------------------------------------
    QList<GanttTask> ganttTasks(const KGantt& gantt) const;
    QCoro::Task<> moveGanttTask(std::shared_ptr<KGantt> gantt, qint64 index, QDateTime start, QDateTime end,
                                std::shared_ptr<KScreen> screen);
    QCoro::Task<> holdGanttTask(std::shared_ptr<KGantt> gantt, qint64 index, std::shared_ptr<KScreen> screen);
    QCoro::Task<> addGanttTask(std::shared_ptr<KGantt> gantt, QDateTime day, QString lane,
                               std::shared_ptr<KScreen> screen);

    // ---- Cameras ------------------------------------------------------------------------------
    QList<CameraCapture> cameraCaptures(const KCamera& camera) const;
    QCoro::Task<std::optional<qint64>> recordDetection(std::shared_ptr<KCamera> camera,
                                                       CameraDetection detection,
                                                       std::shared_ptr<KScreen> screen, QString imageName);
    QCoro::Task<> addPhoto(std::shared_ptr<KCamera> camera, std::optional<QByteArray> picture,
                           std::shared_ptr<KScreen> screen);
    // Writes the picture into the project's "assets" folder as "photo-xxxxxxxx.jpg"; none without a
    // folder or when writing fails.
    static std::optional<QString> savePhotoToAssets(const QByteArray& picture,
                                                    const std::optional<QString>& projectFolder);
    static bool isPhotoRow(const Record& row, const QStringList& columns);

    // ---- Canvases -----------------------------------------------------------------------------
    QList<CanvasShape> canvasShapes(const KCanvas& canvas) const;
    QCoro::Task<> moveCanvasShape(std::shared_ptr<KCanvas> canvas, qint64 index,
                                  std::shared_ptr<KScreen> screen, double dx, double dy);
    QCoro::Task<> addCanvasStroke(std::shared_ptr<KCanvas> canvas, QList<QPointF> points,
                                  std::shared_ptr<KScreen> screen);

    // ---- 3D models ----------------------------------------------------------------------------
    QList<ModelPart> modelParts(const KModel& model) const;

    // ---- System facts -------------------------------------------------------------------------
    // The object when it is bound to a table, else none.
    static KelvasterObjectPtr boundObject(const KelvasterObjectPtr& object);
    static QList<std::shared_ptr<KPicker>> pickerObjects(const QList<KelvasterObjectPtr>& objects);

    // ---- The phone's position and staged services ----------------------------------------------
    QCoro::Task<std::optional<MapCoordinate>> currentLocation();
    QCoro::Task<> deliverLocation(LocationPart part, KelvasterObjectPtr control,
                                  std::shared_ptr<KScreen> screen, double latitude, double longitude,
                                  std::optional<RunContext> run);
    // Hands a text a service produced to a control; it becomes the result of the step in `run`.
    QCoro::Task<> deliverText(QString text, KelvasterObjectPtr control, std::shared_ptr<KScreen> screen,
                              std::optional<RunContext> run);
    // The use-location step: the position as the part into the control, with the staged notice.
    QCoro::Task<> useLocation(LocationPart part, KelvasterObjectPtr control, std::shared_ptr<KScreen> screen,
                              std::optional<RunContext> run);
    // The look-up-place step's entry: starts the look-up and returns at once.
    void lookUpPlace(const QString& text, LocationPart part, KelvasterObjectPtr control,
                     std::shared_ptr<KScreen> screen, std::optional<RunContext> run);
    // The read-tag step.
    QCoro::Task<> readTag(bool serialNumber, KelvasterObjectPtr control, std::shared_ptr<KScreen> screen,
                          std::optional<RunContext> run);
    // The search-places step's entry: starts the search and returns at once.
    void searchPlaces(const QString& query, std::shared_ptr<KMap> map, NearbyCentre centre,
                      std::optional<QString> place, double radius);
    // The watch-radius step's entry: starts the watch and returns at once.
    void watchRadius(std::shared_ptr<KMap> map, NearbyCentre centre, std::optional<QString> place,
                     double radius);
    // The place an object stands for: a coordinate when known, an address text, a title.
    struct Place
    {
        std::optional<MapCoordinate> coordinate;
        QString address;
        QString title;
    };
    Place placeOf(const KelvasterObject& object) const;
    // "latitude, longitude" read as it is, any other text geocoded.
    QCoro::Task<std::optional<MapCoordinate>> coordinateForText(QString text);
    QCoro::Task<std::optional<MapCoordinate>> resolve(NearbyCentre centre, std::optional<QString> place,
                                                      std::shared_ptr<KMap> map);
    // The two calendar events a calendar step shows when no phone calendar can be read.
    static QList<QHash<QString, QString>> stagedCalendarEvents(const QDateTime& date);

    // ---- Language steps -------------------------------------------------------------------------
    // Translate, summarize, rewrite, ask, sentiment and detect language; false only when the
    // project's no-model choice refuses the step.
    bool performLanguageStep(const ActionRule& step, const QString& text, const KelvasterObject& target,
                             std::shared_ptr<KelvasterProject> project);
    bool languageStepWithoutModel(const ActionRule& step, const QString& text, const QUuid& target,
                                  const KelvasterProject& project);
    // The first sentence of the text, cut to the limit with "…".
    static QString simpleSummary(const QString& text, qsizetype limit);

    // The finder of a column ignoring case, in the list's spelling; with a fallback name.
    static std::optional<QString> columnIgnoringCase(const QString& name,
                                                     const std::optional<QString>& fallback,
                                                     const QStringList& columns);
    // Sets the row's cell whose name equals the name ignoring case; adds nothing.
    static void setCellIgnoringCase(const QString& name, const QString& text, Record& row);

signals:
    void changed(kv::PreviewRuntime::Field field);

private:
    friend class PreviewRunner;

    template <class T> void assign(T& member, T value, Field field)
    {
        if (member == value) {
            member = std::move(value);
            return;
        }
        member = std::move(value);
        emit changed(field);
    }
    template <class T> void assignAlways(T& member, T value, Field field)
    {
        member = std::move(value);
        emit changed(field);
    }
    void announce(Field field) { emit changed(field); }

    // Fires `disappears` on the screen and gives its variables their start values again.
    QCoro::Task<> leaveScreen(std::shared_ptr<KScreen> screen);
    static QCoro::Task<> tapRun(std::weak_ptr<PreviewRuntime> runtime, KelvasterObjectPtr object,
                                std::shared_ptr<KScreen> screen);
    static QCoro::Task<> confirmedRun(std::weak_ptr<PreviewRuntime> runtime, ActionTrigger trigger,
                                      std::shared_ptr<EventHandler> handler, KelvasterObjectPtr object,
                                      std::shared_ptr<KScreen> screen, std::optional<qint64> value);
    // The end of a disk sort, on the main thread: the first rows in order and the counted total, or
    // why the data file could not be read.
    struct SortedRows
    {
        QList<QStringList> rows;
        // The same rows as records of the table's columns, made on the worker too.
        QList<Record> records;
        qint64 total = 0;
        std::optional<QString> failure;
    };
    void finishBigTableSort(KelvasterObjectPtr control, QString table, QString column, qint64 columnIndex,
                            bool ascending, qint64 totalBefore, QStringList columns, SortedRows sorted);
    void loadTables(const KelvasterProject& project);
    QCoro::Task<> fireRowEvent(ActionTrigger trigger, KelvasterObjectPtr control,
                               std::shared_ptr<KScreen> screen, qint64 index);
    bool usableTable(const std::optional<QString>& bound, DatabaseTable* into) const;
    QString locationText(LocationPart part, MapCoordinate place) const;

    std::shared_ptr<StepPerformer> m_performer;
    std::shared_ptr<PreviewDefaults> m_defaults;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<Geocoder> m_geocoder;
    std::shared_ptr<PlaceSearch> m_placeSearch;
    quint64 m_play = 0;
    // How often each list has been rebuilt from its table, so a row walk can tell.
    QHash<QUuid, quint64> m_listRefreshes;

    QList<QUuid> m_navigationStack;
    std::optional<QUuid> m_modalScreenID;
    std::optional<QString> m_alertMessage;
    QStringList m_alertsWaiting;
    std::optional<QString> m_notice;
    std::optional<WorkProgress> m_progress;
    QHash<QUuid, MapFocusRequest> m_mapFocus;
    std::optional<MapCoordinate> m_userLocation;
    QHash<QUuid, MapCoordinate> m_mapTaps;
    QHash<QUuid, MapCoordinate> m_mapCenters;
    QSet<QUuid> m_following;
    QHash<QUuid, ModelViewRequest> m_modelViews;
    QHash<QUuid, double> m_modelExplode;
    QHash<QUuid, qint64> m_modelIsolated;
    QHash<QUuid, QHash<qint64, QString>> m_modelColors;
    std::optional<ModelInSpace> m_modelInSpace;
    QHash<QUuid, QString> m_modelFiles;
    QHash<QUuid, QList<Fence>> m_fences;
    QList<Reminder> m_reminders;
    QHash<QUuid, QString> m_textValues;
    QHash<QUuid, bool> m_boolValues;
    QHash<QUuid, double> m_numberValues;
    QHash<QUuid, qint64> m_indexValues;
    QHash<QUuid, QDateTime> m_dateValues;
    QHash<QUuid, QString> m_pickerText;
    QHash<QUuid, QList<QStringList>> m_listRows;
    QHash<QUuid, qint64> m_selectedRows;
    QHash<QUuid, bool> m_enabledOverrides;
    QHash<QUuid, bool> m_visibleOverrides;
    qint64 m_visibleRevision = 0;
    QHash<QUuid, qint64> m_tabSelection;
    std::optional<QUuid> m_currentAreaID;
    std::optional<QUuid> m_hubScreenID;
    qint64 m_areaTransition = 0;
    std::optional<qint64> m_divingFromIndex;
    QHash<QString, QList<Record>> m_database;
    // Each table's rows as its source last gave them (not observed).
    QHash<QString, QList<Record>> m_sourceRows;
    // By table, the rows the play deleted that the source's last reading did not hold.
    QHash<QString, QList<Record>> m_removedUnread;
    QHash<QString, qint64> m_rowTotals;
    std::weak_ptr<SystemAccess> m_system;
    std::shared_ptr<CloudStoring> m_cloud;
    std::weak_ptr<Intelligence> m_intelligence;
    QHash<QUuid, QByteArray> m_pickedImages;
    QHash<QUuid, QString> m_imageNames;
    std::weak_ptr<KelvasterProject> m_project;
    std::optional<QString> m_projectURL;
    QSet<QString> m_loading;
    QSet<QUuid> m_invalidFields;
    std::optional<PendingConfirmation> m_pendingConfirmation;
    QHash<QString, QString> m_preferenceValues;
    QHash<QUuid, EditedRecord> m_editingRecord;
    QHash<QUuid, ListOrder> m_listOrder;
    QHash<QUuid, QDateTime> m_calendarDays;
    QHash<QUuid, bool> m_timerRunning;
    QHash<QUuid, double> m_timerElapsed;
    QHash<QUuid, QDateTime> m_scheduleRuns;
    QHash<QUuid, CalendarMode> m_calendarModes;
    DataSituation m_situation = DataSituation::designed;
    QHash<QString, QString> m_appFacts;
    QHash<QUuid, QString> m_stepResults;
    std::optional<qint64> m_stepBudget;
    qint64 m_stepsSpent = 0;
    bool m_budgetHeldBack = false;
    std::optional<QUuid> m_runningStep;
    // The buttons whose tap is still to run or running.
    QSet<QUuid> m_tapsRunning;
    QSet<QUuid> m_narrowedLists;
    QHash<QUuid, quint64> m_listRowSteps;
    QHash<QUuid, qint64> m_rowsFound;
    QList<StepTrace> m_trace;
    qint64 m_traceCounter = 0;
    QHash<QString, QString> m_variableValues;
    std::optional<QUuid> m_insideModule;
    QSet<QString> m_sorting;
    QHash<QUuid, QString> m_documentAddresses;
    QHash<QUuid, qint64> m_documentPages;
    QHash<QUuid, QString> m_documentQueries;
    QHash<QUuid, QString> m_documentLinks;
    QSet<QUuid> m_scanning;
    QSet<QUuid> m_stopped;
};

} // namespace kv

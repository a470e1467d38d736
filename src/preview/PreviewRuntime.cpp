/*
 * Holds the state of the app being played and reports changes by the Field that names the changed
 * member. Setters for whole values go through assign or assignAlways, while methods that change a
 * member in place call announce afterwards, so a new in-place change needs that call too. Alerts
 * form a queue with one on show and the rest waiting, whereas a notice simply replaces the one
 * before. The step budget and its count are kept here for the walk over the steps, which hands its
 * work to the performer through this class.
 */
#include "preview/PreviewRuntime.h"

#include "core/models/project/KelvasterProject.h"
#include "platform/Clock.h"
#include "preview/Geocoder.h"
#include "preview/Intelligence.h"
#include "preview/PlaceSearch.h"
#include "preview/PreviewDefaults.h"
#include "preview/StagedCloudStore.h"
#include "preview/StepPerformer.h"
#include "preview/SystemAccess.h"

namespace kv {

// A missing service is replaced by a default, except for the performer, which may stay null and is
// checked in performStep. The staged cloud store isn't a service: each runtime makes its own.
PreviewRuntime::PreviewRuntime(Services services)
    : m_performer(std::move(services.performer)),
      m_defaults(services.defaults ? std::move(services.defaults) : PreviewDefaults::shared()),
      m_clock(services.clock ? std::move(services.clock) : Clock::system()),
      m_geocoder(services.geocoder ? std::move(services.geocoder) : Geocoder::shared()),
      m_placeSearch(services.placeSearch ? std::move(services.placeSearch)
                                         : std::make_shared<OfflinePlaceSearch>()),
      m_cloud(std::make_shared<StagedCloudStore>())
{
    // Facts are texts, numbers included. "yes" and "no" are the spellings used for those that are
    // on or off, and eventFacts also falls back to "no".
    m_appFacts = {{u"Dark"_qs, u"no"_qs},
                  {u"Sideways"_qs, u"no"_qs},
                  {u"Online"_qs, u"yes"_qs},
                  {u"Battery"_qs, u"100"_qs}};
}

PreviewRuntime::~PreviewRuntime() = default;

// The last entry is the current screen as long as no modal screen is set.
void PreviewRuntime::setNavigationStack(QList<QUuid> value)
{
    assign(m_navigationStack, std::move(value), Field::navigationStack);
}

// While set, this screen comes before the navigation stack in currentScreenID. Clearing it brings
// back the last screen of the stack, which is left unchanged here.
void PreviewRuntime::setModalScreenID(std::optional<QUuid> value)
{
    assign(m_modalScreenID, std::move(value), Field::modalScreenID);
}

// An empty value takes the progress away, after which modifyProgress does nothing until a new one
// is set.
void PreviewRuntime::setProgress(std::optional<WorkProgress> value)
{
    assign(m_progress, std::move(value), Field::progress);
}

void PreviewRuntime::setMapFocus(QHash<QUuid, MapFocusRequest> value)
{
    assign(m_mapFocus, std::move(value), Field::mapFocus);
}

void PreviewRuntime::setFollowing(QSet<QUuid> value)
{
    assign(m_following, std::move(value), Field::following);
}

void PreviewRuntime::setModelViews(QHash<QUuid, ModelViewRequest> value)
{
    assign(m_modelViews, std::move(value), Field::modelViews);
}

void PreviewRuntime::setModelExplode(QHash<QUuid, double> value)
{
    assign(m_modelExplode, std::move(value), Field::modelExplode);
}

void PreviewRuntime::setModelIsolated(QHash<QUuid, qint64> value)
{
    assign(m_modelIsolated, std::move(value), Field::modelIsolated);
}

void PreviewRuntime::setModelColors(QHash<QUuid, QHash<qint64, QString>> value)
{
    assign(m_modelColors, std::move(value), Field::modelColors);
}

void PreviewRuntime::setModelFiles(QHash<QUuid, QString> value)
{
    assign(m_modelFiles, std::move(value), Field::modelFiles);
}

void PreviewRuntime::setTextValues(QHash<QUuid, QString> value)
{
    assign(m_textValues, std::move(value), Field::textValues);
}

void PreviewRuntime::setBoolValues(QHash<QUuid, bool> value)
{
    assign(m_boolValues, std::move(value), Field::boolValues);
}

void PreviewRuntime::setNumberValues(QHash<QUuid, double> value)
{
    assign(m_numberValues, std::move(value), Field::numberValues);
}

void PreviewRuntime::setIndexValues(QHash<QUuid, qint64> value)
{
    assign(m_indexValues, std::move(value), Field::indexValues);
}

void PreviewRuntime::setDateValues(QHash<QUuid, QDateTime> value)
{
    assign(m_dateValues, std::move(value), Field::dateValues);
}

void PreviewRuntime::setPickerText(QHash<QUuid, QString> value)
{
    assign(m_pickerText, std::move(value), Field::pickerText);
}

// Replaces the rows of all lists at once. The row walk instead changes the entry of a single list
// and announces that itself.
void PreviewRuntime::setListRows(QHash<QUuid, QList<QStringList>> value)
{
    assign(m_listRows, std::move(value), Field::listRows);
}

// Rows count from 0. A list without a selection has no entry, which is why the row walk removes
// the entry instead of storing a special number.
void PreviewRuntime::setSelectedRows(QHash<QUuid, qint64> value)
{
    assign(m_selectedRows, std::move(value), Field::selectedRows);
}

void PreviewRuntime::setEnabledOverrides(QHash<QUuid, bool> value)
{
    assign(m_enabledOverrides, std::move(value), Field::enabledOverrides);
}

// setVisibleOverrides raises this number too, so it can move without a call to this setter.
void PreviewRuntime::setVisibleRevision(qint64 value)
{
    assign(m_visibleRevision, std::move(value), Field::visibleRevision);
}

void PreviewRuntime::setTabSelection(QHash<QUuid, qint64> value)
{
    assign(m_tabSelection, std::move(value), Field::tabSelection);
}

void PreviewRuntime::setCurrentAreaID(std::optional<QUuid> value)
{
    assign(m_currentAreaID, std::move(value), Field::currentAreaID);
}

void PreviewRuntime::setHubScreenID(std::optional<QUuid> value)
{
    assign(m_hubScreenID, std::move(value), Field::hubScreenID);
}

void PreviewRuntime::setAreaTransition(qint64 value)
{
    assign(m_areaTransition, std::move(value), Field::areaTransition);
}

void PreviewRuntime::setDivingFromIndex(std::optional<qint64> value)
{
    assign(m_divingFromIndex, std::move(value), Field::divingFromIndex);
}

void PreviewRuntime::setDatabase(QHash<QString, QList<Record>> value)
{
    assign(m_database, std::move(value), Field::database);
}

void PreviewRuntime::setRowTotals(QHash<QString, qint64> value)
{
    assign(m_rowTotals, std::move(value), Field::rowTotals);
}

void PreviewRuntime::setPickedImages(QHash<QUuid, QByteArray> value)
{
    assign(m_pickedImages, std::move(value), Field::pickedImages);
}

void PreviewRuntime::setImageNames(QHash<QUuid, QString> value)
{
    assign(m_imageNames, std::move(value), Field::imageNames);
}

void PreviewRuntime::setProjectURL(std::optional<QString> value)
{
    assign(m_projectURL, std::move(value), Field::projectURL);
}

void PreviewRuntime::setLoading(QSet<QString> value)
{
    assign(m_loading, std::move(value), Field::loading);
}

void PreviewRuntime::setInvalidFields(QSet<QUuid> value)
{
    assign(m_invalidFields, std::move(value), Field::invalidFields);
}

void PreviewRuntime::setPreferenceValues(QHash<QString, QString> value)
{
    assign(m_preferenceValues, std::move(value), Field::preferenceValues);
}

void PreviewRuntime::setEditingRecord(QHash<QUuid, EditedRecord> value)
{
    assign(m_editingRecord, std::move(value), Field::editingRecord);
}

void PreviewRuntime::setListOrder(QHash<QUuid, ListOrder> value)
{
    assign(m_listOrder, std::move(value), Field::listOrder);
}

void PreviewRuntime::setCalendarDays(QHash<QUuid, QDateTime> value)
{
    assign(m_calendarDays, std::move(value), Field::calendarDays);
}

void PreviewRuntime::setTimerRunning(QHash<QUuid, bool> value)
{
    assign(m_timerRunning, std::move(value), Field::timerRunning);
}

void PreviewRuntime::setTimerElapsed(QHash<QUuid, double> value)
{
    assign(m_timerElapsed, std::move(value), Field::timerElapsed);
}

void PreviewRuntime::setScheduleRuns(QHash<QUuid, QDateTime> value)
{
    assign(m_scheduleRuns, std::move(value), Field::scheduleRuns);
}

void PreviewRuntime::setCalendarModes(QHash<QUuid, CalendarMode> value)
{
    assign(m_calendarModes, std::move(value), Field::calendarModes);
}

void PreviewRuntime::setSituation(DataSituation value)
{
    assign(m_situation, std::move(value), Field::situation);
}

// Replaces the whole table, including the facts set at construction. setAppFact changes one and
// keeps the others.
void PreviewRuntime::setAppFacts(QHash<QString, QString> value)
{
    assign(m_appFacts, std::move(value), Field::appFacts);
}

void PreviewRuntime::setStepResults(QHash<QUuid, QString> value)
{
    assign(m_stepResults, std::move(value), Field::stepResults);
}

// The walk raises this by one for each step it takes up and compares it with the budget
// beforehand.
void PreviewRuntime::setStepsSpent(qint64 value)
{
    assign(m_stepsSpent, std::move(value), Field::stepsSpent);
}

// Set before a step goes to the performer and cleared once it is done or refused.
void PreviewRuntime::setRunningStep(std::optional<QUuid> value)
{
    assign(m_runningStep, std::move(value), Field::runningStep);
}

// The list is taken at its full length; traceLimit is applied when traceStep next appends a
// record.
void PreviewRuntime::setTrace(QList<StepTrace> value)
{
    assign(m_trace, std::move(value), Field::trace);
}

// The next record gets this value plus one as its id: after 0 comes 1. Lowering it while older
// records remain in the trace would repeat their ids.
void PreviewRuntime::setTraceCounter(qint64 value)
{
    assign(m_traceCounter, std::move(value), Field::traceCounter);
}

void PreviewRuntime::setVariableValues(QHash<QString, QString> value)
{
    assign(m_variableValues, std::move(value), Field::variableValues);
}

// Empty while no module runs. callModule saves the old value and puts it back, so nested calls
// return to the module that made them.
void PreviewRuntime::setInsideModule(std::optional<QUuid> value)
{
    assign(m_insideModule, std::move(value), Field::insideModule);
}

void PreviewRuntime::setSorting(QSet<QString> value)
{
    assign(m_sorting, std::move(value), Field::sorting);
}

void PreviewRuntime::setDocumentAddresses(QHash<QUuid, QString> value)
{
    assign(m_documentAddresses, std::move(value), Field::documentAddresses);
}

void PreviewRuntime::setDocumentPages(QHash<QUuid, qint64> value)
{
    assign(m_documentPages, std::move(value), Field::documentPages);
}

void PreviewRuntime::setDocumentQueries(QHash<QUuid, QString> value)
{
    assign(m_documentQueries, std::move(value), Field::documentQueries);
}

void PreviewRuntime::setDocumentLinks(QHash<QUuid, QString> value)
{
    assign(m_documentLinks, std::move(value), Field::documentLinks);
}

void PreviewRuntime::setScanning(QSet<QUuid> value)
{
    assign(m_scanning, std::move(value), Field::scanning);
}

void PreviewRuntime::setStopped(QSet<QUuid> value)
{
    assign(m_stopped, std::move(value), Field::stopped);
}

void PreviewRuntime::setUserLocation(std::optional<MapCoordinate> value)
{
    assignAlways(m_userLocation, std::move(value), Field::userLocation);
}

void PreviewRuntime::setMapTaps(QHash<QUuid, MapCoordinate> value)
{
    assignAlways(m_mapTaps, std::move(value), Field::mapTaps);
}

void PreviewRuntime::setMapCenters(QHash<QUuid, MapCoordinate> value)
{
    assignAlways(m_mapCenters, std::move(value), Field::mapCenters);
}

void PreviewRuntime::setModelInSpace(std::optional<ModelInSpace> value)
{
    assignAlways(m_modelInSpace, std::move(value), Field::modelInSpace);
}

void PreviewRuntime::setFences(QHash<QUuid, QList<Fence>> value)
{
    assignAlways(m_fences, std::move(value), Field::fences);
}

void PreviewRuntime::setReminders(QList<Reminder> value)
{
    assignAlways(m_reminders, std::move(value), Field::reminders);
}

void PreviewRuntime::setPendingConfirmation(std::optional<PendingConfirmation> value)
{
    assignAlways(m_pendingConfirmation, std::move(value), Field::pendingConfirmation);
}

// Changes the alert on show directly, past the queue: a text already shown is replaced and those
// waiting stay. raiseAlert is the way to add one without losing another.
void PreviewRuntime::setAlertMessage(std::optional<QString> value)
{
    assign(m_alertMessage, std::move(value), Field::alertMessage);
}

// Fills the queue without showing anything; a waiting text comes up through dismissAlert.
void PreviewRuntime::setAlertsWaiting(QStringList value)
{
    assign(m_alertsWaiting, std::move(value), Field::alertsWaiting);
}

// Shows the text if no alert is up, otherwise queues it. Raising A, B and C shows A with B and C
// waiting; two dismissals bring up B and then C, and a third leaves none.
void PreviewRuntime::raiseAlert(const QString& text)
{
    if (!m_alertMessage) return setAlertMessage(text);
    m_alertsWaiting.append(text);
    announce(Field::alertsWaiting);
}

void PreviewRuntime::dismissAlert()
{
    if (m_alertsWaiting.isEmpty()) return setAlertMessage(std::nullopt);
    // Taken from a copy, so that the member still holds the old queue until the setter replaces
    // it.
    QStringList waiting = m_alertsWaiting;
    const QString next = waiting.takeFirst();
    // The queue is shortened before its first text is shown, so that text is never both on show
    // and waiting.
    setAlertsWaiting(std::move(waiting));
    setAlertMessage(next);
}

void PreviewRuntime::setNotice(std::optional<QString> value)
{
    setMessageField(MessageField::notice, std::move(value));
}

// The two kinds of message behave differently. A notice is overwritten or cleared directly, while
// an alert text joins the queue and an empty value dismisses the alert on show, which may bring up
// the next one.
void PreviewRuntime::setMessageField(MessageField field, std::optional<QString> value)
{
    if (field == MessageField::notice)
        assign(m_notice, std::move(value), Field::notice);
    else if (value)
        raiseAlert(*value);
    else
        dismissAlert();
}

// The change works on the held progress itself, so it must not clear or replace it through
// setProgress while it runs.
void PreviewRuntime::modifyProgress(const std::function<void(WorkProgress&)>& change)
{
    if (!m_progress) return;
    change(*m_progress);
    announce(Field::progress);
}

// The revision goes up on each call, even when the overrides are the same as before. It follows
// the overrides, so whoever reacts to it reads the new ones.
void PreviewRuntime::setVisibleOverrides(QHash<QUuid, bool> value)
{
    assign(m_visibleOverrides, std::move(value), Field::visibleOverrides);
    ++m_visibleRevision;
    announce(Field::visibleRevision);
}

// Announced even when the same object is set again; the same holds for setIntelligence and
// setProject.
void PreviewRuntime::setSystem(const std::shared_ptr<SystemAccess>& value)
{
    m_system = value;
    announce(Field::system);
}

void PreviewRuntime::setIntelligence(const std::shared_ptr<Intelligence>& value)
{
    m_intelligence = value;
    announce(Field::intelligence);
}

// Swaps the project alone. The navigation stack, control values and trace of the previous one stay
// until they are set separately.
void PreviewRuntime::setProject(const std::shared_ptr<KelvasterProject>& value)
{
    m_project = value;
    announce(Field::project);
}

// Takes out one table and leaves other loads running. The announcement is made even if the table
// wasn't in the set.
void PreviewRuntime::endLoading(const QString& table)
{
    m_loading.remove(table);
    announce(Field::loading);
}

// turnsFact is asked first, so turnedFact is called just for triggers that turn a fact.
std::optional<QString> PreviewRuntime::factTurnedBy(ActionTrigger trigger)
{
    if (!turnsFact(trigger)) return std::nullopt;
    return turnedFact(trigger);
}

void PreviewRuntime::setAppFact(const QString& name, const QString& value)
{
    m_appFacts.insert(name, value);
    announce(Field::appFacts);
}

// One result is held per step, so a step inside a row walk ends up with the text of the last row
// that gave one.
void PreviewRuntime::setStepResult(const QUuid& step, const QString& text)
{
    m_stepResults.insert(step, text);
    announce(Field::stepResults);
}

// Starts a fresh count even when the budget stays the same. An empty value lifts the limit, while
// 0 holds back the very first step.
void PreviewRuntime::setStepBudget(std::optional<qint64> value)
{
    assign(m_stepBudget, std::move(value), Field::stepBudget);
    assign(m_stepsSpent, qint64(0), Field::stepsSpent);
    m_budgetHeldBack = false;
}

// With A and B on the stack and C as modal screen the answer is C, and B once C is cleared. With
// neither a modal screen nor a stack there is none.
std::optional<QUuid> PreviewRuntime::currentScreenID() const
{
    if (m_modalScreenID) return m_modalScreenID;
    if (m_navigationStack.isEmpty()) return std::nullopt;
    return m_navigationStack.last();
}

// Looked up in the project at each call. The result is empty without a project, without an id, or
// when the project has no such screen.
std::optional<QString> PreviewRuntime::screenName(const std::optional<QUuid>& screenID) const
{
    const auto played = project();
    if (!played || !screenID) return std::nullopt;
    if (const auto screen = played->screen(screenID)) return screen->name;
    return std::nullopt;
}

QCoro::Task<bool> PreviewRuntime::performStep(StepRequest request)
{
    // No performer means nobody can carry the step out: it counts as refused.
    if (!m_performer) return []() -> QCoro::Task<bool> { co_return false; }();
    // The performer receives an owning pointer, so the runtime can be kept alive while a step is
    // suspended.
    return m_performer->performStep(shared_from_this(), std::move(request));
}

} // namespace kv

#include "store/ProjectStore.h"
#include "devices/LinuxDeviceTooling.h"
#include "store/StoreDeviceHost.h"

#include "core/values/JsonWriter.h"
#include "preview/ClockHostView.h"
#include "preview/DeviceIntelligence.h"
#include "preview/PostTask.h"
#include "preview/PreviewStepPerformer.h"
#include "store/RuntimePreview.h"

#include <QCoreApplication>
#include <QTimer>

namespace kv {

// --- Nested types

QString ProjectStore::FlowTarget::id() const
{
    return uuidText(objectID) + u'-' + rawText(trigger);
}

QJsonObject ProjectStore::FlowTarget::encode() const
{
    JsonWriter w;
    w.set(u"sessionID", sessionID);
    w.set(u"objectID", objectID);
    w.set(u"trigger", trigger);
    return w.take();
}

ProjectStore::FlowTarget ProjectStore::FlowTarget::decode(JsonReader& r)
{
    FlowTarget target;
    target.sessionID = r.requiredUuid(u"sessionID");
    target.objectID = r.requiredUuid(u"objectID");
    target.trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    return target;
}

std::expected<ProjectStore::FlowTarget, JsonError> ProjectStore::FlowTarget::fromJSON(const QByteArray& bytes)
{
    return JsonReader::decodeBytes(bytes, &FlowTarget::decode);
}

size_t qHash(const ProjectStore::FlowTarget& target, size_t seed)
{
    return qHashMulti(seed, target.sessionID, target.objectID, rawText(target.trigger));
}

// --- Making a store

KelvasterProjectPtr ProjectStore::untitledProject()
{
    auto screen = KScreen::make(u"Screen1"_qs, u"Untitled"_qs);
    screen->navigationBar->name = u"NavigationBar1"_qs;
    screen->scrollForm->name = u"ScrollForm1"_qs;
    KelvasterProject::Parts parts;
    parts.screens = {screen};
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
    : QObject(parent), m_services(std::move(services)), m_project(std::move(project)),
      m_documentURL(std::move(documentURL))
{
    if (!m_services.clock) m_services.clock = Clock::system();
    m_log = new ActivityLog(m_services.clock, this);
    if (!m_services.deviceTooling) m_services.deviceTooling = std::make_shared<LinuxDeviceTooling>();
    m_deviceHost = std::make_shared<StoreDeviceHost>(*this);
    m_devices = std::make_unique<DeviceRunner>(m_services.deviceTooling, m_services.clock);
    m_devices->setLog(std::shared_ptr<RunLog>(m_deviceHost, m_deviceHost.get()));
    m_live = std::make_unique<LiveRun>(*m_devices, m_services.clock);
    // A start screen id is taken as it is, even when it names no screen.
    if (m_project->startScreenID)
        m_currentScreenID = *m_project->startScreenID;
    else if (!m_project->screens.isEmpty())
        m_currentScreenID = m_project->screens.first()->id;
    else
        m_currentScreenID = QUuid::createUuid();
    m_selectedObjectID = m_currentScreenID;
    if (!m_services.preview) {
        // A window's own play carries out every step, with the process's language service.
        PreviewRuntime::Services play;
        play.performer = PreviewStepPerformer::make();
        auto runtime = PreviewRuntime::make(std::move(play));
        const auto& intelligence = DeviceIntelligence::shared();
        intelligence->allowsDictation = true;
        runtime->setIntelligence(intelligence);
        m_services.preview = std::make_shared<RuntimePreview>(std::move(runtime));
    }
    if (const auto runtime = m_services.preview->playing()) {
        m_clockHost = new ClockHostView(this);
        m_clockHost->setRuntime(runtime);
        m_clockHost->setProject(m_project);
    }
    resetHistory();
}

ProjectStore::~ProjectStore() = default;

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
        QCoro::Task<> play = m_services.preview->start(m_project, m_currentScreenID);
        Q_UNUSED(play);
    });
}

// --- Announcing

template <class T> void ProjectStore::assign(T& field, T value, void (ProjectStore::*changed)())
{
    const bool differs = !(field == value);
    field = std::move(value);
    if (differs) emit(this->*changed)();
}

void ProjectStore::setProject(KelvasterProjectPtr project)
{
    m_screenTextsHold = false;
    const bool differs = m_project != project;
    m_project = std::move(project);
    if (m_clockHost) m_clockHost->setProject(m_project);
    if (differs) emit projectChanged();
    if (m_isPlaceholder) {
        setIsPlaceholder(false);
        if (m_activeSheet == ActiveSheet::newProject) setActiveSheet(std::nullopt);
    }
}

void ProjectStore::setDocumentURL(std::optional<QString> url)
{
    assign(m_documentURL, std::move(url), &ProjectStore::documentURLChanged);
}
void ProjectStore::setCurrentScreenID(QUuid id)
{
    assign(m_currentScreenID, id, &ProjectStore::currentScreenIDChanged);
}
void ProjectStore::setSelectedObjectID(std::optional<QUuid> id)
{
    assign(m_selectedObjectID, id, &ProjectStore::selectedObjectIDChanged);
}
void ProjectStore::setSelectedTrigger(std::optional<ActionTrigger> trigger)
{
    assign(m_selectedTrigger, trigger, &ProjectStore::selectedTriggerChanged);
}
void ProjectStore::setDeviceSize(DeviceSize size)
{
    assign(m_deviceSize, size, &ProjectStore::deviceSizeChanged);
}
void ProjectStore::setZoom(std::optional<double> zoom)
{
    // A value that is not a number equals nothing, itself included, so it is announced every time.
    assign(m_zoom, zoom, &ProjectStore::zoomChanged);
}
void ProjectStore::setMode(DesignerMode mode)
{
    assign(m_mode, mode, &ProjectStore::modeChanged);
}
void ProjectStore::setFlowTarget(std::optional<FlowTarget> target)
{
    assign(m_flowTarget, std::move(target), &ProjectStore::flowTargetChanged);
}
void ProjectStore::setSelectedStepID(std::optional<QUuid> id)
{
    assign(m_selectedStepID, id, &ProjectStore::selectedStepIDChanged);
}
void ProjectStore::setSelectedStepIDs(QSet<QUuid> ids)
{
    assign(m_selectedStepIDs, std::move(ids), &ProjectStore::selectedStepIDsChanged);
}
void ProjectStore::setSelectedCableID(std::optional<QString> id)
{
    assign(m_selectedCableID, std::move(id), &ProjectStore::selectedCableIDChanged);
}
void ProjectStore::setWalkPosition(std::optional<qint64> position)
{
    assign(m_walkPosition, position, &ProjectStore::walkPositionChanged);
}
void ProjectStore::setWalkingStepID(std::optional<QUuid> id)
{
    assign(m_walkingStepID, id, &ProjectStore::walkingStepIDChanged);
}
void ProjectStore::setWalkingInsideModule(ActionRulePtr step)
{
    m_walkingInsideModule = std::move(step);
    emit walkingInsideModuleChanged();
}
void ProjectStore::setWalkTarget(std::optional<FlowTarget> target)
{
    assign(m_walkTarget, std::move(target), &ProjectStore::walkTargetChanged);
}
void ProjectStore::setWireShowsScreen(bool shows)
{
    assign(m_wireShowsScreen, shows, &ProjectStore::wireShowsScreenChanged);
}
void ProjectStore::setPermissionAsk(std::optional<PermissionAsk> ask)
{
    m_permissionAsk = std::move(ask);
    emit permissionAskChanged();
}
void ProjectStore::setTestResults(QHash<QUuid, TestResult> results)
{
    assign(m_testResults, std::move(results), &ProjectStore::testResultsChanged);
}
void ProjectStore::setLastTestRun(std::optional<QDateTime> when)
{
    assign(m_lastTestRun, std::move(when), &ProjectStore::lastTestRunChanged);
}
void ProjectStore::setRevision(qint64 revision)
{
    assign(m_revision, revision, &ProjectStore::revisionChanged);
}
void ProjectStore::setStatusMessage(std::optional<QString> message)
{
    assign(m_statusMessage, std::move(message), &ProjectStore::statusMessageChanged);
}
void ProjectStore::setActiveSheet(std::optional<ActiveSheet> sheet)
{
    assign(m_activeSheet, sheet, &ProjectStore::activeSheetChanged);
}
void ProjectStore::setIsPlaceholder(bool placeholder)
{
    assign(m_isPlaceholder, placeholder, &ProjectStore::isPlaceholderChanged);
}
void ProjectStore::setIsFinding(bool finding)
{
    assign(m_isFinding, finding, &ProjectStore::isFindingChanged);
}
void ProjectStore::setAppSheetTab(QString tab)
{
    assign(m_appSheetTab, std::move(tab), &ProjectStore::appSheetTabChanged);
}
void ProjectStore::setWantsDataWindow(bool wants)
{
    assign(m_wantsDataWindow, wants, &ProjectStore::wantsDataWindowChanged);
}
void ProjectStore::setWantsVariableWindow(bool wants)
{
    assign(m_wantsVariableWindow, wants, &ProjectStore::wantsVariableWindowChanged);
}
void ProjectStore::setWantsModuleWindow(bool wants)
{
    assign(m_wantsModuleWindow, wants, &ProjectStore::wantsModuleWindowChanged);
}
void ProjectStore::setWantsPaperWindow(bool wants)
{
    assign(m_wantsPaperWindow, wants, &ProjectStore::wantsPaperWindowChanged);
}
void ProjectStore::setCurrentPaperID(std::optional<QUuid> id)
{
    assign(m_currentPaperID, id, &ProjectStore::currentPaperIDChanged);
}
void ProjectStore::setSidebarTab(SidebarTab tab)
{
    assign(m_sidebarTab, tab, &ProjectStore::sidebarTabChanged);
}
void ProjectStore::setSelectionIDs(QSet<QUuid> ids)
{
    assign(m_selectionIDs, std::move(ids), &ProjectStore::selectionIDsChanged);
}
void ProjectStore::setCanPaste(bool can)
{
    assign(m_canPaste, can, &ProjectStore::canPasteChanged);
}
void ProjectStore::setEditingModuleID(std::optional<QUuid> id)
{
    assign(m_editingModuleID, id, &ProjectStore::editingModuleIDChanged);
}
void ProjectStore::setTryOutcomes(QHash<QUuid, StepTrace::Outcome> outcomes)
{
    assign(m_tryOutcomes, std::move(outcomes), &ProjectStore::tryOutcomesChanged);
}
void ProjectStore::setProblemsRevision(qint64 revision)
{
    assign(m_problemsRevision, revision, &ProjectStore::problemsRevisionChanged);
}
void ProjectStore::setVidozoProgress(std::optional<QString> progress)
{
    assign(m_vidozoProgress, std::move(progress), &ProjectStore::vidozoProgressChanged);
}
void ProjectStore::setLoadingTableIDs(QSet<QUuid> ids)
{
    assign(m_loadingTableIDs, std::move(ids), &ProjectStore::loadingTableIDsChanged);
}
void ProjectStore::setProblems(QList<ExportProblem> problems)
{
    // Problems carry fresh ids on every check, so a list is never the same as the one before.
    m_problems = std::move(problems);
    emit problemsChanged();
}
void ProjectStore::setPendingImport(std::optional<PendingImport> pending)
{
    m_pendingImport = std::move(pending);
    emit pendingImportChanged();
}
void ProjectStore::setWork(std::optional<WorkProgress> work)
{
    assign(m_work, std::move(work), &ProjectStore::workChanged);
}
void ProjectStore::setWorkDone(qint64 done)
{
    if (!m_work) return;
    m_work->done = done;
    emit workChanged();
}
void ProjectStore::setUndoCount(qint64 count)
{
    assign(m_undoCount, count, &ProjectStore::undoCountChanged);
}
void ProjectStore::setRedoCount(qint64 count)
{
    assign(m_redoCount, count, &ProjectStore::redoCountChanged);
}
void ProjectStore::setHasUnsavedChanges(bool unsaved)
{
    assign(m_hasUnsavedChanges, unsaved, &ProjectStore::hasUnsavedChangesChanged);
}

void ProjectStore::setShowsAppSheet(bool shows)
{
    setActiveSheet(shows ? std::optional(ActiveSheet::app) : std::nullopt);
}

// --- Step lists

QList<ActionRulePtr> ProjectStore::ownerSteps(const StepOwner& owner) const
{
    if (owner.isModule()) {
        auto module = m_project->module(owner.id);
        return module ? module->steps : QList<ActionRulePtr>();
    }
    auto object = m_project->object(owner.id);
    if (!object) return {};
    auto handler = object->handler(owner.trigger);
    return handler ? handler->steps : QList<ActionRulePtr>();
}

QList<ActionRulePtr> ProjectStore::flattenSteps(const QList<ActionRulePtr>& steps)
{
    return kv::flattenSteps(steps);
}

QList<ActionRulePtr> ProjectStore::topLevelSteps() const
{
    QList<ActionRulePtr> steps;
    for (const auto& m : m_project->modules)
        steps.append(m->steps);
    for (const auto& s : m_project->screens)
        for (const auto& o : s->allObjects())
            for (const auto& h : o->handlers)
                steps.append(h->steps);
    return steps;
}

QList<StepOwner> ProjectStore::stepOwners() const
{
    QList<StepOwner> owners;
    for (const auto& m : m_project->modules)
        owners.append(StepOwner::module(m->id));
    for (const auto& s : m_project->screens)
        for (const auto& o : s->allObjects())
            for (const auto& h : o->handlers)
                owners.append(StepOwner::handler(o->id, h->trigger));
    return owners;
}

QList<ActionRulePtr> ProjectStore::flowSteps(const StepOwner& owner) const
{
    return kv::flattenSteps(ownerSteps(owner));
}

} // namespace kv

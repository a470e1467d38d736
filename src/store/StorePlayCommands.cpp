// Design and preview: switching modes, the preview's data situation and staged system events.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "preview/ClockHostView.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"

#include <QPointer>

namespace kv {

namespace {

// A free function, so that everything the event needs lives in the coroutine's own frame.
QCoro::Task<> stageSystemEvent(QPointer<ProjectStore> store, std::shared_ptr<PreviewRuntime> runtime,
                               ActionTrigger trigger, std::optional<bool> state, bool wired)
{
    const std::optional<qint64> level =
        trigger == ActionTrigger::batteryLow ? std::optional<qint64>(20) : std::nullopt;
    co_await runtime->systemEvent(trigger, state, level);
    if (!store) co_return;
    // Whether anything is wired is told by the app's handler, not by the run's answer: a handler that
    // ran and stopped early was wired all the same.
    if (wired)
        store->log().add(ActivityLog::Kind::success, u"App · "_qs + title(trigger));
    else
        store->log().add(ActivityLog::Kind::info, u"App · "_qs + title(trigger) + u" — nothing wired up"_qs);
    StoreCore::of(*store).setRevision(store->revision() + 1);
}

} // namespace

std::shared_ptr<PreviewRuntime> StorePlayCommands::playRuntime() const
{
    return self().runtime() ? self().runtime()->playing() : nullptr;
}

RunningApp StorePlayCommands::runningApp() const
{
    std::shared_ptr<const PreviewRuntime> runtime = self().playRuntime();
    if (!runtime) runtime = PreviewRuntime::make();
    return RunningApp{self().project(), std::move(runtime), self().mode() == DesignerMode::preview, self().currentScreen()};
}

QCoro::Task<> StorePlayCommands::switchMode(DesignerMode mode)
{
    // A switch to preview already under way is not started twice.
    if (mode == DesignerMode::preview && core().modeSwitch().enteringPreview) co_return;
    if (mode == self().mode() && !core().modeSwitch().enteringPreview) co_return;
    const quint64 generation = ++core().modeSwitch().generation;
    if (mode == DesignerMode::preview) {
        core().modeSwitch().enteringPreview = true;
        QPointer<ProjectStore> alive(&self());
        const auto preview = self().runtime();
        preview->setProjectURL(self().documentURL());
        co_await preview->start(self().project(), self().currentScreenID());
        // A switch made while the play started (back to design, say) has the last word.
        if (!alive || generation != core().modeSwitch().generation) co_return;
        sayWhenPlayingWithoutARecord();
    }
    core().modeSwitch().enteringPreview = false;
    self().setMode(mode);
    if (core().clockHost()) core().clockHost()->setRunning(mode == DesignerMode::preview);
}

void StorePlayCommands::sayWhenPlayingWithoutARecord()
{
    // The play starts on the screen in sight. One that a list's row fills shows no record when
    // played from here, and its Save or Update would write an empty one: the banner says so.
    const auto runtime = self().playRuntime();
    const auto project = self().project();
    if (!runtime || !project) return;
    const auto screen = project->screen(self().currentScreenID());
    if (!screen || project->startScreenID == screen->id || runtime->editingRecord().contains(screen->id)) return;
    if (!StepSuggestions::handlersFillScreen(project->screens, screen) &&
        !StepSuggestions::modulesFillScreen(project->modules, screen))
        return;
    runtime->setMessageField(PreviewRuntime::MessageField::notice,
                             u"Playing from "_qs + screen->name + u", which is opened from a list: no record yet"_qs);
}

void StorePlayCommands::setSituation(DataSituation situation)
{
    const auto runtime = self().playRuntime();
    if (!runtime || runtime->situation() == situation) return;
    runtime->setSituation(situation);
    if (self().mode() == DesignerMode::preview) {
        self().runtime()->setProjectURL(self().documentURL());
        core().startPlayLater();
    }
    self().log().add(ActivityLog::Kind::info,
               u"Data: "_qs + rawText(situation) + u" — "_qs + situationDetail(situation));
}

QCoro::Task<> StorePlayCommands::simulateSystemEvent(ActionTrigger trigger)
{
    QPointer<ProjectStore> alive(&self());
    if (self().mode() != DesignerMode::preview) {
        co_await self().switchMode(DesignerMode::preview);
        if (!alive) co_return;
    }
    const auto runtime = self().playRuntime();
    if (!runtime) co_return;
    std::optional<bool> state;
    if (const auto fact = PreviewRuntime::factTurnedBy(trigger))
        state = runtime->appFacts().value(*fact) != u"yes"_qs;
    const auto handler = self().project()->app ? self().project()->app->handler(trigger) : nullptr;
    const bool wired = handler && !handler->steps.isEmpty();
    postTask(&self(), [alive, runtime, trigger, state, wired] {
        QCoro::Task<> staged = stageSystemEvent(alive, runtime, trigger, state, wired);
        Q_UNUSED(staged);
    });
}

// Trying a flow in the preview and walking it step by step: the outcomes of its steps for the
// wiring board, the try's line in the log, and the walk's position and node.

namespace {

// The triggers a start of the play fires by itself.
bool isStartTrigger(ActionTrigger trigger)
{
    return trigger == ActionTrigger::opening || trigger == ActionTrigger::appears ||
           trigger == ActionTrigger::launched;
}

// Selects the first row of a list or map for a row trigger; the event index the fire carries.
std::optional<qint64> prepareRow(PreviewRuntime& runtime, const KelvasterObject& object,
                                 ActionTrigger trigger)
{
    if (!isRowEvent(trigger)) return std::nullopt;
    if (object.kind() == ObjectKind::listBox) {
        if (!runtime.rows(static_cast<const KListBox&>(object)).isEmpty()) runtime.selectRow(object, 0);
    } else if (object.kind() == ObjectKind::map) {
        runtime.selectRow(object, 0);
    }
    return 0;
}

} // namespace

QString StorePlayCommands::tryOutcomeSummary(const QHash<QUuid, StepTrace::Outcome>& outcomes)
{
    QMap<StepTrace::Outcome, qint64> counts;
    for (const auto outcome : outcomes)
        ++counts[outcome];
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(QString::number(it.value()) + u' ' + rawText(it.key()));
    // Sorted as texts: "10 ran" comes before "2 refused".
    parts.sort();
    return parts.join(u", "_qs);
}

QCoro::Task<> StorePlayCommands::tryFlow(KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen)
{
    QPointer<ProjectStore> alive(&self());
    if (self().mode() != DesignerMode::preview) {
        co_await self().switchMode(DesignerMode::preview);
        if (!alive) co_return;
    }
    const auto runtime = self().playRuntime();
    if (!runtime || !object) co_return;
    // Records of this firing are those numbered after the last one there now; the trace may be at its
    // limit, so its length tells nothing.
    const qint64 before = runtime->traceCounter();
    const auto index = prepareRow(*runtime, *object, trigger);
    co_await runtime->fire(trigger, object, screen, index);
    if (!alive) co_return;

    QHash<QUuid, StepTrace::Outcome> outcomes;
    for (const auto& record : runtime->trace())
        if (record.id > before && record.stepID) outcomes.insert(*record.stepID, record.outcome);
    const auto handler = object->handler(trigger);
    const QList<ActionRulePtr> steps = handler ? handler->steps : QList<ActionRulePtr>();
    const QString head = u"Tried "_qs + object->name + u" · "_qs + title(trigger) + u": "_qs;
    // A flow that asks first has not run yet when the fire returns: its steps are waiting, not skipped.
    const bool asks =
        std::any_of(steps.begin(), steps.end(), [](const ActionRulePtr& s) { return s->confirms; });
    if (asks && runtime->pendingConfirmation()) {
        self().setTryOutcomes(outcomes);
        self().log().add(ActivityLog::Kind::info, head + u"waits for a confirmation"_qs);
        co_return;
    }
    for (const auto& step : steps)
        if (!outcomes.contains(step->id)) outcomes.insert(step->id, StepTrace::Outcome::skipped);
    self().setTryOutcomes(outcomes);
    const bool refused = std::any_of(outcomes.cbegin(), outcomes.cend(),
                                     [](StepTrace::Outcome o) { return o == StepTrace::Outcome::refused; });
    self().log().add(refused ? ActivityLog::Kind::failure : ActivityLog::Kind::success,
               head + ProjectStore::tryOutcomeSummary(outcomes));
}

// --- Walking

QCoro::Task<> StorePlayCommands::walkFlow(qint64 count, KelvasterObjectPtr object, ActionTrigger trigger,
                                     KScreenPtr screen)
{
    if (!object || !screen) co_return;
    QPointer<ProjectStore> alive(&self());
    // A later walk step, or the end of the walk, supersedes this one wherever it waits.
    const quint64 generation = ++core().walkGeneration();
    // A walk begun in the design goes back to it when it ends.
    if (!self().walkPosition() && !core().walkModeBefore()) core().walkModeBefore() = self().mode();
    if (self().mode() != DesignerMode::preview) {
        co_await self().switchMode(DesignerMode::preview);
        if (!alive || generation != core().walkGeneration()) co_return;
    }
    const auto runtime = self().playRuntime();
    if (!runtime) co_return;
    self().runtime()->setProjectURL(self().documentURL());
    // A flow the start itself fires takes no step during the restart; the walk alone moves it on.
    runtime->setStepBudget(isStartTrigger(trigger) ? std::optional<qint64>(0) : std::nullopt);
    co_await self().runtime()->start(self().project(), screen->id);
    if (!alive || generation != core().walkGeneration()) co_return;

    const qint64 steps = std::max<qint64>(count, 0);
    runtime->setStepBudget(steps);
    const auto index = prepareRow(*runtime, *object, trigger);
    co_await runtime->fire(trigger, object, screen, index);
    if (!alive || generation != core().walkGeneration()) co_return;
    // A flow that took fewer steps than it was allowed has ended (a call skipped with the steps of
    // its module, a branch not taken): the walk stands at its end, not at steps that never come.
    const qint64 spent = runtime->stepsSpent();
    core().walkReachedTheEnd() = !runtime->budgetHeldBack();
    runtime->setStepBudget(std::nullopt);

    self().setWalkPosition(std::min(steps, spent));
    self().setWalkTarget(FlowTarget{QUuid::createUuid(), object->id, trigger});
    QHash<QUuid, StepTrace::Outcome> outcomes;
    std::optional<QUuid> newest;
    for (const auto& record : runtime->trace()) {
        if (!record.stepID) continue;
        outcomes.insert(*record.stepID, record.outcome);
        newest = record.stepID;
    }
    self().setTryOutcomes(outcomes);
    self().setWalkingStepID(newest);
    self().setWalkingInsideModule(nullptr);
    const auto own = self().ownerSteps(StepOwner::handler(object->id, trigger));
    if (newest && !findStep(own, *newest)) {
        const auto found = self().ownerOfStep(*newest);
        self().setWalkingInsideModule(found ? found->step : nullptr);
        self().setWalkingStepID(self().stepLeadingTo(own, 0, *newest));
    }
    if (self().walkingStepID()) self().selectStep(self().walkingStepID(), false);
    core().setRevision(self().revision() + 1);
}

void StorePlayCommands::endWalk()
{
    ++core().walkGeneration();
    core().walkReachedTheEnd() = false;
    const auto modeBefore = std::exchange(core().walkModeBefore(), std::nullopt);
    self().setWalkPosition(std::nullopt);
    self().setWalkingStepID(std::nullopt);
    self().setWalkingInsideModule(nullptr);
    self().setWalkTarget(std::nullopt);
    if (const auto runtime = self().playRuntime()) {
        runtime->setStepBudget(std::nullopt);
        // The preview stays where the walk took it; the window names that screen from now on
        // rather than the one the walk began on.
        if (self().mode() == DesignerMode::preview)
            if (const auto shown = self().project()->screen(runtime->currentScreenID()))
                self().setCurrentScreenID(shown->id);
    }
    // The walk took the window into the preview; its end takes it back to where it was.
    if (modeBefore == DesignerMode::design && self().mode() == DesignerMode::preview) {
        QCoro::Task<> back = self().switchMode(DesignerMode::design);
        Q_UNUSED(back);
    }
    core().setRevision(self().revision() + 1);
}

std::optional<QUuid> StorePlayCommands::stepLeadingTo(const QList<ActionRulePtr>& steps, qint64 depth,
                                                 const QUuid& id) const
{
    if (depth > PreviewRuntime::deepestList) return std::nullopt;
    for (const auto& step : steps) {
        if (step->id == id) return step->id;
        auto inner = self().stepLeadingTo(step->thenSteps, depth + 1, id);
        if (!inner) inner = self().stepLeadingTo(step->elseSteps, depth + 1, id);
        if (inner) return inner;
        if (step->verb == ActionVerb::callModule && step->moduleID) {
            const auto module = self().project()->module(step->moduleID);
            if (module && self().stepLeadingTo(module->steps, depth + 1, id)) return step->id;
        }
    }
    return std::nullopt;
}

qint64 StorePlayCommands::countSteps(const QList<ActionRulePtr>& steps, qint64 depth) const
{
    if (depth > PreviewRuntime::deepestList) return 0;
    qint64 count = 0;
    for (const auto& step : steps) {
        count += 1 + self().countSteps(step->thenSteps, depth + 1) + self().countSteps(step->elseSteps, depth + 1);
        if (step->verb == ActionVerb::callModule && step->moduleID)
            if (const auto module = self().project()->module(step->moduleID))
                count += self().countSteps(module->steps, depth + 1);
    }
    return count;
}

} // namespace kv

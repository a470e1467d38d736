/*
 * Walks step lists as coroutines over the shared state of the runtime. The walk checks the play
 * number, the budget and the condition of a step, then passes the step to the handler for its
 * verb; handlers with inner steps build a nested frame and call the walk again. A false result
 * means stop and travels up through the lists around it, while true lets the next step run. Since
 * a restart can happen during a suspension, the play number is compared again before later work
 * touches the runtime's lists. The runtime methods at the end start a walk, record its trace and
 * prepare event facts.
 */
#include "preview/PreviewRunner.h"

#include "core/authoring/Narration.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/records/FormColumns.h"
#include "core/models/rich/CalendarModel.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace kv {

// The inner frame keeps the owner, screen, project, event value, facts and play number of the
// outer one. The raised depth is what lets run end a recursion that would otherwise go on forever.
PreviewRunner::Frame PreviewRunner::nested(const Frame& frame, QList<ActionRulePtr> steps)
{
    Frame inner = frame;
    inner.steps = std::move(steps);
    inner.depth = frame.depth + 1;
    return inner;
}

// Both parameters are taken by value because the coroutine must own them across suspensions; a
// reference could outlive the caller's object. True means the end of the list was reached, even if
// steps were skipped on the way.
QCoro::Task<bool> PreviewRunner::run(std::shared_ptr<PreviewRuntime> runtime, Frame frame)
{
    PreviewRuntime& rt = *runtime;
    // A list at exactly deepestList still runs; one level further leaves the notice and stops the
    // whole walk.
    if (frame.depth > PreviewRuntime::deepestList) {
        rt.setMessageField(PreviewRuntime::MessageField::notice, circleNotice.toString());
        co_return false;
    }
    for (const ActionRulePtr& step : std::as_const(frame.steps)) {
        // Work of a play that has since been restarted must not reach the new play.
        if (rt.m_play != frame.play) co_return false;
        // With a budget of 3, steps pass at 0, 1 and 2 spent, and the fourth sets the flag and
        // stops. Without a budget there is no limit.
        if (rt.m_stepBudget && rt.m_stepsSpent >= *rt.m_stepBudget) {
            rt.m_budgetHeldBack = true;
            co_return false;
        }
        // Counted before the condition is tested, so a skipped step uses up budget as well.
        rt.setStepsSpent(rt.m_stepsSpent + 1);

        // A branch is handled before the general condition test because its condition picks a list
        // instead of deciding whether the step runs. It is therefore traced as ran even when the
        // condition fails.
        if (step->verb == ActionVerb::branch) {
            const bool holds = rt.conditionHolds(step->condition.get(), *frame.project, frame.facts);
            rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::ran,
                         frame.depth);
            auto chosen = run(runtime, nested(frame, holds ? step->thenSteps : step->elseSteps));
            if (!co_await chosen) co_return false;
            continue;
        }
        if (!rt.conditionHolds(step->condition.get(), *frame.project, frame.facts)) {
            rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::skipped,
                         frame.depth);
            continue;
        }
        // The lambda is no coroutine itself: it is called at once and returns the handler's task.
        // Its reference captures are done with before the wait below, and the handlers hold their
        // own copies of the arguments.
        QCoro::Task<bool> work = [&] {
            switch (step->verb) {
            case ActionVerb::callModule:
                return callModule(runtime, frame, step);
            case ActionVerb::choose:
                return choose(runtime, frame, step);
            case ActionVerb::forEachRow:
                return forEachRow(runtime, frame, step);
            default:
                return perform(runtime, frame, step);
            }
        }();
        if (!co_await work) co_return false;
    }
    co_return true;
}

// Hands one step to the performer and sorts the outcome. A refusal is traced and returns false,
// which ends the lists around it; a step overtaken by a restart returns false without a trace.
QCoro::Task<bool> PreviewRunner::perform(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                         ActionRulePtr step)
{
    PreviewRuntime& rt = *runtime;
    rt.setRunningStep(step->id);
    StepRequest request{
        step, frame.screen, frame.project, frame.eventValue, frame.facts, RunContext{step->id, frame.play}};
    auto performing = rt.performStep(std::move(request));
    const bool carriedOut = co_await performing;
    if (rt.m_play != frame.play) {
        // The new play may already have a running step of its own, so the mark is cleared only
        // while it still names this step.
        if (rt.m_runningStep == step->id) rt.setRunningStep(std::nullopt);
        co_return false;
    }
    if (!carriedOut) {
        rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::refused,
                     frame.depth);
        rt.setRunningStep(std::nullopt);
        co_return false;
    }
    rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::ran, frame.depth);
    recordResult(rt, *step, *frame.project);
    rt.setRunningStep(std::nullopt);
    co_return true;
}

// Takes the text its target holds after the step as the step's result. Steps without a target,
// with an unknown one or with a screen as target leave no result. An empty text is not stored
// either, so an earlier result of the same step stays.
void PreviewRunner::recordResult(PreviewRuntime& runtime, const ActionRule& step,
                                 const KelvasterProject& project)
{
    if (!step.targetObjectID) return;
    const auto target = project.object(*step.targetObjectID);
    if (!target || target->kind() == ObjectKind::screen) return;
    const QString text = runtime.currentValueText(*target);
    if (!text.isEmpty()) runtime.setStepResult(step.id, text);
}

// Runs at most one arm. The first arm with a matching text wins; failing that, the first arm with
// an empty text serves as the fallback. With arms "a", "" and "b", the value "b" picks the third
// and "c" the second.
QCoro::Task<bool> PreviewRunner::choose(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                        ActionRulePtr step)
{
    PreviewRuntime& rt = *runtime;
    rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::ran, frame.depth);
    const QString value = rt.stepText(*step, *frame.project, frame.facts);

    QList<ActionRulePtr> arms;
    // Children with another verb are passed over: they are neither traced nor run.
    for (const auto& candidate : step->thenSteps)
        if (candidate->verb == ActionVerb::whenValue) arms.append(candidate);
    if (arms.isEmpty()) co_return true;

    ActionRulePtr chosen;
    // Arms with an empty text are left out of this pass, so a fallback placed first can't hide a
    // later match.
    for (const auto& arm : arms)
        if (!arm->stringValue.isEmpty() && equalIgnoringCase(arm->stringValue, value)) {
            chosen = arm;
            break;
        }
    if (!chosen)
        for (const auto& arm : arms)
            if (arm->stringValue.isEmpty()) {
                chosen = arm;
                break;
            }
    // The arms are traced together before the chosen one runs, at the same depth as its steps.
    // They don't pass through run, so they cost no budget.
    for (const auto& arm : arms)
        rt.traceStep(*arm, *frame.owner, *frame.screen, *frame.project,
                     arm == chosen ? StepTrace::Outcome::ran : StepTrace::Outcome::skipped, frame.depth + 1);
    if (!chosen) co_return true;
    auto arm = run(runtime, nested(frame, chosen->thenSteps));
    co_return co_await arm;
}

// Makes each row the selected one in turn and runs the inner steps for it, then restores the
// selection and rows from before the walk unless the list was rebuilt meanwhile. Without a list to
// walk, the step counts as done and the outer list goes on.
QCoro::Task<bool> PreviewRunner::forEachRow(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                            ActionRulePtr step)
{
    PreviewRuntime& rt = *runtime;
    rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::ran, frame.depth);

    KelvasterObjectPtr control;
    if (step->targetObjectID) control = frame.project->object(*step->targetObjectID);
    // Without a target object, the first field of the scroll form bound to the step's table stands
    // in.
    if (!control && frame.screen->scrollForm)
        for (const auto& field : frame.screen->scrollForm->fields)
            if (boundTable(*field) == step->targetTable) {
                control = field;
                break;
            }
    if (!control) co_return true;
    const QUuid id = control->id;

    const auto shownBefore = rt.m_listRows.constFind(id);
    // A copy is needed, since the inserts below change the hash. The empty optional marks a list
    // that had no entry, so the entry can be removed afterwards instead of being left behind.
    const std::optional<QList<QStringList>> savedRows =
        shownBefore != rt.m_listRows.constEnd() ? std::optional(*shownBefore) : std::nullopt;
    // Compared after the walk to tell whether the steps caused the list to be rebuilt.
    const quint64 refreshesBefore = rt.m_listRefreshes.value(id);

    const auto table = boundTable(*control);
    // Puts the rows of the table into the list for the length of the walk, in place of those it
    // held.
    if (step->option == everyRowOption.toString() && table) {
        rt.m_listRows.insert(id, paddedListRows(rt.rowsOfTable(*table), *control));
        rt.announce(PreviewRuntime::Field::listRows);
    }
    // Fixed before the first pass, so rows that the steps add or remove don't change the number of
    // passes.
    const qint64 count = std::min<qint64>(rt.rowsForControl(*control).size(), PreviewRuntime::heldRowLimit);

    const auto selectedBefore = rt.m_selectedRows.constFind(id);
    const std::optional<qint64> savedSelection =
        selectedBefore != rt.m_selectedRows.constEnd() ? std::optional(*selectedBefore) : std::nullopt;

    // A walk of 200 rows shows no progress; one of 201 does.
    if (count > rowsPerPause)
        rt.setProgress(WorkProgress{shortTitle(step->verb) + u" \u2014 "_qs + control->name, 0, count});

    bool goesOn = true;
    for (qint64 row = 0; row < count; ++row) {
        // Set again on each pass, because the steps of the previous row may have moved the
        // selection.
        rt.m_selectedRows.insert(id, row);
        rt.announce(PreviewRuntime::Field::selectedRows);
        if (rt.m_progress) {
            rt.modifyProgress([row](WorkProgress& progress) { progress.done = row + 1; });
            // Pauses at rows 0, 200, 400 and so on. A sleep of zero still returns to the event
            // loop, which is also where a restart can slip in, hence the check after it.
            if (row % rowsPerPause == 0) {
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
                co_await pause;
                if (rt.m_play != frame.play) co_return false;
            }
        }
        Frame body = nested(frame, step->thenSteps);
        body.eventValue = row;
        auto walked = run(runtime, std::move(body));
        if (!co_await walked) {
            // Leaves the loop rather than the method, so the list and the progress are still put
            // right below.
            goesOn = false;
            break;
        }
    }
    // A stop caused by a restart leaves the new play alone.
    if (rt.m_play != frame.play) co_return false;

    if (rt.m_listRefreshes.value(id) == refreshesBefore) {
        if (savedSelection)
            rt.m_selectedRows.insert(id, *savedSelection);
        else
            rt.m_selectedRows.remove(id);
        rt.announce(PreviewRuntime::Field::selectedRows);
        if (savedRows)
            rt.m_listRows.insert(id, *savedRows);
        else
            rt.m_listRows.remove(id);
        rt.announce(PreviewRuntime::Field::listRows);
    } else {
        // The steps changed the table and the list was rebuilt from it: the rows from before the walk
        // are out of date, and the walk's own selection is dropped as a rebuild drops it.
        rt.m_selectedRows.remove(id);
        rt.announce(PreviewRuntime::Field::selectedRows);
    }
    // Also reached after a stopped step, so that the progress doesn't stay up.
    rt.setProgress(std::nullopt);
    co_return goesOn;
}

// Runs the steps of a module with its parameters as their facts; the caller's facts are not passed
// on, while the event value is. An unknown module is passed over without a trace and the outer
// list continues.
QCoro::Task<bool> PreviewRunner::callModule(std::shared_ptr<PreviewRuntime> runtime, Frame frame,
                                            ActionRulePtr step)
{
    PreviewRuntime& rt = *runtime;
    const auto module = frame.project->module(step->moduleID);
    if (!module) co_return true;
    rt.traceStep(*step, *frame.owner, *frame.screen, *frame.project, StepTrace::Outcome::ran, frame.depth);

    EventFacts inputs;
    for (const auto& parameter : module->parameters) {
        const auto argument = step->arguments.constFind(parameter->name);
        QString value;
        // A reference wins and its text is kept even when empty. A literal gives way to the
        // default when empty: literal "" with default "10" yields "10".
        if (argument != step->arguments.constEnd() && argument->valueRef) {
            value = rt.resolveValue(*argument->valueRef, *frame.project, frame.facts);
        } else {
            if (argument != step->arguments.constEnd()) value = argument->literal;
            if (value.isEmpty()) value = parameter->defaultValue;
        }
        inputs.insert(parameter->name, value);
    }

    // Changed only after the inputs are worked out, so references in the arguments are resolved
    // while the caller's module is still current. The old value is kept for modules called from
    // within modules.
    const std::optional<QUuid> outer = rt.m_insideModule;
    rt.setInsideModule(module->id);
    rt.resetVariables(module->id, *frame.project);
    Frame body = nested(frame, module->steps);
    body.facts = std::move(inputs);
    auto called = run(runtime, std::move(body));
    const bool goesOn = co_await called;
    rt.setInsideModule(outer);
    co_return goesOn;
}

// ---- The runtime's side of the runner ------------------------------------------------------------

QCoro::Task<bool> PreviewRuntime::runSteps(QList<ActionRulePtr> steps, KelvasterObjectPtr owner,
                                           std::shared_ptr<KScreen> screen,
                                           std::shared_ptr<KelvasterProject> project,
                                           std::optional<qint64> eventValue, EventFacts facts, qint64 depth)
{
    // The frame is stamped with the current play number, which the walk later compares to notice a
    // restart. The runtime must be owned by a shared pointer, and the walk keeps it alive through
    // that.
    return PreviewRunner::run(shared_from_this(),
                              PreviewRunner::Frame{std::move(steps), std::move(owner), std::move(screen),
                                                   std::move(project), eventValue, std::move(facts), depth,
                                                   m_play});
}

// Appends one record with the raised counter as its id, so ids go on rising when old records are
// dropped. Without a narrated sentence, the raw verb serves as the text.
void PreviewRuntime::traceStep(const ActionRule& step, const KelvasterObject& owner, const KScreen& screen,
                               const KelvasterProject& project, StepTrace::Outcome outcome, qint64 depth)
{
    ++m_traceCounter;
    announce(Field::traceCounter);
    // Narration reads steps through shared pointers; the step is lent without being owned.
    const ActionRulePtr lent(std::shared_ptr<ActionRule>{}, const_cast<ActionRule*>(&step));
    const QList<NarratedStep> narrated = Narration::stepsOf({lent}, project, screen);
    StepTrace record;
    record.id = m_traceCounter;
    record.owner = owner.name;
    record.screen = screen.name;
    record.verb = rawText(step.verb);
    record.text = narrated.isEmpty() ? record.verb : narrated.first().text;
    record.outcome = outcome;
    record.depth = depth;
    record.stepID = step.id;
    m_trace.append(std::move(record));
    announce(Field::trace);
    // Cuts from the front, so the newest traceLimit records remain.
    if (m_trace.size() > traceLimit) {
        m_trace.remove(0, m_trace.size() - traceLimit);
        announce(Field::trace);
    }
}

// Turns the facts of a trigger into texts under "event:" plus the fact's name. A date is filled
// for calendars and empty for other objects; a missing number becomes "0".
EventFacts PreviewRuntime::eventFacts(ActionTrigger trigger, const KelvasterObject& object,
                                      std::optional<qint64> value) const
{
    EventFacts out;
    for (const ActionTriggerFact& fact : facts(trigger, object.kind())) {
        const QString key = u"event:"_qs + fact.name;
        switch (fact.type) {
        case ColumnType::date:
            out.insert(key, object.kind() == ObjectKind::calendar
                                ? dayKey(calendarDay(static_cast<const KCalendar&>(object)))
                                : QString());
            break;
        case ColumnType::boolean:
            // Read from the app facts as they stand, so a fact that the trigger turns has to be
            // stored before this call.
            out.insert(key, m_appFacts.value(fact.name, u"no"_qs));
            break;
        default:
            out.insert(key, QString::number(value.value_or(0)));
            break;
        }
    }
    return out;
}

} // namespace kv

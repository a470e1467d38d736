/*
 * Carries out the commands that show, pick, describe and regroup the steps behind an object's
 * events. A handler looks up what the command names, reads or changes the project store, and packs
 * the outcome into a JSON answer. The handlers share the selection kept in the store: what flow
 * picks is what a later board command reports, deletes or duplicates, so the order of commands
 * matters. extract depends on no selection, since its command names the object and trigger itself.
 */
#include "core/authoring/FlowGapFinder.h"
#include "core/authoring/Narration.h"
#include "core/authoring/WireLayout.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <cmath>

namespace kv {

QJsonObject RemoteControl::Commands::flow(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // Handled before the object is looked up, so closing needs no name or trigger.
    if (flag(command, u"close"_qs) == true) {
        store.setFlowTarget(std::nullopt);
        return okAnswer(true);
    }
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return errorAnswer(u"Unknown object"_qs);
    const auto trigger = resolveTrigger(command.value(u"trigger"_qs), *object);
    if (!trigger) return errorAnswer(object->kindName() + u" has no events"_qs);
    store.showFlow(object, *trigger);
    if (const auto whole = flag(command, u"screen"_qs)) store.setWireShowsScreen(*whole);

    // A trigger may have no handler yet; the list is then empty and each index asked for below is
    // out of range.
    const auto handler = object->handler(*trigger);
    const QList<ActionRulePtr> steps = handler ? handler->steps : QList<ActionRulePtr>{};
    // The index counts from 0: with three steps, 2 picks the last one, while 3 or -1 clears the
    // pick instead of failing.
    if (const auto index = integer(command, u"step"_qs)) {
        if (*index >= 0 && *index < steps.size())
            store.selectStep(steps[*index]->id, false);
        else
            store.selectStep(std::nullopt, false);
    }
    // A list starts from an empty pick, so it overrides a "step" given in the same command; an
    // empty list just clears.
    if (const QJsonValue list = command.value(u"steps"_qs); list.isArray()) {
        store.selectStep(std::nullopt, false);
        for (const auto& element : list.toArray()) {
            const double number = element.toDouble(-1);
            // Entries that name no step are skipped, not reported. With three steps, [0, 0, 1.5,
            // 7, "x"] picks only the first: 1.5 is not whole, 7 is past the end and "x" is not a
            // number.
            if (!element.isDouble() || number != std::trunc(number) || number < 0 || number >= steps.size())
                continue;
            // Picking adds to the pick as a shift-click does; a number named twice stays picked.
            if (const QUuid id = steps[qsizetype(number)]->id; !store.selectedStepIDs().contains(id))
                store.selectStep(id, true);
        }
    }
    // The board as the flow window lays it out for this one object, and what each step still lacks.
    const WireLayout layout = WireLayout::objectBoard({object}, {}, 0);
    // May be null; the gap search below then runs without a screen id.
    const KScreenPtr screen = store.project()->screenContaining(object->id);
    QJsonArray gaps;
    for (const auto& step : steps) {
        const auto gap = FlowGapFinder::gap(*step, *store.project(),
                                            screen ? std::optional<QUuid>(screen->id) : std::nullopt);
        // A step that lacks nothing adds a JSON null, so that gaps[i] still belongs to steps[i].
        gaps.append(gap ? QJsonValue(*gap) : QJsonValue());
    }
    return okAnswer(QJsonObject{{u"object"_qs, object->name},
                                {u"trigger"_qs, rawText(*trigger)},
                                {u"steps"_qs, qint64(steps.size())},
                                {u"picked"_qs, qint64(store.selectedStepIDs().size())},
                                {u"wholeScreen"_qs, store.wireShowsScreen()},
                                {u"nodes"_qs, qint64(layout.nodes.size())},
                                {u"cables"_qs, qint64(layout.cables.size())},
                                {u"gaps"_qs, gaps}});
}

QJsonObject RemoteControl::Commands::readout(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return errorAnswer(u"Unknown object"_qs);
    const KScreenPtr screen = store.project()->screenContaining(object->id);
    // The narration takes the screen by reference, so an object that sits on no screen is turned
    // away here.
    if (!screen) return errorAnswer(u"Unknown object"_qs);
    const auto trigger = resolveTrigger(command.value(u"trigger"_qs), *object);
    if (!trigger) return errorAnswer(u"Unknown trigger"_qs);
    const auto handler = object->handler(*trigger);
    // A trigger without a handler is narrated with no steps and is not an error.
    const Narration narration = Narration::ofHandler(
        *trigger, *object, handler ? handler->steps : QList<ActionRulePtr>{}, *store.project(), *screen);
    QJsonArray steps;
    for (const auto& step : narration.steps)
        steps.append(QJsonObject{{u"number"_qs, step.number},
                                 {u"text"_qs, step.text},
                                 {u"condition"_qs, step.condition.value_or(QString())}});
    return okAnswer(QJsonObject{{u"headline"_qs, narration.headline}, {u"steps"_qs, steps}});
}

QJsonObject RemoteControl::Commands::board(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    // The state is gathered before the action below runs, so "step", "cable", "walk" and "trigger"
    // tell what was selected beforehand, such as the step just deleted.
    QJsonObject board{
        {u"picked"_qs, qint64(store.selectedStepIDs().size())},
        {u"wholeScreen"_qs, store.wireShowsScreen()},
        {u"trigger"_qs, store.selectedTrigger() ? rawText(*store.selectedTrigger()) : QString()}};
    const auto picked = store.selectedStepID();
    if (picked)
        if (const auto owned = store.ownerOfStep(*picked))
            board.insert(u"step"_qs, shortTitle(owned->step->verb));
    const auto cable = store.selectedCableID();
    if (cable) board.insert(u"cable"_qs, *cable);
    if (const auto walk = store.walkPosition()) board.insert(u"walk"_qs, *walk);
    // A missing or unknown "do" changes nothing, which makes the command a plain query.
    const QString action = text(command, u"do"_qs).value_or(QString());
    if (action == u"delete"_qs) {
        // A selected cable goes first: the picked steps are deleted only when no cable is
        // selected.
        if (cable)
            store.deleteSelectedCable();
        else
            store.deleteSelectedSteps();
    } else if (action == u"duplicate"_qs) {
        // Copies the single step that selectedStepID gives, even when several are picked.
        if (picked) store.duplicateStep(*picked);
    } else if (action == u"deselect"_qs) {
        store.selectStep(std::nullopt, false);
        store.setSelectedCableID(std::nullopt);
    } else if (action == u"cable"_qs) {
        // The id is passed on unchecked; without a "cable" text the selected cable is cleared.
        store.setSelectedCableID(text(command, u"cable"_qs));
    }
    // Replaces the count inserted at the top, so the answer gives the number picked after the
    // action.
    board.insert(u"picked"_qs, qint64(store.selectedStepIDs().size()));
    return okAnswer(board);
}

QJsonObject RemoteControl::Commands::makeModule(RemoteControl&, const QJsonObject& command,
                                                ProjectStore& store)
{
    // The command supplies only a name; which nodes are grouped is up to the store, and its status
    // line explains a refusal.
    const auto module = store.groupNodesIntoModule(text(command, u"name"_qs).value_or(u"Module"_qs));
    if (!module) return errorAnswer(store.statusMessage().value_or(u"Those nodes cannot become a module"_qs));
    return okAnswer(QJsonObject{{u"module"_qs, module->name}, {u"steps"_qs, qint64(module->steps.size())}});
}

QJsonObject RemoteControl::Commands::extract(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    // An unknown object and an unresolved trigger both end in the same "Unknown handler" answer.
    const auto trigger = object ? resolveTrigger(command.value(u"trigger"_qs), *object) : std::nullopt;
    if (!trigger) return errorAnswer(u"Unknown handler"_qs);
    const auto module = store.extractModule(StepOwner::handler(object->id, *trigger),
                                            text(command, u"as"_qs).value_or(u"Module"_qs));
    if (!module) return errorAnswer(u"Nothing to extract"_qs);
    return okAnswer(QJsonObject{{u"module"_qs, module->name}, {u"steps"_qs, qint64(module->steps.size())}});
}

} // namespace kv

/*
 * Edits the flows of an object by command: adds steps, sets or clears a step's condition and wires
 * a value into a step. findFlow turns the command into an object and a trigger, and findStep picks
 * one step of that flow. On failure both carry a finished error answer, which the command returns
 * as it is. The store is then addressed by owner, meaning object id and trigger, plus the id of
 * the step. Successful edits answer with a readout of the flow as it stands afterwards.
 */
#include "core/authoring/GapRules.h"
#include "core/authoring/StepsByKind.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

namespace kv {

namespace {

// The object a flow command names, the screen that holds it and the trigger it means.
struct Flow
{
    KelvasterObjectPtr object;
    ActionTrigger trigger = ActionTrigger::tapped;
};

// The object and trigger, or the answer that says which is missing.
std::expected<Flow, QJsonObject> findFlow(const QJsonObject& command, const ProjectStore& store,
                                          bool forHandler)
{
    // An object that no screen holds counts as unknown. forHandler changes only the wording of the
    // error, not what is accepted.
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object || !store.project()->screenContaining(object->id))
        return std::unexpected(
            RemoteControl::errorAnswer(forHandler ? u"Unknown handler"_qs : u"Unknown object"_qs));
    const auto trigger = resolveTrigger(command.value(u"trigger"_qs), *object);
    if (!trigger)
        return std::unexpected(
            RemoteControl::errorAnswer(forHandler ? u"Unknown handler"_qs : u"Unknown trigger"_qs));
    return Flow{object, *trigger};
}

// The step a "condition" or "wire" names by its number in the flattened flow.
std::expected<ActionRulePtr, QJsonObject> findStep(const QJsonObject& command, const Flow& flow)
{
    const auto handler = flow.object->handler(flow.trigger);
    if (!handler) return std::unexpected(RemoteControl::errorAnswer(u"Unknown handler"_qs));
    // Steps nested inside others have numbers of their own here, so the index is not a position in
    // handler->steps.
    const QList<ActionRulePtr> steps = ProjectStore::flattenSteps(handler->steps);
    // A missing "step" means 0, the first one. In a flow of 3 steps 0 to 2 are valid, while 3 is
    // refused with the count; in an empty flow even 0 is refused.
    const qint64 index = integer(command, u"step"_qs).value_or(0);
    if (index < 0 || index >= steps.size())
        return std::unexpected(
            RemoteControl::errorAnswer(u"No such step — this flow has "_qs + QString::number(steps.size())));
    return steps[index];
}

// The holder verbs of each "into" word and which of their lists takes the new step.
struct Into
{
    // "yes" and "no" share the branch verb and differ only in isThen, which picks the list inside
    // the holder.
    ActionVerb holder;
    bool isThen;
};

// Compares lower case words only; addStep lowers the word before it asks.
std::optional<Into> intoWord(const QString& word)
{
    if (word == u"yes"_qs) return Into{ActionVerb::branch, true};
    if (word == u"no"_qs) return Into{ActionVerb::branch, false};
    if (word == u"loop"_qs) return Into{ActionVerb::forEachRow, true};
    if (word == u"case"_qs || word == u"cases"_qs) return Into{ActionVerb::choose, true};
    if (word == u"arm"_qs) return Into{ActionVerb::whenValue, true};
    return std::nullopt;
}

// Why the command's arguments cannot stand in the step, as its gaps would refuse them; none when
// they can. The step itself is left as it is.
std::optional<QString> argumentRefusal(const ActionRulePtr& step, const QJsonObject& command,
                                       const ProjectStore& store)
{
    // The step need not belong to a flow. addStep passes a freshly made one, which lets it test
    // the arguments before it touches the flow.
    return stepArguments(command, store).refusal(*step, *store.project());
}

QJsonObject readoutAnswer(const Flow& flow, const ProjectStore& store)
{
    return RemoteControl::okAnswer(
        QJsonObject{{u"readout"_qs, remote::readout(*flow.object, flow.trigger, store)}});
}

} // namespace

QJsonObject RemoteControl::Commands::action(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    return addStep(command, store, true);
}

QJsonObject RemoteControl::Commands::step(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    return addStep(command, store, false);
}

// Shared by action, which replaces the whole handler with the new step, and step, which adds to
// it. The order is lookups, checks, one batch of edits, then the answer.
QJsonObject RemoteControl::Commands::addStep(const QJsonObject& command, ProjectStore& store, bool replaces)
{
    const auto flow = findFlow(command, store, false);
    if (!flow) return flow.error();
    const auto verbText = text(command, u"verb"_qs);
    const auto verb = verbText ? verbNamed(*verbText) : std::nullopt;
    if (!verb) return errorAnswer(u"Unknown verb"_qs);
    KelvasterObject& object = *flow->object;

    // When the handler is replaced there is nothing left to go inside, so "into" is not read.
    const QString into = replaces ? QString() : text(command, u"into"_qs).value_or(QString()).toLower();
    // Every check comes before the first edit, so a refused command changes nothing.
    ActionRulePtr holder;
    bool isThen = true;
    if (!into.isEmpty()) {
        const auto word = intoWord(into);
        if (!word) return errorAnswer(u"into takes yes, no, loop, case or arm"_qs);
        // Only steps with the fitting verb are collected. In a flattened flow of branch,
        // forEachRow, branch, the word "yes" leaves two candidates, and pickHolder gets the index
        // together with those two.
        QList<ActionRulePtr> holders;
        if (const auto handler = object.handler(flow->trigger))
            for (const auto& step : ProjectStore::flattenSteps(handler->steps))
                if (step->verb == word->holder) holders.append(step);
        // "holder" wins over "branch", which is read only when the first gives no number.
        auto index = integer(command, u"holder"_qs);
        if (!index) index = integer(command, u"branch"_qs);
        holder = pickHolder(index, holders);
        if (!holder) return errorAnswer(u"That flow has no step to go inside"_qs);
        isThen = word->isThen;
    }

    // A value the step's gaps would refuse is refused here too.
    if (const auto refusal = argumentRefusal(ActionRule::make(*verb), command, store))
        return errorAnswer(*refusal);

    // The same store operations the designer's own editing uses, so the change is undone, pushed
    // to a live run and marked exactly as an edit by hand: the new step and its arguments are one
    // undo step.
    const auto owner = StepOwner::handler(object.id, flow->trigger);
    {
        // The batch spans both the new step and fillStep, and closes with this block, before the
        // readout is made.
        const ProjectStore::ChangeBatch batch(store);
        ActionRulePtr step;
        if (replaces) {
            // The call returns the new handler, and first() needs it to hold at least one step.
            step = store.replaceHandlerWithStep(*verb, flow->object, flow->trigger)->steps.first();
        } else if (holder) {
            const auto chain = ProjectStore::StepChain::inside(holder->id, isThen);
            // This is a copy of the list inside the holder. Appending to it changes nothing in the
            // flow until setChainSteps hands it back.
            auto steps = store.chainSteps(owner, chain);
            step = ActionRule::make(*verb);
            steps.append(step);
            store.setChainSteps(owner, chain, steps);
        } else {
            step = store.appendStepToHandler(*verb, flow->object, flow->trigger);
        }
        // All three ways meet here. The step is found again by owner and id, so it must already be
        // in the flow.
        store.fillStep(owner, step->id, stepArguments(command, store));
    }

    // Looked up again because the edit may have created or replaced the handler. "steps" counts
    // the top level only: a step put inside the single branch of a flow leaves it at 1.
    const auto handler = object.handler(flow->trigger);
    return okAnswer(QJsonObject{{u"steps"_qs, handler ? qint64(handler->steps.size()) : qint64(0)},
                                {u"readout"_qs, remote::readout(object, flow->trigger, store)}});
}

// Gathers the arguments a step can take from the command. It edits nothing, so addStep can call it
// once for the check and again for the edit.
StepArguments remote::stepArguments(const QJsonObject& command, const ProjectStore& store)
{
    StepArguments arguments;
    if (const auto target = text(command, u"target"_qs)) {
        // An object wins over a table of the same name. A word that fits neither leaves both
        // unset.
        if (const auto object = objectNamed(*target, store))
            arguments.targetObjectID = object->id;
        else if (store.project()->schema.tableNames().contains(*target))
            arguments.targetTable = *target;
    }
    if (const auto source = objectNamed(command.value(u"source"_qs), store)) arguments.sourceObjectID = source->id;
    // Runs after "target", so an explicit "table" replaces a table found there.
    if (const auto table = text(command, u"table"_qs)) arguments.targetTable = *table;
    arguments.stringValue = text(command, u"text"_qs);
    // Only a JSON boolean counts; the string "true" leaves the argument unset.
    if (const QJsonValue value = command.value(u"bool"_qs); value.isBool()) arguments.boolValue = value.toBool();
    arguments.numberValue = decimal(command, u"number"_qs);
    arguments.option = text(command, u"option"_qs);
    arguments.columnName = text(command, u"column"_qs);
    arguments.place = text(command, u"place"_qs);
    return arguments;
}

QJsonObject RemoteControl::Commands::condition(RemoteControl&, const QJsonObject& command,
                                               ProjectStore& store)
{
    const auto flow = findFlow(command, store, true);
    if (!flow) return flow.error();
    const auto step = findStep(command, *flow);
    if (!step) return step.error();
    const auto owner = StepOwner::handler(flow->object->id, flow->trigger);
    // Only a JSON true clears; 1 or "true" does not. This comes before the test is read, so
    // clearing needs no "test".
    if (command.value(u"clear"_qs) == QJsonValue(true)) {
        store.setStepCondition(owner, (*step)->id, std::nullopt);
        return readoutAnswer(*flow, store);
    }
    const auto testText = text(command, u"test"_qs);
    const auto test = testText ? testNamed(*testText) : std::nullopt;
    if (!test) return errorAnswer(u"Unknown test"_qs);
    const auto subject = objectNamed(command.value(u"subject"_qs), store);
    std::optional<ProjectVariable> variable;
    // A variable that is named but not found stops the command, since a condition built without it
    // would test something else.
    if (command.contains(u"variable"_qs)) {
        variable = variableNamed(text(command, u"variable"_qs), store);
        if (!variable) return errorAnswer(u"Unknown variable"_qs);
    }
    store.setStepCondition(owner, (*step)->id, conditionFrom(variable, subject, *test, command));
    return readoutAnswer(*flow, store);
}

QJsonObject RemoteControl::Commands::wire(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto flow = findFlow(command, store, true);
    if (!flow) return flow.error();
    const auto step = findStep(command, *flow);
    if (!step) return step.error();
    const auto owner = StepOwner::handler(flow->object->id, flow->trigger);
    if (command.value(u"clear"_qs) == QJsonValue(true)) {
        store.cutStepWire(owner, (*step)->id);
        return readoutAnswer(*flow, store);
    }
    const auto source = objectNamed(command.value(u"from"_qs), store);
    if (!source) return errorAnswer(u"Unknown source object"_qs);
    // Only verbs with a value label can take a wire. The check comes before the store is called,
    // so the flow is left unchanged.
    if (!valueLabel((*step)->verb)) return errorAnswer(title((*step)->verb) + u" has no value socket"_qs);

    std::optional<ValueRef::Property> property;
    if (const auto word = text(command, u"property"_qs)) {
        // Both sides are lowered, so the case of the word does not matter.
        const QString wanted = word->toLower();
        for (const auto candidate : allCases<ValueRef::Property>())
            if (rawText(candidate).toLower() == wanted) {
                property = candidate;
                break;
            }
    }
    // With no match, the first property the source offers is used, or text when it offers none.
    // The "wire" entry of the answer names the one taken.
    if (!property) {
        const auto offered = offeredProperties(*source);
        property = offered.isEmpty() ? ValueRef::Property::text : offered.first();
    }
    store.wireStepValue(owner, (*step)->id, valueSource(*source, *property, command));
    return okAnswer(QJsonObject{{u"wire"_qs, source->name + u"."_qs + rawText(*property)},
                                {u"readout"_qs, remote::readout(*flow->object, flow->trigger, store)}});
}

} // namespace kv

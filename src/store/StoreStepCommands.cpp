// Step lists named by their owner and chain: reading, storing, finding, inserting, appending,
// deleting and moving steps. Every command that edits steps goes through these, so none walks
// the project's lists on its own.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/PropertyWrites.h"

#include "core/authoring/StepProperties.h"
#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

// Edits step lists that are addressed by an owner, which is a module or one trigger's handler on
// an object, and a chain, which is the owner's top list or the then or else branch of a parent
// step. Lists are read as copies, changed, and written back through setChainSteps or
// setOwnerSteps, while the steps themselves are shared, so a change to a found step acts on the
// project directly. The setters record nothing; the commands built on them mark the owner or a
// narrower edit afterwards. Moves check everything first, since a step is taken out before it is
// put back.
bool contains(const QList<ActionRulePtr>& steps, const QUuid& id)
{
    return std::any_of(steps.begin(), steps.end(), [&](const ActionRulePtr& s) { return s->id == id; });
}

// Works on its own copy of the list and looks only at that level, so the caller must pass the very
// chain that holds the step, not an outer one.
QList<ActionRulePtr> without(QList<ActionRulePtr> steps, const QUuid& id)
{
    steps.removeIf([&](const ActionRulePtr& s) { return s->id == id; });
    return steps;
}

// Whether the id names the step itself or a step nested anywhere inside it.
bool liesWithin(const ActionRule& step, const QUuid& id)
{
    // The step's own id counts as inside, so a move that names the step as its own anchor or
    // parent is refused as well.
    return step.id == id || findStep(step.thenSteps, id) || findStep(step.elseSteps, id);
}

} // namespace

// Replaces the owner's top list, creating the handler when the object has none for the trigger
// yet. An owner that is no longer in the project is passed over silently, and the caller has to
// mark the change.
void StoreStepCommands::setOwnerSteps(const StepOwner& owner, const QList<ActionRulePtr>& steps)
{
    if (owner.isModule()) {
        if (auto module = self().project()->module(owner.id)) module->steps = steps;
        return;
    }
    auto object = self().project()->object(owner.id);
    if (!object) return;
    auto handler = object->handler(owner.trigger);
    if (!handler) {
        handler = EventHandler::make(owner.trigger);
        object->setHandler(handler);
    }
    handler->steps = steps;
}

QList<ActionRulePtr> StoreStepCommands::flattenSteps(const QList<ActionRulePtr>& steps)
{
    // The kv qualifier is needed: without it the name would resolve to this method and recurse
    // without end.
    return kv::flattenSteps(steps);
}

// An unknown step gives the top chain, the same answer as for a step that really lies there.
// Callers that go on to remove the step therefore check that the chain contains it.
ProjectStore::StepChain StoreStepCommands::chainOf(const StepOwner& owner, const QUuid& stepID) const
{
    return kv::findChain(self().ownerSteps(owner), StepChain::top(), stepID).value_or(StepChain::top());
}

// A parent step that no longer exists gives an empty list, which looks the same as an empty
// branch; callers that must tell the two apart look the parent up themselves.
QList<ActionRulePtr> StoreStepCommands::chainSteps(const StepOwner& owner, const StepChain& chain) const
{
    const auto own = self().ownerSteps(owner);
    if (!chain.parent) return own;
    const auto parent = findStep(own, *chain.parent);
    if (!parent) return {};
    return chain.isThen ? parent->thenSteps : parent->elseSteps;
}

void StoreStepCommands::setChainSteps(const StepOwner& owner, const StepChain& chain,
                                 const QList<ActionRulePtr>& steps)
{
    if (!chain.parent) {
        self().setOwnerSteps(owner, steps);
        return;
    }
    // The list searched is a copy, but its pointers lead to the project's own steps, so assigning
    // to the parent's branch is enough and the outer lists need no writing back.
    const auto parent = findStep(self().ownerSteps(owner), *chain.parent);
    if (!parent) return;
    (chain.isThen ? parent->thenSteps : parent->elseSteps) = steps;
}

void StoreStepCommands::deleteStep(const ActionRulePtr& step, const StepOwner& owner)
{
    if (!step) return;
    const auto chain = self().chainOf(owner, step->id);
    // A nested step leaves its branch behind, even an empty one; only the top list of an object's
    // handler decides whether the handler stays.
    if (chain.parent) {
        self().setChainSteps(owner, chain, without(self().chainSteps(owner, chain), step->id));
        core().markOwnerChanged(owner);
        return;
    }
    const auto remaining = without(self().ownerSteps(owner), step->id);
    // With one step A, deleting it from a tapped handler removes the handler, while a module keeps
    // an empty list, since a module exists apart from its steps.
    if (remaining.isEmpty() && !owner.isModule()) {
        // A handler is not kept with nothing to do.
        if (auto object = self().project()->object(owner.id)) object->removeHandler(owner.trigger);
    } else {
        self().setOwnerSteps(owner, remaining);
    }
    core().markOwnerChanged(owner);
}

// Puts the step directly after the anchor, also when the two lie in different chains of the same
// owner. With A, B, C, moving A after C first leaves B, C and then gives B, C, A.
void StoreStepCommands::moveStep(const ActionRulePtr& step, const ActionRulePtr& anchor, const StepOwner& owner)
{
    if (!step || !anchor) return;
    const auto source = self().chainOf(owner, step->id);
    const auto target = self().chainOf(owner, anchor->id);
    if (step->id == anchor->id) return;
    // A move that could not put the step back anywhere is refused before anything changes: the step
    // must lie where its chain says, the anchor likewise, and the anchor must not lie inside the step.
    if (!contains(self().chainSteps(owner, source), step->id)) return;
    if (!contains(self().chainSteps(owner, target), anchor->id)) return;
    if (liesWithin(*step, anchor->id)) return;

    self().setChainSteps(owner, source, without(self().chainSteps(owner, source), step->id));
    // Read only after the removal: when source and target are the same chain, a list fetched
    // earlier would still hold the step and store it twice.
    auto list = self().chainSteps(owner, target);
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const ActionRulePtr& s) { return s->id == anchor->id; });
    // The checks above guarantee that the anchor is found, so the position after it is at most the
    // end of the list.
    list.insert(std::distance(list.begin(), at) + 1, step);
    self().setChainSteps(owner, target, list);
    core().markOwnerChanged(owner);
}

// Makes the step the first of the target chain: with A, B, C at the top, moving C there gives C,
// A, B. A target without a parent is the owner's top list, which needs no check.
void StoreStepCommands::moveStepToStart(const ActionRulePtr& step, const StepOwner& owner, const StepChain& target)
{
    if (!step) return;
    const auto source = self().chainOf(owner, step->id);
    if (!contains(self().chainSteps(owner, source), step->id)) return;
    // The target list must exist and must not lie inside the moved step, or the step would be lost.
    if (target.parent && (liesWithin(*step, *target.parent) || !findStep(self().ownerSteps(owner), *target.parent)))
        return;
    self().setChainSteps(owner, source, without(self().chainSteps(owner, source), step->id));
    // Fetched after the removal, for the case where the step already lies in this chain.
    auto list = self().chainSteps(owner, target);
    list.prepend(step);
    self().setChainSteps(owner, target, list);
    core().markOwnerChanged(owner);
}

// Finds the step at any depth of the owner's flow, or gives null; the property commands below
// start here and return false on null.
ActionRulePtr StoreStepCommands::ownedStep(const StepOwner& owner, const QUuid& stepID) const
{
    return findStep(self().ownerSteps(owner), stepID);
}

namespace {

// The edit of the owner's steps: its module, or its object on its screen (the app's object on none);
// anything for an owner no longer there.
StoreEdit stepOwnerEdit(const KelvasterProject& project, const StepOwner& owner)
{
    if (owner.isModule()) return StoreEdit::ofModule(owner.id);
    if (owner.id == project.app->id) return StoreEdit::ofObject(owner.id, QUuid());
    const KScreenPtr screen = project.screenContaining(owner.id);
    if (!screen) return StoreEdit::everything();
    // When the owner is a screen itself, the lookup gives back that same screen, and the edit is
    // named as one of the screen instead of an object on it.
    if (screen->id == owner.id) return StoreEdit::ofScreen(screen->id);
    return StoreEdit::ofObject(owner.id, screen->id);
}

} // namespace

// Hands the write and the description of the edit to PropertyWrites together, so nothing is marked
// here and the result is whatever the write reports.
bool StoreStepCommands::setStepProperty(const StepOwner& owner, const QUuid& stepID, const QString& key,
                                        const PropertyValue& value)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    KScreenPtr screen = self().screenForOwner(owner);
    // A module without a home screen plays on whichever screen calls it, not on the one shown.
    if (!screen && !owner.isModule()) screen = self().currentScreen();
    StepGap gap{*step, screen, owner.isModule() ? std::optional(owner.id) : std::nullopt};
    return PropertyWrites::write(self(), StepProperties::rows(), gap, key, value,
                                 stepOwnerEdit(*self().project(), owner).writing(PropertyTarget::step, stepID, key));
}

// The arguments are judged as a whole before any is applied, so a refusal leaves the step as it
// was and puts the reason on the status line as a warning.
bool StoreStepCommands::fillStep(const StepOwner& owner, const QUuid& stepID, const StepArguments& arguments)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    if (const auto refused = arguments.refusal(*step, *self().project())) {
        self().setStatusMessage(*refused, ProjectStore::StatusKind::warning);
        return false;
    }
    arguments.applyTo(*step);
    core().markOwnerChanged(owner);
    return true;
}

bool StoreStepCommands::setStepCondition(const StepOwner& owner, const QUuid& stepID,
                                         const std::optional<ActionCondition>& condition)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    // The condition is stored as a new object, so later changes to the caller's value do not reach
    // the step; no value removes the condition.
    if (condition)
        step->condition = std::make_shared<ActionCondition>(*condition);
    else
        step->condition.reset();
    core().markOwnerChanged(owner);
    return true;
}

bool StoreStepCommands::wireStepValue(const StepOwner& owner, const QUuid& stepID, const ValueRef& ref)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    step->valueRef = ref;
    // Names just this property of this step as edited, where fillStep marks the whole owner.
    core().markEdited(stepOwnerEdit(*self().project(), owner).writing(PropertyTarget::step, stepID, u"valueRef"_qs));
    return true;
}

bool StoreStepCommands::cutStepWire(const StepOwner& owner, const QUuid& stepID)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    // Without a wire there is nothing to cut, and returning here avoids recording a change that
    // did not happen.
    if (!step || !step->valueRef) return false;
    step->valueRef.reset();
    core().markEdited(stepOwnerEdit(*self().project(), owner).writing(PropertyTarget::step, stepID, u"valueRef"_qs));
    return true;
}

bool StoreStepCommands::addStepCase(const StepOwner& owner, const QUuid& stepID)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    // Cases are whenValue steps in the then branch, so a new one goes after those already there.
    step->thenSteps.append(ActionRule::make(ActionVerb::whenValue));
    core().markEdited(stepOwnerEdit(*self().project(), owner).writing(PropertyTarget::step, stepID, u"thenSteps"_qs));
    return true;
}

// Meant to be called repeatedly during a drag: each call stores the position and raises the
// revision but marks no change. Thirty calls followed by endPlacingSteps end in a single mark.
bool StoreStepCommands::placeStep(const StepOwner& owner, const QUuid& stepID, const WirePosition& position)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    step->position = position;
    core().placing() = owner;
    core().setRevision(self().revision() + 1);
    return true;
}

// The exchange reads and clears the note of a running drag in one go, so a second call in a row
// does nothing.
void StoreStepCommands::endPlacingSteps(const StepOwner& owner)
{
    // A drag that moved nothing (or whose move Undo already took as a step of its own) leaves no
    // undo step.
    if (std::exchange(core().placing(), std::nullopt)) core().markOwnerChanged(owner);
}

// Covers the flows of all the object's triggers, not just the one shown, within a single edit.
void StoreStepCommands::tidyObjectSteps(const KelvasterObjectPtr& object)
{
    core().editObject(object, [](KelvasterObject& held) {
        for (const auto& handler : held.handlers)
            WireLayout::forgetPositions(handler->steps);
    });
}

// Re-chaining a step from the wiring board: a cable pulled to a step's flow-in moves that step
// after another step, into a branch or to the start of a flow, also out of another flow.

bool StoreStepCommands::rechainStep(const QUuid& stepID, const StepOwner& target, const StepChain& chain,
                               const std::optional<QUuid>& after)
{
    // Only the step's id is given, so its present owner has to be looked up; it may differ from
    // the target.
    const auto found = self().ownerOfStep(stepID);
    if (!found) return false;
    const ActionRulePtr step = found->step;
    const auto source = self().chainOf(found->owner, stepID);
    if (!contains(self().chainSteps(found->owner, source), stepID)) return false;

    StepChain place = chain;
    // An anchor outranks the chain passed in: the place becomes the chain the anchor lies in, and
    // the given chain counts only without an anchor. Either way, the place must exist and lie
    // outside the moved step, which would otherwise be cut off together with it.
    if (after) {
        if (liesWithin(*step, *after)) return false;
        if (!findStep(self().ownerSteps(target), *after)) return false;
        place = self().chainOf(target, *after);
        if (!contains(self().chainSteps(target, place), *after)) return false;
    } else if (place.parent) {
        if (liesWithin(*step, *place.parent)) return false;
        if (!findStep(self().ownerSteps(target), *place.parent)) return false;
    }

    auto left = self().chainSteps(found->owner, source);
    left.removeIf([&](const ActionRulePtr& s) { return s->id == stepID; });
    self().setChainSteps(found->owner, source, left);
    // Read after the removal above, as both may be the same chain. With X, Y in the target, moving
    // S after X gives X, S, Y, and without an anchor S, X, Y.
    auto list = self().chainSteps(target, place);
    if (after) {
        const auto at = std::find_if(list.begin(), list.end(), [&](const ActionRulePtr& s) { return s->id == *after; });
        list.insert(std::distance(list.begin(), at) + 1, step);
    } else {
        list.prepend(step);
    }
    self().setChainSteps(target, place, list);
    // Both flows changed when the step crossed from one to another, so both owners are marked
    // while the batch is open; a move within one flow marks its owner once.
    const ProjectStore::ChangeBatch batch(self());
    core().markOwnerChanged(found->owner);
    if (!(found->owner == target)) core().markOwnerChanged(target);
    return true;
}

// Reads without creating anything: a missing module, object or handler gives an empty list,
// whereas setOwnerSteps makes the handler when it is needed.
QList<ActionRulePtr> StoreStepCommands::ownerSteps(const StepOwner& owner) const
{
    if (owner.isModule()) {
        auto module = self().project()->module(owner.id);
        return module ? module->steps : QList<ActionRulePtr>();
    }
    auto object = self().project()->object(owner.id);
    if (!object) return {};
    auto handler = object->handler(owner.trigger);
    return handler ? handler->steps : QList<ActionRulePtr>();
}

// Modules come first, then the handlers in the order of the walk over the screens; owners with
// empty lists are included.
QList<StepOwner> StoreStepCommands::stepOwners() const
{
    QList<StepOwner> owners;
    for (const auto& m : self().project()->modules)
        owners.append(StepOwner::module(m->id));
    walkScreenHandlers(self().project()->screens,
                       [&](const KScreenPtr&, const KelvasterObjectPtr& o, const EventHandlerPtr& h) {
                           owners.append(StepOwner::handler(o->id, h->trigger));
                       });
    return owners;
}

QList<ActionRulePtr> StoreStepCommands::flowSteps(const StepOwner& owner) const
{
    return kv::flattenSteps(self().ownerSteps(owner));
}

void StoreStepCommands::insertAtChain(const QList<ActionRulePtr>& steps, const StepOwner& owner,
                                      const StepChain& chain, const ActionRulePtr& after)
{
    auto list = chainSteps(owner, chain);
    // After the anchor when it is still in the list, else at the end.
    qsizetype at = list.size();
    // A null anchor ends the loop at once and leaves the position at the end of the list.
    for (qsizetype i = 0; after && i < list.size(); ++i)
        if (list[i]->id == after->id) {
            at = i + 1;
            break;
        }
    // Advancing the position keeps the new steps in their given order: inserting X, Y after A in
    // A, B gives A, X, Y, B.
    for (const auto& step : steps)
        list.insert(at++, step);
    setChainSteps(owner, chain, list);
    core().markOwnerChanged(owner);
}

// Appends to the top list, never to a branch; setOwnerSteps supplies the handler for a trigger
// that had none.
ActionRulePtr StoreStepCommands::addStep(ActionVerb verb, const StepOwner& owner)
{
    auto step = ActionRule::make(verb);
    auto steps = self().ownerSteps(owner);
    steps.append(step);
    self().setOwnerSteps(owner, steps);
    core().markOwnerChanged(owner);
    return step;
}

// Starts the trigger's flow afresh with a single step, carrying over none of the earlier ones;
// appendStepToHandler is the variant that keeps them.
EventHandlerPtr StoreStepCommands::replaceHandlerWithStep(ActionVerb verb, const KelvasterObjectPtr& object,
                                                     ActionTrigger trigger)
{
    if (!object) return nullptr;
    auto handler = EventHandler::make(trigger, {ActionRule::make(verb)});
    object->setHandler(handler);
    self().setSelectedTrigger(trigger);
    core().markChanged(*object);
    return handler;
}

ActionRulePtr StoreStepCommands::appendStepToHandler(ActionVerb verb, const KelvasterObjectPtr& object,
                                                ActionTrigger trigger)
{
    if (!object) return nullptr;
    auto handler = object->handler(trigger);
    if (!handler) {
        handler = EventHandler::make(trigger);
        object->setHandler(handler);
    }
    auto step = ActionRule::make(verb);
    handler->steps.append(step);
    // Choosing the trigger brings the flow that was just extended into view.
    self().setSelectedTrigger(trigger);
    core().markChanged(*object);
    return step;
}

} // namespace kv

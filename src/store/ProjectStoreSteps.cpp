// Step lists named by their owner and chain: reading, storing, finding, deleting and moving steps.
// Every command that edits steps goes through these, so none walks the project's lists on its own.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

namespace kv {

namespace {

bool contains(const QList<ActionRulePtr>& steps, const QUuid& id)
{
    return std::any_of(steps.begin(), steps.end(), [&](const ActionRulePtr& s) { return s->id == id; });
}

QList<ActionRulePtr> without(QList<ActionRulePtr> steps, const QUuid& id)
{
    steps.removeIf([&](const ActionRulePtr& s) { return s->id == id; });
    return steps;
}

// Whether the id names the step itself or a step nested anywhere inside it.
bool liesWithin(const ActionRule& step, const QUuid& id)
{
    return step.id == id || findStep(step.thenSteps, id) || findStep(step.elseSteps, id);
}

} // namespace

void StoreStepCommands::setOwnerSteps(const StepOwner& owner, const QList<ActionRulePtr>& steps)
{
    if (owner.isModule()) {
        if (auto module = self().d->project->module(owner.id)) module->steps = steps;
        return;
    }
    auto object = self().d->project->object(owner.id);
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
    return kv::flattenSteps(steps);
}

ProjectStore::StepChain StoreStepCommands::chainOf(const StepOwner& owner, const QUuid& stepID) const
{
    return kv::findChain(self().ownerSteps(owner), StepChain::top(), stepID).value_or(StepChain::top());
}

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
    const auto parent = findStep(self().ownerSteps(owner), *chain.parent);
    if (!parent) return;
    (chain.isThen ? parent->thenSteps : parent->elseSteps) = steps;
}

void StoreStepCommands::deleteStep(const ActionRulePtr& step, const StepOwner& owner)
{
    if (!step) return;
    const auto chain = self().chainOf(owner, step->id);
    if (chain.parent) {
        self().setChainSteps(owner, chain, without(self().chainSteps(owner, chain), step->id));
        self().markOwnerChanged(owner);
        return;
    }
    const auto remaining = without(self().ownerSteps(owner), step->id);
    if (remaining.isEmpty() && !owner.isModule()) {
        // A handler is not kept with nothing to do.
        if (auto object = self().d->project->object(owner.id)) object->removeHandler(owner.trigger);
    } else {
        self().setOwnerSteps(owner, remaining);
    }
    self().markOwnerChanged(owner);
}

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
    auto list = self().chainSteps(owner, target);
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const ActionRulePtr& s) { return s->id == anchor->id; });
    list.insert(std::distance(list.begin(), at) + 1, step);
    self().setChainSteps(owner, target, list);
    self().markOwnerChanged(owner);
}

void StoreStepCommands::moveStepToStart(const ActionRulePtr& step, const StepOwner& owner, const StepChain& target)
{
    if (!step) return;
    const auto source = self().chainOf(owner, step->id);
    if (!contains(self().chainSteps(owner, source), step->id)) return;
    // The target list must exist and must not lie inside the moved step, or the step would be lost.
    if (target.parent && (liesWithin(*step, *target.parent) || !findStep(self().ownerSteps(owner), *target.parent)))
        return;
    self().setChainSteps(owner, source, without(self().chainSteps(owner, source), step->id));
    auto list = self().chainSteps(owner, target);
    list.prepend(step);
    self().setChainSteps(owner, target, list);
    self().markOwnerChanged(owner);
}

} // namespace kv

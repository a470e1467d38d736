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

size_t qHash(const ProjectStore::StepChain& chain, size_t seed)
{
    if (!chain.parent) return qHashMulti(seed, 0);
    return qHashMulti(seed, 1, *chain.parent, chain.isThen);
}

void ProjectStore::setOwnerSteps(const StepOwner& owner, const QList<ActionRulePtr>& steps)
{
    if (owner.isModule()) {
        if (auto module = d->project->module(owner.id)) module->steps = steps;
        return;
    }
    auto object = d->project->object(owner.id);
    if (!object) return;
    auto handler = object->handler(owner.trigger);
    if (!handler) {
        handler = EventHandler::make(owner.trigger);
        object->setHandler(handler);
    }
    handler->steps = steps;
}

std::optional<ProjectStore::StepChain> ProjectStore::findChain(const QList<ActionRulePtr>& steps,
                                                               const StepChain& chain, const QUuid& stepID)
{
    // A whole level is looked at before any nested list.
    if (contains(steps, stepID)) return chain;
    for (const auto& parent : steps) {
        if (!holdsSteps(parent->verb)) continue;
        if (auto found = findChain(parent->thenSteps, StepChain::inside(parent->id, true), stepID))
            return found;
        if (auto found = findChain(parent->elseSteps, StepChain::inside(parent->id, false), stepID))
            return found;
    }
    return std::nullopt;
}

ProjectStore::StepChain ProjectStore::chainOf(const StepOwner& owner, const QUuid& stepID) const
{
    return findChain(ownerSteps(owner), StepChain::top(), stepID).value_or(StepChain::top());
}

QList<ActionRulePtr> ProjectStore::chainSteps(const StepOwner& owner, const StepChain& chain) const
{
    const auto own = ownerSteps(owner);
    if (!chain.parent) return own;
    const auto parent = findStep(own, *chain.parent);
    if (!parent) return {};
    return chain.isThen ? parent->thenSteps : parent->elseSteps;
}

void ProjectStore::setChainSteps(const StepOwner& owner, const StepChain& chain,
                                 const QList<ActionRulePtr>& steps)
{
    if (!chain.parent) {
        setOwnerSteps(owner, steps);
        return;
    }
    const auto parent = findStep(ownerSteps(owner), *chain.parent);
    if (!parent) return;
    (chain.isThen ? parent->thenSteps : parent->elseSteps) = steps;
}

void ProjectStore::deleteStep(const ActionRulePtr& step, const StepOwner& owner)
{
    if (!step) return;
    const auto chain = chainOf(owner, step->id);
    if (chain.parent) {
        setChainSteps(owner, chain, without(chainSteps(owner, chain), step->id));
        markOwnerChanged(owner);
        return;
    }
    const auto remaining = without(ownerSteps(owner), step->id);
    if (remaining.isEmpty() && !owner.isModule()) {
        // A handler is not kept with nothing to do.
        if (auto object = d->project->object(owner.id)) object->removeHandler(owner.trigger);
    } else {
        setOwnerSteps(owner, remaining);
    }
    markOwnerChanged(owner);
}

void ProjectStore::moveStep(const ActionRulePtr& step, const ActionRulePtr& anchor, const StepOwner& owner)
{
    if (!step || !anchor) return;
    const auto source = chainOf(owner, step->id);
    const auto target = chainOf(owner, anchor->id);
    if (step->id == anchor->id) return;
    // A move that could not put the step back anywhere is refused before anything changes: the step
    // must lie where its chain says, the anchor likewise, and the anchor must not lie inside the step.
    if (!contains(chainSteps(owner, source), step->id)) return;
    if (!contains(chainSteps(owner, target), anchor->id)) return;
    if (liesWithin(*step, anchor->id)) return;

    setChainSteps(owner, source, without(chainSteps(owner, source), step->id));
    auto list = chainSteps(owner, target);
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const ActionRulePtr& s) { return s->id == anchor->id; });
    list.insert(std::distance(list.begin(), at) + 1, step);
    setChainSteps(owner, target, list);
    markOwnerChanged(owner);
}

void ProjectStore::moveStepToStart(const ActionRulePtr& step, const StepOwner& owner, const StepChain& target)
{
    if (!step) return;
    const auto source = chainOf(owner, step->id);
    if (!contains(chainSteps(owner, source), step->id)) return;
    // The target list must exist and must not lie inside the moved step, or the step would be lost.
    if (target.parent && (liesWithin(*step, *target.parent) || !findStep(ownerSteps(owner), *target.parent)))
        return;
    setChainSteps(owner, source, without(chainSteps(owner, source), step->id));
    auto list = chainSteps(owner, target);
    list.prepend(step);
    setChainSteps(owner, target, list);
    markOwnerChanged(owner);
}

} // namespace kv

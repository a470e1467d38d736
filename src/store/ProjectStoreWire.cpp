// Re-chaining a step from the wiring board: a cable pulled to a step's flow-in moves that step
// after another step, into a branch or to the start of a flow, also out of another flow.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

namespace kv {

namespace {

bool rechainHolds(const QList<ActionRulePtr>& steps, const QUuid& id)
{
    return std::any_of(steps.begin(), steps.end(), [&](const ActionRulePtr& s) { return s->id == id; });
}

// Whether the id names a step inside the step's own nested lists.
bool rechainLiesWithin(const ActionRule& step, const QUuid& id)
{
    return findStep(step.thenSteps, id) || findStep(step.elseSteps, id);
}

} // namespace

bool StoreStepCommands::rechainStep(const QUuid& stepID, const StepOwner& target, const StepChain& chain,
                               const std::optional<QUuid>& after)
{
    const auto found = self().ownerOfStep(stepID);
    if (!found) return false;
    const ActionRulePtr step = found->step;
    const auto source = self().chainOf(found->owner, stepID);
    if (!rechainHolds(self().chainSteps(found->owner, source), stepID)) return false;

    StepChain place = chain;
    if (after) {
        if (*after == stepID || rechainLiesWithin(*step, *after)) return false;
        if (!findStep(self().ownerSteps(target), *after)) return false;
        place = self().chainOf(target, *after);
        if (!rechainHolds(self().chainSteps(target, place), *after)) return false;
    } else if (place.parent) {
        if (*place.parent == stepID || rechainLiesWithin(*step, *place.parent)) return false;
        if (!findStep(self().ownerSteps(target), *place.parent)) return false;
    }

    auto left = self().chainSteps(found->owner, source);
    left.removeIf([&](const ActionRulePtr& s) { return s->id == stepID; });
    self().setChainSteps(found->owner, source, left);
    auto list = self().chainSteps(target, place);
    if (after) {
        const auto at = std::find_if(list.begin(), list.end(), [&](const ActionRulePtr& s) { return s->id == *after; });
        list.insert(std::distance(list.begin(), at) + 1, step);
    } else {
        list.prepend(step);
    }
    self().setChainSteps(target, place, list);
    if (found->owner == target)
        self().markOwnerChanged(target);
    else
        self().markChanged();
    return true;
}

} // namespace kv

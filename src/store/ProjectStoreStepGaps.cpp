/*
 * Edits single steps of an owner's flow in place, finding each by id through ownedStep, which also
 * searches nested steps. Ordinary edits mark the change at once. Dragging is split instead:
 * placeStep moves the step on each call, and endPlacingSteps marks the owner once afterwards.
 */
#include "store/ProjectStore.h"

#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

ActionRulePtr StoreStepCommands::ownedStep(const StepOwner& owner, const QUuid& stepID) const
{
    return findStep(self().ownerSteps(owner), stepID);
}

// The edit runs directly on the step held by the project. An unknown id returns false before the
// edit runs, so nothing is marked.
bool StoreStepCommands::editStep(const StepOwner& owner, const QUuid& stepID,
                            const std::function<void(ActionRule&)>& edit)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    edit(*step);
    // A handler's steps live on its object's screen: only that screen needs writing afresh.
    if (!owner.isModule())
        if (const KelvasterObjectPtr object = self().project()->object(owner.id)) {
            self().markChanged(*object);
            return true;
        }
    self().markChanged();
    return true;
}

bool StoreStepCommands::placeStep(const StepOwner& owner, const QUuid& stepID, const WirePosition& position)
{
    const ActionRulePtr step = self().ownedStep(owner, stepID);
    if (!step) return false;
    step->position = position;
    // Only the revision rises here; the change itself is marked by endPlacingSteps.
    self().setRevision(self().revision() + 1);
    return true;
}

void StoreStepCommands::endPlacingSteps(const StepOwner& owner)
{
    self().markOwnerChanged(owner);
}

void StoreStepCommands::tidyObjectSteps(const KelvasterObjectPtr& object)
{
    self().editObject(object, [](KelvasterObject& held) {
        for (const auto& handler : held.handlers)
            WireLayout::forgetPositions(handler->steps);
    });
}

} // namespace kv

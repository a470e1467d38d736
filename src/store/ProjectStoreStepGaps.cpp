#include "store/ProjectStore.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

ActionRulePtr StoreStepCommands::ownedStep(const StepOwner& owner, const QUuid& stepID) const
{
    return findStep(self().ownerSteps(owner), stepID);
}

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

} // namespace kv

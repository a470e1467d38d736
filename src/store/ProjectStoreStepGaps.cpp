#include "store/ProjectStore.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

ActionRulePtr ProjectStore::ownedStep(const StepOwner& owner, const QUuid& stepID) const
{
    return findStep(ownerSteps(owner), stepID);
}

bool ProjectStore::editStep(const StepOwner& owner, const QUuid& stepID,
                            const std::function<void(ActionRule&)>& edit)
{
    const ActionRulePtr step = ownedStep(owner, stepID);
    if (!step) return false;
    edit(*step);
    // A handler's steps live on its object's screen: only that screen needs writing afresh.
    if (!owner.isModule())
        if (const KelvasterObjectPtr object = project()->object(owner.id)) {
            markChanged(*object);
            return true;
        }
    markChanged();
    return true;
}

} // namespace kv

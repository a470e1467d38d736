#pragma once

// The phone capabilities a project declares, and the permission ask raised by steps that need one.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreCapabilityCommands : public StoreCommandFamily<StoreCapabilityCommands>
{
public:
    void setCapability(AppCapability::Kind kind, bool declared);
    void setUsageDescription(AppCapability::Kind kind, const QString& sentence);
    // Inserts the steps after the anchor (at the end when it is gone), or raises a permission ask
    // for the first capability they need that the project has not declared.
    void insertSteps(const QList<ActionRulePtr>& steps, const StepOwner& owner, const StepChain& chain,
                     const ActionRulePtr& after);
    void answerPermission(bool allowed, const QString& typedSentence);
};

} // namespace kv

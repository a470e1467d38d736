#pragma once

// The steps of a module or handler: reading them, storing them, moving and deleting one, and
// editing one step's fields.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class ActionCondition;
struct StepArguments;
struct ValueRef;

class StoreStepCommands : public StoreCommandFamily<StoreStepCommands>
{
public:
    // The top-level steps of a module, or of an object's handler for a trigger; empty when missing.
    QList<ActionRulePtr> ownerSteps(const StepOwner& owner) const;
    // kv::flattenSteps under the store's name.
    static QList<ActionRulePtr> flattenSteps(const QList<ActionRulePtr>& steps);
    // Every module, then every handler of every object of every screen.
    QList<StepOwner> stepOwners() const;
    QList<ActionRulePtr> flowSteps(const StepOwner& owner) const;
    // Stores the owner's own steps; an existing object without a handler for the trigger gets one.
    // Storing never marks the change: the caller marks once its whole edit is done.
    void setOwnerSteps(const StepOwner& owner, const QList<ActionRulePtr>& steps);
    // kv::findChain under the store's name: the chain naming the list that holds the step.
    static std::optional<StepChain> findChain(const QList<ActionRulePtr>& steps, const StepChain& chain,
                                              const QUuid& stepID)
    {
        return kv::findChain(steps, chain, stepID);
    }
    // The chain of the step inside the owner's own steps, the owner's own list when not found.
    StepChain chainOf(const StepOwner& owner, const QUuid& stepID) const;
    QList<ActionRulePtr> chainSteps(const StepOwner& owner, const StepChain& chain) const;
    void setChainSteps(const StepOwner& owner, const StepChain& chain, const QList<ActionRulePtr>& steps);
    // Puts the steps into the list at the chain, right after `after` when it is still there, else
    // at its end; marks the owner's change.
    void insertAtChain(const QList<ActionRulePtr>& steps, const StepOwner& owner, const StepChain& chain,
                       const ActionRulePtr& after);
    // Appends a new step of the verb, with its default values, to the owner's own steps; an object
    // without a handler for the trigger gets one. Marks the change; gives the step, none when the
    // owner names nothing.
    ActionRulePtr addStep(ActionVerb verb, const StepOwner& owner);
    EventHandlerPtr replaceHandlerWithStep(ActionVerb verb, const KelvasterObjectPtr& object,
                                           ActionTrigger trigger);
    ActionRulePtr appendStepToHandler(ActionVerb verb, const KelvasterObjectPtr& object,
                                      ActionTrigger trigger);
    void deleteStep(const ActionRulePtr& step, const StepOwner& owner);
    // Places the step right after the anchor. A move that could lose the step (anchor inside it, or
    // either step not where its chain says) is refused and changes nothing.
    void moveStep(const ActionRulePtr& step, const ActionRulePtr& anchor, const StepOwner& owner);
    void moveStepToStart(const ActionRulePtr& step, const StepOwner& owner, const StepChain& target);
    // Takes the step out of whichever flow holds it and puts it right after `after` (a step of the
    // target owner), or at the start of the target owner's list at `chain` when no step to follow
    // is given; one change mark. Refused, changing nothing, when the step or the place is not
    // found, when the step would follow itself, or when the place lies inside the moved step (it
    // would be lost with it). True when it moved.
    bool rechainStep(const QUuid& stepID, const StepOwner& target, const StepChain& chain,
                     const std::optional<QUuid>& after);

    // Step gaps: the fields of one step, addressed by its owner and id, edited one change at a time

    // The owner's step with that id, nested steps included; null when it is gone.
    ActionRulePtr ownedStep(const StepOwner& owner, const QUuid& stepID) const;
    // One gap of the step written through its row (StepProperties, by key), with the gap's rule, one
    // undo step naming the key. A refused value changes nothing and puts the row's sentence on the
    // status line; false then, and for a step that is gone or a key no row has. (PropertyValue comes
    // with the objects' family, included before this one.)
    bool setStepProperty(const StepOwner& owner, const QUuid& stepID, const QString& key,
                         const PropertyValue& value);
    // The fields a command gives the step at once (StepArguments), one undo step; false, with nothing
    // marked, when the step is gone or its gaps refuse a field (the refusal on the status line), so
    // every caller of the command gets the gaps' rules.
    bool fillStep(const StepOwner& owner, const QUuid& stepID, const StepArguments& arguments);
    // The step's condition, or none: it runs always. One undo step; false when the step is gone.
    bool setStepCondition(const StepOwner& owner, const QUuid& stepID,
                          const std::optional<ActionCondition>& condition);
    // The step's value wired to a source, or its wire cut, one undo step naming "valueRef".
    bool wireStepValue(const StepOwner& owner, const QUuid& stepID, const ValueRef& ref);
    bool cutStepWire(const StepOwner& owner, const QUuid& stepID);
    // A new arm at the end of a Depending On step, one undo step naming "thenSteps".
    bool addStepCase(const StepOwner& owner, const QUuid& stepID);
    // A step dragged on the board: placed anew on every move without an undo step (each move counts
    // a revision so the board follows), then marked once when the drag ends.
    bool placeStep(const StepOwner& owner, const QUuid& stepID, const WirePosition& position);
    void endPlacingSteps(const StepOwner& owner);
    // Forgets where the object's steps were placed on its board: they are laid out afresh.
    void tidyObjectSteps(const KelvasterObjectPtr& object);
};

} // namespace kv

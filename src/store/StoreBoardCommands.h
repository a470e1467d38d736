#pragma once

// The wiring board: selecting, duplicating and deleting steps and cables, grouping into a module.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreBoardCommands : public StoreCommandFamily<StoreBoardCommands>
{
public:
    void selectStep(const std::optional<QUuid>& id, bool extend);
    std::optional<OwnedStep> ownerOfStep(const QUuid& id) const;
    QList<OwnedStep> selectedStepsInOrder() const;
    void deleteSelectedSteps();
    void deleteSelectedCable();
    ActionRulePtr duplicateStep(const QUuid& id);
    KelvaModulePtr groupNodesIntoModule(const QString& name);
    QString suggestedModuleName() const;
};

} // namespace kv

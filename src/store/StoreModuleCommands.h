#pragma once

// Modules and handlers: adding, renaming and removing a module, its parameters, extracting steps
// into a module, notes on a handler.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreModuleCommands : public StoreCommandFamily<StoreModuleCommands>
{
public:
    // A new module named after the wish (made free), at home on the current screen, being edited.
    KelvaModulePtr addModule(const std::optional<QString>& name = std::nullopt);
    void renameModule(const KelvaModulePtr& module, const QString& name);
    void deleteModule(const KelvaModulePtr& module);
    void addModuleParameter(const KelvaModulePtr& module);
    void removeModuleParameter(const ModuleParameterPtr& parameter, const KelvaModulePtr& module);
    // Applies the edit to the module with that id (its summary, icon, inputs, steps) and marks the
    // change once; false, with nothing marked, when no module has the id.
    bool editModule(const QUuid& id, const std::function<void(KelvaModule&)>& edit);
    // Applies the edit to the module that holds the input and marks the change once; false, with
    // nothing marked, when no module holds it.
    bool editModuleParameter(const ModuleParameterPtr& parameter, const std::function<void(ModuleParameter&)>& edit);
    // Forgets where every module's steps were placed on the board: they are laid out afresh.
    void tidyModuleSteps();
    KScreenPtr screenForOwner(const StepOwner& owner) const;
    QString ownerName(const StepOwner& owner) const;
    // Moves the owner's steps into a new module and leaves one call of it in their place.
    KelvaModulePtr extractModule(const StepOwner& owner, const QString& name);
    void addHandlerNote(const HandlerNote& note, const KelvasterObjectPtr& object, ActionTrigger trigger);
};

} // namespace kv

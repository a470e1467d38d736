#pragma once

// Modules and handlers: adding, renaming and removing a module, its parameters, extracting steps
// into a module, notes on a handler.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

struct ModuleArgument;

class StoreModuleCommands : public StoreCommandFamily<StoreModuleCommands>
{
public:
    // A new module named after the wish (made free), at home on the current screen, being edited.
    KelvaModulePtr addModule(const std::optional<QString>& name = std::nullopt);
    void renameModule(const KelvaModulePtr& module, const QString& name);
    void deleteModule(const KelvaModulePtr& module);
    void addModuleParameter(const KelvaModulePtr& module);
    void removeModuleParameter(const ModuleParameterPtr& parameter, const KelvaModulePtr& module);
    // Write a property of a module, of one of its inputs (by the input's id) or of its schedule
    // through its table (core/authoring/ModuleProperties.h), one undo step that names the key. False
    // when nothing has the id or the table has no such key, or with the row's sentence in the status
    // line when it refuses the value; nothing is marked then.
    bool setModuleProperty(const QUuid& module, QStringView key, const PropertyValue& value);
    // The same in the mode's way: the remote's stores what a script wrote as given where the row says
    // so (an icon left empty).
    bool setModuleProperty(const QUuid& module, QStringView key, const PropertyValue& value,
                           PropertyWriteMode mode);
    bool setModuleInputProperty(const QUuid& input, QStringView key, const PropertyValue& value);
    // The module's inputs replaced by these, or its steps all taken out: one undo step each, marking
    // the module. False, with nothing marked, when no module has the id.
    bool setModuleInputs(const QUuid& module, const QList<ModuleParameterPtr>& inputs);
    bool clearModuleSteps(const QUuid& module);
    bool setScheduleProperty(const QUuid& module, QStringView key, const PropertyValue& value);
    // A Call Module step of the owner: the module it runs (none: it calls nothing), and what it
    // passes to one input of it (a typed text, or a binding to a live value). False, with nothing
    // marked, when the owner has no such step.
    bool setModuleCall(const StepOwner& owner, const QUuid& step, const std::optional<QUuid>& module);
    bool setModuleCallArgument(const StepOwner& owner, const QUuid& step, const QString& input,
                               const ModuleArgument& argument);
    // A new module, and the Call Module step of the owner calling it: one undo step, the new module
    // being edited. None, with nothing changed, when the owner has no such step.
    KelvaModulePtr addModuleCalledBy(const StepOwner& owner, const QUuid& step);
    // Forgets where every module's steps were placed on the board: they are laid out afresh.
    void tidyModuleSteps();
    KScreenPtr screenForOwner(const StepOwner& owner) const;
    QString ownerName(const StepOwner& owner) const;
    // Moves the owner's steps into a new module and leaves one call of it in their place.
    KelvaModulePtr extractModule(const StepOwner& owner, const QString& name);
    // Keeps the note of a sentence said to the object's handler; a note longer than a project file
    // keeps is not kept, with the reason on the status line.
    void addHandlerNote(const HandlerNote& note, const KelvasterObjectPtr& object, ActionTrigger trigger);
};

} // namespace kv

// Modules and handlers: renaming and deleting modules, their inputs, appending steps to any owner,
// the remote control's handler shortcuts, extracting a flow into a module and handler notes.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "store/StepCopies.h"

namespace kv {

namespace {

// A step that runs the module and does nothing else.
ActionRulePtr callStep(const QUuid& moduleID)
{
    auto step = ActionRule::make(ActionVerb::callModule);
    step->moduleID = moduleID;
    return step;
}

} // namespace

// Trims the name and gives up quietly when nothing is left or when it already matches the module's
// own name. The search for a clash skips the module itself by id, and a clash leaves the old name
// in place and tells the person through the status message.
void ProjectStore::renameModule(const KelvaModulePtr& module, const QString& name)
{
    if (!module) return;
    const QString trimmed = trimBlanks(name).toString();
    if (trimmed.isEmpty() || sameText(trimmed, module->name)) return;
    for (const auto& other : d->project->modules) {
        if (other->id != module->id && sameText(other->name, trimmed)) {
            setStatusMessage(u"A module called "_qs + trimmed + u" already exists."_qs);
            return;
        }
    }
    module->name = trimmed;
    markChanged();
}

// The module passed in may be an element of the very list it is removed from, so its id is copied
// first and the pointer is not read after the removal.
void ProjectStore::deleteModule(const KelvaModulePtr& module)
{
    if (!module) return;
    const QUuid id = module->id;
    d->project->modules.removeIf([&](const KelvaModulePtr& m) { return m->id == id; });
    // Steps that called it stay where they are and call nothing; nested calls are left alone.
    for (const auto& owner : stepOwners())
        for (const auto& step : ownerSteps(owner))
            if (step->moduleID == id) step->moduleID.reset();
    // An editor open on the deleted module would be left pointing at an id that no longer
    // resolves, so it is closed.
    if (d->selection.editingModuleID == id) setEditingModuleID(std::nullopt);
    markChanged();
}

void ProjectStore::addModuleParameter(const KelvaModulePtr& module)
{
    if (!module) return;
    const auto taken = [&](const QString& name) {
        return std::any_of(module->parameters.begin(), module->parameters.end(),
                           [&](const ModuleParameterPtr& p) { return p->name == name; });
    };
    // Counting starts one past the present number of inputs and climbs until a name is free. With
    // input1 and input3 there are two inputs, so it tries input3, finds it taken and settles on
    // input4.
    qint64 number = module->parameters.size() + 1;
    while (taken(u"input"_qs + QString::number(number)))
        ++number;
    module->parameters.append(std::make_shared<ModuleParameter>(u"input"_qs + QString::number(number)));
    markChanged();
}

// Steps refer to an input by its name, not its id, so both are copied before the removal: the id
// finds the input, the name finds the value references to reset.
void ProjectStore::removeModuleParameter(const ModuleParameterPtr& parameter, const KelvaModulePtr& module)
{
    if (!parameter || !module) return;
    const QUuid id = parameter->id;
    const QString name = parameter->name;
    module->parameters.removeIf([&](const ModuleParameterPtr& p) { return p->id == id; });
    for (const auto& step : module->steps)
        if (step->valueRef && step->valueRef->parameterName == name) step->valueRef.reset();
    markChanged();
}

ActionRulePtr ProjectStore::addStep(ActionVerb verb, const StepOwner& owner)
{
    auto step = ActionRule::make(verb);
    // This is a copy of the owner's list, so the appended step reaches the owner only through
    // setOwnerSteps. The step returned is the one that was put in the list.
    auto steps = ownerSteps(owner);
    steps.append(step);
    setOwnerSteps(owner, steps);
    markOwnerChanged(owner);
    return step;
}

// Builds a new handler holding just this one step and never looks at what the trigger already had.
// appendStepToHandler is the one that keeps existing steps. A null object gives back null and
// changes nothing.
EventHandlerPtr ProjectStore::replaceHandlerWithStep(ActionVerb verb, const KelvasterObjectPtr& object,
                                                     ActionTrigger trigger)
{
    if (!object) return nullptr;
    auto handler = EventHandler::make(trigger, {ActionRule::make(verb)});
    object->setHandler(handler);
    setSelectedTrigger(trigger);
    markChanged(*object);
    return handler;
}

ActionRulePtr ProjectStore::appendStepToHandler(ActionVerb verb, const KelvasterObjectPtr& object,
                                                ActionTrigger trigger)
{
    if (!object) return nullptr;
    auto handler = object->handler(trigger);
    // The first step for a trigger has no handler to go to, so an empty one is attached first. The
    // append below then works the same way for a new handler and an old one.
    if (!handler) {
        handler = EventHandler::make(trigger);
        object->setHandler(handler);
    }
    auto step = ActionRule::make(verb);
    handler->steps.append(step);
    setSelectedTrigger(trigger);
    markChanged(*object);
    return step;
}

// A module sits on no screen, so it answers with the home screen recorded for it, or null when it
// has none. Other owners are looked up by the screen that contains them. Callers must be ready for
// null.
KScreenPtr ProjectStore::screenForOwner(const StepOwner& owner) const
{
    if (owner.isModule()) {
        const auto module = d->project->module(owner.id);
        if (!module || !module->homeScreenID) return nullptr;
        return d->project->screen(module->homeScreenID);
    }
    return d->project->screenContaining(owner.id);
}

QString ProjectStore::ownerName(const StepOwner& owner) const
{
    if (owner.isModule()) {
        const auto module = d->project->module(owner.id);
        return module ? module->name : u"Module"_qs;
    }
    const auto object = d->project->object(owner.id);
    // For an object named Save this gives "Save_" followed by the trigger's raw text. An id that
    // no longer resolves gives "Object" in place of the name.
    return (object ? object->name : u"Object"_qs) + u'_' + rawText(owner.trigger);
}

KelvaModulePtr ProjectStore::extractModule(const StepOwner& owner, const QString& name)
{
    const auto steps = ownerSteps(owner);
    if (steps.isEmpty()) return nullptr;
    auto module = KelvaModule::make(d->project->uniqueModuleName(name));
    module->summary = u"Extracted from "_qs + ownerName(owner);
    // The copies move together: a step that read another moved step's result reads its copy.
    StepCopies copies;
    module->steps = copies.copy(steps);
    copies.finish();
    // An owner without a screen leaves the module at home on the screen now open.
    const auto home = screenForOwner(owner);
    module->homeScreenID = home ? home->id : d->currentScreenID;
    d->project->modules.append(module);
    // The owner's steps are replaced only after they have been copied and the module is in the
    // project, so nothing is lost and the single call left behind has a module to find.
    setOwnerSteps(owner, {callStep(module->id)});
    setEditingModuleID(module->id);
    markChanged();
    return module;
}

void ProjectStore::addHandlerNote(const HandlerNote& note, const KelvasterObjectPtr& object,
                                  ActionTrigger trigger)
{
    if (!object) return;
    auto handler = object->handler(trigger);
    // A note may come before any step, so the handler made here can hold notes and no steps at
    // all.
    if (!handler) {
        handler = EventHandler::make(trigger);
        object->setHandler(handler);
    }
    handler->notes.append(note);
    markChanged(*object);
}

} // namespace kv

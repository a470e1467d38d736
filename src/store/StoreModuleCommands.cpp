// Modules and handlers: adding, renaming and deleting modules, their inputs, extracting a flow
// into a module and handler notes.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "analysis/UsageSite.h"

#include "core/authoring/ModuleProperties.h"
#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ModuleArgument.h"
#include "core/models/project/ModuleSchedule.h"
#include "core/values/TextRules.h"
#include "platform/PathSafety.h"
#include "store/PropertyWrites.h"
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

// A null step counts as no call, so callers can pass the result of a lookup straight in without
// testing it first.
bool isModuleCall(const ActionRulePtr& step)
{
    return step && step->verb == ActionVerb::callModule;
}

} // namespace

// The name passes each check before anything is written, so a rename that is refused leaves the
// module as it was and marks no change. A blank or unchanged name ends quietly; a refused or
// clashing one leaves its reason on the status line.
void StoreModuleCommands::renameModule(const KelvaModulePtr& module, const QString& name)
{
    if (!module) return;
    const QString trimmed = trimBlanks(name).toString();
    if (trimmed.isEmpty() || sameText(trimmed, module->name)) return;
    // The name is judged together with the ending .module.json, not on its own.
    if (auto refusal = PathSafety::storedNameRefusal(trimmed, u".module.json")) {
        self().setStatusMessage(*refusal);
        return;
    }
    for (const auto& other : self().project()->modules) {
        // Skipping the module by its id lets it take another spelling of its own name, which
        // oneName could otherwise report as a clash with itself.
        if (other->id != module->id && oneName(other->name, trimmed)) {
            self().setStatusMessage(u"A module called "_qs + other->name + u" already exists."_qs);
            return;
        }
    }
    module->name = trimmed;
    core().markChangedBesideScreens();
}

// Everything that depends on the calls still being in place, the callers' names and the screens to
// mark, is gathered first. Only then does the module go and are the steps unlinked, because
// afterwards no step would carry the id to search for.
void StoreModuleCommands::deleteModule(const KelvaModulePtr& module)
{
    if (!module) return;
    const QUuid id = module->id;
    const KelvasterProject& project = *self().project();
    // The flows that call it, wherever the call stands in them: the person is told which.
    QStringList callers;
    for (const StepOwner& owner : UsageSite::flowsCallingModule(project, id)) {
        if (owner.isModule()) {
            // An owner that is found neither as a module nor as an object is left out of the
            // message, though its steps are still unlinked below.
            if (const auto caller = project.module(owner.id)) callers << caller->name;
        } else if (const auto object = project.object(owner.id)) {
            callers << object->name + u" · "_qs + title(owner.trigger);
        }
    }
    // The steps that called it lie on the screens that mention its id, or in modules.
    const StoreChange unlinked = self().screensMentioning(id.toString(QUuid::WithoutBraces).toUpper());
    self().project()->modules.removeIf([&](const KelvaModulePtr& m) { return m->id == id; });
    // Steps that called it stay where they are and call nothing, those in a loop or a branch and
    // the app's own too.
    const auto unlink = [&](const QList<ActionRulePtr>& steps) {
        // The flattened list holds pointers to the steps themselves, so resetting the id here
        // changes the project's own steps.
        for (const auto& step : flattenSteps(steps))
            if (step->moduleID == id) step->moduleID.reset();
    };
    for (const auto& owner : self().stepOwners()) unlink(self().ownerSteps(owner));
    if (project.app)
        for (const auto& handler : project.app->handlers) unlink(handler->steps);
    // Otherwise the editor would go on pointing at a module the project no longer has.
    if (self().editingModuleID() == id) self().setEditingModuleID(std::nullopt);
    core().markChange(unlinked);
    if (!callers.isEmpty())
        self().setStatusMessage(module->name + u" was called from "_qs + callers.join(u", "_qs) +
                                u" — those steps now call nothing."_qs);
}

// The new input goes to the end under a free name. Names are compared exactly, so an input called
// Input2 does not occupy input2.
void StoreModuleCommands::addModuleParameter(const KelvaModulePtr& module)
{
    if (!module) return;
    const auto taken = [&](const QString& name) {
        return std::any_of(module->parameters.begin(), module->parameters.end(),
                           [&](const ModuleParameterPtr& p) { return p->name == name; });
    };
    // Counting starts one past the number of inputs and only climbs, so gaps are not filled. With
    // input1 and input3 it starts at 3, finds that taken and settles on input4.
    qint64 number = module->parameters.size() + 1;
    while (taken(u"input"_qs + QString::number(number)))
        ++number;
    module->parameters.append(std::make_shared<ModuleParameter>(u"input"_qs + QString::number(number)));
    core().markChangedBesideScreens();
}

void StoreModuleCommands::removeModuleParameter(const ModuleParameterPtr& parameter, const KelvaModulePtr& module)
{
    if (!parameter || !module) return;
    // The input is removed by its id, but steps refer to it by name, so both are read before the
    // list changes.
    const QUuid id = parameter->id;
    const QString name = parameter->name;
    module->parameters.removeIf([&](const ModuleParameterPtr& p) { return p->id == id; });
    // The module's own step list, its top level: a step nested under another keeps what it reads.
    for (const auto& step : module->steps) {
        // Only the reference is dropped; the step itself stays in the module.
        if (step->valueRef && step->valueRef->parameterName == name) step->valueRef.reset();
        // A condition on the input asks nothing any more.
        if (step->condition && step->condition->parameterName == name) step->condition.reset();
    }
    core().markChangedBesideScreens();
}

bool StoreModuleCommands::setModuleProperty(const QUuid& module, QStringView key, const PropertyValue& value)
{
    return setModuleProperty(module, key, value, PropertyWriteMode::field);
}

bool StoreModuleCommands::setModuleProperty(const QUuid& module, QStringView key, const PropertyValue& value,
                                            PropertyWriteMode mode)
{
    const auto found = self().project()->module(module);
    // An unknown id stops here, before the pointer is used. The edit names both the module and the
    // key, so the change can be told apart from others to the same module.
    return found && PropertyWrites::write(self(), ModuleProperties::rows(), *found, key, value,
                                          StoreEdit::ofModule(module).writing(PropertyTarget::module, module, key.toString()),
                                          {.mode = mode});
}

// The list is stored as given and shares its input objects with the caller. Steps are not touched
// here, whereas removeModuleParameter also clears top-level references to the input it removes.
bool StoreModuleCommands::setModuleInputs(const QUuid& module, const QList<ModuleParameterPtr>& inputs)
{
    const auto found = self().project()->module(module);
    if (!found) return false;
    found->parameters = inputs;
    core().markEdited(StoreEdit::ofModule(module));
    return true;
}

// A module that already has no steps still counts as edited and gives true; only an unknown id
// gives false.
bool StoreModuleCommands::clearModuleSteps(const QUuid& module)
{
    const auto found = self().project()->module(module);
    if (!found) return false;
    found->steps.clear();
    core().markEdited(StoreEdit::ofModule(module));
    return true;
}

// The caller knows only the input's id, so every module is searched until one holds it. The edit
// then records that module as changed and the input as the target.
bool StoreModuleCommands::setModuleInputProperty(const QUuid& input, QStringView key, const PropertyValue& value)
{
    for (const auto& module : self().project()->modules)
        for (const auto& parameter : module->parameters)
            if (parameter->id == input)
                return PropertyWrites::write(
                    self(), ModuleProperties::inputRows(), *parameter, key, value,
                    StoreEdit::ofModule(module->id).writing(PropertyTarget::moduleInput, input, key.toString()));
    return false;
}

// The schedule's rows are written through the module, not through a schedule object of its own,
// while the edit still names the schedule as its target.
bool StoreModuleCommands::setScheduleProperty(const QUuid& module, QStringView key, const PropertyValue& value)
{
    const auto found = self().project()->module(module);
    return found &&
           PropertyWrites::write(self(), ModuleProperties::scheduleRows(), *found, key, value,
                                 StoreEdit::ofModule(module).writing(PropertyTarget::schedule, module, key.toString()));
}

bool StoreModuleCommands::setModuleCall(const StepOwner& owner, const QUuid& step, const std::optional<QUuid>& module)
{
    // The verb is tested before editStep is reached, so a step of another kind never receives a
    // module id.
    return isModuleCall(self().ownedStep(owner, step)) && core().editStep(owner, step, [&](ActionRule& call) { call.moduleID = module; });
}

bool StoreModuleCommands::setModuleCallArgument(const StepOwner& owner, const QUuid& step, const QString& input,
                                                const ModuleArgument& argument)
{
    // Inserting replaces whatever this input was passed before, so a call holds one argument for
    // each input name.
    return isModuleCall(self().ownedStep(owner, step)) &&
           core().editStep(owner, step, [&](ActionRule& call) { call.arguments.insert(input, argument); });
}

KelvaModulePtr StoreModuleCommands::addModuleCalledBy(const StepOwner& owner, const QUuid& step)
{
    // The step is tested before anything is made, so a wrong step leaves no stray module behind.
    if (!isModuleCall(self().ownedStep(owner, step))) return nullptr;
    // The batch joins the marks of addModule and setModuleCall into one undo step and stays open
    // until the method returns.
    const ProjectStore::ChangeBatch batch(self());
    auto module = addModule();
    self().setModuleCall(owner, step, module->id);
    return module;
}

void StoreModuleCommands::tidyModuleSteps()
{
    for (const auto& module : self().project()->modules)
        WireLayout::forgetPositions(module->steps);
    // One mark after the loop covers all the modules.
    core().markChangedBesideScreens();
}

// A module belongs to its home screen and an object to the screen that contains it. The result is
// null when the module is gone or has no home, so callers need a fallback, as extractModule has.
KScreenPtr StoreModuleCommands::screenForOwner(const StepOwner& owner) const
{
    if (owner.isModule()) {
        const auto module = self().project()->module(owner.id);
        if (!module || !module->homeScreenID) return nullptr;
        return self().project()->screen(module->homeScreenID);
    }
    return self().project()->screenContaining(owner.id);
}

QString StoreModuleCommands::ownerName(const StepOwner& owner) const
{
    if (owner.isModule()) {
        const auto module = self().project()->module(owner.id);
        return module ? module->name : u"Module"_qs;
    }
    const auto object = self().project()->object(owner.id);
    return (object ? object->name : u"Object"_qs) + u'_' + rawText(owner.trigger);
}

// The steps are copied into the module before the owner's list is replaced by the call. An owner
// without steps gives null and changes nothing.
KelvaModulePtr StoreModuleCommands::extractModule(const StepOwner& owner, const QString& name)
{
    const auto steps = self().ownerSteps(owner);
    if (steps.isEmpty()) return nullptr;
    auto module = KelvaModule::make(self().project()->uniqueModuleName(name));
    module->summary = u"Extracted from "_qs + self().ownerName(owner);
    // The copies move together: a step that read another moved step's result reads its copy.
    StepCopies copies;
    module->steps = copies.copy(steps);
    copies.finish();
    const auto home = self().screenForOwner(owner);
    // An owner without a screen, such as a module with no home, puts the new module on the screen
    // now open.
    module->homeScreenID = home ? home->id : self().currentScreenID();
    self().project()->modules.append(module);
    const ProjectStore::ChangeBatch batch(self());
    // The module is already in the project by now, so the id in the call can be found.
    self().setOwnerSteps(owner, {callStep(module->id)});
    self().setEditingModuleID(module->id);
    // Two marks are needed: one for the new module, which lies beside the screens, and one for the
    // owner whose steps were replaced. The batch above joins them.
    core().markChangedBesideScreens();
    core().markOwnerChanged(owner);
    return module;
}

void StoreModuleCommands::addHandlerNote(const HandlerNote& note, const KelvasterObjectPtr& object,
                                  ActionTrigger trigger)
{
    // Both texts are tested before a handler is made, so a refused note does not leave an empty
    // handler on the object.
    if (!object || core().refusesText(note.text) || core().refusesText(note.result)) return;
    auto handler = object->handler(trigger);
    if (!handler) {
        handler = EventHandler::make(trigger);
        object->setHandler(handler);
    }
    handler->notes.append(note);
    core().markChanged(*object);
}

KelvaModulePtr StoreModuleCommands::addModule(const std::optional<QString>& name)
{
    auto module = KelvaModule::make(self().project()->uniqueModuleName(name.value_or(u"Module"_qs)));
    module->summary.clear();
    // With no screen open the home is not set here, and screenForOwner gives null for a module
    // without one.
    if (auto screen = self().currentScreen()) module->homeScreenID = screen->id;
    // A new module starts with no timetable, so it waits to be called.
    module->schedule = ModuleSchedule::never();
    self().project()->modules.append(module);
    self().setEditingModuleID(module->id);
    core().markChangedBesideScreens();
    return module;
}

} // namespace kv

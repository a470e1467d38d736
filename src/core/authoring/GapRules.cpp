/*
 * Answers what the fill-in forms of a step may offer, how the choices are worded and which typed
 * values are refused. The functions keep no state: each works from the step, the screen and the
 * project it is given, and an absent screen, table or id leads to an empty list, an em dash or no
 * value. formFields is the base for whatever concerns a screen's controls, and boundTableColumns
 * for whatever concerns their columns. wireChoices builds the wires a value can be taken from, and
 * wiredValueText words a wire that has been made.
 */
#include "core/authoring/GapRules.h"

#include "core/authoring/StepsByKind.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "core/models/rich/MapPin.h"

namespace kv {

namespace {

// Shown in place of a name when an id or a wire leads to nothing.
const QString gapEmDash = QStringLiteral("\u2014");

// The project's object with the id: the app object, else the first in the screens' walk.
KelvasterObjectPtr gapObject(const KelvasterProject& project, const std::optional<QUuid>& id)
{
    if (!id) return nullptr;
    return project.object(*id);
}

} // namespace

QList<KelvasterObjectPtr> GapRules::formFields(const KScreenPtr& screen)
{
    // A missing screen and a screen without a form give the same empty list, so callers can loop
    // over the result without a check.
    if (!screen || !screen->scrollForm) return {};
    return screen->scrollForm->fields;
}

QList<KelvasterObjectPtr> GapRules::offeredControls(const VerbSlot& slot, const KScreenPtr& screen)
{
    QList<KelvasterObjectPtr> offered;
    // The slot decides by kind alone, and the order of the form is kept.
    for (const KelvasterObjectPtr& field : formFields(screen))
        if (slot.offers(field->kind())) offered.append(field);
    return offered;
}

QList<KelvasterObjectPtr> GapRules::offeredControls(const VerbSlot& slot, const KScreenPtr& screen,
                                                    const KelvasterProject& project)
{
    QList<KelvasterObjectPtr> offered = offeredControls(slot, screen);
    if (!slot.acrossScreens) return offered;
    // The step's own screen comes first and is skipped in this loop, or its controls would appear
    // twice. With no screen at all, the controls of every screen are added here.
    for (const KScreenPtr& other : project.screens)
        if (other != screen) offered.append(offeredControls(slot, other));
    return offered;
}

QString GapRules::offeredLabel(const KelvasterObjectPtr& object, const KScreenPtr& screen,
                               const KelvasterProject& project)
{
    // Passing the object as a one-element list reuses the wording of objectLabel. The object must
    // not be null, since its id is read here.
    const QString label = objectLabel(object->id, {object});
    // A control of the step's own screen needs no hint about where it is. One from another screen
    // gets that screen's name added, so two controls of the same name can be told apart.
    if (formFields(screen).contains(object)) return label;
    for (const KScreenPtr& other : project.screens)
        if (formFields(other).contains(object)) return label + u"  \u00B7  on "_qs + other->name;
    return label;
}

std::optional<QString> GapRules::withoutControlTitle(const VerbSlot& slot, const ActionRule& step, bool hasScreen)
{
    // The empty test must come first, because front on an empty list is undefined. Only a slot
    // whose first field is the target can be left without a control.
    if (slot.writes.empty() || slot.writes.front() != StepField::targetObjectID) return std::nullopt;
    if (step.verb == ActionVerb::deleteRecord) return u"The record this screen shows"_qs;
    // The same two verbs may go without a target in FlowGapFinder, a calculate there only once its
    // columnName is set.
    if (step.verb == ActionVerb::calculate && !hasScreen) return u"No control \u2014 keep the result in a variable"_qs;
    return std::nullopt;
}

QString GapRules::controlPlaceholder(bool anyOffered, bool hasScreen)
{
    // Asked first, because with no screen the offer may be empty too, and "Nothing matching on
    // this screen" would then mislead.
    if (!hasScreen) return u"A module has no screen of its own"_qs;
    return anyOffered ? u"Choose a control"_qs : u"Nothing matching on this screen"_qs;
}

std::optional<QString> GapRules::controlNeed(const VerbSlot& slot, const ActionRule& step,
                                             const QList<KelvasterObjectPtr>& offered)
{
    if (step.verb != ActionVerb::makeDocument || slot.writes.empty() ||
        slot.writes.front() != StepField::targetObjectID)
        return std::nullopt;
    // One document among the offered controls is enough to make the hint unnecessary. With an
    // empty offer the hint is given.
    if (std::ranges::any_of(offered, [](const KelvasterObjectPtr& o) { return o->kind() == ObjectKind::document; }))
        return std::nullopt;
    return u"Add a Document to show the PDF (a field or label takes its file name)"_qs;
}

QString GapRules::objectLabel(const std::optional<QUuid>& id, const QList<KelvasterObjectPtr>& objects)
{
    // Only the objects passed in are searched, so an id that belongs to a control outside that
    // list gives the em dash.
    if (id)
        for (const KelvasterObjectPtr& object : objects)
            if (object->id == *id) return object->name + u"  \u00B7  "_qs + object->kindName();
    return gapEmDash;
}

QString GapRules::screenTitle(const KelvasterProject& project, const QUuid& id)
{
    for (const KScreenPtr& screen : project.screens)
        if (screen->id == id) return screen->name;
    return gapEmDash;
}

QStringList GapRules::tableColumns(const KelvasterProject& project, const std::optional<QString>& table)
{
    // No table name and a name the schema does not know both end in an empty list.
    const auto found = project.schema.table(table);
    return found ? found->columnNames() : QStringList();
}

QString GapRules::columnPlaceholder(bool anyColumn)
{
    return anyColumn ? u"Choose a column"_qs : u"Choose a table first"_qs;
}

QStringList GapRules::boundTableColumns(const KelvasterProject& project, const KelvasterObject& object)
{
    return tableColumns(project, boundTable(object));
}

QStringList GapRules::likenessColumns(const KelvasterProject& project, const ActionRule& step)
{
    const KelvasterObjectPtr target = gapObject(project, step.targetObjectID);
    // The step's target is looked up in the whole project, not just on its screen. Without a
    // target there are no columns.
    return target ? boundTableColumns(project, *target) : QStringList();
}

QString GapRules::optionSelection(const ActionRule& step, OptionMenu menu)
{
    // A stored option is returned as it stands, without checking that the menu still has it; the
    // menu's default is for steps that have none.
    if (step.option) return *step.option;
    return staticText(VerbSlots::menu(menu).byDefault);
}

QString GapRules::optionTitle(OptionMenu menu, const QString& text)
{
    return VerbSlots::optionTitle(menu, text);
}

QString GapRules::languageName(const QString& code)
{
    return VerbSlots::optionTitle(OptionMenu::languages, code);
}

QString GapRules::modelViewTitle(const QString& view)
{
    return VerbSlots::optionTitle(OptionMenu::modelView, view);
}

QList<ProjectVariable> GapRules::visibleVariables(const KelvasterProject& project, const KScreenPtr& screen,
                                                  const std::optional<QUuid>& module)
{
    // Without a screen no screen id is passed on, which is the case for the steps of a module.
    return ProjectVariable::visible(screen ? std::optional<QUuid>(screen->id) : std::nullopt, module,
                                    project.variables);
}

std::optional<QUuid> GapRules::ownerModule(const StepOwner& owner)
{
    if (!owner.isModule()) return std::nullopt;
    return owner.id;
}

QString GapRules::variableScopeSymbol(const ProjectVariable& variable)
{
    // The app case leaves the switch and takes the symbol after it.
    switch (variable.scope.kind) {
    case ProjectVariable::Scope::Kind::screen:
        return u"iphone"_qs;
    case ProjectVariable::Scope::Kind::module:
        return u"shippingbox"_qs;
    case ProjectVariable::Scope::Kind::app:
        break;
    }
    return u"app.badge"_qs;
}

QString GapRules::paperScopeTitle(const ActionRule& step)
{
    return rawText(paperScopeOfStep(step));
}

bool GapRules::showsPaperTable(const KelvasterProject& project, const ActionRule& step, const KScreenPtr& screen)
{
    // A paper is tied to the step by name, and the first paper with that name decides. Without a
    // paper, a screen or a table name there is nothing to show.
    if (!step.paperName || !screen) return false;
    for (const KelvasterPaperPtr& paper : project.papers) {
        if (paper->name != *step.paperName) continue;
        if (paper->tableName.isEmpty()) return false;
        return screenShowsTable(paper->tableName, project.schema.tables, *screen);
    }
    return false;
}

QStringList GapRules::paperScopes(bool showsTable)
{
    QStringList scopes;
    // The record and the shown rows make sense only when the screen shows the paper's table.
    // Without it the whole table is the single choice; with it there are three, the record first.
    if (showsTable) scopes << rawText(PaperScope::record) << rawText(PaperScope::shown);
    scopes << rawText(PaperScope::wholeTable);
    return scopes;
}

QString GapRules::paperScopeNote(const ActionRule& step)
{
    switch (paperScopeOfStep(step)) {
    // The record case leaves the switch for the sentence after it.
    case PaperScope::record:
        break;
    case PaperScope::shown:
        return u"One sheet per row, over what the search left"_qs;
    case PaperScope::wholeTable:
        return u"One sheet per row, over the whole table"_qs;
    }
    return u"One sheet, over the record in front of you"_qs;
}

QString GapRules::paperTableNote(const KelvasterProject& project, const ActionRule& step, const KScreenPtr& screen)
{
    // The note explains why the scopes are reduced, so it stays empty when showsPaperTable holds
    // and all three are offered. It is also empty when no paper has the name.
    if (!step.paperName || showsPaperTable(project, step, screen)) return {};
    for (const KelvasterPaperPtr& paper : project.papers)
        if (paper->name == *step.paperName)
            return u"This screen shows no "_qs + paper->tableName +
                   u", so the other two are not offered. Put a list on it, fill a form from a row, or print every row."_qs;
    return {};
}

std::optional<QString> GapRules::radiusRefusal(double metres)
{
    // Zero is allowed: 0 passes and -1 is refused.
    if (metres < 0) return u"A radius is a distance: type 0 or more metres."_qs;
    return std::nullopt;
}

std::optional<QString> GapRules::coordinateRefusal(const QString& typed)
{
    // Blank text passes, since a field not yet filled in is no mistake. Anything else must be
    // readable by MapPin::coordinateFromText.
    if (typed.trimmed().isEmpty() || MapPin::coordinateFromText(typed)) return std::nullopt;
    return u"\u201C"_qs + typed +
           u"\u201D is no coordinate: write the latitude and the longitude, as 48.13, 11.57."_qs;
}

bool GapRules::readsCoordinate(const VerbSlot& slot)
{
    // A place field can be shown for other options too, and there its text must not be held to the
    // form of a coordinate.
    return slot.gap == GapField::placeField && slot.showOption == u"A coordinate";
}

std::optional<QString> GapRules::fieldRefusal(const ActionRule& step, StepField field,
                                              const KelvasterProject& project)
{
    // Only the slots shown for the step as it stands are looked at. A negative number is therefore
    // refused where a radius row is shown, and passes in a step that uses numberValue for
    // something else.
    for (const VerbSlot& slot : VerbSlots::shown(step, project)) {
        if (field == StepField::numberValue && slot.gap == GapField::radiusRow)
            return radiusRefusal(step.numberValue);
        if (field == StepField::place && readsCoordinate(slot))
            return coordinateRefusal(step.place.value_or(QString()));
    }
    return std::nullopt;
}

QString GapRules::casesText(const ActionRule& step)
{
    // Steps that are not whenValue are left out of the count, as in the choose check of
    // FlowGapFinder. One arm gives "1 arm", three give "3 arms".
    const auto arms = std::ranges::count_if(
        step.thenSteps, [](const ActionRulePtr& arm) { return arm->verb == ActionVerb::whenValue; });
    if (arms == 0) return u"none yet"_qs;
    if (arms == 1) return u"1 arm"_qs;
    return QString::number(arms) + u" arms"_qs;
}

QStringList GapRules::formulaNames(const KScreenPtr& screen)
{
    QStringList names;
    for (const KelvasterObjectPtr& field : formFields(screen)) {
        const ObjectKind kind = field->kind();
        QString caption;
        // The kind is tested before each cast, because static_cast does not check the type itself.
        if (isTextField(*field))
            caption = static_cast<const KTextField&>(*field).caption;
        else if (kind == ObjectKind::picker)
            caption = static_cast<const KPicker&>(*field).caption;
        else if (kind != ObjectKind::label && kind != ObjectKind::slider)
            continue;
        // The caption wins over the name because it is what the person sees on the screen.
        names.append(caption.isEmpty() ? field->name : caption);
    }
    return names;
}

FormulaHint GapRules::formulaHint(const ActionRule& step, const KScreenPtr& screen, const KelvasterProject* project,
                                  const std::optional<QUuid>& module)
{
    // With nothing typed yet the hint teaches the notation and lists up to six names from the
    // screen; a form with fewer shows them all.
    if (step.stringValue.isEmpty())
        return {u"Field names, + \u2212 \u00D7 \u00F7 ( ) and round(x, 2). Here: "_qs +
                    formulaNames(screen).mid(0, 6).join(u", "_qs),
                false};
    const Formula formula(step.stringValue);
    // The second member marks a problem: it is true for a formula error and for an unknown name,
    // and false for plain hints.
    if (formula.error) return {*formula.error, true};
    // A formula with neither an error nor a root has nothing to describe, so its source is shown.
    // The check also protects the two places below that dereference the root.
    if (!formula.root) return {formula.source, false};
    QStringList names;
    Formula::collectReferences(*formula.root, names);
    const QList<KelvasterObjectPtr> fields = formFields(screen);
    // The names the step sees beside the screen's fields: its module's inputs, the variables and
    // the app's settings, as the preview and the exported app read them.
    QStringList known;
    // The project may be null. Then the screen's fields are all that names can refer to.
    if (project) {
        if (const KelvaModulePtr owner = project->module(module))
            for (const ModuleParameterPtr& parameter : owner->parameters) known.append(parameter->name);
        for (const ProjectVariable& variable : visibleVariables(*project, screen, module))
            known.append(variable.name);
        for (const AppPreference& setting : project->preferences) known.append(setting.name);
    }
    const auto isKnown = [&](const QString& name) {
        // Spaces around the name and its case are ignored, so " Total " finds a variable called
        // total.
        return std::ranges::any_of(
            known, [&](const QString& k) { return k.compare(name.trimmed(), Qt::CaseInsensitive) == 0; });
    };
    // Each name is tried against the fields first and the other names second. The first that fits
    // neither is reported, and later ones wait until it is put right.
    for (const QString& name : names)
        if (!Formula::resolveReference(name, fields) && !isKnown(name))
            return {u"Nothing on this screen is called \u201C"_qs + name + u"\u201D."_qs, true};
    return {Formula::describe(*formula.root), false};
}

QString GapRules::propertyWord(ValueRef::Property property)
{
    return rawText(property);
}

QString GapRules::wiredValueText(const KelvasterProject& project, const ValueRef& ref)
{
    // The event fact has to come before the object: a wire from an event carries an objectID too,
    // as wireChoices sets both, and would otherwise be shown as a property of that object.
    if (ref.eventFact) return *ref.eventFact;
    if (ref.parameterName) return *ref.parameterName;
    if (ref.variableName) return *ref.variableName;
    if (ref.preferenceName) return *ref.preferenceName;
    if (const KelvasterObjectPtr object = gapObject(project, ref.objectID)) {
        // A cell is shown by its column, as in "Orders · Price", and by "?" when no column is set.
        // Other properties are joined with a dot.
        if (ref.property == ValueRef::Property::cell)
            return object->name + u" \u00B7 "_qs + ref.column.value_or(u"?"_qs);
        return object->name + u'.' + propertyWord(ref.property);
    }
    return gapEmDash;
}

QString GapRules::wiredTextNote(const ActionRule& step)
{
    // A note is needed only when a wire and a typed text meet; with one of them alone there is
    // nothing to explain.
    if (!step.valueRef || step.stringValue.isEmpty()) return {};
    const QString text = u"\u201C"_qs + step.stringValue + u"\u201D"_qs;
    // With the text "Total: {}" the wired value is put into the sentence; without {} the text has
    // no place for it and is not shown.
    if (step.stringValue.contains(u"{}"_qs)) return u"Shown as "_qs + text + u", the value in place of {}."_qs;
    return u"Your text "_qs + text +
           u" is set aside while the value is wired. To show both, cut the wire, put {} in the text where "
           u"the value goes, and wire it again."_qs;
}

QList<WireChoice> GapRules::wireChoices(const KelvasterProject& project, const StepOwner& owner,
                                        const std::optional<QUuid>& editingModule, const KScreenPtr& screen)
{
    // The order of the blocks below is the order of the choices: event facts, module inputs,
    // variables, settings, then the controls of the screen.
    QList<WireChoice> choices;
    // Only an owner that is an object has a trigger. Which facts there are depends on the trigger
    // together with the object's kind, and an id the project does not know adds none.
    if (!owner.isModule())
        if (const KelvasterObjectPtr object = project.object(owner.id))
            for (const ActionTriggerFact& fact : facts(owner.trigger, object->kind())) {
                ValueRef ref;
                // Both the object and the fact are set, so the wire records whose event it reads.
                ref.objectID = object->id;
                ref.eventFact = fact.name;
                choices.append({u"From this event"_qs, {}, fact.name, symbol(fact.type), u"bolt"_qs, ref});
            }
    // The inputs of the module the step belongs to (else of the module open in the modules window).
    if (owner.isModule()) {
        KelvaModulePtr module = project.module(owner.id);
        if (!module) module = project.module(editingModule);
        if (module)
            for (const ModuleParameterPtr& parameter : module->parameters)
                choices.append({u"Module Inputs"_qs, {}, parameter->name, {}, {}, ValueRef::parameter(parameter->name)});
    }
    // ownerModule gives an id only for steps of a module, so those also see the module's own
    // variables.
    for (const ProjectVariable& variable : visibleVariables(project, screen, ownerModule(owner))) {
        ValueRef ref;
        ref.variableName = variable.name;
        choices.append({u"Variables"_qs, {}, variable.name, symbol(variable.type), variableScopeSymbol(variable), ref});
    }
    // The app's settings, as the settings page promises: any step can read them with a wire.
    for (const AppPreference& preference : project.preferences) {
        ValueRef ref;
        ref.preferenceName = preference.name;
        choices.append({u"Settings"_qs, {}, preference.name, {}, u"gearshape"_qs, ref});
    }
    for (const KelvasterObjectPtr& field : formFields(screen)) {
        const QStringList columns = boundTableColumns(project, *field);
        std::optional<ValueRef::Property> chosen;
        // The first offered property becomes the field's own choice. A cell is passed over when
        // the field has no columns, since there would be no column to name.
        for (const ValueRef::Property property : offeredProperties(*field)) {
            if (property == ValueRef::Property::cell && columns.isEmpty()) continue;
            chosen = property;
            break;
        }
        ValueRef ref;
        ref.objectID = field->id;
        // If no offered property is usable, for example when the only one is a cell and no table
        // is bound, the field is still offered by its text.
        ref.property = chosen.value_or(ValueRef::Property::text);
        // Adds one choice per column, each with its own copy of ref. It reads ref when called, so
        // objectID must be set before.
        const auto cells = [&] {
            ValueRef cell = ref;
            cell.property = ValueRef::Property::cell;
            for (const QString& column : columns) {
                cell.column = column;
                choices.append(
                    {u"On this screen"_qs, field->name + u" \u00B7 selected row"_qs, column, {}, {}, cell});
            }
        };
        // A field whose own property is the cell is offered by its columns alone; going on would
        // add a further choice that names no column.
        if (ref.property == ValueRef::Property::cell) {
            cells();
            continue;
        }
        choices.append({u"On this screen"_qs, {}, field->name + u'.' + propertyWord(ref.property), {}, {}, ref});
        // A list bound to a table also offers the cells of its selected row.
        if (field->kind() == ObjectKind::listBox) cells();
    }
    return choices;
}

} // namespace kv

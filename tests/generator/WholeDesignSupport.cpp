/*
 * Builds one in-memory project out of fixed names and sample values for the generator tests.
 * wholeDesign puts screens, tables, controls, modules and papers in place first and the handlers
 * last, because filledStep looks its values up in the finished design: control ids on Home, the
 * first area, the first paper, the id of Greet. The VerbSlots table decides which members of a
 * step are written, while the values come from here. Names such as Customers, City, Note, Sound
 * and Who tie the parts together as plain strings, so a rename has to be made in each place that
 * uses them.
 */
#include "WholeDesignSupport.h"

#include "GeneratorSupport.h"

#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/ModuleParameter.h"
#include "core/models/papers/PaperScope.h"

namespace kv::generatortest {

namespace {

// The columns every board of Home draws from, and a few of other types.
const QStringList customerColumns{
    u"Name"_qs,  u"City"_qs, u"Latitude"_qs, u"Longitude"_qs, u"Address"_qs, u"Photo"_qs, u"Date"_qs,
    u"Time"_qs,  u"Subject"_qs, u"Title"_qs,  u"Start"_qs,     u"End"_qs,     u"Kind"_qs,  u"X"_qs,
    u"Y"_qs,     u"Points"_qs, u"Amount"_qs, u"Done"_qs,
};

// Picks the concrete class by kind() and casts without a check, so kind() has to agree with the
// object's real type. Kinds without a case pass through unchanged, which lets wholeDesign call
// this on each control it makes. The column names set here have to be among customerColumns.
void bindToTable(KelvasterObject& object, const QString& table)
{
    switch (object.kind()) {
    case ObjectKind::listBox: {
        auto& list = static_cast<KListBox&>(object);
        list.boundTable = table;
        list.columnHeadings = {u"Name"_qs, u"City"_qs, u"Amount"_qs};
        list.groupByColumn = 1;
        break;
    }
    case ObjectKind::calendar: static_cast<KCalendar&>(object).boundTable = table; break;
    case ObjectKind::chart: {
        auto& chart = static_cast<KChart&>(object);
        chart.boundTable = table;
        chart.labelColumn = u"Name"_qs;
        chart.valueColumn = u"Amount"_qs;
        break;
    }
    case ObjectKind::photoGrid: {
        auto& grid = static_cast<KPhotoGrid&>(object);
        grid.boundTable = table;
        grid.imageColumn = u"Photo"_qs;
        grid.captionColumn = u"Name"_qs;
        break;
    }
    case ObjectKind::canvas: {
        auto& canvas = static_cast<KCanvas&>(object);
        canvas.boundTable = table;
        canvas.isDrawable = true;
        break;
    }
    case ObjectKind::gantt: static_cast<KGantt&>(object).boundTable = table; break;
    case ObjectKind::camera: static_cast<KCamera&>(object).boundTable = table; break;
    case ObjectKind::map: {
        auto& map = static_cast<KMap&>(object);
        map.boundTable = table;
        map.titleColumn = u"Name"_qs;
        break;
    }
    case ObjectKind::model: static_cast<KModel&>(object).boundTable = table; break;
    default: break;
    }
}

// Makes the table with its column names first and then sets types by name. A column not named in
// the loop, such as City or Latitude, keeps the type that test::table gave it.
DatabaseTable customers()
{
    DatabaseTable made = test::table(u"Customers"_qs, customerColumns);
    for (auto& column : made.columns) {
        if (column.name == u"Amount") column.type = ColumnType::amount;
        if (column.name == u"Done") column.type = ColumnType::boolean;
        if (column.name == u"Date" || column.name == u"Start" || column.name == u"End") column.type = ColumnType::date;
        if (column.name == u"Photo") column.type = ColumnType::image;
    }
    // Cells are matched to columns by position, so the row needs one cell for each entry of
    // customerColumns, in the same order: 18 columns, 18 cells, with an empty one for Points. A
    // column added in the middle of the list needs its cell at the same place here.
    made.sampleRows = {
        {u"Ann"_qs, u"Bonn"_qs, u"50.7"_qs, u"7.1"_qs, u"Markt 1"_qs, u"ann.png"_qs, u"2026-03-01"_qs,
         u"09:00:00"_qs, u"Visit"_qs, u"Plan"_qs, u"2026-03-01"_qs, u"2026-03-04"_qs, u"rect"_qs, u"10"_qs,
         u"20"_qs, QString(), u"12.50"_qs, u"yes"_qs},
    };
    return made;
}

// Tables read from every source: kept in the design, a shipped CSV file, the web with a write-back,
// and iCloud.
QList<DatabaseTable> tables()
{
    DatabaseTable orders = test::table(u"Orders"_qs, {u"Number"_qs, u"Customer"_qs, u"Total"_qs}, TableSource::Kind::file);
    orders.source.fileName = u"orders.csv"_qs;
    DatabaseTable rates = test::table(u"Rates"_qs, {u"Code"_qs, u"Rate"_qs}, TableSource::Kind::web);
    rates.source.url = u"https://example.com/rates.json"_qs;
    rates.source.writeBack.to = WriteBack::Destination::web;
    rates.source.writeBack.keyColumn = u"Code"_qs;
    DatabaseTable notes = test::table(u"Notes"_qs, {u"Key"_qs, u"Text"_qs}, TableSource::Kind::cloud);
    // The key column is named twice, once for reading the source and once for writing back. Rates
    // above names one for its write-back alone.
    notes.source.keyColumn = u"Key"_qs;
    notes.source.writeBack.to = WriteBack::Destination::cloud;
    notes.source.writeBack.keyColumn = u"Key"_qs;
    return {customers(), orders, rates, notes};
}

// The flag for remembering defaults to off; of the variables below, Count is the one that turns it
// on.
ProjectVariable variable(const QString& name, ColumnType type, VariableScope scope, bool remembered = false)
{
    ProjectVariable made;
    made.name = name;
    made.type = type;
    made.scope = scope;
    made.isRemembered = remembered;
    return made;
}

// Each call draws a new id, so two designs built in one run differ in their preference ids;
// compare or look up by name. Options are given to the choice kind alone.
AppPreference preference(const QString& name, AppPreference::Kind kind)
{
    AppPreference made;
    made.id = QUuid::createUuid();
    made.name = name;
    made.kind = kind;
    if (kind == AppPreference::Kind::choice) made.options = {u"Small"_qs, u"Large"_qs};
    return made;
}

} // namespace

// Scans Home in the order of allObjects() and stops at the first match. Where Home holds two
// controls of a kind, as with text fields and pickers, the one that comes first there is found.
KelvasterObjectPtr WholeDesign::control(ObjectKind kind) const
{
    for (const auto& object : home->allObjects())
        if (object->kind() == kind) return object;
    return nullptr;
}

// Starts from a bare step and fills it in three passes: the values for the verb's slots, then the
// verb's fresh fills for targets still unset, then the condition or inner steps that some verbs
// need. The design has to be complete before the call: Home needs a text field and a list box, and
// detail, greet, the first area and the first paper are used without a null check.
ActionRulePtr WholeDesign::filledStep(ActionVerb verb) const
{
    using G = GapField;
    using F = StepField;
    auto step = ActionRule::make(verb);
    const auto total = std::static_pointer_cast<KTextField>(control(ObjectKind::textField));
    const ValueRef totalText{.objectID = total->id, .property = ValueRef::Property::text};
    // The field says which member of the step to write, the slot's gap says which value suits it.
    // One member can therefore get different values: stringValue becomes a formula for one gap and
    // a sound name for another.
    const auto fill = [&](const VerbSlot& slot, StepField field) {
        switch (field) {
        case F::targetObjectID:
        case F::sourceObjectID: {
            std::optional<QUuid> id;
            if (slot.gap == G::screenPicker) {
                id = detail->id;
            } else {
                // The outer order is that of slot.kinds, so the first kind the slot lists that
                // Home holds wins, even if a control of a later kind stands higher on the form. If
                // none is found, the id stays empty and the member is set to empty.
                for (const ObjectKind kind : slot.kinds)
                    if (const auto found = control(kind)) {
                        id = found->id;
                        break;
                    }
            }
            (field == F::targetObjectID ? step->targetObjectID : step->sourceObjectID) = id;
            break;
        }
        case F::targetTable: step->targetTable = u"Customers"_qs; break;
        case F::stringValue:
            switch (slot.gap) {
            // Built from the field's current name, so with the field called Total the formula
            // reads "Total * 2" and follows a rename.
            case G::formulaGap: step->stringValue = total->name + u" * 2"_qs; break;
            case G::soundPicker: step->stringValue = u"Tink"_qs; break;
            case G::pickerOptionPicker: step->stringValue = u"Option 2"_qs; break;
            case G::caseValueField: step->stringValue = u"a"_qs; break;
            default: step->stringValue = u"Hello {}"_qs; break;
            }
            break;
        case F::boolValue: step->boolValue = true; break;
        case F::numberValue: step->numberValue = 2; break;
        case F::valueRef: step->valueRef = totalText; break;
        case F::columnName:
            // The same member holds a variable's name or a column's name, depending on the gap.
            // Note has to exist among the project's variables and City among the columns of
            // Customers.
            step->columnName = slot.gap == G::variablePicker ? u"Note"_qs : u"City"_qs;
            break;
        case F::resultColumn: step->resultColumn = u"Amount"_qs; break;
        case F::targetPreference: step->targetPreference = u"Sound"_qs; break;
        // Gives the step one arm for the value "a", and the arm an alert to run. The last pass of
        // this method replaces thenSteps for verbs that hold steps, and it leaves out choose so
        // that an arm built here survives.
        case F::thenSteps: {
            auto arm = ActionRule::make(ActionVerb::whenValue);
            arm->stringValue = u"a"_qs;
            arm->thenSteps = {test::step(ActionVerb::showAlert, [](ActionRule& r) { r.stringValue = u"A"_qs; })};
            step->thenSteps = {arm};
            break;
        }
        case F::place: step->place = u"Bonn"_qs; break;
        case F::areaID: step->areaID = app->areas.first()->id; break;
        // The paper scope has a fixed value; other gaps take the default of their menu. A slot
        // with neither leaves the option as ActionRule::make set it.
        case F::option:
            if (slot.gap == G::paperScopePicker)
                step->option = rawText(PaperScope::shown);
            else if (slot.menu)
                step->option = staticText(VerbSlots::menu(*slot.menu).byDefault);
            break;
        case F::paperName: step->paperName = app->papers.first()->name; break;
        case F::moduleID: step->moduleID = greet->id; break;
        // The argument is keyed by the parameter's name, so "Who" has to match the parameter that
        // wholeDesign gives to Greet.
        case F::arguments: step->arguments.insert(u"Who"_qs, ModuleArgument{QString(), totalText}); break;
        default: break;
        }
    };
    // A slot may write several members, and each is filled on its own. If two slots write the same
    // member, the later one stands.
    for (const VerbSlot& slot : VerbSlots::of(verb))
        for (const StepField field : slot.writes)
            fill(slot, field);
    // What a new step of the verb takes from the object it is added on, where no gap gave it: the
    // list, and the list's table.
    for (const FreshFill& fresh : VerbSlots::freshFills(verb)) {
        // Runs after the slots and checks for an unset target first, so a control chosen through a
        // gap is kept.
        if (fresh.field == F::targetObjectID && fresh.source == FreshSource::object && !step->targetObjectID)
            step->targetObjectID = control(ObjectKind::listBox)->id;
        if (fresh.field == F::targetTable && !step->targetTable) step->targetTable = u"Customers"_qs;
    }
    // No case of the fill above writes a condition, so branch gets one here: it tests whether
    // Total is empty.
    if (verb == ActionVerb::branch)
        step->condition = std::make_shared<ActionCondition>(total->id, ActionCondition::Test::isEmpty, QString());
    // The verbs that hold steps of their own run one.
    if (holdsSteps(verb) && verb != ActionVerb::choose)
        step->thenSteps = {test::step(ActionVerb::showAlert, [](ActionRule& r) { r.stringValue = u"In"_qs; })};
    return step;
}

// The order matters. Ids of screens and controls are needed by tabs, areas and modules, and the
// handlers at the end need all of these. An object added to a screen after the handler loop would
// get no handler from it.
WholeDesign wholeDesign()
{
    WholeDesign d;
    d.home = test::screen(u"Home"_qs);
    d.detail = test::screen(u"Detail"_qs);
    d.other = test::screen(u"Other"_qs);
    d.app = project(u"Whole"_qs, {d.home, d.detail, d.other});
    KelvasterProject& app = *d.app;
    app.schema.tables = tables();

    // A control of every kind Home's form can hold, named after its kind; the first text field is
    // Total, which the steps read.
    for (const ObjectKind kind : allCases<ObjectKind>()) {
        if (!isFormControl(kind)) continue;
        QString name = rawText(kind);
        name[0] = name[0].toUpper();
        // filledStep finds this field by its kind and not by the name; the name matters for the
        // formula text it writes.
        if (kind == ObjectKind::textField) name = u"Total"_qs;
        const KelvasterObjectPtr made = KelvasterObjectFactory::makeNew(kind, name);
        bindToTable(*made, u"Customers"_qs);
        d.home->scrollForm->append(made);
    }
    // Added after the loop, so that Total stays ahead of it as the text field the steps read.
    auto required = std::make_shared<KTextField>(u"Email"_qs, QString(), u"E-mail"_qs);
    required->isRequired = true;
    required->type = ColumnType::decimal;
    d.home->scrollForm->append(required);
    // A second picker, with its options drawn from a table column; bindToTable has no case for
    // pickers, so the one made in the loop has no such link from here.
    auto city = std::make_shared<KPicker>(u"City Choice"_qs);
    city->optionsTable = u"Customers"_qs;
    city->optionsColumn = u"City"_qs;
    d.home->scrollForm->append(city);
    // Kept in the design as well as on the form, because the handler loop below recognises it by
    // pointer.
    d.go = KelvasterObjectFactory::makeNew(ObjectKind::button, u"Go"_qs);
    d.home->scrollForm->append(d.go);
    // The order on Detail counts: Greet writes into the first field, Name, and the label Heading,
    // added last, is the one that gets the call to Greet.
    for (const QString& name : {u"Name"_qs, u"City"_qs})
        d.detail->scrollForm->append(std::make_shared<KTextField>(name, QString(), name));
    d.detail->scrollForm->append(KelvasterObjectFactory::makeNew(ObjectKind::label, u"Heading"_qs));

    d.home->navigationBar->leftButtons = {std::make_shared<KBarButton>(u"Back Button"_qs, u"Back"_qs)};
    d.home->navigationBar->rightButtons = {std::make_shared<KBarButton>(u"Add Button"_qs, u"Add"_qs)};
    auto first = std::make_shared<KTabItem>(u"First Tab"_qs, u"First"_qs);
    first->linkedScreenID = d.home->id;
    auto second = std::make_shared<KTabItem>(u"Second Tab"_qs, u"Second"_qs);
    second->linkedScreenID = d.other->id;
    d.home->showTabBar = true;
    d.home->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, QList<std::shared_ptr<KTabItem>>{first, second});

    // filledStep takes the first area of the project, so this has to be in place before the steps
    // are built.
    auto area = AppArea::fresh(u"Sales"_qs, {});
    AreaTab tab = AreaTab::fresh();
    tab.screenID = d.detail->id;
    area->tabs = {tab};
    app.areas = {area};

    // Only scopes whose owner exists by now are listed. The variable scoped to a module is
    // appended after Greet is made, since its scope needs that module's id.
    app.variables = {variable(u"Note"_qs, ColumnType::text, VariableScope::app()),
                     variable(u"Count"_qs, ColumnType::integer, VariableScope::app(), true),
                     variable(u"Draft"_qs, ColumnType::text, VariableScope::screen(d.home->id))};
    app.preferences = {preference(u"Sound"_qs, AppPreference::Kind::toggle),
                       preference(u"Town"_qs, AppPreference::Kind::text),
                       preference(u"Size"_qs, AppPreference::Kind::number),
                       preference(u"Look"_qs, AppPreference::Kind::choice)};

    // The step puts the value passed as Who into Detail's first field, so Detail's form has to be
    // filled before this point.
    d.greet = KelvaModule::make(u"Greet"_qs);
    d.greet->parameters = {std::make_shared<ModuleParameter>(u"Who"_qs)};
    d.greet->steps = {test::step(ActionVerb::setText, [&](ActionRule& r) {
        r.targetObjectID = d.detail->scrollForm->fields.first()->id;
        r.valueRef = ValueRef::parameter(u"Who"_qs);
    })};
    // Scheduled by the hour, with no parameters; its step sets the app variable Note.
    d.daily = KelvaModule::make(u"Daily"_qs);
    d.daily->schedule.kind = ModuleSchedule::Kind::everyHour;
    d.daily->steps = {test::step(ActionVerb::setVariable, [](ActionRule& r) {
        r.columnName = u"Note"_qs;
        r.stringValue = u"tick"_qs;
    })};
    app.modules = {d.greet, d.daily};
    app.variables.append(variable(u"Step"_qs, ColumnType::text, VariableScope::module(d.greet->id)));

    app.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook{})};
    for (const auto kind : allCases<AppCapability::Kind>()) app.capabilities.append(AppCapability::switchedOn(kind));
    app.appSettings.requiresUnlock = true;
    app.appSettings.cloud.isOn = true;

    // A handler for every event each object offers, and one of the app's own.
    const auto alert = [] { return test::step(ActionVerb::showAlert, [](ActionRule& r) { r.stringValue = u"!"_qs; }); };
    // Go is skipped because its tapped handler is set separately below. alert() is called anew for
    // each trigger, so the handlers are not handed one common step.
    for (const auto& screen : app.screens)
        for (const auto& object : screen->allObjects())
            for (const ActionTrigger trigger : object->offeredTriggers())
                if (object != d.go) test::handle(*object, trigger, {alert()});
    for (const ActionTrigger trigger : app.app->offeredTriggers()) test::handle(*app.app, trigger, {alert()});
    // A step of every verb in Go's handler.
    QList<ActionRulePtr> steps;
    // whenValue is left out because it serves as an arm inside another step; filledStep builds one
    // where a slot writes thenSteps.
    for (const ActionVerb verb : allCases<ActionVerb>())
        if (verb != ActionVerb::whenValue) steps.append(d.filledStep(verb));
    test::handle(*d.go, ActionTrigger::tapped, steps);
    // Greet is called from two screens.
    test::handle(*d.detail->scrollForm->fields.last(), ActionTrigger::tapped,
                 {test::step(ActionVerb::callModule, [&](ActionRule& r) { r.moduleID = d.greet->id; })});
    return d;
}

} // namespace kv::generatortest

// The export checks of single steps: what each verb needs, with the exact sentences, from one
// shop project whose screens hold one control of each kind the checks tell apart.

#include "AnalysisSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/papers/KelvasterPaper.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

namespace {

using V = ActionVerb;

// The names, bindings and scopes below are the expected sentences' raw material: a renamed control
// or a new table changes what several cases must say. Each case gets a shop of its own, because
// the checked step is written into it.
struct StepShop
{
    KelvasterProjectPtr project;
    KScreenPtr orders = screen(u"Orders"_qs);
    KScreenPtr details = screen(u"Details"_qs);
    // The shop and the project share this module, so a step appended to it later through the shop
    // is seen by the checks.
    KelvaModulePtr sync = KelvaModule::make(u"Sync"_qs);
    AppAreaPtr emptyArea;
    // Finds controls by name for the cases. Names must stay unique, as a second insert under the
    // same name would replace the first control.
    QHash<QString, KelvasterObjectPtr> objects;

    // Off by default, so a verb that needs phone access also reports that it is missing. Cases
    // about something else can switch everything on to keep that sentence out.
    explicit StepShop(bool everyAccess = false)
    {
        const auto keep = [&](const KelvasterObjectPtr& object) { objects.insert(object->name, object); };
        keep(place<KCamera>(orders, u"Cam"_qs));
        keep(place<KDocument>(orders, u"Doc"_qs));
        keep(place<KModel>(orders, u"Part"_qs));
        // Three maps tell the binding checks apart: Map is bound to a table that exists, Lost to
        // one that the schema does not have, and Bare to none.
        keep(place<KMap>(orders, u"Map"_qs, u"Stores"_qs));
        keep(place<KMap>(orders, u"Lost"_qs, u"Gone"_qs));
        keep(place<KMap>(orders, u"Bare"_qs));
        keep(place<KLabel>(orders, u"Total"_qs, QString()));
        keep(place<KTextArea>(orders, u"Notes"_qs));
        keep(place<KTextField>(orders, u"Price"_qs));
        keep(place<KButton>(orders, u"Save"_qs, u"Save"_qs));
        // OrderList and Loose differ only in their binding. The pair shows which verbs need named
        // columns and which sentence an unbound list brings up.
        keep(place<KListBox>(orders, u"OrderList"_qs, u"Orders"_qs));
        keep(place<KListBox>(orders, u"Loose"_qs));
        keep(place<KPicker>(orders, u"Kind"_qs));
        keep(place<KSwitch>(orders, u"Urgent"_qs, u"Urgent"_qs));
        keep(place<KCalendar>(orders, u"Agenda"_qs, u"Orders"_qs));
        // The canvas is bound to Orders, which lets it pass as a control with a selected row when
        // Open Directions asks for one.
        keep(place<KCanvas>(orders, u"Sketch"_qs, u"Orders"_qs));
        // Bound to the same table as OrderList but not a list box, so a sum over Items in a
        // formula has to be refused.
        keep(place<KChart>(orders, u"Items"_qs, u"Orders"_qs));

        KelvasterProject::Parts parts;
        // The order matters: Orders comes first, and a module that nothing calls has its formulas
        // read on the first screen.
        parts.screens = {orders, details};
        parts.modules = {sync};
        // Small on purpose: the cases name Sales, Gone and Cost as things that are missing, so
        // none of these may be added as a table or column.
        parts.schema.tables = {table(u"Orders"_qs, {u"Name"_qs, u"Amount"_qs}),
                               table(u"Stores"_qs, {u"Name"_qs})};
        // An area without tabs exists but leads nowhere, which needs another sentence than an area
        // that is gone.
        emptyArea = AppArea::fresh(u"Stores"_qs, {});
        parts.areas = {emptyArea};
        // Keeps the default scope and is visible across the app. The cases find it as "total" from
        // Details, so neither the screen nor the case of the letters matters.
        ProjectVariable total;
        total.name = u"Total"_qs;
        ProjectVariable tip;
        tip.name = u"Tip"_qs;
        // Scoped to Details, so the same formula "Tip * 2" passes there and is refused on Orders.
        tip.scope = ProjectVariable::Scope::screen(details->id);
        ProjectVariable own;
        own.name = u"Own"_qs;
        // Scoped to the module, so only steps that sit in Sync may use it.
        own.scope = ProjectVariable::Scope::module(sync->id);
        parts.variables = {total, tip, own};
        AppPreference sound;
        sound.name = u"Sound"_qs;
        parts.preferences = {sound};
        // The sheet prints rows of Orders. That is why a PDF of it asks for a control showing
        // those rows on the screen, unless every row is printed.
        parts.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::modern)};
        // Goes through all the kinds there are, so a new kind of access is switched on here
        // without a change.
        if (everyAccess)
            for (const auto kind : allCases<AppCapability::Kind>())
                parts.capabilities.append(AppCapability::switchedOn(kind));
        project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
    }

    // The name must be one that was kept in the constructor. For an unknown name the lookup gives
    // a null pointer, and reading its id is undefined behaviour.
    QUuid id(const char* name) const { return objects.value(QString::fromUtf8(name))->id; }
};

// Where the checked step sits.
enum class On { orders, details, module };

// A case carries a recipe for its step and not the step itself, because the step needs ids from a
// shop that does not exist until the case runs.
struct StepCase
{
    const char* what;
    std::function<ActionRulePtr(const StepShop&)> make;
    // Compared as a whole list, so the order of the sentences counts, and an empty list means that
    // the step passes.
    QStringList reasons;
    On on = On::orders;
    // With false, the access sentence belongs in the expected reasons of each verb that needs
    // phone access.
    bool everyAccess = false;
};

// Runs one case from start to end: builds the shop, makes the step with its ids, puts it in place,
// checks it and returns the sentences in the order they were reported.
QStringList reasonsOf(const StepCase& c)
{
    const StepShop shop(c.everyAccess);
    // The shop has to exist first, since the recipe may read ids of its controls, screens, module
    // or area.
    const ActionRulePtr checked = c.make(shop);
    // Steps are checked where they sit, so the step is placed in the project first.
    const KScreen* screen = nullptr;
    // For a module the screen stays null, and this is how the check learns that the step has no
    // screen of its own.
    if (c.on == On::module) {
        shop.sync->steps.append(checked);
    } else {
        screen = c.on == On::orders ? shop.orders.get() : shop.details.get();
        handle(*shop.objects.value(u"Save"_qs), ActionTrigger::tapped, {checked});
    }
    // Built after the step is in the project, so that whatever it gathers from the project
    // includes the step.
    const SwiftGenerator analysis(*shop.project);
    QStringList reasons;
    for (const auto& problem : ExportProblem::stepProblems(*checked, u"Here"_qs, screen, analysis)) {
        // The location is handed in by the caller and must come back unchanged with each problem.
        EXPECT_EQ(problem.location, u"Here"_qs);
        reasons.append(problem.reason);
    }
    return reasons;
}

// Makes a step with a target. An empty optional is allowed and stands for a target that was never
// chosen, unlike an id that no longer exists.
ActionRulePtr at(ActionVerb verb, const std::optional<QUuid>& target,
                 const std::function<void(ActionRule&)>& more = {})
{
    return step(verb, [&](ActionRule& s) {
        s.targetObjectID = target;
        // The extra settings run after the target is set, so they could replace it. The test is
        // needed because calling an empty std::function throws.
        if (more) more(s);
    });
}

// Without steps the arm is empty, which the cases use for an arm that has a value but does
// nothing.
ActionRulePtr arm(const QString& value, QList<ActionRulePtr> steps = {})
{
    return step(V::whenValue, [&](ActionRule& s) {
        s.stringValue = value;
        s.thenSteps = std::move(steps);
    });
}

// The arms of a Depending On are its then steps; there is no separate list for them.
ActionRulePtr choose(QList<ActionRulePtr> arms)
{
    return step(V::choose, [&](ActionRule& s) { s.thenSteps = std::move(arms); });
}

// The common end of the access sentences. It starts with a space because it follows the name of
// the access directly, as in "needs the Camera" and then this text.
const QString noAccess = u" access, which is not switched on under App ▸ Access."_qs;

} // namespace

// Each case leaves one thing wrong, or two where the order of the sentences is to be fixed.
// Sentences name the verb by its raw text, as in TimeNow, or by its title, as in Center Map on,
// and both forms are compared exactly.
TEST(StepProblems, EveryVerbItsNeeds)
{
    // A new id that nothing in the shop carries, standing for a target, area or module that was
    // deleted after the step was set up.
    const auto gone = std::optional(QUuid::createUuid());
    // The opposite case, a step whose target was never filled in. For Set Text both lead to the
    // same sentence.
    const auto none = std::optional<QUuid>();
    const StepCase cases[] = {
        // Verbs without checks.
        {"go back", [](const StepShop&) { return step(V::goBack); }, {}},
        {"show alert", [](const StepShop&) { return step(V::showAlert); }, {}},
        {"speak", [](const StepShop&) { return step(V::speak); }, {}},
        // Target checks.
        {"set text, deleted target",
         [&](const StepShop&) { return at(V::setText, gone); },
         {"SetText has no target object."}},
        {"set text, no target",
         [&](const StepShop&) { return at(V::setText, none); },
         {"SetText has no target object."}},
        {"time now",
         [&](const StepShop&) { return at(V::putTheTimeIn, none); },
         {"TimeNow has no target object."}},
        {"fetch url", [&](const StepShop& s) { return at(V::fetchURL, s.id("Total")); }, {}},
        // Screens, tabs, areas, hubs and modules that must exist.
        {"open screen gone",
         [&](const StepShop&) { return at(V::openScreen, gone); },
         {"OpenScreen has no screen to go to."}},
        {"present modal", [](const StepShop& s) { return at(V::presentModal, s.details->id); }, {}},
        {"go to tab",
         [&](const StepShop&) { return at(V::goToTab, none); },
         {"GoToTab has no tab to switch to."}},
        {"open area gone",
         [&](const StepShop&) { return step(V::openArea, [&](ActionRule& r) { r.areaID = gone; }); },
         {"OpenArea points at an area that is gone."}},
        {"open area without tabs",
         [](const StepShop& s) { return step(V::openArea, [&](ActionRule& r) { r.areaID = s.emptyArea->id; }); },
         {"The Stores area has no tab pointing at a screen, so there is nowhere to go."}},
        {"leave area",
         [](const StepShop&) { return step(V::leaveArea); },
         {"LeaveArea has no hub to return to — put an Areas control on a screen."}},
        {"call module gone",
         [&](const StepShop&) { return step(V::callModule, [&](ActionRule& r) { r.moduleID = gone; }); },
         {"CallModule points at a module that is gone."}},
        {"call module",
         [](const StepShop& s) { return step(V::callModule, [&](ActionRule& r) { r.moduleID = s.sync->id; }); },
         {}},
        // Access, target and kind.
        {"take photo, nothing",
         [&](const StepShop&) { return at(V::takePhoto, none); },
         {"TakePhoto needs the Camera" + noAccess, "TakePhoto has no target object."}},
        {"take photo into a list",
         [](const StepShop& s) { return at(V::takePhoto, s.id("OrderList")); },
         {"TakePhoto needs the Camera" + noAccess, "TakePhoto needs a camera, not OrderList."}},
        {"scan with access",
         [](const StepShop& s) { return at(V::startScanning, s.id("Cam")); },
         {},
         On::orders,
         true},
        {"show document in a label",
         [](const StepShop& s) { return at(V::showDocument, s.id("Total")); },
         {"ShowDocument needs a document viewer, not Total."}},
        {"model view of a document",
         [](const StepShop& s) { return at(V::setModelView, s.id("Doc")); },
         {"SetModelView needs a model, not Doc."}},
        {"summarize into a text area", [](const StepShop& s) { return at(V::summarize, s.id("Notes")); }, {}},
        {"summarize into a button",
         [](const StepShop& s) { return at(V::summarize, s.id("Save")); },
         {"Summarize writes text — it needs a label or a field, not Save."}},
        {"use location into a button",
         [](const StepShop& s) { return at(V::useLocation, s.id("Save")); },
         {"UseLocation needs the Location" + noAccess,
          "UseLocation writes into a field or label, not Save."}},
        {"read tag into a field",
         [](const StepShop& s) { return at(V::readTag, s.id("Price")); },
         {"ReadTag needs the NFC" + noAccess}},
        {"look up place into a button",
         [](const StepShop& s) { return at(V::lookUpPlace, s.id("Save")); },
         {"Look Up Place writes into a field or label, not Save."}},
        {"directions to a button",
         [](const StepShop& s) { return at(V::openDirections, s.id("Save")); },
         {"OpenDirections needs the Location" + noAccess,
          "Open Directions needs a field with an address or a control with a selected row, not Save."}},
        {"directions to a bound canvas",
         [](const StepShop& s) { return at(V::openDirections, s.id("Sketch")); },
         {},
         On::orders,
         true},
        {"share a label as image",
         [](const StepShop& s) { return at(V::shareImage, s.id("Total")); },
         {"Share as Image needs a canvas, a Gantt chart or a model, not Total."}},
        {"share an unbound list",
         [](const StepShop& s) { return at(V::shareFile, s.id("Loose")); },
         {"Loose is not bound to a table, so there is nothing to write out as a CSV."}},
        {"share a button",
         [](const StepShop& s) { return at(V::shareFile, s.id("Save")); },
         {"Share the File needs something that has one — a document, an image view, a model or a list, not "
          "Save."}},
        {"classify into a field",
         [](const StepShop& s) { return at(V::classify, s.id("Price")); },
         {"Classify needs a picker whose options are the classes."}},
        {"pick photo",
         [&](const StepShop&) { return at(V::pickPhoto, none); },
         {"PickPhoto needs the Photos" + noAccess, "PickPhoto has no target object."}},
        {"dictate",
         [](const StepShop& s) { return at(V::dictate, s.id("Notes")); },
         {"Dictate needs the Microphone" + noAccess}},
        {"pick contact",
         [](const StepShop&) { return step(V::pickContact); },
         {"PickContact needs the Contacts" + noAccess}},
        {"reminder",
         [](const StepShop&) { return step(V::scheduleReminder); },
         {"ScheduleReminder needs the Notifications" + noAccess}},
        {"add to calendar from a list",
         [](const StepShop& s) { return at(V::addToCalendar, s.id("OrderList")); },
         {"AddToCalendar needs the Calendar" + noAccess, "AddToCalendar has no calendar to work with."}},
        {"add to a calendar",
         [](const StepShop& s) { return at(V::addToCalendar, s.id("Agenda")); },
         {},
         On::orders,
         true},
        // Maps: the title leads the kind problem; options may ask for the location.
        {"center a list",
         [](const StepShop& s) { return at(V::centerMap, s.id("OrderList")); },
         {"Center Map on needs a map, not OrderList."}},
        {"center on me",
         [](const StepShop& s) {
             // The verb alone needs no access; this option brings the Location sentence in. The
             // target is a proper map, so no other reason may appear.
             return at(V::centerMap, s.id("Map"), [](ActionRule& r) { r.option = "My location"; });
         },
         {"CenterMap needs the Location" + noAccess}},
        {"pin at my location on a map whose table is gone",
         [](const StepShop& s) {
             // Two reasons from one step: the map's table does not exist and the option needs the
             // location. The table comes first in the expected order.
             return at(V::addPin, s.id("Lost"), [](ActionRule& r) { r.option = "My location"; });
         },
         {"Set Pin: the map's table Gone is gone.", "AddPin needs the Location" + noAccess}},
        {"search around me",
         [](const StepShop& s) {
             // The option asks for the phone's own position, so access is needed; the next case
             // differs only in the option and needs none.
             return at(V::searchPlaces, s.id("Map"), [](ActionRule& r) { r.option = "Around me"; });
         },
         {"SearchPlaces needs the Location" + noAccess}},
        {"search around a place",
         [](const StepShop& s) {
             // The search starts from a named place and not from the phone, so the step passes
             // with all access switched off.
             return at(V::searchPlaces, s.id("Map"), [](ActionRule& r) { r.option = "Around a place"; });
         },
         {}},
        {"follow me",
         [](const StepShop& s) { return at(V::followMe, s.id("Map")); },
         {"FollowMe needs the Location" + noAccess}},
        {"watch radius",
         [](const StepShop& s) {
             // The same option as in the search case above, but for this verb no reason is
             // expected although access is off.
             return at(V::watchRadius, s.id("Map"), [](ActionRule& r) { r.option = "Around me"; });
         },
         {}},
        {"distance to nothing",
         [](const StepShop& s) { return at(V::distanceTo, s.id("Price")); },
         {"DistanceTo needs the Location" + noAccess, "Distance To has nothing to measure to."}},
        {"distance to a field",
         [](const StepShop& s) {
             // The target, Price, receives the result, while the source says what to measure to.
             // Notes is a text area without rows, so it is refused as a source; access is switched
             // on to leave only this sentence.
             return at(V::distanceTo, s.id("Price"),
                       [&](ActionRule& r) { r.sourceObjectID = s.id("Notes"); });
         },
         {"Distance To measures to a control with a selected row, not Notes."},
         On::orders,
         true},
        {"distance to a bound list",
         [](const StepShop& s) {
             // OrderList is bound and can have a selected row, so the same step passes once the
             // source is changed.
             return at(V::distanceTo, s.id("Price"),
                       [&](ActionRule& r) { r.sourceObjectID = s.id("OrderList"); });
         },
         {},
         On::orders,
         true},
        // Tables and rows.
        {"save to a table of another case",
         [](const StepShop&) { return step(V::saveRecord, [](ActionRule& r) { r.targetTable = "orders"; }); },
         {"SaveRecord has no table."}},
        {"load nothing",
         [](const StepShop&) { return step(V::loadRecords); },
         {"LoadRecords has no list, grid or calendar to take a row from.", "LoadRecords has no table."}},
        {"fill from an unbound list",
         [](const StepShop& s) { return at(V::fillFormFromRow, s.id("Loose")); },
         {"Loose is not bound to a table, so its rows have no named columns to generate from."}},
        {"filter a map",
         [](const StepShop& s) {
             // Map is bound to an existing table, so the binding is in order and only the
             // complaint about drawing the whole table is left. The table on the step does not
             // change that.
             return at(V::filterList, s.id("Map"), [](ActionRule& r) { r.targetTable = "Orders"; });
         },
         {"Map draws its whole table, so FilterList has nowhere to put a narrowed list. Point it at a list, "
          "a "
          "calendar, a grid or a chart."}},
        {"filter a map bound to no table",
         [](const StepShop& s) {
             // Without a binding there is no table that the map could draw, so the whole table
             // sentence is not expected here.
             return at(V::filterList, s.id("Bare"), [](ActionRule& r) { r.targetTable = "Orders"; });
         },
         {"Bare is not bound to a table, so its rows have no named columns to generate from."}},
        {"filter a map whose table is gone",
         [](const StepShop& s) {
             // Lost names a table that is missing, which brings both sentences: it counts as
             // unbound for its columns, and as a control that draws its table because a name is
             // set.
             return at(V::filterList, s.id("Lost"), [](ActionRule& r) { r.targetTable = "Orders"; });
         },
         {"Lost is not bound to a table, so its rows have no named columns to generate from.",
          "Lost draws its whole table, so FilterList has nowhere to put a narrowed list. Point it at a list, "
          "a "
          "calendar, a grid or a chart."}},
    };
    // Runs to the end whatever fails, and the label of the case tells which step gave other
    // sentences than expected.
    for (const auto& c : cases)
        EXPECT_EQ(reasonsOf(c), c.reasons) << c.what;
}

// These verbs depend on their surroundings: the steps nested under them, the variables in scope,
// the columns of a table or the rows a screen shows. Several cases therefore repeat one step on
// another screen or in the module and expect another answer.
TEST(StepProblems, FlowDataAndSheetVerbs)
{
    const auto gone = std::optional(QUuid::createUuid());
    // Returns a setup function for a step. The name is captured by value because the returned
    // function is used after this call has ended.
    const auto withTable = [](const char* name) {
        return [=](ActionRule& r) { r.targetTable = QString::fromUtf8(name); };
    };
    // For Remember In the sentence depends on the place: on a screen it ends with "in scope on
    // Orders", in a module it names no screen. A missing name gives a sentence of its own.
    const StepCase cases[] = {
        {"depending on nothing",
         [](const StepShop&) { return step(V::choose); },
         {"Depending On has no arms.", "Depending On has nothing under any of its arms."}},
        {"arms Yes and yes",
         [](const StepShop&) {
             // Values are compared without regard to case, so "Yes" and "yes" collide. Both arms
             // have a step, which keeps the sentence about empty arms away.
             return choose({arm("Yes", {step(V::goBack)}), arm("yes", {step(V::goBack)})});
         },
         {"Depending On has two arms with the same value."}},
        {"arms A, a and A",
         [](const StepShop&) {
             // Three arms share one value and the problem is still reported once, not once for
             // each pair. The empty arm in the middle is no problem, since the others have steps.
             return choose({arm("A", {step(V::goBack)}), arm("a"), arm("A", {step(V::speak)})});
         },
         {"Depending On has two arms with the same value."}},
        {"when it is, alone",
         [](const StepShop&) { return arm("A"); },
         {"When It Is stands on its own — an arm only means something inside a Depending On."}},
        {"if about a deleted control, empty",
         [&](const StepShop&) {
             // A condition about a deleted control counts as no question at all, even though a
             // condition object is present. Both ways are empty too, which adds the second
             // sentence.
             return step(V::branch, [&](ActionRule& r) {
                 r.condition =
                     std::make_shared<ActionCondition>(gone, ActionCondition::Test::isEmpty, QString());
             });
         },
         {"If … Otherwise has no question to ask.", "If … Otherwise has nothing under either way."}},
        {"if a label is on",
         [](const StepShop& s) {
             return step(V::branch, [&](ActionRule& r) {
                 // Total exists, but a label cannot be on or off, so the test does not fit the
                 // control and the question counts as missing.
                 r.condition =
                     std::make_shared<ActionCondition>(s.id("Total"), ActionCondition::Test::isOn, QString());
                 // One step under either way is enough to keep the second sentence out.
                 r.thenSteps = {step(V::goBack)};
             });
         },
         {"If … Otherwise has no question to ask."}},
        {"if a switch is on",
         [](const StepShop& s) {
             return step(V::branch, [&](ActionRule& r) {
                 // Same test as in the case before, on a control that does have an on state, so
                 // the question stands.
                 r.condition = std::make_shared<ActionCondition>(s.id("Urgent"), ActionCondition::Test::isOn,
                                                                 QString());
                 // Only the other way is filled, which shows that a branch may leave its first way
                 // empty.
                 r.elseSteps = {step(V::goBack)};
             });
         },
         {}},
        {"for each row of a bound list",
         [](const StepShop& s) {
             // The list brings its own table through its binding, so the step need not name one.
             return at(V::forEachRow, s.id("OrderList"),
                       [](ActionRule& r) { r.thenSteps = {step(V::goBack)}; });
         },
         {}},
        {"for each row of an unbound list with a table",
         [&](const StepShop& s) {
             return at(V::forEachRow, s.id("Loose"), [&](ActionRule& r) {
                 // Builds the setup function and calls it at once on this step. The table named on
                 // the step makes up for the missing binding of Loose.
                 withTable("Orders")(r);
                 r.thenSteps = {step(V::goBack)};
             });
         },
         {}},
        {"for each row of an unbound list",
         [](const StepShop& s) {
             // Neither the list nor the step names a table, and the sentence then speaks of the
             // list.
             return at(V::forEachRow, s.id("Loose"), [](ActionRule& r) { r.thenSteps = {step(V::goBack)}; });
         },
         {"For Each Row walks Loose, which is not bound to a table."}},
        {"for each row of nothing",
         [](const StepShop&) { return step(V::forEachRow); },
         {"For Each Row has no list or table to walk.", "For Each Row has no steps under it."}},
        {"for each row of a deleted list and a missing table",
         [&](const StepShop&) {
             // With the list deleted, the check falls back on the table named by the step. Sales
             // is not in the schema, so the sentence names Sales in the place where a list would
             // stand.
             return at(V::forEachRow, gone, [&](ActionRule& r) {
                 withTable("Sales")(r);
                 r.thenSteps = {step(V::goBack)};
             });
         },
         {"For Each Row walks Sales, which is not bound to a table."}},
        {"remember in an app variable, another case",
         [](const StepShop&) { return step(V::setVariable, [](ActionRule& r) { r.columnName = "total"; }); },
         {}},
        {"remember in another screen's variable",
         [](const StepShop&) { return step(V::setVariable, [](ActionRule& r) { r.columnName = "Tip"; }); },
         {"There is no variable called Tip in scope on Orders."}},
        {"remember in the screen's own variable",
         [](const StepShop&) { return step(V::setVariable, [](ActionRule& r) { r.columnName = "Tip"; }); },
         {},
         On::details},
        {"remember in a module's own variable",
         [](const StepShop&) { return step(V::setVariable, [](ActionRule& r) { r.columnName = "Own"; }); },
         {},
         On::module},
        {"remember in a module, in a variable of a screen",
         [](const StepShop&) { return step(V::setVariable, [](ActionRule& r) { r.columnName = "Tip"; }); },
         {"There is no variable called Tip."},
         On::module},
        {"remember in nothing",
         [](const StepShop&) { return step(V::setVariable); },
         {"Remember In has no variable to put the value in."}},
        {"set no setting",
         [](const StepShop&) { return step(V::setSetting); },
         {"SetSetting has no app setting to write."}},
        {"set a setting, another case",
         [](const StepShop&) { return step(V::setSetting, [](ActionRule& r) { r.targetPreference = "sound"; }); },
         {}},
        {"calculate what does not parse",
         [](const StepShop& s) {
             // The formula breaks off after the plus sign, so the parser's own sentence is passed
             // on behind the name of the verb.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "2 +"; });
         },
         {"Calculate: Something is missing at the end."}},
        {"calculate with a name twice",
         [](const StepShop& s) {
             return at(V::calculate, s.id("Total"),
                       [](ActionRule& r) { r.stringValue = "Cost * 2 + Cost + Price"; });
         },
         {"Calculate refers to “Cost”, and nothing on Orders is called that."}},
        {"calculate with the screen's own variable",
         [](const StepShop& s) {
             // Checked on Details, where Tip is in scope; the same formula is refused on Orders
             // further down.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "Tip * 2"; });
         },
         {},
         On::details},
        {"calculate with an app variable",
         [](const StepShop& s) {
             // The variable is called Total and the formula says total, so names in formulas are
             // found in any case, and an app variable is found from any of the two screens.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "total + 1"; });
         },
         {},
         On::details},
        {"calculate with another screen's variable",
         [](const StepShop& s) {
             // Tip exists in the project but belongs to Details, so on Orders it is treated just
             // like a name that nobody uses.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "Tip * 2"; });
         },
         {"Calculate refers to “Tip”, and nothing on Orders is called that."}},
        // A module's step is read on the screen that plays it (here the first, as nothing calls it),
        // with the module's own variables.
        {"calculate in a module",
         [](const StepShop& s) {
             // The check gets no screen for a module step, yet the sentence names Orders, the
             // screen the formula is read on.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "Cost * 2"; });
         },
         {"Calculate refers to “Cost”, and nothing on Orders is called that."},
         On::module},
        {"calculate in a module with its own variable and a field of its screen",
         [](const StepShop& s) {
             // Needs both sources at once: Own comes from the module and Price from the fields of
             // Orders.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "Own * Price"; });
         },
         {},
         On::module},
        {"calculate in a module with a variable of another screen",
         [](const StepShop& s) {
             // The module is read on Orders, so a variable of Details stays out of reach even
             // though the step has no screen of its own.
             return at(V::calculate, s.id("Total"), [](ActionRule& r) { r.stringValue = "Tip"; });
         },
         {"Calculate refers to “Tip”, and nothing on Orders is called that."},
         On::module},
        {"calculate a sum of a chart",
         [](const StepShop& s) {
             return at(V::calculate, s.id("Total"),
                       [](ActionRule& r) { r.stringValue = "sum(Items, Amount)"; });
         },
         {"Calculate adds up “Items”, and no list box on Orders is called that."}},
        {"look up into an unset result column",
         [](const StepShop& s) {
             return at(V::lookupValue, s.id("Price"), [](ActionRule& r) {
                 r.targetTable = "Orders";
                 // This is the column to search in and it exists. The result column is left unset,
                 // which is why the sentence quotes an empty name.
                 r.columnName = "Name";
             });
         },
         {"LookupValue names the column “”, which Orders does not have."}},
        {"add up a result column",
         [](const StepShop& s) {
             return at(V::addUp, s.id("Price"), [](ActionRule& r) {
                 r.targetTable = "Orders";
                 // The result column is the one that is added up. Leaving the other column empty
                 // is allowed and means no reason is reported.
                 r.resultColumn = "Amount";
             });
         },
         {}},
        {"add up nothing by a missing column",
         [](const StepShop& s) {
             return at(V::addUp, s.id("Price"), [](ActionRule& r) {
                 r.targetTable = "Orders";
                 // The result column is unset and the column to match does not exist, so both are
                 // reported, the missing sum column first. Unlike Look Up, an unset result column
                 // has a sentence of its own here.
                 r.columnName = "Cost";
             });
         },
         {"Add Up has no column to add up.", "Add Up names the column “Cost”, which Orders does not have."}},
        {"delete with nothing filling the form",
         [&](const StepShop&) { return step(V::deleteRecord, withTable("Orders")); },
         {"DeleteRecord has no list, grid or calendar to take a row from."}},
        {"delete in a module",
         [&](const StepShop&) { return step(V::deleteRecord); },
         {"DeleteRecord has no table.", "DeleteRecord has no list, grid or calendar to take a row from."},
         On::module},
        {"pdf with nowhere to go",
         [](const StepShop&) { return step(V::makeDocument, [](ActionRule& r) { r.paperName = ""; }); },
         {"Make a PDF has nowhere to put the file it writes."}},
        {"pdf of a missing sheet",
         [](const StepShop&) { return step(V::makeDocument, [](ActionRule& r) { r.paperName = "Quote"; }); },
         {"Make a PDF has nowhere to put the file it writes.",
          "Make a PDF names the sheet “Quote”, and there is none."}},
        {"pdf of a record on a screen without its rows",
         [](const StepShop& s) {
             // Details shows no control bound to Orders, so there is no record to print. The
             // target is set, which keeps out the sentence about where the file goes.
             return at(V::makeDocument, s.id("Total"), [](ActionRule& r) { r.paperName = "Invoice"; });
         },
         {"Make a PDF prints “Invoice” over the rows of Orders, and this screen shows none of them. Put a "
          "list on it, "
          "or print every row."},
         On::details},
        {"pdf of every row",
         [](const StepShop& s) {
             return at(V::makeDocument, s.id("Total"), [](ActionRule& r) {
                 r.paperName = "Invoice";
                 // Printing the whole table needs no selected record, so the same sheet passes on
                 // a screen that shows none of its rows.
                 r.option = "Every row in the table";
             });
         },
         {},
         On::details},
        {"pdf of a record on the screen that lists its rows",
         [](const StepShop& s) {
             // The step that failed on Details passes here, because Orders has controls bound to
             // the sheet's table.
             return at(V::makeDocument, s.id("Total"), [](ActionRule& r) { r.paperName = "Invoice"; });
         },
         {}},
    };
    // Each pass builds a new shop, so a step placed by one case cannot reach the formulas or rows
    // of the next.
    for (const auto& c : cases)
        EXPECT_EQ(reasonsOf(c), c.reasons) << c.what;
}

TEST(StepProblems, EveryVerbWithNothingFilledIn)
{
    // Each verb's checks, in order, for a step added and left as it came: no target, no table, no
    // text, on a screen of a project without any phone access switched on.
    const auto noTarget = [](const char* raw) { return QString::fromUtf8(raw) + " has no target object."; };
    // The helpers below take the raw text of the verb as it appears in the sentence, which is not
    // always the enumerator: putTheTimeIn reads as TimeNow.
    const auto noTable = [](const char* raw) { return QString::fromUtf8(raw) + " has no table."; };
    // Used by verbs that take a row from a control. They ask for a list, grid or calendar in place
    // of the general sentence about a missing target.
    const auto noRow = [](const char* raw) {
        return QString::fromUtf8(raw) + " has no list, grid or calendar to take a row from.";
    };
    // The second argument is the word for the access in the sentence, such as Camera or NFC, and
    // not a capability value.
    const auto access = [](const char* raw, const char* word) {
        return QString::fromUtf8(raw) + " needs the " + word + noAccess;
    };
    const auto targetOnly = [&](const char* raw) { return QStringList{noTarget(raw)}; };
    // Access is reported before the target for the camera verbs. Follow Me has the opposite order,
    // which is why its entry is written out by hand.
    const auto camera = [&](const char* raw) { return QStringList{access(raw, "Camera"), noTarget(raw)}; };
    // Without a target these verbs say that there is no calendar, and the general target sentence
    // does not appear beside it.
    const auto calendar = [&](const char* raw) {
        return QStringList{access(raw, "Calendar"),
                           QString::fromUtf8(raw) + " has no calendar to work with."};
    };
    // The order of the entries is free, but the order of the sentences inside an entry is not:
    // Delete Record reports its table first, Load Records its row first. An empty list marks a
    // verb that passes with nothing filled in. List each verb once.
    const std::pair<ActionVerb, QStringList> expected[] = {
        {V::openScreen, {"OpenScreen has no screen to go to."}},
        {V::goBack, {}},
        {V::presentModal, {"PresentModal has no screen to go to."}},
        {V::dismissModal, {}},
        {V::goToTab, {"GoToTab has no tab to switch to."}},
        {V::openArea, {"OpenArea points at an area that is gone."}},
        {V::leaveArea, {"LeaveArea has no hub to return to — put an Areas control on a screen."}},
        {V::addRow, targetOnly("AddRow")},
        {V::deleteSelectedRow, targetOnly("DeleteSelectedRow")},
        {V::saveRecord, {noTable("SaveRecord")}},
        {V::updateRecord, {noTable("UpdateRecord")}},
        {V::deleteRecord, {noTable("DeleteRecord"), noRow("DeleteRecord")}},
        {V::loadRecords, {noRow("LoadRecords"), noTable("LoadRecords")}},
        {V::loadRelated, {noRow("LoadRelated"), noTable("LoadRelated")}},
        {V::filterList, {noRow("FilterList"), noTable("FilterList")}},
        {V::fillFormFromRow, {noRow("FillFormFromRow")}},
        {V::sortList, targetOnly("SortList")},
        {V::lookupValue, {noTarget("LookupValue"), noTable("LookupValue")}},
        {V::addUp, {noTarget("AddUp"), noTable("AddUp")}},
        {V::calculate, {noTarget("Calculate"), "Calculate: The formula is empty."}},
        {V::showAlert, {}},
        {V::setEnabled, targetOnly("SetEnabled")},
        {V::setVisible, targetOnly("SetVisible")},
        {V::setText, targetOnly("SetText")},
        {V::setValue, targetOnly("SetValue")},
        {V::clearText, targetOnly("ClearText")},
        {V::clearForm, {}},
        {V::toggleValue, targetOnly("ToggleValue")},
        {V::copyValue, targetOnly("CopyValue")},
        {V::copyToClipboard, {}},
        {V::openURL, {}},
        {V::setSetting, {"SetSetting has no app setting to write."}},
        {V::share, {}},
        {V::shareImage, targetOnly("ShareImage")},
        {V::takePhoto, camera("TakePhoto")},
        {V::startScanning, camera("StartScanning")},
        {V::stopScanning, camera("StopScanning")},
        {V::clearCaptures, camera("ClearCaptures")},
        {V::startTimer, targetOnly("StartTimer")},
        {V::stopTimer, targetOnly("StopTimer")},
        {V::resetTimer, targetOnly("ResetTimer")},
        {V::putTheTimeIn, targetOnly("TimeNow")},
        {V::showDocument, targetOnly("ShowDocument")},
        {V::goToPage, targetOnly("GoToPage")},
        {V::findInDocument, targetOnly("FindInDocument")},
        {V::printDocument, targetOnly("PrintDocument")},
        {V::makeDocument, {"Make a PDF has nowhere to put the file it writes."}},
        {V::useLocation, {access("UseLocation", "Location"), noTarget("UseLocation")}},
        {V::openDirections, {access("OpenDirections", "Location"), noTarget("OpenDirections")}},
        {V::centerMap, targetOnly("CenterMap")},
        {V::distanceTo,
         {access("DistanceTo", "Location"), noTarget("DistanceTo"),
          "Distance To has nothing to measure to."}},
        {V::scheduleReminder, {access("ScheduleReminder", "Notifications")}},
        {V::cancelReminders, {access("CancelReminders", "Notifications")}},
        {V::readTag, {access("ReadTag", "NFC"), noTarget("ReadTag")}},
        {V::addPin, targetOnly("AddPin")},
        {V::removePins, targetOnly("RemovePins")},
        {V::zoomMap, targetOnly("ZoomMap")},
        {V::setModelView, targetOnly("SetModelView")},
        {V::explodeModel, targetOnly("ExplodeModel")},
        {V::showOnlyPart, targetOnly("ShowOnlyPart")},
        {V::showAllParts, targetOnly("ShowAllParts")},
        {V::colorPart, targetOnly("ColorPart")},
        {V::placeInSpace, targetOnly("PlaceInSpace")},
        {V::showModel, targetOnly("ShowModel")},
        {V::shareFile, targetOnly("ShareFile")},
        {V::setVariable, {"Remember In has no variable to put the value in."}},
        {V::forEachRow,
         {"For Each Row has no list or table to walk.", "For Each Row has no steps under it."}},
        {V::choose, {"Depending On has no arms.", "Depending On has nothing under any of its arms."}},
        {V::whenValue, {"When It Is stands on its own — an arm only means something inside a Depending On."}},
        {V::searchPlaces, targetOnly("SearchPlaces")},
        {V::followMe, {noTarget("FollowMe"), access("FollowMe", "Location")}},
        {V::watchRadius, targetOnly("WatchRadius")},
        {V::lookUpPlace, targetOnly("LookUpPlace")},
        {V::translate, targetOnly("Translate")},
        {V::summarize, targetOnly("Summarize")},
        {V::rewrite, targetOnly("Rewrite")},
        {V::extract, {}},
        {V::classify, targetOnly("Classify")},
        {V::ask, targetOnly("Ask")},
        {V::sentiment, targetOnly("Sentiment")},
        {V::detectLanguage, targetOnly("DetectLanguage")},
        {V::findSimilar, {noRow("FindSimilar")}},
        {V::dictate, {access("Dictate", "Microphone"), noTarget("Dictate")}},
        {V::speak, {}},
        {V::playHaptic, {}},
        {V::playSound, {}},
        {V::fetchURL, targetOnly("FetchURL")},
        {V::pickPhoto, {access("PickPhoto", "Photos"), noTarget("PickPhoto")}},
        {V::pickContact, {access("PickContact", "Contacts")}},
        {V::addToCalendar, calendar("AddToCalendar")},
        {V::loadCalendar, calendar("LoadCalendar")},
        {V::callModule, {"CallModule points at a module that is gone."}},
        {V::branch,
         {"If … Otherwise has no question to ask.", "If … Otherwise has nothing under either way."}},
    };
    // Fails as soon as the enum grows without a new entry here, so a new verb has to state what it
    // needs. It stops the test before the loop runs on an incomplete table.
    ASSERT_EQ(std::size(expected), enumCount<ActionVerb>());
    for (const auto& [verb, reasons] : expected) {
        // The step is made from the verb alone, and the defaults of the case apply: the Orders
        // screen with no access switched on.
        const StepCase c{"", [verb](const StepShop&) { return step(verb); }, reasons};
        // The case has no label of its own, so the raw text of the verb identifies a failure.
        EXPECT_EQ(reasonsOf(c), reasons) << rawText(verb).toStdString();
    }
}

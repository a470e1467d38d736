// What stops a project's export, with the sentences the person reads: one small project per kind
// of problem, each otherwise fit for export.

#include "AnalysisSupport.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

namespace {

using V = ActionVerb;

// A project of one empty screen Home, fit for export until a case changes it.
KelvasterProjectPtr fitProject()
{
    KelvasterProject::Parts parts;
    parts.screens = {screen(u"Home"_qs)};
    return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
}

// Appends the module to the project before returning it. The pointer is shared with the project,
// so a case can go on to set parameters and steps on the result and the project sees them.
KelvaModulePtr module(KelvasterProject& project, const QString& name, ModuleSchedule schedule = {})
{
    auto made = KelvaModule::make(name);
    made->schedule = schedule;
    project.modules.append(made);
    return made;
}

// Needs a project that still has a screen, since first() on an empty list is not allowed. A case
// that clears the screens must not call it afterwards.
KScreenPtr home(const KelvasterProject& project)
{
    return project.screens.first();
}

// One change to a fresh project from fitProject, with the texts expected afterwards. An empty list
// means that the change raises none of the problems the test looks for.
struct Case
{
    const char* what;
    std::function<void(KelvasterProject&)> change;
    QStringList expected;
};

} // namespace

// Compares the complete list of texts, so a problem too many or two in another order fails a case
// just as a missing one does. Each case therefore has to leave the rest of its project fit for
// export.
TEST(ExportProblems, OneProjectPerProblem)
{
    const Case cases[] = {
        {"fit for export", [](KelvasterProject&) {}, {}},
        {"nothing at all",
         [](KelvasterProject& p) {
             p.screens.clear();
             // A space, a tab and a no-break space count as no identifier at all, not as one that
             // holds wrong characters.
             p.bundleIdentifier = u" \t\u00a0"_qs;
         },
         {"Shop: The app has no screens.", "Shop: No bundle identifier. Set one in App Settings."}},
        {"bundle identifier with a blank inside",
         [](KelvasterProject& p) { p.bundleIdentifier = u"com.example.my shop"_qs; },
         {"Shop: The bundle identifier “com.example.my shop” may hold only the letters A to Z, digits, full "
          "stops "
          "and hyphens. Change it in App Settings."}},
        {"scheduled module with inputs",
         [](KelvasterProject& p) {
             auto sync = module(p, u"Sync"_qs, ModuleSchedule::everyHour());
             // Two inputs, because the sentence lists them by name, joined as “Day, Limit”.
             sync->parameters = {std::make_shared<ModuleParameter>(u"Day"_qs),
                                 std::make_shared<ModuleParameter>(u"Limit"_qs)};
         },
         {"Modules ▸ Sync: Sync runs on a schedule and takes Day, Limit — the clock has nothing to pass in. "
          "Take the "
          "inputs off, or take the schedule off and call it from a flow."}},
        {"scheduled module reading a list nobody loaded, twice, then loading it",
         [](KelvasterProject& p) {
             p.schema.tables = {table(u"Orders"_qs, {u"Name"_qs})};
             // The list is bound to Orders, yet that does not count as having rows: with no screen
             // open, a step of the module has to load them.
             auto list = place<KListBox>(home(p), u"OrderList"_qs, u"Orders"_qs);
             handle(*list, ActionTrigger::rowSelected, {step(V::goBack)});
             auto sync = module(p, u"Sync"_qs, ModuleSchedule::everyMinute());
             // Makes a new step on each call, so the module holds two separate walks over the same
             // list. They are reported once, not twice.
             const auto walk = [&] {
                 return step(V::forEachRow, [&](ActionRule& r) {
                     r.targetObjectID = list->id;
                     r.thenSteps = {step(V::goBack)};
                 });
             };
             // The load names the right list and table but comes after both walks, so it does not
             // help them. The order of the steps decides.
             sync->steps = {walk(), walk(), step(V::loadRecords, [&](ActionRule& r) {
                                r.targetObjectID = list->id;
                                r.targetTable = u"Orders"_qs;
                            })};
         },
         {"Modules ▸ Sync: Sync runs on its own, with no screen open, and For Each Row Of reads the rows of "
          "OrderList "
          "— a list has rows only because something put them there. Put a Load Records of Orders into "
          "OrderList "
          "first."}},
        {"module step reading an event fact",
         [](KelvasterProject& p) {
             auto notify = module(p, u"Notify"_qs);
             notify->steps = {
                 step(V::showAlert, [](ActionRule& r) { r.valueRef = ValueRef{.eventFact = "Row"}; })};
         },
         {"Modules ▸ Notify: Show Alert reads what an event gave, which a module does not have. Give Notify "
          "an input "
          "and pass it in."}},
        {"write-back without a key column",
         [](KelvasterProject& p) {
             auto orders = table(u"Orders"_qs, {u"Name"_qs});
             // Sets a destination for the write-back and leaves keyColumn as it was made, which is
             // the gap reported here.
             orders.source.writeBack.to = WriteBack::Destination::web;
             p.schema.tables = {orders};
         },
         {"Data ▸ Orders: Orders writes back but names no key column — nothing says which row the other side "
          "means."}},
        {"iCloud table with the cloud off and no key",
         [](KelvasterProject& p) {
             // Two problems from one table: the cloud switch is still off, and no key column is
             // named. Having a column called ID is not enough; keyColumn has to name it.
             p.schema.tables = {table(u"Notes"_qs, {u"ID"_qs}, TableSource::Kind::cloud)};
         },
         {"Data ▸ Notes: Notes keeps its rows in iCloud, and App ▸ Cloud is off.",
          "Data ▸ Notes: Notes is in iCloud and names no key column — a row could be written and never "
          "changed "
          "again."}},
        {"iCloud key column the table lacks; id satisfies ID",
         [](KelvasterProject& p) {
             // With the cloud switched on, what is left to complain about is the key columns.
             p.appSettings.cloud.isOn = true;
             auto notes = table(u"Notes"_qs, {u"id"_qs}, TableSource::Kind::cloud);
             // ID finds the column id, since case does not count for a key column. Tasks below
             // names Key but has nothing except Title, so it is the one reported.
             notes.source.keyColumn = u"ID"_qs;
             auto tasks = table(u"Tasks"_qs, {u"Title"_qs}, TableSource::Kind::cloud);
             tasks.source.keyColumn = u"Key"_qs;
             p.schema.tables = {notes, tasks};
         },
         {"Data ▸ Tasks: Tasks is known by the column Key, which the table does not have."}},
        {"cloud container",
         [](KelvasterProject& p) {
             p.appSettings.cloud.isOn = true;
             p.appSettings.cloud.container = u"shop"_qs;
         },
         {"App ▸ Cloud: A CloudKit container is named iCloud.something — shop is not."}},
        {"app named after a framework",
         [](KelvasterProject& p) { p.name = u"photos"_qs; },
         {"photos: The app name “photos” clashes with a system framework the code imports. Rename it in App "
          "Settings."}},
        {"controls bound to nothing",
         [](KelvasterProject& p) {
             p.schema.tables = {table(u"Orders"_qs, {u"Title"_qs})};
             // The binding says orders while the table is called Orders, and the calendar is
             // reported as unbound: case does count when a control looks for its table.
             place<KCalendar>(home(p), u"Agenda"_qs, u"orders"_qs);
             place<KPhotoGrid>(home(p), u"Photos"_qs);
             place<KGantt>(home(p), u"Plan"_qs);
             place<KCanvas>(home(p), u"Board"_qs);
         },
         {"Home · Agenda: The calendar is not bound to a table, so it has nothing to place.",
          "Home · Photos: The photo grid is not bound to a table, so it has no pictures to show.",
          "Home · Plan: The Gantt chart is not bound to a table, so it has no bars to draw.",
          "Home · Board: The canvas is not bound to a table, so it has nothing to draw."}},
        {"Gantt and canvas columns",
         [](KelvasterProject& p) {
             // Jobs lacks an end column and everything the canvas reads. Shapes has all four
             // canvas columns in lower case, and they are accepted for Kind, X, Y and Points, so
             // Sketch raises no problem.
             p.schema.tables = {table(u"Jobs"_qs, {u"title"_qs, u"Start"_qs}),
                                table(u"Shapes"_qs, {u"kind"_qs, u"x"_qs, u"y"_qs, u"points"_qs})};
             auto plan = place<KGantt>(home(p), u"Plan"_qs, u"Jobs"_qs);
             // An empty start column is reported as a missing one, with nothing between the
             // quotes. The end column stays as the chart was made with it, “End”, which Jobs does
             // not have either.
             plan->startColumn = QString();
             auto sketch = place<KCanvas>(home(p), u"Sketch"_qs, u"Shapes"_qs);
             sketch->isDrawable = true;
             auto board = place<KCanvas>(home(p), u"Board"_qs, u"Jobs"_qs);
             // Drawing adds the need for a Points column to the three a canvas reads anyway, so
             // Board gets four problems: Kind, X, Y and Points.
             board->isDrawable = true;
         },
         {"Home · Plan: The Gantt chart's start column “” is not in Jobs.",
          "Home · Plan: The Gantt chart's end column “End” is not in Jobs.",
          "Home · Board: The canvas reads a “Kind” column, and Jobs has none.",
          "Home · Board: The canvas reads a “X” column, and Jobs has none.",
          "Home · Board: The canvas reads a “Y” column, and Jobs has none.",
          "Home · Board: The canvas lets a finger draw, and a stroke needs a “Points” column in Jobs."}},
        {"pickers that take their options from a table",
         [](KelvasterProject& p) {
             p.schema.tables = {table(u"Cities"_qs, {u"ID"_qs})};
             auto city = place<KPicker>(home(p), u"City"_qs);
             // When the table does not exist, the picker gets that one problem and its column Name
             // is not reported as well.
             city->optionsTable = u"Towns"_qs;
             city->optionsColumn = u"Name"_qs;
             auto code = place<KPicker>(home(p), u"Code"_qs);
             code->optionsTable = u"Cities"_qs;
             // The column of Cities is ID, and id does not find it. Unlike the key column of an
             // iCloud table, the options column is matched with case.
             code->optionsColumn = u"id"_qs;
             auto fixed = place<KPicker>(home(p), u"Fixed"_qs);
             // No options column is set here, and the missing table then raises no problem.
             fixed->optionsTable = u"Nowhere"_qs;
         },
         {"Home · City: The picker takes its options from the table “Towns”, which does not exist.",
          "Home · Code: The picker takes its options from Cities·id, and that column does not exist."}},
        {"area hub without areas",
         [](KelvasterProject& p) { place<KAreaGrid>(home(p), u"Hub"_qs); },
         {"Home · Hub: There are no areas yet, so the hub has nothing to show. Add them under App ▸ Areas."}},
        {"area hub showing areas that are gone, and one leading nowhere",
         [](KelvasterProject& p) {
             // The area is made without a tab that points at a screen, which is what the second
             // hub complains about.
             auto sales = AppArea::fresh(u"Sales"_qs, {});
             p.areas = {sales};
             // The id is newly created and matches no area, so this hub has nothing left to show
             // although the project does have an area.
             place<KAreaGrid>(home(p), u"Old"_qs, QList<QUuid>{QUuid::createUuid()});
             // Given no ids, the hub shows the project's areas, and so the problem found in Sales
             // appears under this hub's name.
             place<KAreaGrid>(home(p), u"Hub"_qs);
         },
         {"Home · Old: None of the areas this hub was told to show still exist.",
          "Home · Hub · Sales: The Sales area has no tab pointing at a screen, so there is nowhere to go."}},
        {"steps of controls and of modules",
         [](KelvasterProject& p) {
             auto save = place<KButton>(home(p), u"Save"_qs, u"Save"_qs);
             // Steps are numbered in reading order, nested ones included. The branch is step 1,
             // the SetText inside it step 2 and the SetText after it step 3, so the texts name
             // steps 2 and 3.
             handle(*save, ActionTrigger::tapped,
                    {step(V::branch,
                          [](ActionRule& r) {
                              r.condition = std::make_shared<ActionCondition>(
                                  std::nullopt, ActionCondition::Test::isEmpty, QString(), std::nullopt,
                                  "Total");
                              r.thenSteps = {step(V::setText)};
                          }),
                     step(V::setText)});
             // The screen's own handlers are checked like a control's, and a module's steps as a
             // handler's, nested ones too; the app's own handlers as well, which are exported too.
             handle(*home(p), ActionTrigger::opening, {step(V::setText)});
             // GoBack is step 1 and has nothing wrong with it, but it still counts, so SetText is
             // reported as step 2. The app's problems come last, after those of screens and
             // modules.
             handle(*p.app, ActionTrigger::cameBack, {step(V::goBack), step(V::setText)});
             // The condition above asks about Total. The variable may be added after the step that
             // names it, because the checks run once the whole change is made.
             ProjectVariable total;
             total.name = u"Total"_qs;
             p.variables = {total};
             auto sync = module(p, u"Sync"_qs);
             // The numbers run through the branch again: OpenScreen is 2, the branch 3 and its
             // nested SetText 4. A branch without a condition is a problem itself, and the steps
             // inside it are still checked.
             sync->steps = {step(V::goBack), step(V::openScreen),
                            step(V::branch, [](ActionRule& r) { r.thenSteps = {step(V::setText)}; })};
         },
         {"Home · Opening, step 1: SetText has no target object.",
          "Home · Save · Tapped, step 2: SetText has no target object.",
          "Home · Save · Tapped, step 3: SetText has no target object.",
          "Module Sync, step 2: OpenScreen has no screen to go to.",
          "Module Sync, step 3: If … Otherwise has no question to ask.",
          "Module Sync, step 4: SetText has no target object.",
          "App · CameBack, step 2: SetText has no target object."}},
        // Names the design is read by, twice.
        {"tables of one name",
         [](KelvasterProject& p) {
             // The second Orders is reported against the first in a single line. The table orders,
             // which differs in case, adds no line of its own.
             p.schema.tables = {table(u"Orders"_qs, {}), table(u"Orders"_qs, {}), table(u"orders"_qs, {})};
         },
         {"Data ▸ Orders: Would generate the same name as Orders. Rename one of them."}},
        {"inputs of one module of one name",
         [](KelvasterProject& p) {
             module(p, u"Sum"_qs)->parameters = {std::make_shared<ModuleParameter>(u"Count"_qs),
                                                 std::make_shared<ModuleParameter>(u"Count"_qs),
                                                 std::make_shared<ModuleParameter>(u"count"_qs)};
             // Inputs of two modules are parameters of two functions.
             module(p, u"Other"_qs)->parameters = {std::make_shared<ModuleParameter>(u"Count"_qs)};
         },
         {"Modules ▸ Sum ▸ Count: Would generate the same name as Count. Rename one of them."}},
        {"a credential in a web table's headers",
         [](KelvasterProject& p) {
             auto rates = table(u"Rates"_qs, {u"Code"_qs}, TableSource::Kind::web);
             rates.source.url = u"https://example.com/rates"_qs;
             // Accept passes, and so does Token, whose name looks secret but whose value is empty.
             // The other two are reported by header name, Authorization before X-Api-Key, not in
             // the order written here.
             rates.source.headers = {{u"Accept"_qs, u"application/json"_qs},
                                     {u"X-Api-Key"_qs, u"s3cr3t"_qs},
                                     {u"Authorization"_qs, u"Bearer abc"_qs},
                                     {u"Token"_qs, QString()}};
             p.schema.tables = {rates};
         },
         {"Data ▸ Rates: Rates sends the header “Authorization”, which looks like a key or a password: the "
          "exported "
          "app would carry its value in its code for anyone to read. Take it out of the table's headers.",
          "Data ▸ Rates: Rates sends the header “X-Api-Key”, which looks like a key or a password: the "
          "exported app "
          "would carry its value in its code for anyone to read. Take it out of the table's headers."}},
        // The app carries every row of the design, so no number of rows is a problem.
        {"more rows than a Swift literal could carry",
         [](KelvasterProject& p) {
             auto kept = table(u"Sales"_qs, {u"Amount"_qs});
             auto sourced = table(u"Prices"_qs, {u"Amount"_qs}, TableSource::Kind::file);
             // Gives both tables 20001 rows, “0” to “20000”: one keeps its rows in the project,
             // the other takes them from a file. Neither may raise a problem.
             for (int i = 0; i < 20001; ++i) {
                 kept.sampleRows.append({QString::number(i)});
                 sourced.sampleRows.append({QString::number(i)});
             }
             // The list takes copies of the tables, so the rows have to be filled in before this
             // line.
             p.schema.tables = {kept, sourced};
         },
         {}},
    };
    // Each case starts from a new project, so no change carries over into the next one.
    for (const auto& c : cases) {
        const auto project = fitProject();
        c.change(*project);
        EXPECT_EQ(exportTexts(*project), c.expected) << c.what;
    }
}

// Runs steps that lack their target through a handler of the screen itself. The first four each
// miss something and are named by their number. The fifth is another SetVisible, aimed at the
// screen's navigation bar, and raises nothing: the bar counts as a target though it was never
// placed on the form. The trigger appears is called “Shown” in the texts.
TEST(ExportProblems, StepsOnAScreensOwnHandlersAreCheckedLikeAControls)
{
    const auto project = fitProject();
    auto shown = home(*project);
    handle(*shown, ActionTrigger::appears,
           {step(V::goToTab), step(V::openArea), step(V::setEnabled), step(V::setVisible),
            step(V::setVisible, [&](ActionRule& r) { r.targetObjectID = shown->navigationBar->id; })});
    EXPECT_EQ(exportTexts(*project),
              (QStringList{"Home · Shown, step 1: GoToTab has no tab to switch to.",
                           "Home · Shown, step 2: OpenArea points at an area that is gone.",
                           "Home · Shown, step 3: SetEnabled has no target object.",
                           "Home · Shown, step 4: SetVisible has no target object."}));
}

// Two runs over the same unchanged project give problems with equal texts but different ids. An id
// therefore cannot be used to recognise a problem from an earlier run; the text can.
TEST(ExportProblems, AFreshIdForEveryProblem)
{
    const auto project = fitProject();
    project->screens.clear();
    const SwiftGenerator analysis(*project);
    const auto first = exportProblems(*project, analysis);
    const auto second = exportProblems(*project, analysis);
    // These stop the test before first() is called on an empty list.
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(first.first().id, second.first().id);
    EXPECT_EQ(first.first().text(), second.first().text());
}

// A whenValue step is an arm when it stands among the thenSteps of a choose step, however deep
// that step lies and whether a module or a screen's handler holds it. The test places one step in
// each of these, and two more that must not count.
TEST(ExportProblems, WhenItIsFindsItsDependingOnAnywhere)
{
    const auto project = fitProject();
    auto save = place<KButton>(home(*project), u"Save"_qs, QString());
    const auto inModule = step(V::whenValue, [](ActionRule& r) { r.thenSteps = {step(V::goBack)}; });
    const auto onScreen = step(V::whenValue);
    const auto lookalike = step(V::whenValue);
    auto sync = module(*project, u"Sync"_qs);
    // Deep inside a module step's branch, and directly under a screen object's own handler.
    sync->steps = {step(V::branch, [&](ActionRule& r) {
        // The way to inModule is the otherwise side of the branch, then the thenSteps of the
        // choose step. A search that followed thenSteps alone would miss it.
        r.elseSteps = {step(V::choose, [&](ActionRule& c) { c.thenSteps = {inModule}; })};
    })};
    handle(*home(*project), ActionTrigger::opening,
           {step(V::choose, [&](ActionRule& c) { c.thenSteps = {onScreen}; })});
    // An equal step elsewhere, and one in the otherwise branch of a Depending On, are no arms.
    const auto otherwise = step(V::whenValue);
    handle(*save, ActionTrigger::tapped,
           {step(V::choose, [&](ActionRule& c) { c.elseSteps = {otherwise}; })});
    // Gives the step the id of a real arm without putting it into any handler. It must still not
    // count as an arm, so the search has to compare the step objects themselves and not their ids.
    lookalike->id = onScreen->id;

    const SwiftGenerator analysis(*project);
    EXPECT_TRUE(ExportProblem::isDependingOnArm(*inModule, analysis));
    EXPECT_TRUE(ExportProblem::isDependingOnArm(*onScreen, analysis));
    EXPECT_FALSE(ExportProblem::isDependingOnArm(*lookalike, analysis));
    EXPECT_FALSE(ExportProblem::isDependingOnArm(*otherwise, analysis));
    // holdsArm looks through the steps it is given and nothing else: it finds inModule down in the
    // module's branch, but not onScreen, which belongs to a screen's handler.
    EXPECT_TRUE(ExportProblem::holdsArm(sync->steps, *inModule));
    EXPECT_FALSE(ExportProblem::holdsArm(sync->steps, *onScreen));
}

// Deleting needs a record, and a form gets one when some step fills it from a row. That step can
// be tied to the Edit screen in two ways, by naming it as source or by belonging to an object on
// it. Either is enough, and with neither the delete step is reported.
TEST(ExportProblems, DeleteRecordOnAFilledForm)
{
    // A form filled from a row knows which record to delete.
    struct Case
    {
        const char* what;
        // Whether the filling step hangs on the text field of Edit or on the list of the Home
        // screen.
        bool fillsEdit;
        // Whether the filling step names Edit as its source object.
        bool sourceIsEdit;
        bool problem;
    };
    const Case cases[] = {
        {"filled by a step elsewhere naming Edit", false, true, false},
        {"filled by a step of an Edit object", true, false, false},
        {"filled nowhere", false, false, true},
    };
    for (const auto& c : cases) {
        const auto project = fitProject();
        auto edit = screen(u"Edit"_qs);
        project->screens.append(edit);
        auto list = place<KListBox>(home(*project), u"Orders"_qs, u"Orders"_qs);
        const auto fill = step(V::fillFormFromRow, [&](ActionRule& r) {
            r.targetObjectID = list->id;
            if (c.sourceIsEdit) r.sourceObjectID = edit->id;
        });
        auto field = place<KTextField>(edit, u"Name"_qs);
        // The cast gives both sides of the conditional one type. A text field and a list box have
        // no common type of their own, so without it the line would not compile.
        handle(c.fillsEdit ? static_cast<KelvasterObject&>(*field) : *list, ActionTrigger::rowSelected,
               {fill});
        // This step is never put into a handler. It is handed to stepProblems directly, together
        // with the screen it is to be judged on.
        const auto remove = step(V::deleteRecord, [](ActionRule& r) { r.targetTable = u"Orders"_qs; });
        const SwiftGenerator analysis(*project);
        const QStringList reasons =
            texts(ExportProblem::stepProblems(*remove, u"Here"_qs, edit.get(), analysis));
        // Looks for this one sentence, so any other reason the step may have does not disturb the
        // case. “Here” is the location passed in above.
        EXPECT_EQ(
            reasons.contains(u"Here: DeleteRecord has no list, grid or calendar to take a row from."_qs),
            c.problem)
            << c.what;
    }
}

// Follows the calls between modules and expects a text for each circle, none for a chain that
// ends. A module that calls itself gets a sentence of its own, while a longer circle is spelled
// out from its first module back to that same module.
TEST(ExportProblems, ModulesCallingEachOtherInACircleAreNamed)
{
    // A call holds the id of the module, not a pointer to it, so modules in a circle do not keep
    // each other alive.
    const auto call = [](const KelvaModulePtr& callee) {
        return step(V::callModule, [&](ActionRule& r) { r.moduleID = callee->id; });
    };
    const Case cases[] = {
        {"a chain that ends", [&](KelvasterProject& p) {
             auto a = module(p, u"Fetch"_qs);
             auto b = module(p, u"Parse"_qs);
             // Calling the same module twice is no circle, as Parse calls nothing further.
             a->steps = {call(b), call(b)};
         },
         {}},
        {"a module calling itself from inside a branch", [&](KelvasterProject& p) {
             auto a = module(p, u"Retry"_qs);
             // The call sits in the otherwise branch, so nested steps have to be followed to find
             // it.
             a->steps = {step(V::branch, [&](ActionRule& r) { r.elseSteps = {call(a)}; })};
         },
         {"Modules ▸ Retry: Retry calls itself, and on the phone the calls would never stop. Take one of "
          "the calls out."}},
        {"three modules in a circle, a fourth only calling into it, a second circle sharing one", [&](KelvasterProject& p) {
             auto outside = module(p, u"Start"_qs);
             auto a = module(p, u"Load"_qs);
             auto b = module(p, u"Check"_qs);
             auto c = module(p, u"Store"_qs);
             auto d = module(p, u"Log"_qs);
             // Start leads into a circle but nothing calls it back, so its name must not appear in
             // either text.
             outside->steps = {call(b)};
             a->steps = {call(b)};
             // Check belongs to both circles: through Store and Load it comes back to itself, and
             // through Log as well. Each circle is named separately, the first under Load and the
             // second under Check.
             b->steps = {call(c), call(d)};
             c->steps = {step(V::forEachRow, [&](ActionRule& r) { r.thenSteps = {call(a)}; })};
             d->steps = {call(b)};
         },
         {"Modules ▸ Load: Load → Check → Store → Load: these modules call each other in a circle, and on the "
          "phone the calls would never stop. Take one of the calls out.",
          "Modules ▸ Check: Check → Log → Check: these modules call each other in a circle, and on the phone "
          "the calls would never stop. Take one of the calls out."}},
    };
    for (const auto& c : cases) {
        const auto project = fitProject();
        c.change(*project);
        const QStringList found = exportTexts(*project);
        // Keeps the texts about circles and drops the rest. The steps here are left half filled,
        // and the branch without a condition, for example, raises a problem of its own.
        QStringList circles;
        for (const auto& text : found)
            if (text.contains(u"would never stop"_qs)) circles.append(text);
        EXPECT_EQ(circles, c.expected) << c.what;
    }

    // A long chain of modules ending in a call back to its first is one circle, named once.
    const auto project = fitProject();
    QList<KelvaModulePtr> chain;
    for (int i = 0; i < 2000; ++i)
        chain.append(module(*project, u"M"_qs + QString::number(i)));
    // Links M0 to M1 and so on up to M1998 to M1999. The last module has no successor and gets its
    // call below, the one that closes the circle.
    for (int i = 0; i + 1 < chain.size(); ++i)
        chain[i]->steps = {call(chain[i + 1])};
    chain.last()->steps = {call(chain.first())};
    const SwiftGenerator analysis(*project);
    qsizetype circles = 0;
    for (const auto& problem : exportProblems(*project, analysis))
        if (problem.reason.contains(u"would never stop"_qs)) {
            ++circles;
            // Reads the reason and not text(), which would begin with the location. The circle is
            // told from M0, the first module of the project, and ends by coming back to it.
            EXPECT_TRUE(problem.reason.startsWith(u"M0 → M1 → M2 → "_qs));
            EXPECT_TRUE(problem.reason.contains(u"M1999 → M0: "_qs));
        }
    // Without this count the test would pass when no circle is found, because the checks inside
    // the loop would never run.
    EXPECT_EQ(circles, 1);
}

/*
 * Drives the preview runtime's step runner and checks which steps run, in what order, and what
 * state is left behind. Apart from the last test, which asks the runtime for event facts directly,
 * the tests build a Runner, shape a list of steps and pass it to run(). Two records are then
 * compared: the runtime's trace, which gives verb, outcome and nesting depth, and the performer's
 * log of the steps that reached it. Both build up over the life of a Runner, so a test that runs
 * several lists on one Runner clears whichever record it is about to compare. The performer's
 * onStep hook lets a test look at or change the runtime in the middle of a run.
 */
#include "PreviewSupport.h"

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/ModuleParameter.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Compared with the runtime's notice as a whole, so the wording must match exactly. Branches
// nested too deeply and modules that call themselves end in this same notice.
const QString circle = u"Modules are calling each other in a circle \u2014 stopped."_qs;

// Extends Play with one screen that holds a list bound to the Orders table. The table starts
// without rows; tests that need some call fillOrders().
struct Runner : Play
{
    std::shared_ptr<KScreen> screen = addScreen(u"Home"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);

    Runner()
    {
        screen->scrollForm->append(list);
        project->schema.tables.append(
            table(u"Orders"_qs, {column(u"Name"_qs), column(u"Total"_qs, ColumnType::decimal)}));
        start(screen);
    }
    // The result is true when the list ran to its end and false when something stopped it. A depth
    // above 0 starts the list as if it were already nested that far.
    bool run(QList<ActionRulePtr> steps, EventFacts facts = {}, qint64 depth = 0)
    {
        return finish(runtime->runSteps(std::move(steps), screen, screen, project, std::nullopt,
                                        std::move(facts), depth));
    }
    // Replaces the table's rows with "Order 0" up to "Order count-1". Setting the rows and
    // rebuilding the lists that show them are separate calls, and the rebuild has to come second
    // to pick up the new rows.
    void fillOrders(qint64 count)
    {
        QList<Record> rows;
        rows.reserve(count);
        for (qint64 i = 0; i < count; ++i)
            rows.append(Record{{u"Name"_qs, u"Order "_qs + QString::number(i)}, {u"Total"_qs, u"1"_qs}});
        runtime->setTableRows(u"Orders"_qs, rows);
        runtime->refreshLists(u"Orders"_qs);
    }
};

TEST(StepRunner, EmptyListAndTheBudget)
{
    Runner r;
    EXPECT_TRUE(r.run({}));
    EXPECT_TRUE(r.runtime->trace().isEmpty());

    struct Case
    {
        std::optional<qint64> budget;
        bool result;
        QStringList performed;
        qint64 spent;
    };
    // A budget of 2 lets a and b through and stops the run at c, with 2 spent. Without a budget
    // nothing is stopped, yet the steps are still counted, here 3.
    const Case cases[] = {
        {0, false, {}, 0},
        {2, false, {u"SetText:a"_qs, u"SetText:b"_qs}, 2},
        {std::nullopt, true, {u"SetText:a"_qs, u"SetText:b"_qs, u"SetText:c"_qs}, 3},
    };
    for (const auto& c : cases) {
        // One Runner serves all the cases, so both records are emptied first. The spent count
        // starts afresh too: the last case expects 3, not 5.
        r.performer->performed.clear();
        r.runtime->setTrace({});
        r.runtime->setStepBudget(c.budget);
        EXPECT_EQ(r.run({step(u"a"_qs), step(u"b"_qs), step(u"c"_qs)}), c.result);
        EXPECT_EQ(r.performer->performed, c.performed);
        EXPECT_EQ(r.runtime->stepsSpent(), c.spent);
        EXPECT_EQ(r.runtime->trace().size(), c.performed.size());
        EXPECT_FALSE(r.runtime->runningStep());
    }
}

TEST(StepRunner, SkippedAndNestedStepsCountAgainstTheBudget)
{
    Runner r;
    auto never = std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::isNotEmpty, QString(),
                                                   std::nullopt, u"Missing"_qs);
    auto skipped = step(u"skipped"_qs);
    skipped->condition = never;
    // The skipped step, the branch and its inner step use up the 3, so "second" is stopped inside
    // the branch and "after" is not reached. A skipped step therefore costs as much as one that
    // runs.
    r.runtime->setStepBudget(3);
    EXPECT_FALSE(
        r.run({skipped, branch(nullptr, {step(u"inner"_qs), step(u"second"_qs)}), step(u"after"_qs)}));
    EXPECT_EQ(traceLines(*r.runtime),
              (QStringList{u"SetText skipped@0"_qs, u"Branch ran@0"_qs, u"SetText ran@1"_qs}));
    EXPECT_EQ(r.performer->performed, QStringList{u"SetText:inner"_qs});
}

TEST(StepRunner, ARefusedStepStopsEveryEnclosingList)
{
    Runner r;
    auto refused = step(u"refused"_qs);
    // The performer refuses by step id. Unlike a skipped step, a refused one ends its own list and
    // the list around the branch: it is traced as refused, while b and c leave no trace at all.
    r.performer->refused.insert(refused->id);
    EXPECT_FALSE(r.run({branch(nullptr, {step(u"a"_qs), refused, step(u"b"_qs)}), step(u"c"_qs)}));
    EXPECT_EQ(traceLines(*r.runtime),
              (QStringList{u"Branch ran@0"_qs, u"SetText ran@1"_qs, u"SetText refused@1"_qs}));
    EXPECT_FALSE(r.runtime->runningStep());
}

TEST(StepRunner, NestingTwelveDeepStops)
{
    Runner r;
    QList<ActionRulePtr> list{step(u"deepest"_qs)};
    // Each pass wraps the list so far in a branch and puts a step behind it. After 12 passes the
    // branches sit at depths 0 to 11 and "deepest" would be at 12, where the run stops. The stop
    // passes up through every level, so no "after" step runs either.
    for (int i = 0; i < 12; ++i)
        list = {branch(nullptr, list), step(u"after"_qs)};
    EXPECT_FALSE(r.run(list));
    EXPECT_EQ(r.runtime->notice(), circle);
    EXPECT_TRUE(r.performer->performed.isEmpty());
    EXPECT_EQ(r.runtime->trace().last().depth, 11);

    Runner direct;
    // Even an empty list fails at depth 12, though it succeeds at depth 0, so the depth is checked
    // before the list's contents matter.
    EXPECT_FALSE(direct.run({}, {}, 12));
    EXPECT_EQ(direct.runtime->notice(), circle);
    EXPECT_TRUE(direct.runtime->trace().isEmpty());
}

TEST(StepRunner, ResultOfAPerformedStep)
{
    Runner r;
    auto field = std::make_shared<KTextField>(u"name"_qs);
    r.screen->scrollForm->append(field);
    auto writes = step(u"write"_qs);
    writes->targetObjectID = field->id;
    auto onScreen = step(u"screen"_qs);
    onScreen->targetObjectID = r.screen->id;
    // Plants an earlier result for the step aimed at the screen. That step yields no value of its
    // own, and the old result must survive rather than be blanked.
    r.runtime->setStepResult(onScreen->id, u"older"_qs);
    // The hook writes the field while the step is being performed, so "Ann" can only become the
    // step's result if the field is read afterwards.
    r.performer->onStep = [&](PreviewRuntime& rt, const StepRequest& request) {
        if (request.step == writes) rt.setTextValue(u"Ann"_qs, *field);
    };
    EXPECT_TRUE(r.run({writes, onScreen}));
    EXPECT_EQ(r.runtime->stepResults().value(writes->id), u"Ann");
    EXPECT_EQ(r.runtime->stepResults().value(onScreen->id), u"older");
}

TEST(StepRunner, ChoiceArmsAreTracedInOrder)
{
    Runner r;
    auto arm = [](const QString& value, QList<ActionRulePtr> steps) {
        auto made = step(value, ActionVerb::whenValue);
        made->thenSteps = std::move(steps);
        return made;
    };
    struct Case
    {
        const char* name;
        QString value;
        QStringList arms;
        QStringList performed;
        QStringList trace;
    };
    // The first matching arm wins, even when a later one matches more exactly: for "paid", the arm
    // "PAID" runs and "paid" is skipped. The arm without a value runs only if no other matches,
    // wherever it stands in the list. Values are compared as text, so "1" does not match "1.0",
    // and a choice with no matching arm still lets the next step run. In the trace the arms come
    // first, followed by the steps of the chosen one, all at depth 1.
    const Case cases[] = {
        {"case ignored",
         u"paid"_qs,
         {u"Open"_qs, u"PAID"_qs, u"paid"_qs},
         {u"SetText:PAID"_qs},
         {u"Choose ran@0"_qs, u"WhenValue skipped@1"_qs, u"WhenValue ran@1"_qs, u"WhenValue skipped@1"_qs,
          u"SetText ran@1"_qs, u"SetText ran@0"_qs}},
        {"otherwise arm after a match",
         u"paid"_qs,
         {QString(), u"paid"_qs},
         {u"SetText:paid"_qs},
         {u"Choose ran@0"_qs, u"WhenValue skipped@1"_qs, u"WhenValue ran@1"_qs, u"SetText ran@1"_qs,
          u"SetText ran@0"_qs}},
        {"no splitting at commas",
         u"a"_qs,
         {u"a, b"_qs, QString()},
         {u"SetText:"_qs},
         {u"Choose ran@0"_qs, u"WhenValue skipped@1"_qs, u"WhenValue ran@1"_qs, u"SetText ran@1"_qs,
          u"SetText ran@0"_qs}},
        {"1 is not 1.0, no otherwise",
         u"1"_qs,
         {u"1.0"_qs},
         {},
         {u"Choose ran@0"_qs, u"WhenValue skipped@1"_qs, u"SetText ran@0"_qs}},
    };
    for (const auto& c : cases) {
        r.performer->performed.clear();
        r.runtime->setTrace({});
        auto choose = step(c.value, ActionVerb::choose);
        for (const QString& value : c.arms)
            choose->thenSteps.append(arm(value, {step(value)}));
        // A plain step directly under the choice is neither traced nor performed, so it must not
        // show up in the expected lists.
        choose->thenSteps.append(step(u"not an arm"_qs));
        EXPECT_TRUE(r.run({choose, step(u"next"_qs)})) << c.name;
        QStringList performed = r.performer->performed;
        // The last entry comes from "next", which follows the choice. Removing it leaves just what
        // the chosen arm performed.
        performed.removeLast();
        EXPECT_EQ(performed, c.performed) << c.name;
        EXPECT_EQ(traceLines(*r.runtime), c.trace) << c.name;
    }

    r.performer->performed.clear();
    // The variable fills the placeholder before the comparison, giving "Type A", which matches
    // "type a" without regard to case. The arm "A" must not run, because the bare variable is not
    // what is compared.
    auto composed = step(u"Type {}"_qs, ActionVerb::choose);
    composed->valueRef = ValueRef{};
    composed->valueRef->variableName = u"Kind"_qs;
    r.runtime->setVariable(u"Kind"_qs, u"A"_qs);
    composed->thenSteps = {arm(u"A"_qs, {step(u"plain"_qs)}), arm(u"type a"_qs, {step(u"composed"_qs)})};
    EXPECT_TRUE(r.run({composed}));
    EXPECT_EQ(r.performer->performed, QStringList{u"SetText:composed"_qs});

    // Outside a choice, this verb goes to the performer like an ordinary step and its inner steps
    // are not run.
    auto loose = step(u"x"_qs, ActionVerb::whenValue);
    loose->thenSteps = {step(u"never"_qs)};
    r.performer->performed.clear();
    EXPECT_TRUE(r.run({loose}));
    EXPECT_EQ(r.performer->performed, QStringList{u"WhenValue:x"_qs});
}

TEST(StepRunner, ModuleInputsFromValuesAndDefaults)
{
    Runner r;
    auto module = KelvaModule::make(u"Greet"_qs);
    module->parameters = {
        std::make_shared<ModuleParameter>(u"Name"_qs, ModuleParameter::Kind::text, u"guest"_qs),
        std::make_shared<ModuleParameter>(u"Count"_qs, ModuleParameter::Kind::text, u"1"_qs),
        std::make_shared<ModuleParameter>(u"Ref"_qs, ModuleParameter::Kind::text, u"dflt"_qs),
        std::make_shared<ModuleParameter>(u"Both"_qs),
        std::make_shared<ModuleParameter>(u"Case"_qs, ModuleParameter::Kind::text, u"d"_qs),
        std::make_shared<ModuleParameter>(u"Blank"_qs, ModuleParameter::Kind::text, u"d"_qs)};
    module->steps = {step(u"inside"_qs)};
    r.project->modules.append(module);

    auto call = ActionRule::make(ActionVerb::callModule);
    call->moduleID = module->id;
    call->arguments.insert(u"Name"_qs, ModuleArgument{u"Ann"_qs, std::nullopt});
    // The reference points to a parameter that does not exist. It still takes precedence over the
    // fixed text "x" and the default, so the input ends up empty.
    call->arguments.insert(u"Ref"_qs, ModuleArgument{u"x"_qs, ValueRef::parameter(u"missing"_qs)});
    ValueRef fromEvent;
    // The fact is named without its prefix here, but is found under "event:Row" in the facts
    // passed to run().
    fromEvent.eventFact = u"Row"_qs;
    call->arguments.insert(u"Both"_qs, ModuleArgument{u"x"_qs, fromEvent});
    call->arguments.insert(u"case"_qs, ModuleArgument{u"lower"_qs, std::nullopt});
    call->arguments.insert(u"Blank"_qs, ModuleArgument{u" "_qs, std::nullopt});
    call->arguments.insert(u"Unused"_qs, ModuleArgument{u"u"_qs, std::nullopt});

    EXPECT_TRUE(r.run({call}, {{u"event:Row"_qs, u"7"_qs}}));
    ASSERT_EQ(r.performer->requests.size(), 1);
    // Count has no argument and takes its default. Names are matched with case, so the argument
    // "case" leaves Case at "d". A single space counts as a value and is kept. The undeclared
    // "Unused" is dropped, and the caller's "event:Row" is not handed on to the module's steps.
    const EventFacts expected{{u"Name"_qs, u"Ann"_qs}, {u"Count"_qs, u"1"_qs}, {u"Ref"_qs, QString()},
                              {u"Both"_qs, u"7"_qs},   {u"Case"_qs, u"d"_qs},  {u"Blank"_qs, u" "_qs}};
    EXPECT_EQ(r.performer->requests.first().facts, expected);
    EXPECT_EQ(traceLines(*r.runtime), (QStringList{u"CallModule ran@0"_qs, u"SetText ran@1"_qs}));
    EXPECT_FALSE(r.runtime->insideModule());

    // A call to an unknown module is passed over without a trace entry and does not stop the list.
    auto missing = ActionRule::make(ActionVerb::callModule);
    missing->moduleID = QUuid::createUuid();
    r.runtime->setTrace({});
    EXPECT_TRUE(r.run({missing}));
    EXPECT_TRUE(r.runtime->trace().isEmpty());
}

TEST(StepRunner, AModuleCallingItselfStopsAtTheLimit)
{
    Runner r;
    auto module = KelvaModule::make(u"Again"_qs);
    auto again = ActionRule::make(ActionVerb::callModule);
    again->moduleID = module->id;
    module->steps = {again, step(u"never"_qs)};
    r.project->modules.append(module);
    ProjectVariable count;
    count.name = u"Count"_qs;
    count.scope = ProjectVariable::Scope::module(module->id);
    count.startValue = u"5"_qs;
    r.project->variables.append(count);
    const QUuid before = QUuid::createUuid();
    // Pretends the run begins inside another module. The runtime must return to this id after the
    // stop, not merely clear it.
    r.runtime->setInsideModule(before);

    auto call = ActionRule::make(ActionVerb::callModule);
    call->moduleID = module->id;
    EXPECT_FALSE(r.run({call, step(u"after"_qs)}));
    EXPECT_EQ(r.runtime->notice(), circle);
    EXPECT_EQ(r.runtime->insideModule(), before);
    EXPECT_TRUE(r.performer->performed.isEmpty());
    QStringList expected;
    // The outer call is at depth 0 and each self-call one deeper, so 12 calls are traced before
    // the list at depth 12 is stopped.
    for (int depth = 0; depth <= 11; ++depth)
        expected.append(u"CallModule ran@"_qs + QString::number(depth));
    EXPECT_EQ(traceLines(*r.runtime), expected);
    EXPECT_EQ(r.runtime->variableValues().value(u"Count"_qs), u"5");
}

TEST(StepRunner, RowWalkCapsAtTwentyThousandWithProgress)
{
    Runner r;
    r.fillOrders(25000);
    auto walk = ActionRule::make(ActionVerb::forEachRow);
    walk->targetObjectID = r.list->id;
    walk->thenSteps = {step(u"row"_qs)};
    qint64 seenTotal = 0;
    QString caption;
    r.performer->onStep = [&](PreviewRuntime& rt, const StepRequest& request) {
        if (rt.progress()) {
            seenTotal = rt.progress()->total;
            caption = rt.progress()->caption;
        }
        // The walk moves the list's selection along with the row it hands to the step, counted
        // from 0. That is why the last of 20000 rows is logged as 19999.
        EXPECT_EQ(rt.selectedRows().value(r.list->id), *request.eventValue);
    };
    EXPECT_TRUE(r.run({walk}));
    EXPECT_EQ(r.performer->performed.size(), 20000);
    EXPECT_EQ(r.performer->performed.last(), u"SetText:row@19999");
    // The progress total is the capped number of rows, not the 25000 in the table.
    EXPECT_EQ(seenTotal, 20000);
    EXPECT_EQ(caption, u"Do it for every row \u2014 Orders");
    EXPECT_FALSE(r.runtime->progress());
    EXPECT_FALSE(r.runtime->selectedRows().contains(r.list->id));
}

TEST(StepRunner, RowWalkShowsProgressAboveTwoHundredRows)
{
    // These are the two sides of the threshold: 200 rows show no progress, so the hook records 0,
    // while 201 rows do. The last value of 201 means the current row is already counted when its
    // step runs.
    for (const qint64 rows : {200, 201}) {
        Runner r;
        r.fillOrders(rows);
        auto walk = ActionRule::make(ActionVerb::forEachRow);
        walk->targetTable = u"Orders"_qs;
        walk->thenSteps = {step(u"row"_qs)};
        QList<qint64> done;
        r.performer->onStep = [&](PreviewRuntime& rt, const StepRequest&) {
            done.append(rt.progress() ? rt.progress()->done : 0);
        };
        EXPECT_TRUE(r.run({walk}));
        EXPECT_EQ(done.size(), rows);
        EXPECT_EQ(done.last(), rows == 201 ? 201 : 0);
        EXPECT_FALSE(r.runtime->progress());
    }
}

TEST(StepRunner, RowWalkPutsTheListBack)
{
    Runner r;
    r.fillOrders(10);
    // Cuts the list to three of its ten rows so that walking the shown rows and walking the whole
    // table give different counts.
    const QList<QStringList> three = r.runtime->listRows().value(r.list->id).first(3);
    r.runtime->setListRows({{r.list->id, three}});
    r.runtime->selectRow(*r.list, 1);

    struct Case
    {
        QString option;
        qint64 runs;
    };
    for (const Case& c : {Case{u"The rows it shows"_qs, 3}, Case{u"Every row in the table"_qs, 10}}) {
        r.performer->performed.clear();
        auto walk = ActionRule::make(ActionVerb::forEachRow);
        walk->targetObjectID = r.list->id;
        walk->option = c.option;
        walk->thenSteps = {step(u"row"_qs)};
        r.performer->onStep = [&](PreviewRuntime& rt, const StepRequest&) {
            // While the whole table is walked, the list temporarily shows all ten rows. The three
            // earlier rows and the selection of row 1 must be back afterwards.
            EXPECT_EQ(rt.listRows().value(r.list->id).size(), c.runs);
        };
        EXPECT_TRUE(r.run({walk}));
        EXPECT_EQ(r.performer->performed.size(), c.runs);
        EXPECT_EQ(r.runtime->listRows().value(r.list->id), three);
        EXPECT_EQ(r.runtime->selectedRows().value(r.list->id), 1);
    }

    // A stop in the third row puts the list back too.
    auto refused = step(u"refused"_qs);
    auto walk = ActionRule::make(ActionVerb::forEachRow);
    walk->targetObjectID = r.list->id;
    walk->thenSteps = {refused};
    r.performer->onStep = [&](PreviewRuntime& rt, const StepRequest& request) {
        // Empties the list during the walk, so the three rows expected at the end have to come
        // from what was kept beforehand. Setting the rows directly like this does not prevent the
        // restore, whereas a rebuild through refreshLists() does.
        rt.setListRows({});
        if (request.eventValue == 2) r.performer->refused.insert(refused->id);
    };
    EXPECT_FALSE(r.run({walk, step(u"after"_qs)}));
    EXPECT_EQ(r.runtime->listRows().value(r.list->id), three);
    EXPECT_EQ(r.runtime->selectedRows().value(r.list->id), 1);
}

TEST(StepRunner, RowWalkKeepsARebuiltList)
{
    // Steps inside the walk add a row to the table and rebuild its lists: what the list showed
    // before the walk is out of date and must not come back.
    Runner r;
    r.fillOrders(2);
    r.runtime->selectRow(*r.list, 0);
    auto walk = ActionRule::make(ActionVerb::forEachRow);
    walk->targetObjectID = r.list->id;
    walk->thenSteps = {step(u"add"_qs)};
    r.performer->onStep = [&](PreviewRuntime& rt, const StepRequest&) {
        QList<Record> rows = rt.database().value(u"Orders"_qs);
        rows.append(Record{{u"Name"_qs, u"Copy"_qs}});
        rt.setTableRows(u"Orders"_qs, rows);
        rt.refreshLists(u"Orders"_qs);
    };
    EXPECT_TRUE(r.run({walk}));
    // The rows to walk are fixed at the start: two rows give two runs, although each run appends
    // another. The table ends with 2 + 2 = 4 rows, and the list must show them all.
    EXPECT_EQ(r.performer->performed.size(), 2);
    EXPECT_EQ(r.runtime->listRows().value(r.list->id).size(), 4);
    // The added record has no Total, which the list shows as an empty cell.
    EXPECT_EQ(r.runtime->listRows().value(r.list->id).last(), (QStringList{u"Copy"_qs, QString()}));
    EXPECT_FALSE(r.runtime->selectedRows().contains(r.list->id));
}

TEST(StepRunner, NoControlOrNoRows)
{
    Runner r;
    auto label = std::make_shared<KLabel>(u"Title"_qs, u"x"_qs);
    r.screen->scrollForm->fields.prepend(label);
    auto walk = ActionRule::make(ActionVerb::forEachRow);
    walk->thenSteps = {step(u"row"_qs)};
    // Leaves progress from earlier work in place. A walk that names no target and finds no rows
    // must still clear it, and is traced as having run.
    r.runtime->setProgress(WorkProgress{u"old"_qs, 1, 2});
    EXPECT_TRUE(r.run({walk}));
    EXPECT_TRUE(r.performer->performed.isEmpty());
    EXPECT_FALSE(r.runtime->progress());
    EXPECT_EQ(traceLines(*r.runtime), QStringList{u"ForEachRow ran@0"_qs});
}

TEST(StepRunner, EventFacts)
{
    Play p;
    auto screen = p.addScreen(u"Home"_qs);
    auto calendar = std::make_shared<KCalendar>(u"Days"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs);
    EXPECT_EQ(p.runtime->eventFacts(ActionTrigger::dateSelected, *calendar, std::nullopt),
              (EventFacts{{u"event:Day"_qs, u"2025-03-03"_qs}}));
    // Without a row the fact falls back to "0", so a step that reads it still gets a number.
    EXPECT_EQ(p.runtime->eventFacts(ActionTrigger::rowSelected, *list, std::nullopt),
              (EventFacts{{u"event:Row"_qs, u"0"_qs}}));
    EXPECT_EQ(p.runtime->eventFacts(ActionTrigger::rowSelected, *list, 4),
              (EventFacts{{u"event:Row"_qs, u"4"_qs}}));
    EXPECT_EQ(p.runtime->eventFacts(ActionTrigger::turned, *p.project->app, std::nullopt),
              (EventFacts{{u"event:Sideways"_qs, u"no"_qs}}));
    EXPECT_TRUE(p.runtime->eventFacts(ActionTrigger::tapped, *screen, std::nullopt).isEmpty());
}

} // namespace

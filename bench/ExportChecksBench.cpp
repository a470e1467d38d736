// The export checks, the flow findings and a where-used list over a project the size of the
// trading-business example: its 29 tables, and 200 generated screens of a list, a form and a
// button whose flow holds 30 steps (branches, loops, arms, look-ups, sums, formulas, record
// deletions that look for a filled form, module calls). Prints the time of one run of the checks,
// of the findings of one screen and of one where-used list.

#include "analysis/ExportProblem.h"
#include "analysis/Finding.h"
#include "analysis/UsageSite.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "samples/VidozoExample.h"

#include <benchmark/benchmark.h>

using namespace kv;

namespace {

// Tables are dealt out to the screens in turn, so with 29 tables each of the first 26 serves seven
// screens and the other three serve six.
constexpr int screenCount = 200;
// Counts the top-level steps of one button only; the steps nested inside its branches come on top.
constexpr int stepsPerScreen = 30;

// Runs `setup` on the new step before returning, so the lambdas passed in may capture the caller's
// locals by reference, and nested calls build the innermost steps before the outer step is
// complete.
ActionRulePtr made(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    auto step = ActionRule::make(verb);
    setup(*step);
    return step;
}

KelvasterProjectPtr tradingSizedProject()
{
    KelvasterProject::Parts parts;
    parts.schema.tables = VidozoExample::tables(false);
    // Made ahead of the screens because their call steps store this module's id.
    auto notify = KelvaModule::make(u"Notify"_qs);
    notify->steps = {ActionRule::make(ActionVerb::showAlert)};
    parts.modules = {notify};
    ProjectVariable total;
    total.name = u"Total"_qs;
    parts.variables = {total};

    for (int s = 0; s < screenCount; ++s) {
        // The modulo needs at least one table. The reference points into `parts`, so the table
        // list must stay unchanged until the loop is done.
        const DatabaseTable& table = parts.schema.tables[s % parts.schema.tables.size()];
        const QString suffix = QString::number(s);
        auto screen = KScreen::make(table.name + suffix, table.name);
        auto list = std::make_shared<KListBox>(u"List"_qs + suffix, table.name);
        screen->scrollForm->append(list);
        const QStringList columns = table.columnNames();
        // At most six columns get a text field; a table with fewer gets one for each column.
        for (int c = 0; c < std::min<int>(6, columns.size()); ++c)
            screen->scrollForm->append(
                std::make_shared<KTextField>(columns[c] + suffix, QString(), columns[c]));
        auto save = std::make_shared<KButton>(u"Save"_qs + suffix, u"Save"_qs);
        screen->scrollForm->append(save);
        // The list was appended first, so index 1 is the first column's text field. The button,
        // appended already, keeps the index valid for a table without columns.
        const auto field = screen->scrollForm->fields.at(1);
        const QString column = columns.value(0);

        QList<ActionRulePtr> steps;
        // Each pass adds six top-level steps, so 30 takes five passes. The size is tested only
        // between passes: a limit of 32 would give 36 steps.
        while (steps.size() < stepsPerScreen) {
            steps.append(made(ActionVerb::loadRecords, [&](ActionRule& r) {
                r.targetObjectID = list->id;
                r.targetTable = table.name;
            }));
            // The deepest part of the flow: the branch holds a loop, the loop a choice, the choice
            // an arm, and the arm a module call. With the else step that makes five nested steps
            // per pass, which `steps.size()` does not see.
            steps.append(made(ActionVerb::branch, [&](ActionRule& r) {
                r.condition =
                    std::make_shared<ActionCondition>(field->id, ActionCondition::Test::isEmpty, QString());
                r.thenSteps = {made(ActionVerb::forEachRow, [&](ActionRule& loop) {
                    loop.targetObjectID = list->id;
                    loop.thenSteps = {made(ActionVerb::choose, [&](ActionRule& choose) {
                        choose.thenSteps = {made(ActionVerb::whenValue, [&](ActionRule& arm) {
                            arm.stringValue = u"open"_qs;
                            arm.thenSteps = {made(ActionVerb::callModule,
                                                  [&](ActionRule& call) { call.moduleID = notify->id; })};
                        })};
                    })};
                })};
                r.elseSteps = {
                    made(ActionVerb::setVariable, [](ActionRule& v) { v.columnName = u"total"_qs; })};
            }));
            steps.append(made(ActionVerb::lookupValue, [&](ActionRule& r) {
                r.targetObjectID = field->id;
                r.targetTable = table.name;
                r.columnName = column;
                r.resultColumn = column;
            }));
            steps.append(made(ActionVerb::calculate, [&](ActionRule& r) {
                r.targetObjectID = field->id;
                // On screen 3, with a first column `id`, this reads `id3 * 2 + sum(List3,id)`: the
                // text field and the list by their suffixed names, the column by its plain one.
                r.stringValue =
                    columns.value(0) + suffix + u" * 2 + sum(List"_qs + suffix + u',' + column + u')';
            }));
            steps.append(made(ActionVerb::deleteRecord, [&](ActionRule& r) { r.targetTable = table.name; }));
            steps.append(made(ActionVerb::saveRecord, [&](ActionRule& r) { r.targetTable = table.name; }));
        }
        save->handlers = {EventHandler::make(ActionTrigger::tapped, steps)};
        parts.screens.append(screen);
    }
    return KelvasterProject::make(u"Vidozo"_qs, u"com.example.vidozo"_qs, std::move(parts));
}

// Built on the first call and shared by the benchmarks, which must therefore leave it unchanged.
const KelvasterProjectPtr& project()
{
    static const KelvasterProjectPtr shared = tradingSizedProject();
    return shared;
}

void exportChecks(benchmark::State& state)
{
    qsizetype problems = 0;
    project(); // built once, outside the timing
    for (auto _ : state) {
        // Constructed inside the loop, so the generator's own set-up counts towards the time of
        // one run.
        const SwiftGenerator analysis(*project());
        problems = exportProblems(*project(), analysis).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = double(problems);
}

// The flow inspector asks for the findings of the one screen it shows.
void flowFindings(benchmark::State& state)
{
    const KScreen& screen = *project()->screens.at(screenCount / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(Finding::findings(screen, *project()));
}

void usesOfTable(benchmark::State& state)
{
    // The first table belongs to screens 0, 29, 58 and so on up to 174, and in each of them four
    // of the six steps of a pass name it as their target.
    const QString name = project()->schema.tables.first().name;
    for (auto _ : state)
        benchmark::DoNotOptimize(UsageSite::usesOfTable(*project(), name));
}

} // namespace

BENCHMARK(exportChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(flowFindings)->Unit(benchmark::kMillisecond);
BENCHMARK(usesOfTable)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

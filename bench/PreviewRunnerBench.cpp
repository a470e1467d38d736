// The preview's step runner and the start of a play: the runner's own cost per step (the
// performer does nothing), a walk over 20,000 rows with three steps each while the event loop must
// stay responsive, and a start with five tables of 20,000 rows.

#include "BenchSupport.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/StepPerformer.h"
#include "support/TaskResult.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

using namespace kv;
using kv::test::finish;

namespace {

// Carries out every step at once and does nothing else.
class IdlePerformer final : public StepPerformer
{
public:
    // The coroutine awaits nothing, so a step never gives the event loop a turn from here.
    QCoro::Task<bool> performStep(std::shared_ptr<PreviewRuntime>, StepRequest) override { co_return true; }
};

// Each benchmark builds its own, so tables added by one do not reach another. The runtime is
// started with the screen's id alone, which is why the constructor puts the screen into the
// project.
struct Fixture
{
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Bench"_qs, u"com.example.bench"_qs);
    std::shared_ptr<KScreen> screen = KScreen::make(u"Home"_qs, u"Home"_qs);
    std::shared_ptr<PreviewRuntime> runtime =
        PreviewRuntime::make({std::make_shared<IdlePerformer>(), std::make_shared<MemoryPreviewDefaults>(),
                              nullptr, nullptr, nullptr});

    Fixture() { project->screens.append(screen); }
};

// Values are appended in the order of the column names, so both lists must change together. Names
// repeat every 977 rows and amounts every 1,000: row 1234 holds 1234, Customer 257, 234.50, Munich
// and note.
DatabaseTable benchTable(const QString& name, int rows)
{
    DatabaseTable table;
    table.name = name;
    for (const char* column : {"Id", "Customer", "Amount", "City", "Note"}) {
        DatabaseColumn made;
        made.name = QString::fromLatin1(column);
        table.columns.append(made);
    }
    for (int i = 0; i < rows; ++i)
        table.sampleRows.append({QString::number(i), u"Customer "_qs + QString::number(i % 977),
                                 QString::number(i % 1000) + u".50"_qs, u"Munich"_qs, u"note"_qs});
    return table;
}

// The start and the building of the 1,000 steps stay outside the timed loop, and one iteration is
// one run of the whole list. The same step objects are reused in each iteration.
void BM_RunnerPerStep(benchmark::State& state)
{
    Fixture f;
    finish(f.runtime->start(f.project, f.screen->id));
    QList<ActionRulePtr> steps;
    for (int i = 0; i < 1000; ++i) {
        auto step = ActionRule::make(ActionVerb::setText);
        step->stringValue = u"step"_qs;
        steps.append(step);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            finish(f.runtime->runSteps(steps, f.screen, f.screen, f.project, std::nullopt, {}, 0)));
    state.SetItemsProcessed(state.iterations() * steps.size());
    // Rate and invert together give seconds per step, not a count of microseconds: 1,000 steps in
    // 4 ms come out as 0.000004, which is 4 us.
    state.counters["us_per_step"] = benchmark::Counter(
        double(state.iterations() * steps.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunnerPerStep)->Unit(benchmark::kMicrosecond);

// Tables and list are made before the loop, so just the start is timed. Later iterations start a
// runtime that has been started before, with the same project.
void BM_StartFiveTables(benchmark::State& state)
{
    Fixture f;
    for (int t = 0; t < 5; ++t)
        f.project->schema.tables.append(benchTable(u"Table "_qs + QString::number(t), 20000));
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Table 0"_qs);
    f.screen->scrollForm->append(list);
    for (auto _ : state)
        finish(f.runtime->start(f.project, f.screen->id));
}
BENCHMARK(BM_StartFiveTables)->Unit(benchmark::kMillisecond)->Iterations(5);

// A walk over 20,000 rows of three steps each, with a timer that notes the longest time the event
// loop had to wait for its turn.
void walkFigures()
{
    Fixture f;
    f.project->schema.tables.append(benchTable(u"Orders"_qs, 20000));
    // The list is bound to the table by its name, and the walk below finds its rows through the
    // list's id, so the name given here must match the table's.
    auto list = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);
    f.screen->scrollForm->append(list);
    finish(f.runtime->start(f.project, f.screen->id));
    auto walk = ActionRule::make(ActionVerb::forEachRow);
    walk->targetObjectID = list->id;
    for (int i = 0; i < 3; ++i)
        walk->thenSteps.append(ActionRule::make(ActionVerb::setText));

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    // The timer can fire only when the event loop gets a turn, so the time between two ticks shows
    // how long the loop was held up: 30 ms without a turn is noted as a gap of about 30. Gaps are
    // whole milliseconds.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.restart();
    });
    // Started before the ticker, so the wait for the first tick counts as well.
    sinceTick.start();
    ticker.start();
    QElapsedTimer total;
    total.start();
    const bool ran = finish(f.runtime->runSteps({walk}, f.screen, f.screen, f.project, std::nullopt, {}, 0));
    const qint64 elapsed = total.elapsed();
    ticker.stop();
    std::printf("\nfor each of 20,000 rows x 3 steps: %s, %lld ms in all (target < 1000 ms), event loop "
                "blocked at most %lld ms (target <= 50 ms), %lld steps traced\n",
                ran ? "ran" : "stopped", static_cast<long long>(elapsed), static_cast<long long>(longestGap),
                static_cast<long long>(f.runtime->traceCounter()));
}

} // namespace

// The walk is not a registered benchmark, so it runs once after the others whatever filter is
// given on the command line. The application object comes first because the timer needs an event
// loop. Targets are printed for comparison only; the exit code is 0 even when one is missed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    walkFigures();
    std::printf("targets: runner under 5 us per step; start with 5 tables x 20,000 rows under 250 ms\n");
    return 0;
}

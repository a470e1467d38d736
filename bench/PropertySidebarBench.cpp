// The inspector shown beside the trading-business example: building it anew for a newly selected
// object (every object of every screen in turn, so each section of the example is built), and its
// refresh in place as after a change mark that leaves the same rows. A frame is 16 ms; prints the
// time per build and per refresh.

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/InspectorView.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace kv;

namespace {

struct InspectorOnTheExample
{
    QTemporaryDir dir;
    KelvasterProjectPtr project = VidozoExample::build(true);
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<InspectorView> inspector;
    QList<KelvasterObjectPtr> objects;

    InspectorOnTheExample()
    {
        store = bench::storeIn(dir, project);
        inspector = std::make_unique<InspectorView>(*store);
        inspector->resize(300, 900);
        inspector->show();
        for (const auto& screen : project->screens)
            for (const auto& object : screen->allObjects())
                if (object->kind() != ObjectKind::scrollForm) objects.append(object);
    }
};

void buildTheInspectorForANewSelection(benchmark::State& state)
{
    InspectorOnTheExample bench;
    qsizetype next = 0;
    for (auto _ : state) {
        bench.store->select(bench.objects[next]);
        next = (next + 1) % bench.objects.size();
        benchmark::DoNotOptimize(bench.inspector->buildCount());
    }
    state.counters["objects"] = double(bench.objects.size());
    state.counters["builds"] = double(bench.inspector->buildCount());
}
BENCHMARK(buildTheInspectorForANewSelection)->Unit(benchmark::kMillisecond);

void refreshTheInspectorInPlaceAfterAChange(benchmark::State& state)
{
    InspectorOnTheExample bench;
    // A list box: the busiest of the common sections.
    KelvasterObjectPtr chosen = bench.objects.first();
    for (const auto& object : bench.objects)
        if (object->kind() == ObjectKind::listBox) {
            chosen = object;
            break;
        }
    bench.store->select(chosen);
    const qint64 builds = bench.inspector->buildCount();
    for (auto _ : state) {
        bench.inspector->refresh();
        benchmark::DoNotOptimize(bench.inspector->buildCount());
    }
    state.counters["rebuilt"] = double(bench.inspector->buildCount() - builds);
}
BENCHMARK(refreshTheInspectorInPlaceAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace

KV_BENCHMARK_MAIN()

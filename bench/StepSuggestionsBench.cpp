// The step suggestions and the recipes for handlers of the trading-business example: a Save button
// on a new-record form (the longest family: every button word group and fallback), a list row and
// a screen that comes up. Each is worked out anew on every call, as the picker does on a redraw.

#include "core/authoring/suggestions/StepRecipes.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "samples/VidozoExampleBuilder.h"

#include <benchmark/benchmark.h>

using namespace kv;

namespace {

const KelvasterProjectPtr& tradingExample()
{
    static const KelvasterProjectPtr project = VidozoExample::build(true);
    return project;
}

// The first object of the kind on a screen of the example, with its screen.
std::pair<KelvasterObjectPtr, KScreenPtr> firstOf(ObjectKind kind, const QString& screenNamePart = {})
{
    for (const auto& screen : tradingExample()->screens) {
        if (!screenNamePart.isEmpty() && !screen->name.contains(screenNamePart)) continue;
        for (const auto& object : screen->allObjects())
            if (object->kind() == kind) return {object, screen};
    }
    return {nullptr, nullptr};
}

void offersFor(benchmark::State& state, ObjectKind kind, ActionTrigger trigger, const QString& screenNamePart)
{
    const auto [object, screen] = firstOf(kind, screenNamePart);
    if (!object) {
        state.SkipWithError("no such object in the example");
        return;
    }
    const auto owner = StepOwner::handler(object->id, trigger);
    for (auto _ : state) {
        auto offers = StepSuggestions::offers(owner, screen, *tradingExample());
        benchmark::DoNotOptimize(offers);
    }
}

void BM_SaveButtonOnANewRecordForm(benchmark::State& state)
{
    offersFor(state, ObjectKind::button, ActionTrigger::tapped, u"New"_qs);
}
BENCHMARK(BM_SaveButtonOnANewRecordForm)->Unit(benchmark::kMicrosecond);

void BM_ListRowSelected(benchmark::State& state)
{
    offersFor(state, ObjectKind::listBox, ActionTrigger::rowSelected, {});
}
BENCHMARK(BM_ListRowSelected)->Unit(benchmark::kMicrosecond);

void BM_ScreenOpening(benchmark::State& state)
{
    offersFor(state, ObjectKind::screen, ActionTrigger::opening, {});
}
BENCHMARK(BM_ScreenOpening)->Unit(benchmark::kMicrosecond);

void BM_Recipes(benchmark::State& state)
{
    const auto [object, screen] = firstOf(ObjectKind::listBox);
    const auto owner = StepOwner::handler(object->id, ActionTrigger::rowSelected);
    for (auto _ : state) {
        auto recipes = StepRecipes::recipes(owner, screen, *tradingExample());
        benchmark::DoNotOptimize(recipes);
    }
}
BENCHMARK(BM_Recipes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

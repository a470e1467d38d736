// The export's code generation, the analysis of the project and every Swift file of the app, on
// the big project of the coding benchmark at N and 8N screens (each with a list, six text fields, a
// label and a button whose ten steps save records): the time of one generation and "per_screen",
// which stays the same while the generation grows linearly with the screens. The program ends with
// the two sizes' medians and their ratio, whose goal is 8 (a little over, for the files every
// project has whatever its size).
#include "BigProject.h"
#include "ToolRace.h"
#include "generator/SwiftEmitters.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace kv;

namespace {

constexpr int fewScreens = 25;
constexpr int manyScreens = 8 * fewScreens;

qsizetype generate(const KelvasterProject& project)
{
    const SwiftGenerator analysis(project);
    qsizetype bytes = 0;
    for (const auto& file : swiftgen::fileList(analysis).files)
        bytes += file.contents.size();
    return bytes;
}

void CodeGeneration(benchmark::State& state)
{
    const auto project = bench::bigProject(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = generate(*project));
    state.counters["per_screen"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["code_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(CodeGeneration)->Arg(fewScreens)->Arg(manyScreens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The two sizes in turns, so that a busy machine slows both alike.
    const auto few = bench::bigProject(fewScreens);
    const auto many = bench::bigProject(manyScreens);
    const auto result = bench::race(
        7, [&] { benchmark::DoNotOptimize(generate(*many)); },
        [&] { return bench::secondsOf([&] { benchmark::DoNotOptimize(generate(*few)); }); });
    std::printf("\n%-44s %9s %9s %7s  %s\n", "operation", "8N (s)", "N (s)", "ratio", "goal");
    std::printf("%-44s %9.3f %9.3f %7.2f  %s %s\n", "code generation, 200 against 25 screens", result.ours,
                result.tool, result.ratio(), "<= 9 (linear)", result.ratio() <= 9 ? "met" : "NOT MET");
    return 0;
}

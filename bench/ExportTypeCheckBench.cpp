// The trading example's export beside the Swift compiler's type check of it: the time the export
// takes, and the time one type check of the whole export as one module takes on one core (the
// tests' own check, the compiler pinned to the first core this program may use). The program ends
// with the two side by side, their ratio, and whether the type check meets its goal of under 10 s.
#include "BenchSupport.h"
#include "ToolRace.h"
#include "generator/export/ProjectExporter.h"
#include "samples/VidozoExampleBuilder.h"
#include "support/ExportCheck.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>

using namespace kv;

namespace {

constexpr double goalSeconds = 10.0;

struct Example
{
    QTemporaryDir folder;
    KelvasterProjectPtr project;
    QString projectFolder;
};

Example& example()
{
    static Example shared = [] {
        Example made;
        auto opened = VidozoExample::openOrBuildIn(made.folder.filePath(u"Samples"_qs), true, {}, {});
        if (!opened) {
            std::fprintf(stderr, "the trading example could not be made: %s\n", qPrintable(opened.error()));
            std::exit(1);
        }
        made.project = *opened;
        made.projectFolder = made.folder.filePath(u"Samples/Vidozo.kelvaster"_qs);
        return made;
    }();
    return shared;
}

// The example's export into the folder, which it leaves; the exported folder.
QString exportInto(const QString& into)
{
    const auto exported = ProjectExporter::exportProject(*example().project, into, example().projectFolder);
    if (!exported) {
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(exported.error().description()));
        std::exit(1);
    }
    return exported->folderURL;
}

// The first processor this program may run on.
int firstCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) return cpu;
    return 0;
}

// The processor seconds of one type check of the folder on one core (the compiler's own time, which
// other work on that core does not lengthen); negative when it did not pass.
double typeCheckSeconds(const QString& folder)
{
    const QString taskset = QStandardPaths::findExecutable(u"taskset"_qs);
    if (taskset.isEmpty() || !test::swiftCompilerAbsence().isEmpty()) {
        std::fprintf(stderr, "%s\n", taskset.isEmpty() ? "taskset is not installed"
                                                       : qPrintable(test::swiftCompilerAbsence()));
        return -1;
    }
    QProcess compiler;
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    const double seconds = bench::childCpuSecondsOf([&] {
        compiler.start(taskset, QStringList{u"-c"_qs, QString::number(firstCore()), test::swiftCompilerPath()} +
                                    test::swiftTypeCheckArguments(folder));
        compiler.waitForFinished(-1);
    });
    if (compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0) {
        std::fprintf(stderr, "the type check failed:\n%s\n", compiler.readAll().constData());
        return -1;
    }
    return seconds;
}

double lastExportSeconds = 0; // the mean of the runs
double lastTypeCheckSeconds = 0;

void ExportTradingExample(benchmark::State& state)
{
    example();
    const QString into = example().folder.filePath(u"Export"_qs);
    double total = 0;
    for (auto _ : state) {
        // The earlier export is removed before the clock starts: what is timed is the export alone.
        QDir(into).removeRecursively();
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(exportInto(into));
        total += double(clock.nsecsElapsed()) / 1e9;
    }
    lastExportSeconds = total / double(state.iterations());
}
BENCHMARK(ExportTradingExample)->Unit(benchmark::kMillisecond);

void TypeCheckTradingExampleOnOneCore(benchmark::State& state)
{
    QDir(example().folder.filePath(u"Checked"_qs)).removeRecursively();
    const QString folder = exportInto(example().folder.filePath(u"Checked"_qs));
    for (auto _ : state) {
        const double seconds = typeCheckSeconds(folder);
        if (seconds < 0) {
            state.SkipWithError("the type check did not pass");
            return;
        }
        state.SetIterationTime(seconds);
        lastTypeCheckSeconds = seconds;
    }
}
BENCHMARK(TypeCheckTradingExampleOnOneCore)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    if (lastExportSeconds <= 0 || lastTypeCheckSeconds <= 0) return 1;
    const bool met = lastTypeCheckSeconds < goalSeconds;
    std::printf("\n%-44s %10s %10s %7s  %s\n", "trading example", "check (s)", "export (s)", "ratio", "goal");
    std::printf("%-44s %10.2f %10.3f %7.0f  %s %s\n", "type check on one core beside the export",
                lastTypeCheckSeconds, lastExportSeconds, lastTypeCheckSeconds / lastExportSeconds, "under 10 s",
                met ? "MET" : "NOT MET");
    return 0;
}

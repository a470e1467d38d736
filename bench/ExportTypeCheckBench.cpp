// The trading example's export beside the Swift compiler's type check of it: the time the export
// takes, and the time one type check of the whole export as one module takes on one core (the
// tests' own check, the compiler pinned to the first core this program may use). The program ends
// with the two side by side, their ratio, and whether the type check meets its goal of under 10 s;
// then the slowest function body or expression of that check, against its goal of under 200 ms.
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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>

using namespace kv;

namespace {

constexpr double goalSeconds = 10.0;
constexpr int slowestGoalMilliseconds = 200;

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

// The slowest body or expression of the last type check, as the compiler named it, and its time.
struct Slowest
{
    QString what;
    int milliseconds = 0;
};
Slowest lastSlowest;

// The compiler names every body and expression that took longer than the figure it is given.
Slowest slowestOf(const QString& output)
{
    static const QRegularExpression took(u"warning: (.*) took (\\d+)ms to type-check"_qs);
    Slowest slowest;
    for (auto it = took.globalMatch(output); it.hasNext();) {
        const auto m = it.next();
        if (const int ms = m.captured(2).toInt(); ms > slowest.milliseconds) slowest = {m.captured(1), ms};
    }
    return slowest;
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
                                    test::swiftTypeCheckArguments(folder) +
                                    QStringList{u"-Xfrontend"_qs, u"-warn-long-function-bodies=20"_qs,
                                                u"-Xfrontend"_qs, u"-warn-long-expression-type-checking=20"_qs});
        compiler.waitForFinished(-1);
    });
    const QString output = QString::fromUtf8(compiler.readAll());
    if (compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0) {
        std::fprintf(stderr, "the type check failed:\n%s\n", qPrintable(output));
        return -1;
    }
    lastSlowest = slowestOf(output);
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
    const bool quick = lastSlowest.milliseconds < slowestGoalMilliseconds;
    std::printf("%-44s %7d ms  under %d ms %s (%s)\n", "slowest body or expression of that check",
                lastSlowest.milliseconds, slowestGoalMilliseconds, quick ? "MET" : "NOT MET",
                lastSlowest.what.isEmpty() ? "none over 20 ms" : qPrintable(lastSlowest.what));
    return 0;
}

// How long a program takes to start, against a bare Qt program, in turns (ours, the peer's, ours, …)
// so that a busy machine slows both alike:
//  - a program that links the store and does nothing, against one that links the same Qt modules
//    (Widgets, Network, Concurrent) and does nothing: what every test program pays before its first
//    line;
//  - the designer reaching its first turn of the event loop with a new project window, against a bare
//    Qt Widgets window with a menu, a tool bar, a tree, a text and a status bar.
// Each start is a process of its own, offscreen, with settings in a folder of its own.

#include "BenchSupport.h"
#include "ToolRace.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace kv::bench;

// The wall time of one run of `program` to its end; negative when it fails.
double startSeconds(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(60000)) return -1;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : -1;
}

QProcessEnvironment startEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"HOME"_qs, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
    environment.insert(u"XDG_DATA_HOME"_qs, home.filePath(u"data"_qs));
    environment.insert(u"XDG_CACHE_HOME"_qs, home.filePath(u"cache"_qs));
    environment.insert(u"XDG_RUNTIME_DIR"_qs, home.path());
    // The designer quits on its first turn of the event loop, with its window shown.
    environment.insert(u"KELVASTER_QUIT_ON_FIRST_TURN"_qs, u"1"_qs);
    return environment;
}

void raceStarts(benchmark::State& state, const char* operation, const QString& ours, const QString& peer,
                double goal, const char* goalText)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = startEnvironment(home);
    // A first start of each fills the file cache; it is not counted.
    startSeconds(ours, environment);
    startSeconds(peer, environment);
    RaceResult result;
    for (auto _ : state) {
        bool failed = false;
        result = race(
            int(state.range(0)),
            [&] {
                if (startSeconds(ours, environment) < 0) failed = true;
            },
            [&] { return startSeconds(peer, environment); });
        if (failed) {
            state.SkipWithError("our program did not start and end cleanly");
            return;
        }
    }
    state.counters["ours_ms"] = result.ours * 1000;
    state.counters["peer_ms"] = result.tool * 1000;
    state.counters["ratio"] = result.ratio();
    printHeader();
    printRow(operation, result, goalText, result.tool > 0 && result.ratio() <= goal);
}

void BM_StoreProgramStart(benchmark::State& state)
{
    raceStarts(state, "store program start vs bare Qt program", QStringLiteral(KV_STORE_IDLE),
               QStringLiteral(KV_BARE_IDLE), 1.2, "<= 1.2x");
}
BENCHMARK(BM_StoreProgramStart)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DesignerFirstTurn(benchmark::State& state)
{
    raceStarts(state, "designer first turn vs bare Qt window", QStringLiteral(KV_DESIGNER),
               QStringLiteral(KV_BARE_WINDOW), 1.5, "<= 1.5x");
}
BENCHMARK(BM_DesignerFirstTurn)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

KV_BENCHMARK_MAIN()

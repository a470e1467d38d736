// Fifty command files dropped into the remote folder at once, as a script that fires its commands
// without waiting would: every one must be answered, and a quick command should be answered within
// a quarter of a second of its arrival (a change in the folder wakes a look at once; the tick looks
// five times a second). Prints the time from each file's arrival to its answer: the 95th
// percentile, the slowest, and how many were answered.

#include "BenchSupport.h"
#include "remote/RemoteControl.h"
#include "samples/SampleProject.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

using namespace kv;

namespace {

constexpr int filesAtOnce = 50;

// Quick commands of the kinds a test script sends: reading, selecting, editing and reading out.
const QList<QByteArray>& commands()
{
    static const QList<QByteArray> list{
        R"({"cmd": "state"})",
        R"({"cmd": "inspect", "name": "ButtonSaveContact"})",
        R"({"cmd": "select", "name": "TextFieldCity"})",
        R"({"cmd": "set", "name": "TextFieldCity", "property": "placeholder", "value": "Town"})",
        R"({"cmd": "readout", "name": "ButtonSaveContact"})",
        R"({"cmd": "objects", "screen": "ScreenContacts"})",
        R"({"cmd": "step", "name": "ButtonSaveContact", "verb": "PlayHaptic"})",
        R"({"cmd": "table", "name": "Visits", "columns": ["Name", "Phone"]})",
        R"({"cmd": "dirty"})",
        R"({"cmd": "undo"})",
    };
    return list;
}

qint64 modifiedNanoseconds(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

void FiftyCommandFilesAtOnce(benchmark::State& state)
{
    QTemporaryDir dir;
    ProjectStore store(SampleProject::build(QDate(2026, 12, 14)), std::nullopt);
    RemoteControl::Host host;
    host.frontStore = [&store]() -> ProjectStore* { return &store; };
    RemoteControl remote(host, RemoteControl::Options{dir.filePath(u"Remote"_qs), std::nullopt});
    remote.start();
    const QString in = dir.filePath(u"Remote/in"_qs);
    const QString out = dir.filePath(u"Remote/out"_qs);

    QList<double> latencies;
    qint64 answered = 0;
    qint64 dropped = 0;
    for (auto _ : state) {
        for (const QString& name : QDir(out).entryList(QDir::Files))
            QFile::remove(QDir(out).filePath(name));
        QHash<QString, qint64> arrivals;
        QElapsedTimer elapsed;
        elapsed.start();
        for (int i = 0; i < filesAtOnce; ++i) {
            const QString name = u"job-%1.json"_qs.arg(i, 2, 10, QChar(u'0'));
            QFile file(QDir(in).filePath(name));
            if (!file.open(QIODevice::WriteOnly)) continue;
            file.write(commands()[i % commands().size()]);
            file.close();
            arrivals.insert(name, modifiedNanoseconds(file.fileName()));
        }
        dropped += arrivals.size();

        // The poll runs on its own timer; this only watches for the answers, for at most ten seconds.
        QEventLoop loop;
        QTimer watch;
        watch.setInterval(2);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QDir(out).entryList(QDir::Files).size() >= filesAtOnce || elapsed.elapsed() > 10'000)
                loop.quit();
        });
        watch.start();
        loop.exec();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);

        for (auto it = arrivals.begin(); it != arrivals.end(); ++it) {
            const qint64 answeredAt = modifiedNanoseconds(QDir(out).filePath(it.key()));
            if (answeredAt < 0) continue;
            ++answered;
            latencies.append(double(answeredAt - it.value()) / 1e6);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.isEmpty() ? 0.0 : latencies[qsizetype(std::ceil(p * double(latencies.size()))) - 1];
    };
    state.counters["answered"] = double(answered);
    state.counters["dropped"] = double(dropped);
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p95_ms"] = percentile(0.95);
    state.counters["max_ms"] = percentile(1.0);
}
BENCHMARK(FiftyCommandFilesAtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    return 0;
}

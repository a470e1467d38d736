// Writes the full-scale example data set (about 3.9 million rows) into a private temporary
// folder and prints the time it took and the peak memory of the process.

#include "BenchSupport.h"
#include "samples/VidozoData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

void fullDataSet(benchmark::State& state)
{
    QTemporaryDir folder; // made with mode 0700 under the user's temporary folder
    if (!folder.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        const auto result = kv::VidozoData::write(folder.filePath(u"data"_qs), false);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
    }
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder.filePath(u"data"_qs)).entryInfoList(QDir::Files))
        bytes += file.size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["written_MB"] = double(bytes) / (1024.0 * 1024.0);
}

BENCHMARK(fullDataSet)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    return 0;
}

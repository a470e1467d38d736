// Importing a generated CSV of one million rows (~100 MB) into a data file: the reading of the
// candidate from the file's head, then the streamed copy. Prints throughput and peak memory.

#include "import/TableImport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

QString generatedCsv(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("orders.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QByteArray chunk;
    chunk += "Id,Customer,Placed,Amount,Note,Done\n";
    for (int i = 0; i < 1'000'000; ++i) {
        chunk += QByteArray::number(i) + ",Customer number " + QByteArray::number(i % 5000) + ",2024-" +
                 QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                 QByteArray::number(1 + i % 28).rightJustified(2, '0') + "," + QByteArray::number(i % 10000) +
                 "." + QByteArray::number(i % 100).rightJustified(2, '0') +
                 ",\"a note, with a comma and some words to make the row longer\"," + (i % 2 ? "yes" : "no") +
                 "\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void importCsv(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = generatedCsv(folder);
    const double megabytes = double(QFileInfo(source).size()) / 1e6;
    const long before = peakKilobytes();
    for (auto _ : state) {
        const auto reading = kv::TableImport::read(source);
        if (!reading) {
            state.SkipWithError(reading.error().sentence().toUtf8().constData());
            return;
        }
        const auto written = kv::TableImport::writeCSV(source, reading->candidates.first(), *reading,
                                                       folder.filePath(QStringLiteral("data.csv")));
        if (!written) {
            state.SkipWithError(written.error().sentence().toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(*written);
    }
    state.counters["MB"] = megabytes;
    state.counters["MB_per_s"] =
        benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
}

} // namespace

BENCHMARK(importCsv)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

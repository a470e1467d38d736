// Importing a generated CSV of one million orders (about 110 MB, quoted notes with commas, non-ASCII
// cities): the reading of the candidate, then the streamed copy into a data file, timed in turns
// against the sqlite3 shell's .import of the same file. Prints both, their ratio and memory; then
// the same for a million rows of eight typed columns (dates, decimals, money with a currency sign).

#include "OrdersFile.h"
#include "ToolRace.h"

#include "import/TableImport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kv::bench;

namespace {

QString g_source;
QString g_typedSource;
QString g_destination;

bool importOnce(const QString& source = g_source)
{
    const auto reading = kv::TableImport::read(source);
    if (!reading) {
        std::fprintf(stderr, "%s\n", reading.error().sentence().toUtf8().constData());
        return false;
    }
    const auto written =
        kv::TableImport::writeCSV(source, reading->candidates.first(), *reading, g_destination);
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error().sentence().toUtf8().constData());
        return false;
    }
    return true;
}

void importCsv(benchmark::State& state)
{
    const double megabytes = double(QFileInfo(g_source).size()) / 1e6;
    for (auto _ : state)
        if (!importOnce()) state.SkipWithError("the import failed");
    state.counters["MB_per_s"] =
        benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(importCsv)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void importTypedCsv(benchmark::State& state)
{
    for (auto _ : state)
        if (!importOnce(g_typedSource)) state.SkipWithError("the import failed");
}

BENCHMARK(importTypedCsv)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    g_source = folder.filePath(u"orders.csv"_qs);
    g_destination = folder.filePath(u"data.csv"_qs);
    g_typedSource = folder.filePath(u"typed.csv"_qs);
    if (!writeOrdersCsv(g_source) || !writeTypedOrdersCsv(g_typedSource)) return 1;
    std::printf("source: %lld bytes; typed source: %lld bytes\n",
                static_cast<long long>(QFileInfo(g_source).size()),
                static_cast<long long>(QFileInfo(g_typedSource).size()));
    if (const auto typed = kv::TableImport::read(g_typedSource)) {
        std::printf("typed columns:");
        for (const auto& column : typed->candidates.first().columns)
            std::printf(" %s", kv::rawText(column.guess.type).toUtf8().constData());
        std::printf("\n");
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const long growth = memoryGrowthKiB([] { (void)importOnce(); });
    const QString database = folder.filePath(u"orders.db"_qs);
    const auto result = race(
        5, [] { (void)importOnce(); },
        [&] {
            QFile::remove(database);
            return pipelineSeconds(
                {{u"sqlite3"_qs, {database, u".import --csv %1 orders"_qs.arg(g_source)}}});
        });
    const auto typed = race(
        5, [] { (void)importOnce(g_typedSource); },
        [&] {
            QFile::remove(database);
            return pipelineSeconds(
                {{u"sqlite3"_qs, {database, u".import --csv %1 orders"_qs.arg(g_typedSource)}}});
        });
    printHeader();
    // With margin, so that a noisy machine does not decide the verdict.
    printRow("CSV import vs sqlite3 .import", result, "<= 0.35", result.ratio() <= 0.35);
    printRow("CSV import, 8 typed columns vs sqlite3", typed, "<= 0.35", typed.ratio() <= 0.35);
    std::printf("memory growth of one import: %ld KiB; data file %lld bytes\n", growth,
                static_cast<long long>(QFileInfo(g_destination).size()));
    return 0;
}

// Copying a generated SQLite table of one million rows into a data file, one statement stepped to
// its end with progress every 2,000 rows.

#include "import/TableImport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Makes a fresh database in a temporary folder and then times the reading of its candidates and
// the copy together, as one iteration. The table is built before the timed loop starts, so its
// cost stays out of the figure. A failure of either step ends the benchmark with that error's own
// sentence.
QString generatedDatabase(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(u"shop.sqlite"_qs);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // Row x is worked out from x alone, so each run copies the same data: x = 1 gives 'Customer
    // 1', '2024-01-02', 0.01 and 1. The day is 1 + x % 28, which stays within 01 to 28 and so is a
    // valid January date.
    sqlite3_exec(
        db,
        "CREATE TABLE orders(id INTEGER, customer TEXT, placed DATE, amount REAL, done BOOLEAN);"
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
        "INSERT INTO orders SELECT x, 'Customer ' || (x % 5000), '2024-01-' || printf('%02d', 1 + x % 28), "
        "x / 100.0, x % 2 FROM c;",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void copySqlite(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = generatedDatabase(folder);
    // Declared outside the loop, so it would add up over the iterations; with Iterations(1) it is
    // the count of one copy.
    qint64 progressCalls = 0;
    for (auto _ : state) {
        const auto reading = kv::TableImport::read(source);
        if (!reading) {
            state.SkipWithError(reading.error().sentence().toUtf8().constData());
            return;
        }
        const auto written = kv::TableImport::writeCSV(source, reading->candidates.first(), *reading,
                                                       folder.filePath(u"orders.csv"_qs), nullptr,
                                                       [&](qint64) { ++progressCalls; });
        if (!written) {
            state.SkipWithError(written.error().sentence().toUtf8().constData());
            return;
        }
        state.counters["rows"] = double(*written);
    }
    state.counters["progress_calls"] = double(progressCalls);
}

} // namespace

BENCHMARK(copySqlite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

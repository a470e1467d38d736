// Importing a generated CSV of one million rows through the project store: the reading, the copy
// into the project's data file in the background, the progress the sheet sees and the one change
// of the project at the end. Prints the time, the growth of peak memory, and how often and how
// evenly the progress arrived.

#include "BenchSupport.h"
#include "support/TaskResult.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/WorkProgress.h"
#include "store/PendingImport.h"
#include "store/ProjectStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

using namespace kv;

namespace {

constexpr int rowCount = 1'000'000;

// Writes the CSV and answers its path, or an empty string when the file can't be opened.
QString generatedCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QByteArray chunk = "Id,Customer,Placed,Amount,Note,Done\n";
    for (int i = 0; i < rowCount; ++i) {
        // Row 13 reads 13, Customer number 13, 2024-02-14, 13.13, the note, yes. Days stop at 28,
        // so each date exists in its month, and the quoted note holds a comma that must not split
        // the field.
        chunk += QByteArray::number(i) + ",Customer number " + QByteArray::number(i % 5000) + ",2024-" +
                 QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                 QByteArray::number(1 + i % 28).rightJustified(2, '0') + "," + QByteArray::number(i % 10000) +
                 "." + QByteArray::number(i % 100).rightJustified(2, '0') +
                 ",\"a note, with a comma and some words to make the row longer\"," + (i % 2 ? "yes" : "no") +
                 "\n";
        // Written out about a mebibyte at a time: holding the whole text would raise the peak
        // memory before the import starts and hide part of its growth.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

// The highest resident size so far, which Linux gives in kilobytes. It never falls, so only a rise
// above an earlier reading tells anything.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ImportMillionRowsThroughTheStore(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = generatedCsv(folder.filePath(u"orders.csv"_qs));
    const QString project = folder.filePath(u"Shop.kelvaster"_qs);
    QDir().mkpath(project);
    // Read after the CSV is written, so that generating it doesn't count as growth.
    const long before = peakKilobytes();
    qint64 reports = 0;
    qint64 longestGapMs = 0;
    // Starts at the maximum so that the first gap measured replaces it.
    qint64 shortestGapMs = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        ProjectStore store;
        store.setDocumentURL(project);
        QElapsedTimer sinceReport;
        QObject::connect(&store, &ProjectStore::workChanged, [&] {
            // The signal also comes when no work is left; that is no progress report.
            if (!store.work()) return;
            if (reports > 0) {
                longestGapMs = std::max(longestGapMs, sinceReport.elapsed());
                shortestGapMs = std::min(shortestGapMs, sinceReport.elapsed());
            }
            ++reports;
            sinceReport.restart();
        });
        // Only the copy's reports are counted: the reading's own work comes and goes before it.
        const bool read = kv::test::finish(store.prepareImport(source));
        reports = 0;
        if (!read || !store.pendingImport()) {
            state.SkipWithError("the file could not be read");
            return;
        }
        // Empty until the callback runs, which tells an import still under way from one that ended
        // with no tables.
        std::optional<QStringList> arrived;
        store.importChosenTables(*store.pendingImport(), [&](QStringList names) { arrived = names; });
        // The import reports back through this thread's event loop, so waiting without processing
        // events would never end. The short sleep keeps the wait from taking a whole core.
        while (!arrived) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        if (arrived->isEmpty())
            state.SkipWithError("nothing was imported");
        else
            benchmark::DoNotOptimize(store.project()->schema.tables.first().source.knownRowCount);
    }
    state.counters["rows"] = rowCount;
    state.counters["peak_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
    state.counters["progress_reports"] = double(reports);
    // A gap needs two reports; with fewer, zero stands in for the starting maximum.
    state.counters["shortest_gap_ms"] = reports > 1 ? double(shortestGapMs) : 0;
    state.counters["longest_gap_ms"] = double(longestGapMs);
}
// One iteration, because the peak belongs to the whole process and a second import would hardly
// raise it. Real time, because the copy runs in the background, outside this thread's processor
// time.
BENCHMARK(ImportMillionRowsThroughTheStore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, as the import's wait processes its events.
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    return 0;
}

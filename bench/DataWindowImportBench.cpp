// The data window on one million rows: importing the generated orders CSV through the import sheet
// against the same copy through the store alone (how often the sheet's footer heard of progress and
// how long the window's event loop was ever kept from answering), and opening the data sheet on the
// project that holds the imported table. Run offscreen.

#include "support/TaskResult.h"
#include "OrdersFile.h"
#include "preview/WorkProgress.h"

#include "designer/data/DataSheetView.h"
#include "designer/data/ImportSheetView.h"
#include "designer/kit/ChromeButton.h"
#include "store/ProjectStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace kv;

namespace {

// Measures importing the orders CSV and opening a data sheet on the result. One generated file
// serves all three benchmarks, while each import goes into a new store in a temporary folder of
// its own. The first benchmark imports through the store directly, the second drives the same
// store through the sheet's import button and watches progress, and the third imports once untimed
// and then times only the sheet. The waits run through dataWindowSpin, which keeps the event loop
// turning so that results can arrive.
struct DataWindowBenchFiles
{
    QTemporaryDir folder;
    QString source;
    DataWindowBenchFiles()
    {
        source = folder.filePath(u"orders.csv"_qs);
        if (!bench::writeOrdersCsv(source)) source.clear();
    }
};

// The file is written at the first call, which each benchmark makes before its timed loop, and it
// stays until the program ends.
DataWindowBenchFiles& dataWindowBenchFiles()
{
    static DataWindowBenchFiles files;
    return files;
}

// Turns the event loop until the condition holds; the longest time one turn took, in ms.
qint64 dataWindowSpin(const std::function<bool()>& done)
{
    qint64 longest = 0;
    QElapsedTimer turn;
    while (!done()) {
        turn.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The 10 ms limit is checked between events and cannot interrupt a handler. One that
        // blocks for 80 ms therefore shows up as a turn of at least 80, while the sleep below is
        // left out.
        longest = std::max(longest, turn.elapsed());
        QThread::msleep(1);
    }
    return longest;
}

void ImportThroughTheStoreAlone(benchmark::State& state)
{
    auto& files = dataWindowBenchFiles();
    for (auto _ : state) {
        // A new folder and store for each pass, so the import starts from an empty project.
        QTemporaryDir project;
        ProjectStore store;
        store.setDocumentURL(project.path());
        kv::test::finish(store.prepareImport(files.source));
        if (!store.pendingImport()) return state.SkipWithError("the file could not be read");
        std::optional<QStringList> arrived;
        store.importChosenTables(*store.pendingImport(), [&](QStringList names) { arrived = names; });
        dataWindowSpin([&] { return arrived.has_value(); });
        if (arrived->isEmpty()) state.SkipWithError("nothing was imported");
    }
}
// Real time, because the file is read on a worker, whose work the main thread's processor time
// would not show.
BENCHMARK(ImportThroughTheStoreAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImportThroughTheImportSheet(benchmark::State& state)
{
    auto& files = dataWindowBenchFiles();
    qint64 longestTurn = 0;
    qint64 reports = 0;
    qint64 longestGap = 0;
    for (auto _ : state) {
        QTemporaryDir project;
        ProjectStore store;
        store.setDocumentURL(project.path());
        DataSheetView sheet(store);
        sheet.resize(1100, 720);
        sheet.show();
        sheet.dropFiles({files.source});
        // The file is read on a worker; the import sheet opens when it is back.
        dataWindowSpin([&] { return !store.isReadingImport(); });
        auto* importSheet = sheet.importSheet();
        if (!importSheet) return state.SkipWithError("no import sheet");
        QElapsedTimer sinceReport;
        QString lastFooter;
        // Connected before the click, so that the first report of the import is counted too.
        QObject::connect(&store, &ProjectStore::workChanged, [&] {
            const QString footer = importSheet->footerLabel()->text();
            // Counts only changes a person could see: a signal that leaves the footer's text as it
            // was, or that comes when no work is running, is ignored.
            if (!store.work() || footer == lastFooter) return;
            // The first report has no predecessor, so it only starts the clock. Reports at 0, 120
            // and 400 ms make three reports with a longest gap of 280.
            if (reports > 0) longestGap = std::max(longestGap, sinceReport.elapsed());
            lastFooter = footer;
            ++reports;
            sinceReport.restart();
        });
        importSheet->importButton()->click();
        // The import counts as over when the store no longer holds a pending one; whether a table
        // came of it is checked next.
        longestTurn = std::max(longestTurn, dataWindowSpin([&] { return !store.pendingImport(); }));
        if (store.project()->schema.tables.isEmpty()) state.SkipWithError("nothing was imported");
    }
    state.counters["progress_reports"] = double(reports);
    state.counters["longest_progress_gap_ms"] = double(longestGap);
    state.counters["longest_event_loop_turn_ms"] = double(longestTurn);
}
BENCHMARK(ImportThroughTheImportSheet)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenTheDataSheetOnAMillionRowTable(benchmark::State& state)
{
    // The import stays outside the loop, so its cost is not in the result and the five passes open
    // the same table.
    auto& files = dataWindowBenchFiles();
    QTemporaryDir project;
    ProjectStore store;
    store.setDocumentURL(project.path());
    kv::test::finish(store.prepareImport(files.source));
    if (!store.pendingImport()) return state.SkipWithError("the file could not be read");
    std::optional<QStringList> arrived;
    store.importChosenTables(*store.pendingImport(), [&](QStringList names) { arrived = names; });
    dataWindowSpin([&] { return arrived.has_value(); });
    for (auto _ : state) {
        // Built anew in each pass, so the time covers construction, layout, the first painting and
        // the sheet's destruction. Nothing here waits for the file to be fully indexed.
        DataSheetView sheet(store);
        sheet.resize(1100, 720);
        sheet.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet.grab());
    }
}
BENCHMARK(OpenTheDataSheetOnAMillionRowTable)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Needed before the QApplication below, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

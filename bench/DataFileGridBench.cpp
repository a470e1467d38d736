// The data sheet's grid on a table of one million rows kept in a data file: opening the sheet and
// showing its first page, jumping to row 900,000, scrolling a page, and how far memory grows while
// the whole table is scrolled through, beside the sqlite3 command line asked for the same pages of
// the same rows in a database. Run offscreen.

#include "support/TaskResult.h"
#include "OrdersFile.h"
#include "ToolRace.h"

#include "designer/data/BandedTable.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/SampleRows.h"
#include "store/PendingImport.h"
#include "store/ProjectStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using namespace kv;

namespace {

// Times the data sheet's grid on an imported orders table and compares three of its steps with
// sqlite3 reading the same rows. DataFileGridProject does the import once, and the benchmark then
// opens a fresh sheet on its store in each round. Within a round the order matters: the first page
// is timed, then the wait until the model is whole, and only then the jump and the page step,
// which need row 900,000 to exist. The first round also scrolls through the table to measure
// memory. Medians over the rounds go to the counters and to the printed table of goals.
constexpr int gridRounds = 7;
constexpr int gridRowsAsked = 40; // about what the grid shows at 720 points high

// The constructor does the whole preparation, and each early return leaves ready false, which
// makes the benchmark skip. The folder is declared before the store, so it is destroyed after it
// and the files outlast the store that uses them.
struct DataFileGridProject
{
    QTemporaryDir folder;
    QString source;
    QString database;
    ProjectStore store;
    bool ready = false;

    DataFileGridProject()
    {
        source = folder.filePath(u"orders.csv"_qs);
        if (!bench::writeOrdersCsv(source)) return;
        const QString project = folder.filePath(u"Shop.kelvaster"_qs);
        QDir().mkpath(project);
        store.setDocumentURL(project);
        if (!kv::test::finish(store.prepareImport(source))) return;
        // Empty until the callback has run, which keeps "not finished yet" apart from an import
        // that finished with no tables. The second case is treated as a failure below.
        std::optional<QStringList> arrived;
        store.importChosenTables(*store.pendingImport(), [&](QStringList names) { arrived = names; });
        while (!arrived) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        if (arrived->isEmpty()) return;
        // The same rows in a database, as the command line would be given them.
        database = folder.filePath(u"orders.db"_qs);
        const QString dataFile = *store.tableDataFile(store.project()->schema.tables.first());
        // A negative time means the command failed. Clearing the path then drops only the
        // comparison: ready still becomes true, and sqliteSeconds answers -1 for each query.
        if (bench::pipelineSeconds({{u"sqlite3"_qs, {database, u".import --csv "_qs + dataFile + u" orders"_qs}}}) < 0)
            database.clear();
        ready = true;
    }
};

// Returns only once done() holds, so the condition must be one that handling events or background
// work will bring about. The short sleep keeps the wait from occupying a core.
void spinUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// Each call runs the sqlite3 command afresh, so its start and its opening of the database are part
// of the time. Offset 900,000 asks for rows 900,000 to 900,039, counted from zero.
double sqliteSeconds(const QString& database, qint64 offset)
{
    if (database.isEmpty()) return -1;
    return bench::pipelineSeconds(
        {{u"sqlite3"_qs, {database, u"SELECT * FROM orders LIMIT %1 OFFSET %2"_qs.arg(gridRowsAsked).arg(offset)}}});
}

void BrowseAMillionRowDataFile(benchmark::State& state)
{
    // Static, so the import happens once, on the first call and before the timed loop. That call
    // comes from main after QApplication exists, which the event processing in the constructor
    // relies on.
    static DataFileGridProject project;
    if (!project.ready) return state.SkipWithError("the orders could not be imported");
    std::vector<double> open, whole, jump, page, toolOpen, toolJump, toolPage;
    long growthWhileScrolling = 0;
    long growthFromOpening = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        for (int round = 0; round < gridRounds; ++round) {
            // Read before the sheet exists, so that growthFromOpening includes the sheet and its
            // index, while growthWhileScrolling starts from a later reading.
            const long before = bench::statusKiB("VmRSS:");
            std::unique_ptr<DataSheetView> sheet;
            QElapsedTimer timer;
            timer.start();
            sheet = std::make_unique<DataSheetView>(project.store);
            sheet->resize(1100, 720);
            sheet->show();
            QCoreApplication::processEvents();
            // Grabbing renders the sheet into a pixmap, so the time covers real painting and not
            // just the creation of the widgets.
            benchmark::DoNotOptimize(sheet->grab());
            open.push_back(double(timer.nsecsElapsed()) / 1e9);
            auto* grid = sheet->grid();
            auto* model = grid->fileModel();
            auto* view = grid->view();
            // The timer keeps running from the opening, so the "whole" time includes the first
            // page and is not the indexing alone.
            spinUntil([&] { return model->isWhole(); });
            // The view lays the added rows out at its next turn of the event loop.
            QCoreApplication::processEvents();
            whole.push_back(double(timer.nsecsElapsed()) / 1e9);
            rows = model->rowCount();

            jump.push_back(bench::secondsOf([&] {
                view->scrollTo(model->index(900000, 0), QAbstractItemView::PositionAtTop);
                benchmark::DoNotOptimize(view->viewport()->grab());
            }));
            if (round == 0)
                std::printf("rows %lld, problem \"%s\"\n", static_cast<long long>(rows),
                            qPrintable(model->problem()));
            // A jump that did not bring the row into view would give a time for the wrong work, so
            // the benchmark stops instead of reporting it.
            if (!view->viewport()->rect().intersects(view->visualRect(model->index(900000, 0))))
                return state.SkipWithError("the jump missed");
            if (round == 0) std::printf("row at the top after the jump: %d\n", view->indexAt(QPoint(4, 4)).row());
            page.push_back(bench::secondsOf([&] {
                view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                benchmark::DoNotOptimize(view->viewport()->grab());
            }));
            // The same three places as the grid: the first rows, those from 900,000, and the next
            // forty from 900,040.
            toolOpen.push_back(sqliteSeconds(project.database, 0));
            toolJump.push_back(sqliteSeconds(project.database, 900000));
            toolPage.push_back(sqliteSeconds(project.database, 900000 + gridRowsAsked));

            // Done after this round's times are taken, so the long scroll cannot slow them, and
            // only once, since later rounds would start from memory that has already grown.
            if (round == 0) {
                // Every row of the table passes the screen, a page of the file at a time.
                const long scrolling = bench::statusKiB("VmRSS:");
                long peak = scrolling;
                auto* bar = view->verticalScrollBar();
                for (int top = 0; top < rows; top += int(DataFileRowsModel::pageRows)) {
                    bar->setValue(top);
                    benchmark::DoNotOptimize(view->viewport()->grab());
                    // Memory is read at every 64th step, at pages 0, 64, 128 and so on, to keep
                    // the readings few. The reading after the loop covers the steps since the last
                    // one.
                    if (top % (DataFileRowsModel::pageRows * 64) == 0)
                        peak = std::max(peak, bench::statusKiB("VmRSS:"));
                }
                peak = std::max(peak, bench::statusKiB("VmRSS:"));
                growthWhileScrolling = peak - scrolling;
                growthFromOpening = peak - before;
            }
        }
    }
    // Takes seconds and gives milliseconds. The median of the seven rounds is the fourth in order,
    // so one slow round does not move it much.
    const auto ms = [](const std::vector<double>& values) { return bench::median(values) * 1000; };
    state.counters["rows"] = double(rows);
    state.counters["open_first_page_ms"] = ms(open);
    state.counters["whole_index_ms"] = ms(whole);
    state.counters["jump_to_900000_ms"] = ms(jump);
    state.counters["page_down_ms"] = ms(page);
    state.counters["memory_growth_scrolling_MiB"] = double(growthWhileScrolling) / 1024;
    state.counters["memory_growth_from_opening_MiB"] = double(growthFromOpening) / 1024;

    bench::printHeader();
    // The goal is in seconds, so 0.080 prints as "< 80 ms". The verdict compares only the grid's
    // time with the goal; sqlite3's time is shown beside it and decides nothing.
    const auto row = [](const char* what, double ours, double tool, double goal) {
        const bench::RaceResult result{ours, tool};
        char goalText[64];
        std::snprintf(goalText, sizeof goalText, "< %.0f ms", goal * 1000);
        bench::printRow(what, result, goalText, ours < goal);
    };
    // With margin under the 100 ms a person takes for at once, so that a noisy machine does not
    // decide the verdict.
    row("open the sheet, first page shown", bench::median(open), bench::median(toolOpen), 0.080);
    row("jump to row 900,000", bench::median(jump), bench::median(toolJump), 0.050);
    row("scroll a page", bench::median(page), bench::median(toolPage), 0.050);
    std::printf("whole file indexed after %.1f ms; memory growth %.1f MiB scrolling through %lld rows "
                "(%.1f MiB counting the index)\n",
                ms(whole), double(growthWhileScrolling) / 1024, static_cast<long long>(rows),
                double(growthFromOpening) / 1024);
}
// One iteration is enough because the rounds repeat inside it. The framework's own time spans all
// of them, queries and scrolling included, so the counters are the figures to read.
BENCHMARK(BrowseAMillionRowDataFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, because the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

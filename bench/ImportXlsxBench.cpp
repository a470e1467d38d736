// Reading a generated workbook of 100,000 rows by 10 columns: the candidates, then every row again,
// timed in turns against a JavaScript spreadsheet library (SheetJS's "xlsx" package under node)
// turning the sheet into CSV. Prints both, their ratio and memory.
//
// The library is looked for in the folder KV_BENCH_NODE_MODULES names, else in
// build/bench-node/node_modules (npm install --prefix build/bench-node xlsx).

#include "OrdersFile.h"
#include "ToolRace.h"

#include "import/TableImport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kv::bench;

namespace {

// Writes one workbook and puts each measurement through the same reading of it: the registered
// benchmark, the row count, the memory growth and the race against node. The path is a global,
// which lets the benchmark function and the captureless lambdas reach it, so main must set it and
// write the workbook before any of them runs.
QString g_source;

// Opens the source twice: once for its candidates, then for all rows of the first candidate,
// guided by what the first reading found. On failure rowCount is left untouched, so the caller's
// starting value remains.
bool readOnce(qint64* rowCount = nullptr)
{
    const auto reading = kv::TableImport::read(g_source);
    if (!reading) {
        std::fprintf(stderr, "%s\n", reading.error().sentence().toUtf8().constData());
        return false;
    }
    const auto rows =
        kv::TableImport::readRows(g_source, reading->candidates.first(), *reading, kv::TableImport::allRows);
    if (!rows) {
        std::fprintf(stderr, "%s\n", rows.error().sentence().toUtf8().constData());
        return false;
    }
    if (rowCount) *rowCount = rows->size();
    return true;
}

void readWorkbook(benchmark::State& state)
{
    for (auto _ : state)
        if (!readOnce()) state.SkipWithError("the reading failed");
}

BENCHMARK(readWorkbook)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An empty variable counts as unset. The path is only tidied as text and may name a folder that
// does not exist; main looks for the library itself.
QString nodeModules()
{
    const QString named = qEnvironmentVariable("KV_BENCH_NODE_MODULES");
    if (!named.isEmpty()) return named;
    QDir dir(QCoreApplication::applicationDirPath());
    // build/<kind>/bench → build/bench-node/node_modules
    return QDir::cleanPath(dir.filePath(u"../../bench-node/node_modules"_qs));
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before nodeModules() asks for the application's folder.
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    g_source = folder.filePath(u"orders.xlsx"_qs);
    if (!writeOrdersWorkbook(g_source)) return 1;
    std::printf("workbook: %lld bytes\n", static_cast<long long>(QFileInfo(g_source).size()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    qint64 rows = 0;
    readOnce(&rows);
    const long growth = memoryGrowthKiB([] { (void)readOnce(); });
    const QString modules = nodeModules();
    const QString script = folder.filePath(u"tocsv.js"_qs);
    {
        // The enclosing block ends the file's life, which flushes and closes the script before
        // node is started on it.
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        // Under node, argv[0] and argv[1] are node and the script, so the modules folder is
        // argv[2] and the workbook argv[3]. Only the total length is printed, which keeps the CSV
        // text itself out of the pipe.
        file.write(
            "const XLSX = require(process.argv[2] + '/xlsx');\n"
            "const book = XLSX.readFile(process.argv[3]);\n"
            "let size = 0;\n"
            "for (const name of book.SheetNames) size += XLSX.utils.sheet_to_csv(book.Sheets[name]).length;\n"
            "process.stdout.write(String(size));\n");
    }
    const bool haveLibrary = QFileInfo::exists(modules + u"/xlsx"_qs);
    const auto result = race(
        5, [] { (void)readOnce(); },
        [&] {
            // Without the library node is not started, and a negative figure stands in for the
            // time.
            if (!haveLibrary) return -1.0;
            return pipelineSeconds({{u"node"_qs, {script, modules, g_source}}});
        });
    printHeader();
    // The verdict needs both conditions; growth is in KiB, so the limit is 150 * 1024 = 153,600.
    // The goal's text is separate from the test, so change them together.
    printRow("workbook read vs xlsx (node) sheet to CSV", result, "<= 0.2, < 150 MB",
             result.ratio() <= 0.2 && growth < 150 * 1024);
    std::printf("rows read again: %lld; memory growth of one reading: %ld KiB\n",
                static_cast<long long>(rows), growth);
    return 0;
}

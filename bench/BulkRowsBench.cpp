// Reading a big data file: count, contains, equals, the rows a search returns (all at once, a
// search that keeps its hits as places and builds the first page, and every hit of a broad search
// written out or streamed row by row from its places), the first 20,000 in a column's
// order and a page deep inside, on a generated file of one million rows (about 110 MB, quoted notes with
// commas, non-ASCII cities), each timed in turns against the command-line tool a person would use.

#include "OrdersFile.h"
#include "ToolRace.h"

#include "storage/BulkRows.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace kv;
using namespace kv::bench;

namespace {

// Besides sizing the data file, this bounds the fixed positions used further down: the page that
// starts at row 500,000 and the 20,000 top rows both need a file at least that long. It is also
// passed to containing and matching when every hit is to be built.
constexpr int rowCount = 1'000'000;
// Handed to most races as the number of turns. The two races that build every matching row use 3
// instead, and the process comparison doubles this to 10 runs per side.
constexpr int rounds = 5;
// Set in main before any benchmark runs. As a namespace-scope variable it needs no capture, so
// lambdas with an empty capture list can still read it.
QString g_path;

// Describes the columns of the generated file to BulkRows. The order matters beyond this function:
// amount is the third entry, and the sort command in main picks the same column by position with
// -k3,3.
DatabaseTable benchTable()
{
    DatabaseTable table;
    table.name = u"Orders"_qs;
    const std::pair<const char*, ColumnType> columns[] = {{"id", ColumnType::integer},
                                                          {"customer", ColumnType::text},
                                                          {"amount", ColumnType::decimal},
                                                          {"city", ColumnType::text},
                                                          {"note", ColumnType::text}};
    for (const auto& [name, type] : columns) {
        DatabaseColumn column;
        column.name = QString::fromLatin1(name);
        column.type = type;
        table.columns.append(column);
    }
    table.source.kind = TableSource::Kind::file;
    return table;
}

const QString rareNeedle = u"customer 00123"_qs;

// DoNotOptimize makes the result count as used, so the compiler cannot drop the call. The other
// benchmarks here rely on it in the same way.
void BM_Count(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::countRows(g_path, true));
}

// The table is built before the loop, so its cost stays out of the timing. The arguments 500'000
// and 50 are the ones raced against sed in main; change them together.
void BM_Page(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::read(g_path, table, 500'000, 50));
}

// Uses the same column, flag and row number as the race against sort and head in main, so the two
// timings describe the same work.
void BM_Top(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::topRows(g_path, table, u"amount"_qs, true, 20'000));
}

void BM_ContainsRare(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::countContaining(g_path, table, u"customer"_qs, rareNeedle));
}

void BM_ContainsBroad(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::countContaining(g_path, table, u"city"_qs, u"berg"_qs));
}

void BM_Equals(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::countMatching(g_path, table, u"city"_qs, u"Berlin"_qs));
}

// What the data window does with a search: find every hit, build the rows of the first page.
constexpr qint64 shownRows = 50;

// Both steps are inside the timed loop, the search through the whole file and the building of the
// first rows, because a user waits for both. Compare with BM_ContainsBroad, which only counts the
// same hits.
void BM_ContainsBroadFirstPage(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state) {
        const auto hits = BulkRows::findContaining(g_path, table, u"city"_qs, u"berg"_qs);
        benchmark::DoNotOptimize(BulkRows::hitRows(g_path, table, *hits, 0, shownRows));
    }
}

// Registration happens before main starts, but nothing runs until RunSpecifiedBenchmarks, when
// g_path is set. Iterations(1) fixes a single pass for this, BM_Page and BM_Top; for the others
// the library repeats the loop until the timing is long enough.
BENCHMARK(BM_Count)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ContainsRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsBroad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsBroadFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Top)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The order is data file, library benchmarks, answers, memory growth, then the races, whose
// verdicts use the memory figures taken earlier. The return value is 1 when the folder or the data
// file cannot be made; once the table is printed it is 0, whether or not the bounds were met.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder; // private to this user (mode 0700), removed at the end
    if (!folder.isValid()) return 1;
    g_path = folder.filePath(u"orders.csv"_qs);
    // Everything below reads this file, so a failed write ends the run here. The folder's
    // destructor then removes what was written.
    if (!writeOrdersCsv(g_path, rowCount)) return 1;
    std::printf("data file: %lld bytes, %d rows\n", static_cast<long long>(QFileInfo(g_path).size()),
                rowCount);

    // Takes the library's own flags, such as --benchmark_filter, out of argv. They choose among
    // the registered benchmarks only; the answers and races below run regardless.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const DatabaseTable table = benchTable();
    const QString city = u"city"_qs;
    // Returns a closure for race to call once per turn. The inner lambda copies needle, since the
    // outer parameter is only a reference and often to a temporary. The flags mean fixed string,
    // ignore case and print the number of matching lines, the closest match to a counting search.
    const auto grepCount = [](const QString& needle) {
        return [needle] {
            return pipelineSeconds({{u"grep"_qs, {u"-F"_qs, u"-i"_qs, u"-c"_qs, needle, g_path}}});
        };
    };

    // The answers first, so that a reader can see the operations agree with the tools' counts.
    std::printf(
        "\nanswers: count %lld, contains \"%s\" %lld, contains \"berg\" %lld, equals \"Berlin\" %lld\n",
        static_cast<long long>(BulkRows::countRows(g_path, true).value_or(-1)),
        rareNeedle.toUtf8().constData(),
        static_cast<long long>(
            BulkRows::countContaining(g_path, table, u"customer"_qs, rareNeedle).value_or(-1)),
        static_cast<long long>(BulkRows::countContaining(g_path, table, city, u"berg"_qs).value_or(-1)),
        static_cast<long long>(BulkRows::countMatching(g_path, table, city, u"Berlin"_qs).value_or(-1)));
    // The tools' own answers, from the same runs that are timed below.
    const auto toolAnswer = [](const std::vector<Command>& commands) {
        QByteArray output;
        // A negative time marks a failed pipeline. The dash then appears in the printed line in
        // place of a number.
        if (pipelineSeconds(commands, &output) < 0) return QByteArray("-");
        return output.trimmed();
    };
    const auto grepAnswer = [&](const QString& needle) {
        return toolAnswer({{u"grep"_qs, {u"-F"_qs, u"-i"_qs, u"-c"_qs, needle, g_path}}});
    };
    // wc prints the count followed by the path, so the text is cut at spaces and the first piece
    // kept: "1000001 /tmp/x/orders.csv" gives "1000001", one more than the million rows because of
    // the header. The temporaries behind constData live until this printf call ends.
    std::printf("the tools: wc -l %s, grep -F -i -c \"%s\" %s, \"berg\" %s, \"Berlin\" %s (lines, with the "
                "header and the values anywhere in a line)\n",
                toolAnswer({{u"wc"_qs, {u"-l"_qs, g_path}}}).split(' ').value(0).constData(),
                rareNeedle.toUtf8().constData(), grepAnswer(rareNeedle).constData(),
                grepAnswer(u"berg"_qs).constData(), grepAnswer(u"Berlin"_qs).constData());
    // The result is kept because the verdict of the matching race below combines it with the time
    // ratio. The same holds for the other growth figures except topKiB, which is only printed.
    const long broadKiB =
        memoryGrowthKiB([&] { (void)BulkRows::countContaining(g_path, table, city, u"berg"_qs); });
    const long equalsKiB =
        memoryGrowthKiB([&] { (void)BulkRows::countMatching(g_path, table, city, u"Berlin"_qs); });
    const long topKiB =
        memoryGrowthKiB([&] { (void)BulkRows::topRows(g_path, table, u"amount"_qs, true, 20'000); });
    std::printf("memory growth: contains broad %ld KiB, equals %ld KiB, top 20,000 %ld KiB\n", broadKiB,
                equalsKiB, topKiB);
    // Runs the paged form of a search: find all places, then build only the first shownRows rows.
    // The flag picks substring search or equality. Memory measurements and races share it, so both
    // describe the same work.
    const auto firstPage = [&](bool contains, const QString& value) {
        const auto hits = contains ? BulkRows::findContaining(g_path, table, city, value)
                                   : BulkRows::findMatching(g_path, table, city, value);
        return BulkRows::hitRows(g_path, table, *hits, 0, shownRows);
    };
    // The counterpart of firstPage: the same search with every matching row built at once.
    // Printing the two figures side by side shows what keeping places instead of rows saves.
    const long allBroadKiB =
        memoryGrowthKiB([&] { (void)BulkRows::containing(g_path, table, city, u"berg"_qs, rowCount); });
    const long allEqualsKiB =
        memoryGrowthKiB([&] { (void)BulkRows::matching(g_path, table, city, u"Berlin"_qs, rowCount); });
    const long pagedBroadKiB = memoryGrowthKiB([&] { (void)firstPage(true, u"berg"_qs); });
    const long pagedEqualsKiB = memoryGrowthKiB([&] { (void)firstPage(false, u"Berlin"_qs); });
    std::printf("memory growth, rows returned: contains broad %ld KiB (paged %ld KiB), equals %ld KiB "
                "(paged %ld KiB)\n",
                allBroadKiB, pagedBroadKiB, allEqualsKiB, pagedEqualsKiB);
    // Without -c grep puts out every matching line, which is the fair opponent for operations that
    // deliver rows and not just a number.
    const auto grepLines = [](const QString& needle) {
        return [needle] { return pipelineSeconds({{u"grep"_qs, {u"-F"_qs, u"-i"_qs, needle, g_path}}}); };
    };

    printHeader();
    // race takes the number of turns, our operation and then the tool. Ours returns nothing, while
    // the tool's lambda returns the seconds reported by pipelineSeconds.
    const auto count = race(
        rounds, [&] { (void)BulkRows::countRows(g_path, true); },
        [] {
            return pipelineSeconds({{u"wc"_qs, {u"-l"_qs, g_path}}});
        });
    // The bound is given twice, as text for the table and as the condition that decides. Nothing
    // ties the two together, so a changed limit has to be changed in both places, here and in
    // every printRow below.
    printRow("BulkRows count vs wc -l", count, "<= 1.5", count.ratio() <= 1.5);

    // The count as a program of its own, start-up included, against wc -l: the wall time and the
    // processor time (user and system) of each process, from the same runs.
    {
        // KV_COUNT_ROWS has to be defined by the build as a string literal, because QStringLiteral
        // accepts nothing else. The program gets the data file as its single argument.
        const std::vector<Command> ours{{QStringLiteral(KV_COUNT_ROWS), {g_path}}};
        const std::vector<Command> tool{{u"wc"_qs, {u"-l"_qs, g_path}}};
        QByteArray ourAnswer;
        // Hides the lambda of the same name until the end of this block.
        QByteArray toolAnswer;
        // These two runs only fetch the answers for the line below; the times they return are not
        // used.
        pipelineSeconds(ours, &ourAnswer);
        pipelineSeconds(tool, &toolAnswer);
        std::printf("count as a process: %s (wc -l: %s)\n", ourAnswer.trimmed().split(' ').value(0).constData(),
                    toolAnswer.trimmed().split(' ').value(0).constData());
        // Index 0 is our program and index 1 is wc, in both arrays. The side variable in the loop
        // and the order of the medians below follow the same numbering.
        std::vector<double> wall[2];
        std::vector<double> cpu[2];
        // Ten passes, each running our program and then wc, so twenty processes in all.
        // Alternating spreads a change in the machine's load over both sides instead of charging
        // it to one.
        for (int i = 0; i < rounds * 2; ++i)
            for (int side = 0; side < 2; ++side) {
                double seconds = -1;
                // One run yields both figures: childCpuSecondsOf returns the processor time, and
                // the lambda stores the wall time in seconds on the way. The wall time can
                // therefore be pushed only after this call.
                cpu[side].push_back(childCpuSecondsOf([&] { seconds = pipelineSeconds(side ? tool : ours); }));
                wall[side].push_back(seconds);
            }
        // Medians keep a single stalled run from moving the result, as a mean would let it.
        const RaceResult wholeWall{median(wall[0]), median(wall[1])};
        const RaceResult wholeCpu{median(cpu[0]), median(cpu[1])};
        // The processor time decides, with margin: a busy machine stretches the wall time.
        printRow("count as a process vs wc -l, wall", wholeWall, "<= 1.5", wholeWall.ratio() <= 1.5);
        printRow("count as a process vs wc -l, processor", wholeCpu, "<= 1.4", wholeCpu.ratio() <= 1.4);
    }

    const auto rare = race(
        rounds, [&] { (void)BulkRows::countContaining(g_path, table, u"customer"_qs, rareNeedle); },
        grepCount(rareNeedle));
    printRow("contains, rare value vs grep -F -i -c", rare, "<= 2", rare.ratio() <= 2);

    const auto broad = race(
        rounds, [&] { (void)BulkRows::countContaining(g_path, table, city, u"berg"_qs); },
        grepCount(u"berg"_qs));
    // Both conditions must hold. Memory is in KiB, so 64 * 1024 = 65,536 stands for the 64 MB in
    // the text: a growth of 65,535 passes and 65,536 does not.
    printRow("contains, broad value vs grep -F -i -c", broad, "<= 3, < 64 MB",
             broad.ratio() <= 3 && broadKiB < 64 * 1024);

    const auto equals = race(
        rounds, [&] { (void)BulkRows::countMatching(g_path, table, city, u"Berlin"_qs); },
        grepCount(u"Berlin"_qs));
    printRow("equals vs grep -F -i -c", equals, "<= 3, < 64 MB",
             equals.ratio() <= 3 && equalsKiB < 64 * 1024);

    // The rows themselves, against grep writing the lines to a file: every row built at once, then
    // the hits kept as places and the first page built.
    const auto allBroad = race(
        3, [&] { (void)BulkRows::containing(g_path, table, city, u"berg"_qs, rowCount); },
        grepLines(u"berg"_qs));
    printRow("rows containing broad, all built vs grep -F -i", allBroad, "<= 3, < 64 MB",
             allBroad.ratio() <= 3 && allBroadKiB < 64 * 1024);
    const auto pagedBroad = race(
        rounds, [&] { (void)firstPage(true, u"berg"_qs); }, grepLines(u"berg"_qs));
    printRow("rows containing broad, paged vs grep -F -i", pagedBroad, "<= 3, < 64 MB",
             pagedBroad.ratio() <= 3 && pagedBroadKiB < 64 * 1024);
    const auto allEquals = race(
        3, [&] { (void)BulkRows::matching(g_path, table, city, u"Berlin"_qs, rowCount); },
        grepLines(u"Berlin"_qs));
    printRow("rows equal, all built vs grep -F -i", allEquals, "<= 3, < 64 MB",
             allEquals.ratio() <= 3 && allEqualsKiB < 64 * 1024);
    const auto pagedEquals = race(
        rounds, [&] { (void)firstPage(false, u"Berlin"_qs); }, grepLines(u"Berlin"_qs));
    printRow("rows equal, paged vs grep -F -i", pagedEquals, "<= 3, < 64 MB",
             pagedEquals.ratio() <= 3 && pagedEqualsKiB < 64 * 1024);

    // Every hit of a broad search kept as places, then written out as the file's lines (what an
    // export of the hits does) or handed out row by row (what a list shown or an answer sent
    // reads), against grep writing the same lines to a file.
    const QString written = QDir(QFileInfo(g_path).path()).filePath(u"hits.csv"_qs);
    // Returns the number of hits, or -1 when the search gives no result, the output file does not
    // open or writeLines reports an error.
    const auto writeAll = [&](bool contains, const QString& value) {
        const auto found = contains ? BulkRows::searchContaining(g_path, table, city, value)
                                    : BulkRows::searchMatching(g_path, table, city, value);
        // Every call reuses one path and truncates it, so a run never leaves lines of an earlier,
        // longer result behind. The file is closed, and its buffer flushed, when the function
        // returns, which lets the comparison below read it complete.
        QFile out(written);
        if (!found || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return qint64(-1);
        // A result that tests true means failure here, not success.
        if (found->writeLines(out)) return qint64(-1);
        return found->size();
    };
    // Adds up the cells of every row handed out, so the rows are really received and looked at. A
    // search without a result gives 0 here, unlike the -1 of writeAll.
    const auto streamAll = [&](bool contains, const QString& value) {
        const auto found = contains ? BulkRows::searchContaining(g_path, table, city, value)
                                    : BulkRows::searchMatching(g_path, table, city, value);
        qint64 cells = 0;
        if (found) (void)found->forEachRow([&](const QStringList& row) {
                cells += row.size();
                return true;
            });
        return cells;
    };
    // Checks the output once for each kind of search before it is timed. Both results are held in
    // memory whole and compared byte for byte, so order and line endings count too. grep looks at
    // the entire line and ignores case, so the two agree only if the value occurs in no other
    // column and, for equality, in no longer city name.
    for (const auto& [contains, value] : {std::pair{true, u"berg"_qs}, std::pair{false, u"Berlin"_qs}}) {
        const qint64 hits = writeAll(contains, value);
        QFile ours(written);
        ours.open(QIODevice::ReadOnly);
        const QByteArray ourLines = ours.readAll();
        // Hides the grepLines lambda inside this loop; the races after the loop use the lambda
        // again.
        QByteArray grepLines;
        pipelineSeconds({{u"grep"_qs, {u"-F"_qs, u"-i"_qs, value, g_path}}}, &grepLines);
        // writeAll does not hand out its hits, so the search runs once more here just to ask how
        // much memory the places take. Without a result -1 is printed.
        const auto found = contains ? BulkRows::searchContaining(g_path, table, city, value)
                                    : BulkRows::searchMatching(g_path, table, city, value);
        std::printf("%s \"%s\": %lld hits held in %lld KiB; written %lld bytes, grep %lld bytes, %s\n",
                    contains ? "contains" : "equals", value.toUtf8().constData(), static_cast<long long>(hits),
                    static_cast<long long>(found ? found->heldBytes() / 1024 : -1),
                    static_cast<long long>(ourLines.size()), static_cast<long long>(grepLines.size()),
                    ourLines == grepLines ? "the same lines" : "NOT the same lines");
    }
    // Measured through the same lambdas that are raced below, so each growth figure covers the
    // search as well as the writing or streaming.
    const long writtenBroadKiB = memoryGrowthKiB([&] { (void)writeAll(true, u"berg"_qs); });
    const long streamedBroadKiB = memoryGrowthKiB([&] { (void)streamAll(true, u"berg"_qs); });
    const long writtenEqualsKiB = memoryGrowthKiB([&] { (void)writeAll(false, u"Berlin"_qs); });
    const long streamedEqualsKiB = memoryGrowthKiB([&] { (void)streamAll(false, u"Berlin"_qs); });
    std::printf("memory growth, every hit from its places: contains broad written %ld KiB, streamed %ld KiB; "
                "equals written %ld KiB, streamed %ld KiB\n",
                writtenBroadKiB, streamedBroadKiB, writtenEqualsKiB, streamedEqualsKiB);
    const auto writtenBroad = race(
        rounds, [&] { (void)writeAll(true, u"berg"_qs); }, grepLines(u"berg"_qs));
    printRow("every hit containing broad, written", writtenBroad, "<= 1.5, < 64 MB",
             writtenBroad.ratio() <= 1.5 && writtenBroadKiB < 64 * 1024);
    const auto streamedBroad = race(
        rounds, [&] { (void)streamAll(true, u"berg"_qs); }, grepLines(u"berg"_qs));
    printRow("every row containing broad, streamed", streamedBroad, "<= 1.5, < 64 MB",
             streamedBroad.ratio() <= 1.5 && streamedBroadKiB < 64 * 1024);
    const auto writtenEquals = race(
        rounds, [&] { (void)writeAll(false, u"Berlin"_qs); }, grepLines(u"Berlin"_qs));
    printRow("every hit equal, written", writtenEquals, "<= 1.5, < 64 MB",
             writtenEquals.ratio() <= 1.5 && writtenEqualsKiB < 64 * 1024);
    const auto streamedEquals = race(
        rounds, [&] { (void)streamAll(false, u"Berlin"_qs); }, grepLines(u"Berlin"_qs));
    printRow("every row equal, streamed", streamedEquals, "<= 1.5, < 64 MB",
             streamedEquals.ratio() <= 1.5 && streamedEqualsKiB < 64 * 1024);

    // The sort command splits at every comma without regard to quotes. That does not disturb the
    // third field, because the notes with their quoted commas come last in the row. head then
    // keeps 20,000 lines, as many as topRows is asked for.
    const auto top = race(
        rounds, [&] { (void)BulkRows::topRows(g_path, table, u"amount"_qs, true, 20'000); },
        [] {
            return pipelineSeconds({{u"sort"_qs, {u"-t,"_qs, u"-k3,3"_qs, u"-n"_qs, u"-r"_qs, g_path}},
                                    {u"head"_qs, {u"-20000"_qs}}});
        });
    printRow("top 20,000 by a number vs sort -n -r | head", top, "< 1", top.ratio() < 1);

    const auto page = race(
        rounds, [&] { (void)BulkRows::read(g_path, table, 500'000, 50); },
        [] {
            return pipelineSeconds({{u"sed"_qs, {u"-n"_qs, u"500002,500051p"_qs, g_path}}});
        });
    printRow("page of 50 rows at row 500,000 vs sed -n", page, "<= 1.5", page.ratio() <= 1.5);
    std::printf("peak memory of the whole run: %ld KiB\n", peakMemoryKiB());
    return 0;
}

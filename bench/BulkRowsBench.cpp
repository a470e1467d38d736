// Reading a big data file: count, page, match and the first 20,000 in a column's order, on a
// generated file of one million rows (about 100 MB), compared with the system's own tools.

#include "storage/BulkRows.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <random>

using namespace kv;

namespace {

constexpr int rowCount = 1'000'000;
QString g_path;

DatabaseTable benchTable()
{
    DatabaseTable table;
    table.name = QStringLiteral("Orders");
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

void writeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    const char* cities[] = {"Berlin", "Köln", "München", "Zürich", "Wien", "Hamburg", "Graz", "Basel"};
    std::mt19937 random(42);
    QByteArray chunk;
    chunk.reserve(1 << 20);
    chunk += "id,customer,amount,city,note\n";
    for (int i = 0; i < rowCount; ++i) {
        char line[256];
        const int cents = int(random() % 1'000'000);
        const int n =
            std::snprintf(line, sizeof line,
                          "%d,Customer %07d,%d.%02d,%s,\"Delivery note %d, left at the door, signed by "
                          "the neighbour\"\n",
                          i, int(random() % 10'000'000), cents / 100, cents % 100, cities[random() % 8], i);
        chunk.append(line, n);
        if (chunk.size() > (1 << 20) - 256) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

long peakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Runs a command (optionally piped into a second one) and answers its time, or a negative number
// when the tool is missing.
double toolSeconds(const QString& program, const QStringList& arguments, const QString& pipeProgram = {},
                   const QStringList& pipeArguments = {})
{
    if (QStandardPaths::findExecutable(program).isEmpty()) return -1;
    QProcess first;
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    first.setProcessEnvironment(environment);
    second.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    if (!pipeProgram.isEmpty()) {
        first.setStandardOutputProcess(&second);
        second.start(pipeProgram, pipeArguments);
    }
    first.start(program, arguments);
    first.waitForFinished(-1);
    if (!pipeProgram.isEmpty()) {
        second.waitForFinished(-1);
        second.readAllStandardOutput();
    } else {
        first.readAllStandardOutput();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_Count(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::countRows(g_path, true));
}

void BM_Page(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::read(g_path, table, 500'000, 1000));
}

void BM_Match(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::matching(g_path, table, QStringLiteral("customer"),
                                                    QStringLiteral("customer 0123456"), 20'000));
}

void BM_Top(benchmark::State& state)
{
    const DatabaseTable table = benchTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkRows::topRows(g_path, table, QStringLiteral("amount"), false, 20'000));
}

BENCHMARK(BM_Count)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Page)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Match)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Top)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder; // private to this user (mode 0700), removed at the end
    if (!folder.isValid()) return 1;
    g_path = folder.filePath(QStringLiteral("orders.csv"));
    writeFile(g_path);
    std::printf("data file: %lld bytes, %d rows; peak memory after writing it: %ld KiB\n",
                static_cast<long long>(QFileInfo(g_path).size()), rowCount, peakMemoryKiB());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const DatabaseTable table = benchTable();
    const double count = secondsOf([&] { (void)BulkRows::countRows(g_path, true); });
    const double page = secondsOf([&] { (void)BulkRows::read(g_path, table, 500'000, 1000); });
    const double match = secondsOf([&] {
        (void)BulkRows::matching(g_path, table, QStringLiteral("customer"),
                                 QStringLiteral("customer 0123456"), 20'000);
    });
    const double top =
        secondsOf([&] { (void)BulkRows::topRows(g_path, table, QStringLiteral("amount"), false, 20'000); });
    const double wc = toolSeconds(QStringLiteral("wc"), {QStringLiteral("-l"), g_path});
    const double grep =
        toolSeconds(QStringLiteral("grep"), {QStringLiteral("-F"), QStringLiteral("-i"), QStringLiteral("-c"),
                                             QStringLiteral("customer 0123456"), g_path});
    const double sort =
        toolSeconds(QStringLiteral("sort"), {QStringLiteral("-t,"), QStringLiteral("-k3,3g"), g_path},
                    QStringLiteral("head"), {QStringLiteral("-20000")});

    const auto ratio = [](double ours, double theirs) { return theirs > 0 ? ours / theirs : 0.0; };
    std::printf("\n%-28s %10s %12s %8s %s\n", "operation", "ours (s)", "tool (s)", "ratio", "target");
    std::printf("%-28s %10.3f %12.3f %8.2f %s\n", "count vs wc -l", count, wc, ratio(count, wc), "<= 1.5");
    std::printf("%-28s %10.3f %12s %8s %s\n", "page of 1,000 at 500,000", page, "-", "-", "-");
    std::printf("%-28s %10.3f %12.3f %8.2f %s\n", "match vs grep -F -i -c", match, grep, ratio(match, grep),
                "<= 3");
    std::printf("%-28s %10.3f %12.3f %8.2f %s\n", "top 20,000 vs sort | head", top, sort, ratio(top, sort),
                "< 1");
    std::printf("peak memory of the whole run: %ld KiB\n", peakMemoryKiB());
    return 0;
}

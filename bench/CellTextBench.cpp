// Stored forms of a million mixed cells, every column type among them: the work of a large
// paste or import. Prints cells per second.

#include "core/values/CellText.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <vector>

using namespace kv;

namespace {

// Measures how many cells per second canonicalText turns into their stored form. mixedCells builds
// the input before timing starts by repeating a fixed list of samples of differing types, with
// padded, localised and unparsable texts among them. storedForms then converts the whole vector
// once in each iteration.
struct Cell
{
    ColumnType type;
    QString text;
};

std::vector<Cell> mixedCells(std::size_t count)
{
    const Cell samples[] = {
        {ColumnType::text, u"  Anna Berger "_qs},
        {ColumnType::integer, u"42,6"_qs},
        {ColumnType::decimal, u"1.234,5"_qs},
        {ColumnType::amount, u"€ 12 345,67"_qs},
        {ColumnType::date, u"31.12.2024"_qs},
        {ColumnType::date, u"12/31/2024"_qs},
        {ColumnType::time, u"9:30"_qs},
        {ColumnType::timestamp, u"2024-05-01 10:00"_qs},
        {ColumnType::timestamp, u"2024-05-01T10:00:00.000Z"_qs},
        {ColumnType::boolean, u" Ja "_qs},
        {ColumnType::image, u" photo.jpg "_qs},
        {ColumnType::file, u"report.pdf"_qs},
        {ColumnType::uuid, u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_qs},
        {ColumnType::integer, u"n/a"_qs},
    };
    std::vector<Cell> cells;
    cells.reserve(count);
    // The samples repeat in order. One million is 14 × 71,428 + 8, so the first eight samples
    // occur once more than the rest.
    for (std::size_t i = 0; i < count; ++i)
        cells.push_back(samples[i % std::size(samples)]);
    return cells;
}

void storedForms(benchmark::State& state)
{
    const std::vector<Cell> cells = mixedCells(1'000'000);
    for (auto _ : state) {
        for (const Cell& cell : cells)
            benchmark::DoNotOptimize(canonicalText(cell.type, cell.text, 2));
    }
    // kIsRate divides by the measured time, so the value must be the total over the iterations,
    // not one pass.
    state.counters["cells/s"] =
        benchmark::Counter(double(cells.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(storedForms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();

// An invoice printed over 20 orders of 120 lines each: 3 pages a row, 60 pages in one PDF,
// laid out, drawn and written in memory. Prints the time for the whole document and per page.

#include "preview/InvoicePaper.h"
#include "preview/papers/PaperMaker.h"
#include "preview/papers/PaperPainter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

using namespace kv;
using namespace kv::test;

namespace {

void invoiceOfSixtyPages(benchmark::State& state)
{
    const auto paper = invoicePaper();
    const MemoryTables tables = orderTables(20, 120);
    const PaperSource source = tables.source();
    const QList<PaperSource::Row> orders = tables.rows.value(u"Orders"_qs);
    qsizetype pages = 0;
    for (const PaperSource::Row& order : orders)
        pages += PaperPainter::pageCount(*paper, order, source);
    if (pages != 60) state.SkipWithError("the invoice should take 3 pages a row");
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> pdf = PaperPainter::pdf(*paper, orders, source);
        if (!pdf) state.SkipWithError("no PDF was made");
        // Kept through the const overload: the read-write one loses the value with this compiler.
        benchmark::DoNotOptimize(pdf);
        bytes = pdf ? pdf->size() : 0;
    }
    state.counters["pages"] = double(pages);
    state.counters["bytes"] = double(bytes);
    state.counters["pages/s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(invoiceOfSixtyPages)->Unit(benchmark::kMillisecond);

void screenOfFiftyFields(benchmark::State& state)
{
    QList<PaperMaker::Part> parts;
    for (int i = 0; i < 50; ++i)
        parts.append(PaperMaker::Part::field(u"Field %1"_qs.arg(i), u"Value %1"_qs.arg(i)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PaperMaker::makePDF(u"Orders"_qs, u"Screen"_qs, parts));
}
BENCHMARK(screenOfFiftyFields)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

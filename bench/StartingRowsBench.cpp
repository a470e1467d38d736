// The rows a table starts with, at 200, 2,000 and 20,000 rows of eight columns: the time of the
// export itself (the whole export of a one-screen app into a fresh folder), and the time and peak
// memory of the Swift compiler's type check of the exported Database.swift, where rows once stood
// as an array literal whose check grew with the square of the rows. The type check runs the
// toolchain's own Foundation and Observation, which is all that file imports. For scale, the table
// also prints the first check of the run, which builds the compiler's module cache, and the same
// check of 200 rows written as such a literal. Beside them, what the rows cost the app instead: the
// time its Database takes to read them at launch, built optimised for this machine. The program ends with
// the goal: 2,000 rows under 5 s and 500 MB, and ten times the rows costing at most about ten
// times the check.

#include "BigProject.h"
#include "ToolRace.h"
#include "analysis/SwiftGenerator.h"
#include "generator/export/ProjectExporter.h"
#include "platform/ProcessRunner.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

using namespace kv;

namespace {

const QStringList columns{u"Number"_qs, u"Customer"_qs, u"City"_qs,  u"Day"_qs,
                          u"Item"_qs,   u"Quantity"_qs, u"Price"_qs, u"Note"_qs};

// A one-screen app whose list shows a local table of that many orders.
KelvasterProjectPtr ordersApp(int rows)
{
    KelvasterProject::Parts parts;
    auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    screen->scrollForm->append(std::make_shared<KListBox>(u"List"_qs, u"Orders"_qs));
    parts.screens = {screen};
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    for (const QString& column : columns) orders.columns.append(DatabaseColumn{QUuid::createUuid(), column});
    for (int r = 0; r < rows; ++r)
        orders.sampleRows.append({u"K-%1"_qs.arg(100000 + r), u"Customer \"%1\""_qs.arg(r), u"Bern"_qs,
                                  u"2025-01-%1"_qs.arg(r % 28 + 1, 2, 10, QChar(u'0')), u"Item %1"_qs.arg(r % 97),
                                  QString::number(r % 12 + 1), QString::number(r * 3.25), u"🦊 note"_qs});
    parts.schema.tables = {orders};
    return KelvasterProject::make(u"Orders"_qs, u"com.example.orders"_qs, parts);
}

// The same rows as one Swift array literal, the form the check cannot afford.
QString literalDatabase(const KelvasterProject& project)
{
    const SwiftGenerator analysis(project);
    const DatabaseTable& table = project.schema.tables.first();
    QString text = u"import Foundation\n\nstruct Order: Identifiable, Hashable, Codable {\n    var id = UUID()\n"_qs;
    for (const QString& column : columns)
        text += u"    var "_qs + analysis.columnProperty(table.name, column) + u" = \"\"\n"_qs;
    text += u"}\n\nvar orders: [Order] = [\n"_qs;
    for (const QStringList& cells : table.sampleRows) {
        QStringList arguments;
        for (qsizetype c = 0; c < columns.size(); ++c)
            arguments << analysis.columnProperty(table.name, columns.at(c)) + u": "_qs +
                             SwiftGenerator::literal(cells.at(c));
        text += u"    Order("_qs + arguments.join(u", "_qs) + u"),\n"_qs;
    }
    return text + u"]\n"_qs;
}

struct Check
{
    double seconds = -1;
    double peakMB = -1;
    QString failure;
};

// The compiler's type check of the one file, timed, with its peak memory read by the helper.
Check typeCheck(const QString& file)
{
    Check check;
    const QString swiftc = QStringLiteral(KV_SWIFTC);
    if (swiftc.isEmpty()) {
        check.failure = u"no Swift compiler was found when the build was configured"_qs;
        return check;
    }
    ProcessRunner::Result result;
    check.seconds = bench::secondsOf([&] {
        result = ProcessRunner::run(QStringLiteral(KV_PEAK_MEMORY),
                                    {swiftc, u"-typecheck"_qs, u"-parse-as-library"_qs, u"-swift-version"_qs,
                                     u"5"_qs, u"-wmo"_qs, file},
                                    std::chrono::minutes(20));
    });
    const QStringList words = result.outputText().split(u' ', Qt::SkipEmptyParts);
    if (result.status != 0 || words.size() != 2 || words.at(1).trimmed() != u"0"_qs) {
        check.failure = u"the type check failed: "_qs + result.outputText().trimmed() + u' ' + result.errorText.left(400);
        return check;
    }
    check.peakMB = words.at(0).toDouble() / 1024.0;
    return check;
}

// What the rows cost the app instead: the time `Database()` takes to read them at launch, built
// optimised with Foundation on this machine beside the export's own file of rows. The home is
// empty, so no table finds a saved copy.
struct Launch
{
    double milliseconds = -1;
    QString failure;
};
Launch launch(const QString& sources, int rows)
{
    Launch launched;
    const QString swiftc = QStringLiteral(KV_SWIFTC);
    if (swiftc.isEmpty()) {
        launched.failure = u"no Swift compiler"_qs;
        return launched;
    }
    QFile driver(sources + u"/main.swift"_qs);
    if (!driver.open(QIODevice::WriteOnly)) {
        launched.failure = u"cannot write the driver"_qs;
        return launched;
    }
    driver.write("import Foundation\n\nMainActor.assumeIsolated {\n"
                 "    let start = DispatchTime.now().uptimeNanoseconds\n"
                 "    let database = Database()\n"
                 "    let end = DispatchTime.now().uptimeNanoseconds\n"
                 "    print(database.orders.count, Double(end - start) / 1e6)\n}\n");
    driver.close();
    const QString program = sources + u"/Launch"_qs;
    const auto built = ProcessRunner::run(swiftc,
                                          {u"-O"_qs, u"-swift-version"_qs, u"5"_qs, u"-module-name"_qs, u"Launch"_qs,
                                           u"-o"_qs, program, sources + u"/Database.swift"_qs, driver.fileName()},
                                          std::chrono::minutes(10));
    if (built.status != 0) {
        launched.failure = u"the program did not build: "_qs + built.errorText.left(400);
        return launched;
    }
    const auto ran = ProcessRunner::run(program, {}, std::chrono::minutes(1));
    const QStringList words = ran.outputText().split(u' ', Qt::SkipEmptyParts);
    if (ran.status != 0 || words.size() != 2 || words.at(0).toInt() != rows) {
        launched.failure = u"the app read "_qs + ran.outputText().trimmed() + u", not "_qs + QString::number(rows) +
                           u" rows"_qs;
        return launched;
    }
    launched.milliseconds = words.at(1).trimmed().toDouble();
    return launched;
}

struct Figures
{
    double exportSeconds = -1;
    Check check;
    Launch launch;
};
std::map<int, Figures>& figures()
{
    static std::map<int, Figures> kept;
    return kept;
}

void Export(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto project = ordersApp(rows);
    for (auto _ : state) {
        // The folder is made and removed outside the timing: what is timed is the export alone.
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        const auto exported = ProjectExporter::exportProject(*project, folder->path(), std::nullopt);
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
        if (!exported) {
            state.SkipWithError(exported.error().description().toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(Export)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void TypeCheck(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto project = ordersApp(rows);
    const QTemporaryDir folder;
    const auto exported = ProjectExporter::exportProject(*project, folder.path(), std::nullopt);
    if (!exported) {
        state.SkipWithError(exported.error().description().toStdString().c_str());
        return;
    }
    Check check;
    for (auto _ : state) {
        check = typeCheck(exported->folderURL + u"/Sources/Database.swift"_qs);
        if (!check.failure.isEmpty()) {
            state.SkipWithError(check.failure.toStdString().c_str());
            return;
        }
        state.SetIterationTime(check.seconds);
    }
    state.counters["peak_MB"] = check.peakMB;
    figures()[rows].check = check;
    figures()[rows].launch = launch(exported->folderURL + u"/Sources"_qs, rows);
}
BENCHMARK(TypeCheck)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The median of seven exports, for the table at the end.
double exportSeconds(int rows)
{
    auto project = ordersApp(rows);
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const QTemporaryDir folder;
        times.push_back(bench::secondsOf([&] { (void)ProjectExporter::exportProject(*project, folder.path(), std::nullopt); }));
    }
    std::ranges::sort(times);
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Foundation on Linux finds the home through this, not HOME: the launches find no saved rows.
    const QTemporaryDir home;
    qputenv("CFFIXED_USER_HOME", home.path().toUtf8());
    // The compiler's first run builds its module cache (Foundation and the rest), which every later
    // run reads; that run is left out of the sizes and printed apart.
    Check cold;
    {
        const QTemporaryDir folder;
        auto project = ordersApp(200);
        if (const auto exported = ProjectExporter::exportProject(*project, folder.path(), std::nullopt))
            cold = typeCheck(exported->folderURL + u"/Sources/Database.swift"_qs);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (auto& [rows, measured] : figures()) measured.exportSeconds = exportSeconds(rows);
    std::printf("\n%-34s %10s %12s %12s %12s\n", "rows x 8 columns", "export (s)", "check (s)", "peak (MB)",
                "launch (ms)");
    for (const auto& [rows, measured] : figures())
        std::printf("%-34s %10.3f %12.2f %12.0f %12.1f%s%s\n",
                    QLocale(QLocale::English).toString(rows).toUtf8().constData(), measured.exportSeconds,
                    measured.check.seconds, measured.check.peakMB, measured.launch.milliseconds,
                    measured.check.failure.isEmpty() ? "" : qPrintable(u"  "_qs + measured.check.failure),
                    measured.launch.failure.isEmpty() ? "" : qPrintable(u"  "_qs + measured.launch.failure));

    std::printf("%-34s %10s %12.2f %12.0f%s\n", "200, the first check of a run", "-", cold.seconds, cold.peakMB,
                cold.failure.isEmpty() ? "" : qPrintable(u"  "_qs + cold.failure));
    // For scale: the same 200 rows as an array literal in the code.
    const QTemporaryDir scratch;
    const QString literal = scratch.filePath(u"Literal.swift"_qs);
    QFile file(literal);
    if (file.open(QIODevice::WriteOnly)) file.write(literalDatabase(*ordersApp(200)).toUtf8());
    file.close();
    const Check old = typeCheck(literal);
    std::printf("%-34s %10s %12.2f %12.0f%s\n", "200, as an array literal", "-", old.seconds, old.peakMB,
                old.failure.isEmpty() ? "" : qPrintable(u"  "_qs + old.failure));

    const auto at = [](int rows) { return figures().count(rows) ? figures().at(rows).check : Check{}; };
    const Check two = at(2000);
    const Check twenty = at(20000);
    const bool measuredAll = two.failure.isEmpty() && twenty.failure.isEmpty() && two.seconds > 0 && twenty.seconds > 0;
    const double growth = measuredAll ? twenty.seconds / two.seconds : -1;
    // Ten times the rows: linear is ten times the check at most, and a little over for a busy machine.
    const bool met = measuredAll && two.seconds < 5 && two.peakMB < 500 && growth <= 12;
    std::printf("\n%-60s %s\n", "goal", "result");
    std::printf("%-60s %s (2,000: %.2f s, %.0f MB; 20,000 against 2,000: %.2fx time)\n",
                "2,000 rows under 5 s and 500 MB, linear", met ? "MET" : "NOT MET", two.seconds, two.peakMB, growth);
    return 0;
}

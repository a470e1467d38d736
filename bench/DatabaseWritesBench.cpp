// Rows written through the exported app's Database, beside the same work straight into the holder
// that keeps the table: 5,000, 10,000 and 20,000 rows appended one by one, then as many edits of one
// field of a row each, in tables kept in a holder (the database of an app with more tables than one
// holder takes): one read from a file the app carries, and one that saves itself to the phone. The
// app's Database.swift, Tracked.swift and BulkRows.swift (which keeps what was saved in a table read
// from a file), as the export writes them, are built optimised with Foundation and a driver of this
// program's own, which times each kind of work and prints it. The program ends with the times side
// by side, the time per row, and whether twice the rows cost about twice the time (linear), which a
// copy of the whole table at every change (quadratic) does not. (A table that saves itself writes
// its copy once the work lets go of the main actor, once for all the changes; the driver keeps the
// main actor throughout, so that write is not in the times.)

#include "BenchSupport.h"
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

using namespace kv;

namespace {

const QStringList columns{u"Number"_qs, u"Customer"_qs, u"City"_qs, u"Day"_qs, u"Note"_qs};
// The tables of the app: more than one holder's worth, so the database keeps them in holders. The
// first two are in the first holder: Orders is read from a JSON file the app carries and so is not
// saved on the phone, Visits is the app's own and saves itself.
const QStringList tableNames{u"Orders"_qs, u"Visits"_qs, u"Items"_qs, u"Stores"_qs,
                             u"Staff"_qs,  u"Shifts"_qs, u"Notes"_qs};

KelvasterProjectPtr writesApp()
{
    KelvasterProject::Parts parts;
    auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    parts.screens = {screen};
    for (const QString& name : tableNames) {
        DatabaseTable table;
        table.name = name;
        for (const QString& column : columns) table.columns.append(DatabaseColumn{QUuid::createUuid(), column});
        if (name == tableNames.first()) {
            table.source.kind = TableSource::Kind::file;
            table.source.fileName = u"orders.json"_qs;
        }
        parts.schema.tables.append(table);
    }
    return KelvasterProject::make(u"Writes"_qs, u"com.example.writes"_qs, parts);
}

// What one run of the driver measured, in milliseconds, by the work's name.
using Times = std::map<std::string, double>;

struct Built
{
    QTemporaryDir folder;
    QString program;
    QString failure;
};

// The driver: for each table, appends the rows through the database and then edits one field of
// each, then does the same straight into the table's holder; prints one line "name milliseconds" a
// piece of work.
QString driver(const SwiftGenerator& analysis)
{
    QString text = u"import Foundation\n\nlet count = Int(CommandLine.arguments[1])!\n"
                   u"func milliseconds(_ work: () -> Void) -> Double {\n"
                   u"    let start = DispatchTime.now().uptimeNanoseconds\n    work()\n"
                   u"    return Double(DispatchTime.now().uptimeNanoseconds - start) / 1e6\n}\n\n"
                   u"MainActor.assumeIsolated {\n"_qs;
    const QString holder = analysis.tableHolders.properties.value(0);
    for (const QString& name : {tableNames.at(0), tableNames.at(1)}) {
        const QString property = analysis.tableProperty(name);
        const QString row = analysis.rowType(name);
        const QString note = analysis.columnProperty(name, u"Note"_qs);
        const QString number = analysis.columnProperty(name, u"Number"_qs);
        for (const auto& [way, path] : {std::pair{u"database"_qs, u"database."_qs + property},
                                        std::pair{u"holder"_qs, u"database."_qs + holder + u'.' + property}}) {
            const QString label = property + u' ' + way;
            text += u"    do {\n        let database = Database()\n"
                    u"        print(\""_qs + label + u" appends\", milliseconds {\n"
                    u"            for i in 0..<count { var made = "_qs + row + u"(); made."_qs + number +
                    u" = String(i); "_qs + path + u".append(made) }\n        })\n"
                    u"        print(\""_qs + label + u" edits\", milliseconds {\n"
                    u"            for i in 0..<count { "_qs + path + u"[i]."_qs + note + u" = \"seen\" }\n        })\n"
                    u"        precondition("_qs + path + u".count == count)\n    }\n"_qs;
        }
    }
    return text + u"}\n"_qs;
}

const Built& built()
{
    static const Built made = [] {
        Built out;
        const QString swiftc = QStringLiteral(KV_SWIFTC);
        if (swiftc.isEmpty()) {
            out.failure = u"no Swift compiler was found when the build was configured"_qs;
            return out;
        }
        auto project = writesApp();
        const auto exported = ProjectExporter::exportProject(*project, out.folder.path(), std::nullopt);
        if (!exported) {
            out.failure = exported.error().description();
            return out;
        }
        const SwiftGenerator analysis(*project);
        if (analysis.tableHolders.properties.isEmpty()) {
            out.failure = u"the database keeps its tables without holders"_qs;
            return out;
        }
        const QString sources = exported->folderURL + u"/Sources"_qs;
        QStringList files{sources + u"/Database.swift"_qs, sources + u"/Tracked.swift"_qs};
        if (QFile::exists(sources + u"/BulkRows.swift"_qs)) files << sources + u"/BulkRows.swift"_qs;
        QFile main(out.folder.filePath(u"main.swift"_qs));
        if (!main.open(QIODevice::WriteOnly)) {
            out.failure = u"cannot write the driver"_qs;
            return out;
        }
        main.write(driver(analysis).toUtf8());
        main.close();
        out.program = out.folder.filePath(u"Driver"_qs);
        const auto compiled = ProcessRunner::run(swiftc,
                                                 QStringList{u"-O"_qs, u"-swift-version"_qs, u"5"_qs, u"-module-name"_qs,
                                                             u"Writes"_qs, u"-o"_qs, out.program} +
                                                     files + QStringList{main.fileName()},
                                                 std::chrono::minutes(10));
        if (compiled.status != 0) out.failure = u"the program did not build: "_qs + compiled.errorText.left(2000);
        return out;
    }();
    return made;
}

std::map<int, Times>& measured()
{
    static std::map<int, Times> kept;
    return kept;
}

// One run of the driver over that many rows, the saved copies in a home of its own.
Times run(int rows, QString& failure)
{
    Times times;
    const QTemporaryDir home;
    qputenv("CFFIXED_USER_HOME", home.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    const auto ran = ProcessRunner::run(built().program, {QString::number(rows)}, std::chrono::minutes(30));
    if (ran.status != 0) {
        failure = u"the program failed: "_qs + ran.errorText.left(400);
        return times;
    }
    for (const QString& line : ran.outputText().split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype space = line.lastIndexOf(u' ');
        times[line.left(space).toStdString()] = line.mid(space + 1).toDouble();
    }
    return times;
}

void Writes(benchmark::State& state)
{
    if (!built().failure.isEmpty()) {
        state.SkipWithError(built().failure.toStdString().c_str());
        return;
    }
    const int rows = int(state.range(0));
    Times times;
    for (auto _ : state) {
        QString failure;
        times = run(rows, failure);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        double total = 0;
        for (const auto& [name, ms] : times) total += ms;
        state.SetIterationTime(total / 1e3);
    }
    for (const auto& [name, ms] : times) state.counters[name] = ms;
    measured()[rows] = times;
}
BENCHMARK(Writes)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    if (measured().empty()) return 0;

    const Times& any = measured().begin()->second;
    std::printf("\n%-28s", "work (ms)");
    for (const auto& [rows, times] : measured())
        std::printf(" %12s", QLocale(QLocale::English).toString(rows).toUtf8().constData());
    std::printf(" %14s %10s\n", "µs a row", "20k/10k");
    for (const auto& [name, ignored] : any) {
        std::printf("%-28s", name.c_str());
        for (const auto& [rows, times] : measured()) std::printf(" %12.1f", times.count(name) ? times.at(name) : -1.0);
        const auto most = measured().rbegin();
        const double perRow = most->second.count(name) ? most->second.at(name) * 1e3 / most->first : -1;
        const auto half = measured().find(most->first / 2);
        const double ratio = half != measured().end() && half->second.count(name) && half->second.at(name) > 0
                                 ? most->second.at(name) / half->second.at(name)
                                 : -1;
        std::printf(" %14.2f %10.2f\n", perRow, ratio);
    }
    // Linear: twice the rows at most about three times the time (a machine's noise included); a
    // copy of the whole table at every change makes it four.
    bool linear = true;
    const auto most = measured().rbegin();
    const auto half = measured().find(most->first / 2);
    if (half != measured().end())
        for (const auto& [name, ms] : most->second)
            if (half->second.count(name) && half->second.at(name) > 1.0 && ms > 3.0 * half->second.at(name)) linear = false;
    std::printf("\nThrough the database as straight into the holder, linear in the rows: %s\n", linear ? "yes" : "NO");
    return 0;
}

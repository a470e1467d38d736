// How long the change mark of a person's edit takes on the contacts demo whose contacts table holds
// 20,000 rows, and how much memory sixty undo steps of it keep. Each edit is the store command its
// gesture runs, which marks the change once: renaming the project in the app sheet (setSettingsProperty)
// and typing into a cell of the big table in the data window (updateTable) both mark the project's
// own parts beside its screens. A mark records one undo snapshot; a person typing makes one every
// keystroke, so it has to fit in a frame (16 ms).

#include "BenchSupport.h"
#include "core/models/project/KelvasterProject.h"
#include "platform/Clock.h"
#include "samples/SampleProject.h"
#include "store/ProjectStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSet>
#include <QTimeZone>

using namespace kv;

namespace {

KelvasterProjectPtr demoWithBigTable()
{
    auto project = SampleProject::build(QDate(2026, 3, 2));
    DatabaseTable& contacts = project->schema.tables.first();
    const auto seed = contacts.sampleRows;
    contacts.sampleRows.clear();
    for (int i = 0; contacts.sampleRows.size() < 20000; ++i) {
        QStringList row = seed[i % seed.size()];
        if (!row.isEmpty()) row[0] = row[0] + u' ' + QString::number(i);
        contacts.sampleRows.append(row);
    }
    return project;
}

// The memory the undo stack holds: each snapshot's JSON, and the rows, counted once however many
// snapshots share them.
qint64 keptBytes(const ProjectStore& store)
{
    QSet<const void*> lists;
    QSet<const void*> rows;
    qint64 bytes = 0;
    for (const auto& snapshot : store.undoStack()) {
        bytes += snapshot.archive.size();
        for (const auto& table : snapshot.rows) {
            if (lists.contains(table.constData())) continue;
            lists.insert(table.constData());
            bytes += table.size() * qint64(sizeof(QStringList));
            for (const auto& row : table) {
                if (rows.contains(row.constData())) continue;
                rows.insert(row.constData());
                for (const auto& cell : row)
                    bytes += qint64(sizeof(QString)) + cell.size() * 2;
            }
        }
    }
    return bytes;
}

// Runs the gesture's command again and again, the clock moving `gapMs` between them: a second apart
// every change is its own undo step, 0.15 s apart (typing) they fold into one.
template <class Gesture> void markedAfter(benchmark::State& state, Gesture gesture, qint64 gapMs)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    ProjectStoreServices services;
    services.clock = clock;
    ProjectStore store(demoWithBigTable(), std::nullopt, services);
    const qint64 revision = store.revision();
    int n = 0;
    for (auto _ : state) {
        gesture(store, ++n);
        clock->advance(gapMs);
    }
    if (store.revision() - revision != n) state.SkipWithError("a gesture did not mark its change once");
    state.counters["undo_steps"] = double(store.undoCount());
    state.counters["kept_MB"] = double(keptBytes(store)) / 1e6;
}

// The app sheet's name field.
void renameProject(ProjectStore& store, int n)
{
    store.setSettingsProperty(u"name", PropertyValue(u"Contacts %1"_qs.arg(n)));
}

// The data window's cell of the big table: the table with the typed cell replaces the table.
void typeIntoACell(ProjectStore& store, int n)
{
    DatabaseTable table = store.project()->schema.tables.first();
    table.sampleRows[n % table.sampleRows.size()][0] = u"Edited %1"_qs.arg(n);
    store.updateTable(table);
}

void MarkOfRenamingTheProject(benchmark::State& state)
{
    markedAfter(state, renameProject, 1000);
}

void MarkOfACellOfTheBigTable(benchmark::State& state)
{
    markedAfter(state, typeIntoACell, 1000);
}

void MarkWhileTypingTheProjectName(benchmark::State& state)
{
    markedAfter(state, renameProject, 150);
}

BENCHMARK(MarkOfRenamingTheProject)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(80)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(MarkOfACellOfTheBigTable)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(80)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(MarkWhileTypingTheProjectName)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kv::bench::runRegistered(argc, argv);
    return 0;
}

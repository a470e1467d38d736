// Pasting 100,000 rows of eight columns (13 million characters) into Paste CSV's box as a person
// does it (Ctrl+V with the rows on the clipboard), the data sheet of the table of those eight
// columns standing behind it, then Import clicked: the longest time the window did not answer
// (between two turns of its event loop, while a timer asks for a turn every millisecond) from the
// key until the whole text stands in the box and the sheet has it, and from the click until the
// rows stand in the table and the sheet has closed, in wall time and in the processor time of the
// window's thread (which a busy machine does not stretch). Beside them, what reading the box whole
// once costs the window, as the sheet did after the last piece. The goal is no wait longer than a
// frame (16.7 ms) of the window's processor time. Prints it with MET or NOT MET.
//
// The paste is kept in a function of its own, so that an instruction count can be taken over it
// alone: valgrind --tool=callgrind --toggle-collect='*pasteAndWait*' b_PasteCsvBench.

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/PasteCsvSheet.h"
#include "designer/kit/ChromeButton.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace kv;

namespace {

struct Waits
{
    double longest = 0;
    double longestCpu = 0;
    double seconds = 0;
};

// Does `act`, then turns the event loop until `done` holds, timing each turn.
template <typename Act, typename Done> Waits waitOut(Act act, Done done)
{
    Waits waits;
    QElapsedTimer turn;
    double turnCpu = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    const auto beat = [&] {
        waits.longest = std::max(waits.longest, double(turn.nsecsElapsed()) / 1e6);
        turn.restart();
        const double cpu = bench::threadCpuMs();
        waits.longestCpu = std::max(waits.longestCpu, cpu - turnCpu);
        turnCpu = cpu;
    };
    QObject::connect(&heartbeat, &QTimer::timeout, beat);
    QElapsedTimer whole;
    whole.start();
    turn.start();
    turnCpu = bench::threadCpuMs();
    heartbeat.start();
    act();
    while (!done() && whole.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The turn after the last piece: what the window does once the work stands done.
    QCoreApplication::processEvents();
    beat();
    heartbeat.stop();
    waits.seconds = double(whole.nsecsElapsed()) / 1e9;
    return waits;
}

// Ctrl+V in the box, then turns of the event loop until the box holds the whole text.
[[gnu::noinline]] Waits pasteAndWait(QPlainTextEdit& box, const QString& text)
{
    return waitOut(
        [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(&box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(&box, &release);
        },
        [&] { return box.document()->characterCount() - 1 >= text.size() && !box.isReadOnly(); });
}

const QStringList pastedColumns{u"Number"_qs, u"Customer"_qs, u"City"_qs,  u"Day"_qs,
                                u"Item"_qs,   u"Quantity"_qs, u"Price"_qs, u"Note"_qs};

void BM_PasteAHundredThousandRowsOfEightColumns(benchmark::State& state)
{
    constexpr int rows = 100000;
    QString text;
    text.reserve(rows * 112);
    for (int i = 0; i < rows; ++i)
        text += u"K-"_qs + QString::number(100000 + i) + u",Customer number "_qs + QString::number(i) +
                u",Bern Bümpliz-Oberbottigen,2025-01-"_qs + QString::number(i % 28 + 10) + u",Item of the shop "_qs +
                QString::number(i % 97) + u","_qs + QString::number(i % 12 + 1) + u","_qs +
                QString::number(i * 3.25, 'f', 2) + u",a note on the order of the day\n"_qs;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        KelvasterProject::Parts parts;
        auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
        screen->scrollForm->append(std::make_shared<KListBox>(u"List"_qs, u"Orders"_qs));
        parts.screens << screen;
        parts.startScreenID = screen->id;
        DatabaseTable orders;
        orders.name = u"Orders"_qs;
        for (const QString& column : pastedColumns) orders.columns.append(DatabaseColumn{QUuid::createUuid(), column});
        parts.schema.tables = {orders};
        auto store = bench::storeIn(folder, KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts));
        store->setCurrentScreenID(screen->id);
        DataSheetView sheet(*store);
        sheet.resize(1100, 720);
        sheet.show();
        sheet.openPasteCSV();
        QCoreApplication::processEvents();
        PasteCsvSheet* paste = sheet.pasteSheet();
        if (!paste) {
            state.SkipWithError("Paste CSV did not open");
            return;
        }
        QPlainTextEdit* box = paste->editor();
        box->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const Waits waits = pasteAndWait(*box, text);

        state.PauseTiming();
        // Beside it, what reading the box whole once costs the window, as the sheet once did after
        // the last piece.
        const double readFrom = bench::threadCpuMs();
        const QString read = box->toPlainText();
        const double readWholeCpu = bench::threadCpuMs() - readFrom;
        if (read != text || sheet.csvText() != text) {
            state.SkipWithError("the box does not hold the text pasted");
            return;
        }
        const Waits imported = waitOut([&] { paste->importButton()->click(); }, [&] { return !sheet.isPastingCSV(); });
        const auto table = store->project()->schema.table(u"Orders"_qs);
        if (!table || table->sampleRows.size() != rows) {
            state.SkipWithError("the rows did not go into the table");
            return;
        }
        const bool met = waits.longestCpu <= 16.7 && imported.longestCpu <= 16.7;
        state.counters["rows"] = rows;
        state.counters["characters"] = double(text.size());
        state.counters["pasted_s"] = waits.seconds;
        state.counters["worst_wait_ms"] = waits.longest;
        state.counters["worst_wait_cpu_ms"] = waits.longestCpu;
        state.counters["imported_s"] = imported.seconds;
        state.counters["import_worst_wait_ms"] = imported.longest;
        state.counters["import_worst_wait_cpu_ms"] = imported.longestCpu;
        state.counters["read_whole_cpu_ms"] = readWholeCpu;
        state.counters["goal_wait_ms"] = 16.7;
        state.SetLabel(met ? "MET" : "NOT MET");
        std::printf("\n%-58s %12s %12s %10s\n", "100,000 rows of 8 columns (longest wait)", "cpu", "wall", "whole");
        std::printf("%-58s %9.1f ms %9.1f ms %8.2f s\n", "pasted into the box, until the sheet has the text",
                    waits.longestCpu, waits.longest, waits.seconds);
        std::printf("%-58s %9.1f ms %9.1f ms %8.2f s\n", "Import clicked, until the rows stand in the table",
                    imported.longestCpu, imported.longest, imported.seconds);
        std::printf("%-58s %9.1f ms\n", "the box read whole once, as the sheet once did", readWholeCpu);
        std::printf("%-58s %9.1f ms  %s\n\n", "goal: no wait over a frame", 16.7, met ? "MET" : "NOT MET");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteAHundredThousandRowsOfEightColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KV_BENCHMARK_MAIN()

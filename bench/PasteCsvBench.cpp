// Pasting 40,000 rows into Paste CSV's box as a person does it (Ctrl+V with the rows on the
// clipboard), the data sheet of a table of two columns standing behind it: the longest time the
// window did not answer (between two turns of its event loop, while a timer asks for a turn every
// millisecond) from the key until the whole text stands in the box, in wall time and in the
// processor time of the window's thread, and the time until then. The goal is no wait longer than a
// frame (16.7 ms). Prints it with MET or NOT MET.
//
// The paste is kept in a function of its own, so that an instruction count can be taken over it
// alone: valgrind --tool=callgrind --toggle-collect='*pasteAndWait*' b_PasteCsvBench.

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/PasteCsvSheet.h"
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

using namespace kv;

namespace {

struct Waits
{
    double longest = 0;
    double longestCpu = 0;
    double seconds = 0;
};

// Ctrl+V in the box, then turns of the event loop until the box holds the whole text.
[[gnu::noinline]] Waits pasteAndWait(QPlainTextEdit& box, const QString& text)
{
    Waits waits;
    QElapsedTimer turn;
    double turnCpu = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        waits.longest = std::max(waits.longest, double(turn.nsecsElapsed()) / 1e6);
        turn.restart();
        const double cpu = bench::threadCpuMs();
        waits.longestCpu = std::max(waits.longestCpu, cpu - turnCpu);
        turnCpu = cpu;
    });
    QElapsedTimer whole;
    whole.start();
    turn.start();
    turnCpu = bench::threadCpuMs();
    heartbeat.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(&box, &release);
    while (box.document()->characterCount() - 1 < text.size() && whole.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The turn after the last piece: what the box does once the text stands in it.
    QCoreApplication::processEvents();
    heartbeat.stop();
    waits.seconds = double(whole.nsecsElapsed()) / 1e9;
    return waits;
}

void BM_PasteFortyThousandRows(benchmark::State& state)
{
    constexpr int rows = 40000;
    QString text;
    for (int i = 0; i < rows; ++i)
        text += u"Customer "_qs + QString::number(i) + u","_qs + QString::number(i * 3) + u".25\n"_qs;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        KelvasterProject::Parts parts;
        auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
        screen->scrollForm->append(std::make_shared<KListBox>(u"List"_qs, u"Pairs"_qs));
        parts.screens << screen;
        parts.startScreenID = screen->id;
        DatabaseTable pairs;
        pairs.name = u"Pairs"_qs;
        pairs.columns = {DatabaseColumn{QUuid::createUuid(), u"name"_qs}, DatabaseColumn{QUuid::createUuid(), u"value"_qs}};
        parts.schema.tables = {pairs};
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
        const bool whole = box->toPlainText() == text && sheet.csvText() == text;
        state.counters["rows"] = rows;
        state.counters["pasted_s"] = waits.seconds;
        state.counters["worst_wait_ms"] = waits.longest;
        state.counters["worst_wait_cpu_ms"] = waits.longestCpu;
        state.counters["goal_wait_ms"] = 16.7;
        if (!whole) {
            state.SkipWithError("the box does not hold the text pasted");
            return;
        }
        state.SetLabel(waits.longest <= 16.7 ? "MET" : "NOT MET");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFortyThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KV_BENCHMARK_MAIN()

// What one typed key costs the project window of the trading-business example with every view of
// it standing (navigator, canvas, palette or inspector, toolbar and its checks): a key typed into
// the inspector's text field of a label, and a key typed into the words of the invoice's heading in
// the sheets window. Each key is followed by what the event loop then does at once (queued work,
// painting). The waits of the window (the toolbar's export checks and the phone menu's fit check,
// which run once a burst of keys pauses) run on a clock the benchmark moves: a key times its own
// work, and the pause after a key, with all that then runs, is timed on its own or, for a person who
// types one key at a time, together with its key. Prints the time per key.

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/FieldKit.h"
#include "designer/papers/PaperBlockCard.h"
#include "designer/papers/PaperEditor.h"
#include "designer/papers/PaperRunsField.h"
#include "designer/papers/PaperWindow.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/sessions/ProjectSessions.h"
#include "designer/shell/DesignerWindow.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"
#include "designer/ManualTimer.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace kv;

namespace {

// A key pressed and let go in the widget, as the keyboard delivers it.
void typeKey(QWidget& widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// One key of a run that types "a" and takes it back again, then what the event loop does after
// it. Kept out of line, so that an instruction count can be taken over exactly the keys
// (valgrind --tool=callgrind --toggle-collect='*typeOneKey*').
[[gnu::noinline]] void typeOneKey(QWidget& widget, bool adding)
{
    if (adding)
        typeKey(widget, Qt::Key_A, u"a"_qs);
    else
        typeKey(widget, Qt::Key_Backspace, QString());
    QCoreApplication::processEvents();
}

// The pause after a key: the window's waits run out (its checks run) and the event loop does what
// follows. Out of line for the same reason as typeOneKey.
[[gnu::noinline]] void pauseAfterKeys(test::ManualClock& clock, const std::vector<test::ManualTimer*>& timers)
{
    clock.now += 10'000;
    for (test::ManualTimer* timer : timers)
        timer->advanceTo(clock.now);
    QCoreApplication::processEvents();
}

struct WindowOnTheExample;

// A key typed slowly: the key, then the pause after it. Out of line for the same reason as
// typeOneKey (valgrind --tool=callgrind --toggle-collect='*typeOneKeyAndPause*').
[[gnu::noinline]] void typeOneKeyAndPause(WindowOnTheExample& bench, QWidget& widget, bool adding);

struct WindowOnTheExample
{
    QTemporaryDir dir;
    KelvasterProjectPtr project = VidozoExample::build(true);
    std::unique_ptr<ProjectStore> store;
    // The window's waits, moved only by pause(); they live as long as the window.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::vector<test::ManualTimer*> timers;
    std::unique_ptr<DesignerWindow> window;

    WindowOnTheExample()
    {
        store = bench::storeIn(dir, project);
        DesignerWindow::Context context;
        context.settings = std::make_shared<QSettings>(dir.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        context.makeTimer = [this]() -> std::unique_ptr<SingleShotTimer> {
            auto timer = std::make_unique<test::ManualTimer>(clock);
            timers.push_back(timer.get());
            return timer;
        };
        window = std::make_unique<DesignerWindow>(*store, context);
        window->resize(1600, 1000);
        window->show();
        QCoreApplication::processEvents();
        pause();
    }
    void pause() { pauseAfterKeys(*clock, timers); }
    // The first label of the example, its screen shown and the label selected in the inspector.
    QLineEdit* labelTextField()
    {
        for (const auto& screen : project->screens)
            for (const auto& object : screen->scrollForm->fields) {
                if (object->kind() != ObjectKind::label) continue;
                store->setCurrentScreenID(screen->id);
                store->select(object);
                store->setSidebarTab(ProjectStore::SidebarTab::inspector);
                QCoreApplication::processEvents();
                auto* inspector = window->findChild<InspectorView*>();
                return inspector && inspector->row(u"text"_qs) ? inspector->row(u"text"_qs)->textField()->edit()
                                                               : nullptr;
            }
        return nullptr;
    }
};

void typeOneKeyAndPause(WindowOnTheExample& bench, QWidget& widget, bool adding)
{
    typeOneKey(widget, adding);
    bench.pause();
}

// The text field of the example's label, focused and settled; none (and the benchmark skipped) where
// the example has no label.
QLineEdit* focusedLabelField(WindowOnTheExample& bench, benchmark::State& state)
{
    QLineEdit* edit = bench.labelTextField();
    if (!edit) {
        state.SkipWithError("no label in the example");
        return nullptr;
    }
    edit->setFocus();
    bench.pause();
    return edit;
}

void typeIntoTheInspector(benchmark::State& state)
{
    WindowOnTheExample bench;
    QLineEdit* edit = focusedLabelField(bench, state);
    if (!edit) return;
    bool adding = true;
    for (auto _ : state) {
        typeOneKey(*edit, adding);
        adding = !adding;
    }
    state.counters["revisions"] = double(bench.store->revision());
}
BENCHMARK(typeIntoTheInspector)->Unit(benchmark::kMillisecond);

// A person typing slowly into the same field, one key every half second: each key is followed by
// the pause's work, the export checks of the project as the key left it and the fit of its screen
// on the project's phones, which then show their marks. Both follow the change: the checks of the
// label's screen alone run again, and the label alone is drawn again for the fit. (Measured with
// the checks and the fit run whole after every pause: 41.1 M instructions a key; following the
// change: 7.2 M, where the key itself takes 5.9 M.)
void typeIntoTheInspectorSlowly(benchmark::State& state)
{
    WindowOnTheExample bench;
    QLineEdit* edit = focusedLabelField(bench, state);
    if (!edit) return;
    // Two keys typed and paused first, so that what the first ones set up once is not counted.
    for (const bool adding : {true, false}) {
        typeOneKey(*edit, adding);
        bench.pause();
    }
    auto* toolbar = bench.window->findChild<DesignerToolbar*>();
    const qint64 revisionBefore = bench.store->revision();
    bool adding = true;
    for (auto _ : state) {
        typeOneKeyAndPause(bench, *edit, adding);
        adding = !adding;
    }
    // Every key reached the project, and the checks found what they find in the example.
    state.counters["revisions"] = double(bench.store->revision() - revisionBefore);
    state.counters["problems"] = double(toolbar ? toolbar->problems().size() : -1);
}
BENCHMARK(typeIntoTheInspectorSlowly)->Unit(benchmark::kMillisecond);

// The sheets window of the project window's session on the example's invoice, the words of its
// heading open for typing.
struct SheetOnTheExample
{
    WindowOnTheExample bench;
    ProjectSessions sessions;
    std::unique_ptr<PaperWindow> sheets;
    RunTextField* words = nullptr;
    QString failure;

    SheetOnTheExample()
    {
        for (const auto& paper : bench.project->papers)
            if (!bench.store->currentPaperID() && paper->name.contains(u"Invoice"_qs))
                bench.store->setCurrentPaperID(paper->id);
        if (!bench.store->currentPaperID()) {
            failure = u"no invoice among the example's sheets"_qs;
            return;
        }
        // As the project window opens it.
        const QUuid session = QUuid::createUuid();
        sessions.registerStore(bench.store.get(), session);
        sheets = std::make_unique<PaperWindow>(sessions, PaperWindow::Target{session});
        sheets->resize(PaperWindow::defaultSize);
        sheets->show();
        QCoreApplication::processEvents();
        PaperBlockCard* card = nullptr;
        for (PaperBlockCard* each : sheets->editor()->cards())
            if (!card && each->block()->kind == PaperBlockKind::heading) card = each;
        if (!card) {
            failure = u"no heading on the invoice"_qs;
            return;
        }
        // A click on the heading's title opens its words for typing.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), card->titleLabel()->mapToGlobal(QPointF(4, 4)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card->titleLabel(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), card->titleLabel()->mapToGlobal(QPointF(4, 4)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(card->titleLabel(), &release);
        QCoreApplication::processEvents();
        words = card->runsFields().isEmpty() ? nullptr
                                             : qobject_cast<RunTextField*>(card->runsFields().first()->runView(0));
        if (!words) {
            failure = u"the heading's words did not open for typing"_qs;
            return;
        }
        sheets->activateWindow();
        words->setFocus();
        words->end(false);
        bench.pause();
    }
};

void typeIntoASheet(benchmark::State& state)
{
    SheetOnTheExample sheet;
    if (!sheet.failure.isEmpty()) {
        state.SkipWithError(sheet.failure.toStdString().c_str());
        return;
    }
    const qint64 revisionBefore = sheet.bench.store->revision();
    bool adding = true;
    for (auto _ : state) {
        typeOneKey(*sheet.words, adding);
        adding = !adding;
    }
    // Every key reached the sheet through the store.
    state.counters["revisions"] = double(sheet.bench.store->revision() - revisionBefore);
}
BENCHMARK(typeIntoASheet)->Unit(benchmark::kMillisecond);

// The pause after a key typed into the sheet: the export checks of the project as it now stands,
// and whatever they show. The key itself is not timed.
void pauseAfterTypingIntoASheet(benchmark::State& state)
{
    SheetOnTheExample sheet;
    if (!sheet.failure.isEmpty()) {
        state.SkipWithError(sheet.failure.toStdString().c_str());
        return;
    }
    bool adding = true;
    for (auto _ : state) {
        state.PauseTiming();
        typeOneKey(*sheet.words, adding);
        adding = !adding;
        state.ResumeTiming();
        sheet.bench.pause();
    }
}
BENCHMARK(pauseAfterTypingIntoASheet)->Unit(benchmark::kMillisecond);

// A person typing slowly into the sheet's words, one key every half second: each key is followed by
// the pause's work. Every key changes the invoice, and no check reads a paper's words, so the
// checks run nothing again (measured with the checks run whole after every paper edit: 19.4 M
// instructions a key and its pause). Goal: under 8 M instructions, counted with
// valgrind --tool=callgrind --toggle-collect='*typeOneKeyAndPause*' b_KeystrokeBench
// --benchmark_filter=typeIntoASheetSlowly, divided by the keys (the iterations and the two typed first).
void typeIntoASheetSlowly(benchmark::State& state)
{
    SheetOnTheExample sheet;
    if (!sheet.failure.isEmpty()) {
        state.SkipWithError(sheet.failure.toStdString().c_str());
        return;
    }
    // Two keys typed and paused first, so that what the first ones set up once is not counted.
    for (const bool adding : {true, false})
        typeOneKeyAndPause(sheet.bench, *sheet.words, adding);
    auto* toolbar = sheet.bench.window->findChild<DesignerToolbar*>();
    const qint64 revisionBefore = sheet.bench.store->revision();
    bool adding = true;
    for (auto _ : state) {
        typeOneKeyAndPause(sheet.bench, *sheet.words, adding);
        adding = !adding;
    }
    // Every key reached the sheet through the store, and the checks found what they find in the
    // example.
    state.counters["revisions"] = double(sheet.bench.store->revision() - revisionBefore);
    state.counters["problems"] = double(toolbar ? toolbar->problems().size() : -1);
}
BENCHMARK(typeIntoASheetSlowly)->Unit(benchmark::kMillisecond);

} // namespace

KV_BENCHMARK_MAIN()

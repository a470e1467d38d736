// What one typed key costs the project window of the trading-business example with every view of
// it standing (navigator, canvas, palette or inspector, toolbar and its checks): a key typed into
// the inspector's text field of a label, and a key typed into the words of the invoice's heading in
// the sheets window. Each key is followed by what the event loop then
// does (queued checks, painting). Prints the time per key.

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
#include "designer/sessions/ProjectSessions.h"
#include "designer/shell/DesignerWindow.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"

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

struct WindowOnTheExample
{
    QTemporaryDir dir;
    KelvasterProjectPtr project = VidozoExample::build(true);
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<DesignerWindow> window;

    WindowOnTheExample()
    {
        store = bench::storeIn(dir, project);
        DesignerWindow::Context context;
        context.settings = std::make_shared<QSettings>(dir.filePath(u"panes.ini"_qs), QSettings::IniFormat);
        window = std::make_unique<DesignerWindow>(*store, context);
        window->resize(1600, 1000);
        window->show();
        QCoreApplication::processEvents();
    }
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

void typeIntoTheInspector(benchmark::State& state)
{
    WindowOnTheExample bench;
    QLineEdit* edit = bench.labelTextField();
    if (!edit) {
        state.SkipWithError("no label in the example");
        return;
    }
    edit->setFocus();
    bool adding = true;
    for (auto _ : state) {
        typeOneKey(*edit, adding);
        adding = !adding;
    }
    state.counters["revisions"] = double(bench.store->revision());
}
BENCHMARK(typeIntoTheInspector)->Unit(benchmark::kMillisecond);

void typeIntoASheet(benchmark::State& state)
{
    WindowOnTheExample bench;
    for (const auto& paper : bench.project->papers)
        if (!bench.store->currentPaperID() && paper->name.contains(u"Invoice"_qs))
            bench.store->setCurrentPaperID(paper->id);
    if (!bench.store->currentPaperID()) {
        state.SkipWithError("no invoice among the example's sheets");
        return;
    }
    // The sheets window of the project window's session, as the project window opens it.
    ProjectSessions sessions;
    const QUuid session = QUuid::createUuid();
    sessions.registerStore(bench.store.get(), session);
    PaperWindow sheets(sessions, PaperWindow::Target{session});
    sheets.resize(PaperWindow::defaultSize);
    sheets.show();
    QCoreApplication::processEvents();
    PaperBlockCard* card = nullptr;
    for (PaperBlockCard* each : sheets.editor()->cards())
        if (!card && each->block()->kind == PaperBlockKind::heading) card = each;
    if (!card) {
        state.SkipWithError("no heading on the invoice");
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
    auto* words = card->runsFields().isEmpty() ? nullptr : qobject_cast<RunTextField*>(card->runsFields().first()->runView(0));
    if (!words) {
        state.SkipWithError("the heading's words did not open for typing");
        return;
    }
    sheets.activateWindow();
    words->setFocus();
    words->end(false);
    const qint64 revisionBefore = bench.store->revision();
    bool adding = true;
    for (auto _ : state) {
        typeOneKey(*words, adding);
        adding = !adding;
    }
    // Every key reached the sheet through the store.
    state.counters["revisions"] = double(bench.store->revision() - revisionBefore);
}
BENCHMARK(typeIntoASheet)->Unit(benchmark::kMillisecond);

} // namespace

KV_BENCHMARK_MAIN()

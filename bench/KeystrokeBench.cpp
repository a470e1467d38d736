// What one typed key costs the project window of the trading-business example with every view of
// it standing (navigator, canvas, palette or inspector, toolbar and its checks): a key typed into
// the inspector's text field of a label, and a key typed into a sheet (the paper editor's write,
// made through the store as the editor makes it). Each key is followed by what the event loop then
// does (queued checks, painting). Prints the time per key.

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/FieldKit.h"
#include "designer/shell/DesignerWindow.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/ProjectStore.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QLineEdit>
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
        if (adding)
            typeKey(*edit, Qt::Key_A, u"a"_qs);
        else
            typeKey(*edit, Qt::Key_Backspace, QString());
        QCoreApplication::processEvents();
        adding = !adding;
    }
    state.counters["revisions"] = double(bench.store->revision());
}
BENCHMARK(typeIntoTheInspector)->Unit(benchmark::kMillisecond);

void typeIntoASheet(benchmark::State& state)
{
    WindowOnTheExample bench;
    if (bench.project->papers.isEmpty()) {
        state.SkipWithError("no sheet in the example");
        return;
    }
    const KelvasterPaperPtr paper = bench.project->papers.first();
    bool adding = true;
    for (auto _ : state) {
        bench.store->editPaper(paper, [adding](KelvasterPaper& held) {
            if (adding)
                held.name += u'a';
            else
                held.name.chop(1);
        });
        QCoreApplication::processEvents();
        adding = !adding;
    }
    state.counters["revisions"] = double(bench.store->revision());
}
BENCHMARK(typeIntoASheet)->Unit(benchmark::kMillisecond);

} // namespace

KV_BENCHMARK_MAIN()

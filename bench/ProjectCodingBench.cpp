// How fast a large project turns into JSON and back, is saved and opened, and is snapshotted for undo.
#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "storage/ProjectArchive.h"
#include "storage/ProjectIO.h"
#include "store/ProjectStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace kv;

namespace {

// A project of `screenCount` screens, each with a list, a few fields and a button with steps.
KelvasterProjectPtr bigProject(int screenCount)
{
    KelvasterProject::Parts parts;
    for (int s = 0; s < screenCount; ++s) {
        auto screen = KScreen::make(u"Screen %1"_qs.arg(s), u"Title %1"_qs.arg(s));
        screen->scrollForm->append(std::make_shared<KListBox>(u"List%1"_qs.arg(s), u"Orders"_qs));
        for (int f = 0; f < 6; ++f)
            screen->scrollForm->append(
                std::make_shared<KTextField>(u"Field%1_%2"_qs.arg(s).arg(f), u"Enter text"_qs));
        screen->scrollForm->append(std::make_shared<KLabel>(u"Label%1"_qs.arg(s), u"Total"_qs));
        auto button = std::make_shared<KButton>(u"Save%1"_qs.arg(s), u"Save"_qs);
        QList<ActionRulePtr> steps;
        for (int k = 0; k < 10; ++k) {
            auto step = ActionRule::make(k % 2 ? ActionVerb::saveRecord : ActionVerb::showAlert);
            step->stringValue = u"Step %1 of screen %2"_qs.arg(k).arg(s);
            step->targetTable = u"Orders"_qs;
            steps.append(step);
        }
        button->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
        screen->scrollForm->append(button);
        parts.screens.append(screen);
    }
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    for (int c = 0; c < 6; ++c)
        orders.columns.append(DatabaseColumn{QUuid::createUuid(), u"Column %1"_qs.arg(c)});
    for (int r = 0; r < 2000; ++r)
        orders.sampleRows.append({u"K-%1"_qs.arg(100000 + r), u"Customer %1"_qs.arg(r),
                                  u"2025-01-%1"_qs.arg(r % 28 + 1, 2, 10, QChar(u'0')),
                                  QString::number(r * 3.25), u"open"_qs, u"note"_qs});
    parts.schema.tables.append(orders);
    return KelvasterProject::make(u"Big"_qs, u"com.example.big"_qs, parts);
}

void EncodeDecode200Screens(benchmark::State& state)
{
    auto project = bigProject(200);
    for (auto _ : state) {
        QJsonArray screens;
        for (const auto& s : project->screens)
            screens.append(s->encode());
        const QByteArray bytes = QJsonDocument(screens).toJson(QJsonDocument::Compact);
        const QJsonArray back = QJsonDocument::fromJson(bytes).array();
        int decoded = 0;
        for (const auto& value : back)
            decoded += JsonReader::decode(value.toObject(), KScreen::decode).has_value();
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(EncodeDecode200Screens)->Unit(benchmark::kMillisecond);

void SaveAndOpen200Screens(benchmark::State& state)
{
    auto project = bigProject(200);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Big.kelvaster"_qs);
    for (auto _ : state) {
        if (!ProjectIO::save(*project, folder)) state.SkipWithError("save failed");
        auto loaded = ProjectIO::load(folder);
        if (!loaded) state.SkipWithError("open failed");
    }
}
BENCHMARK(SaveAndOpen200Screens)->Unit(benchmark::kMillisecond);

// The save alone, over the previous save of the same project: wall time well above CPU time is
// time spent waiting for the disk.
void Save200Screens(benchmark::State& state)
{
    auto project = bigProject(200);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Big.kelvaster"_qs);
    if (!ProjectIO::save(*project, folder)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!ProjectIO::save(*project, folder)) state.SkipWithError("save failed");
}
BENCHMARK(Save200Screens)->Unit(benchmark::kMillisecond)->UseRealTime();

void UndoSnapshotOf2MegabyteProject(benchmark::State& state)
{
    auto project = bigProject(200);
    const qsizetype size = ProjectArchive::make(*project).snapshot().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectArchive::make(*project).snapshot());
    state.counters["snapshot_MB"] = double(size) / (1024.0 * 1024.0);
}
BENCHMARK(UndoSnapshotOf2MegabyteProject)->Unit(benchmark::kMillisecond);

// One edit through the store, its undo step included: a label's text on one screen, recorded as a
// change of anything (every screen written) and as a change of that label (its screen written).
void UndoStepOfOneEdit(benchmark::State& state, bool touchedOnly)
{
    ProjectStore store(bigProject(200), std::nullopt);
    auto& label = static_cast<KLabel&>(*store.project()->screens[100]->object(u"Label100"_qs));
    store.markChanged();
    int n = 0;
    for (auto _ : state) {
        label.text = u"Total %1"_qs.arg(++n);
        if (touchedOnly)
            store.markChanged(label);
        else
            store.markChanged();
    }
}
BENCHMARK_CAPTURE(UndoStepOfOneEdit, anything, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UndoStepOfOneEdit, oneScreen, true)->Unit(benchmark::kMillisecond);

// One inspector property edit, its undo step included: a label's text typed into its row. The
// store's command marks the label's screen alone; the row once wrote the property itself and
// marked a change of anything, which the first case repeats for comparison.
void UndoStepOfOnePropertyEdit(benchmark::State& state, bool throughTheStore)
{
    ProjectStore store(bigProject(200), std::nullopt);
    const KelvasterObjectPtr label = store.project()->screens[100]->object(u"Label100"_qs);
    const ObjectProperty* text = ObjectProperties::find(*label, u"text");
    if (!text) state.SkipWithError("no text property");
    store.markChanged();
    int n = 0;
    for (auto _ : state) {
        const PropertyValue value = u"Total %1"_qs.arg(++n);
        if (throughTheStore) {
            store.setObjectProperty(*label, *text, value);
        } else {
            if (!ObjectProperties::write(*text, *store.project(), *label, value))
                state.SkipWithError("refused");
            store.markChanged();
        }
    }
    state.counters["undo_steps"] = double(store.undoCount());
}
BENCHMARK_CAPTURE(UndoStepOfOnePropertyEdit, wholeProjectMark, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UndoStepOfOnePropertyEdit, setObjectProperty, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

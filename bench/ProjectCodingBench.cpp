// How fast a large project turns into JSON and back, is saved and opened, and is snapshotted for undo.
#include "BenchSupport.h"
#include "BigProject.h"
#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KLabel.h"
#include "storage/ProjectArchive.h"
#include "storage/ProjectIO.h"
#include "store/ProjectStore.h"
#include "support/StoreMarks.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace kv;
using kv::bench::bigProject;

namespace {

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
    kv::test::markChanged(store);
    int n = 0;
    for (auto _ : state) {
        label.text = u"Total %1"_qs.arg(++n);
        if (touchedOnly)
            kv::test::markChanged(store, label);
        else
            kv::test::markChanged(store);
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
    kv::test::markChanged(store);
    int n = 0;
    for (auto _ : state) {
        const PropertyValue value = u"Total %1"_qs.arg(++n);
        if (throughTheStore) {
            store.setObjectProperty(*label, *text, value);
        } else {
            if (!ObjectProperties::write(*text, *store.project(), *label, value))
                state.SkipWithError("refused");
            kv::test::markChanged(store);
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
    kv::bench::runRegistered(argc, argv);
    return 0;
}

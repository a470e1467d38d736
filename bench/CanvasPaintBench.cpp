// The phone canvas drawing a screen of 50 controls of mixed kinds, whole, as a frame of the canvas;
// one control drawn again after a property of it changed; and the canvas's own answer to a store
// revision that changed one control: finding what changed and drawing that part of the phone
// again. Prints the time per frame and per update.

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneRenderer.h"
#include "designer/canvas/PhoneStage.h"
#include "store/ProjectStore.h"
#include "support/StoreMarks.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace kv;

namespace {

// The project, screen and store shared by the three benchmarks. Members are destroyed in reverse
// order of declaration, so the store goes before the project and before the folder it was created
// in; keep dir first and store last.
struct FiftyControls
{
    QTemporaryDir dir;
    KelvasterProjectPtr project = KelvasterProject::make(u"Bench"_qs, u"com.example.bench"_qs);
    KScreenPtr screen = KScreen::make(u"Form"_qs, u"Form"_qs);
    std::unique_ptr<ProjectStore> store;

    FiftyControls()
    {
        project->screens = {screen};
        project->startScreenID = screen->id;
        // The label must stay first: two benchmarks cast the first control of the form to KLabel
        // without a check, and another kind there would be undefined behaviour.
        const ObjectKind kinds[] = {ObjectKind::label,         ObjectKind::textField, ObjectKind::button,
                                    ObjectKind::switchControl, ObjectKind::slider,    ObjectKind::picker,
                                    ObjectKind::datePicker,    ObjectKind::divider,   ObjectKind::textArea,
                                    ObjectKind::listBox};
        // Ten kinds taken in turn give five of each: controls 0, 10, 20, 30 and 40 are labels. The
        // screen already belongs to the project, so newObjectName is asked of a project that holds
        // the controls made so far.
        for (int i = 0; i < 50; ++i) {
            const ObjectKind kind = kinds[i % std::size(kinds)];
            screen->scrollForm->append(KelvasterObjectFactory::makeNew(kind, project->newObjectName(kind)));
        }
        // The store is made last, when the project is complete.
        store = bench::storeIn(dir, project);
    }
};

void paintFiftyControlScreen(benchmark::State& state)
{
    FiftyControls bench;
    const QSizeF frame = PhoneGeometry::frameSize(bench.store->deviceSize());
    QImage image(frame.toSize(), QImage::Format_ARGB32_Premultiplied);
    QList<CanvasHit> hits;
    for (auto _ : state) {
        // Each frame starts from an empty list, so hits of earlier frames do not pile up in the
        // measurement.
        hits.clear();
        // The painter is created anew in each pass and ends with it. An image accepts only one
        // active painter at a time.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PhoneRenderer::paint(painter, *bench.store, QRectF(QPointF(0, 0), frame),
                             {.size = bench.store->deviceSize()}, &hits);
        benchmark::DoNotOptimize(hits.size());
    }
    // A plain number for the report; it has to follow the loop in FiftyControls by hand.
    state.counters["controls"] = 50;
    // The library multiplies the 1 by the iterations and divides by the time: 100 frames in 2
    // seconds give 50 frames/s.
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(paintFiftyControlScreen)->Unit(benchmark::kMillisecond);

// Measures and paints the label directly, without a store revision or a stage, so this is the cost
// of the control alone.
void updateOneControlAfterAPropertyChange(benchmark::State& state)
{
    FiftyControls bench;
    auto label = std::static_pointer_cast<KLabel>(bench.screen->scrollForm->fields.first());
    const CanvasContext context{bench.store.get(), bench.screen, 0};
    const double width = PhoneGeometry::width(bench.store->deviceSize()) - 32;
    QImage image(QSize(int(width), 200), QImage::Format_ARGB32_Premultiplied);
    qint64 round = 0;
    for (auto _ : state) {
        // A new number in each pass means that no pass repeats the text of the one before.
        label->text = u"Total %1"_qs.arg(++round);
        // Asked again in each pass, inside the timing, because the height can depend on the text.
        // Anything beyond the image's 200 pixels is clipped.
        const double height = ControlRenderer::idealHeight(*label, width, context);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Source mode replaces pixels, so the transparent fill really erases the previous text.
        // Under SourceOver a transparent fill changes nothing, hence the switch back only after
        // it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(0, 0, width, height), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        PhonePainter phonePainter(painter, context);
        ControlRenderer::paint(phonePainter, label, QRectF(0, 0, width, height));
    }
    state.counters["updates/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(updateOneControlAfterAPropertyChange)->Unit(benchmark::kMicrosecond);

void redrawTheChangedPartAfterARevision(benchmark::State& state)
{
    FiftyControls bench;
    auto label = std::static_pointer_cast<KLabel>(bench.screen->scrollForm->fields.first());
    PhoneStage stage(*bench.store);
    stage.resize(PhoneGeometry::frameSize(bench.store->deviceSize()).toSize() + QSize(48, 48));
    // Created after the resize so that it has the stage's final size.
    QImage image(stage.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The first, whole drawing stays outside the timing. The block ends this painter before
        // the loop opens another on the same image.
        QPainter painter(&image);
        stage.render(painter);
    }
    qint64 round = 0;
    double pixels = 0;
    for (auto _ : state) {
        label->text = u"Total %1"_qs.arg(++round);
        // The text changes first and the revision after it, so whatever reacts to the new revision
        // finds the new text.
        StoreCore::of(*bench.store).setRevision(bench.store->revision() + 1);
        // Without a pending part the whole image is drawn and counted, which would show as a jump
        // in the pixels counter.
        const QRect part = stage.pendingPart().value_or(image.rect());
        pixels += double(part.width()) * part.height();
        QPainter painter(&image);
        stage.render(painter, part);
    }
    // The sum is divided by the iterations: three passes of 10,000 pixels report 10,000, the
    // average area drawn per update.
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    state.counters["updates/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(redrawTheChangedPartAfterARevision)->Unit(benchmark::kMicrosecond);

} // namespace

KV_BENCHMARK_MAIN()

// The wiring board on a flow of 500 steps (every tenth a for-each-row step with two steps in its
// body): laying the whole board out, drawing the part a 1240 × 820 window shows (at the start and
// panned to the middle), and the board's answer to a revision: laid out again and drawn.

#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "store/ProjectStore.h"
#include "support/StoreMarks.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace kv;

namespace {

// Fixture for the benchmarks below: one button whose tapped handler holds the long flow, put on a
// screen and saved in a store. As members are destroyed in reverse order, the store goes before
// the temporary folder it was created with.
struct FiveHundredSteps
{
    QTemporaryDir dir;
    KScreenPtr screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    std::shared_ptr<KButton> button = std::make_shared<KButton>(u"SaveButton"_qs, u"Save"_qs);
    std::unique_ptr<ProjectStore> store;

    FiveHundredSteps()
    {
        const ActionVerb verbs[] = {ActionVerb::showAlert, ActionVerb::setText, ActionVerb::calculate,
                                    ActionVerb::saveRecord, ActionVerb::playSound};
        QList<ActionRulePtr> steps;
        int made = 0;
        // The counter includes the steps inside loop bodies. Loops are made at 9, 19, up to 499,
        // and each moves the counter on by 3, so 9 leads to 12. The last one ends the count at
        // 502: 50 loops with 100 body steps and 352 plain steps, which leaves 402 steps at the top
        // level.
        while (made < 500) {
            if (made % 10 == 9) {
                auto loop = ActionRule::make(ActionVerb::forEachRow);
                loop->thenSteps = {ActionRule::make(ActionVerb::addRow), ActionRule::make(ActionVerb::showAlert)};
                steps << loop;
                made += 3;
            } else {
                auto step = ActionRule::make(verbs[made % std::size(verbs)]);
                step->stringValue = u"Saved the order of the customer"_qs;
                steps << step;
                ++made;
            }
        }
        button->handlers << EventHandler::make(ActionTrigger::tapped, steps);
        screen->scrollForm->fields = {button};
        KelvasterProject::Parts parts;
        parts.screens = {screen};
        parts.startScreenID = screen->id;
        store = bench::storeIn(dir, KelvasterProject::make(u"Bench"_qs, u"com.example.bench"_qs, parts));
    }
    // The owner must name the same button and trigger as the handler added in the constructor,
    // since that pair is what leads to the long flow.
    WireBoardScope scope() const
    {
        return {{button}, button, nullptr, StepOwner::handler(button->id, ActionTrigger::tapped), screen};
    }
};

void layOutFiveHundredSteps(benchmark::State& state)
{
    FiveHundredSteps bench;
    qsizetype nodes = 0;
    for (auto _ : state) {
        const auto layout = WireLayout::objectBoard({bench.button}, {}, 268);
        nodes = layout.nodes.size();
        // Using the result keeps the optimiser from discarding the layout being timed.
        benchmark::DoNotOptimize(layout.cables.size());
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(layOutFiveHundredSteps)->Unit(benchmark::kMillisecond);

// Draws what the window shows of the board into an image, as a repaint of the viewport does.
void drawViewport(WireBoardView& board, QImage& image)
{
    // The scroll values are the canvas point at the viewport's top left corner. That source region
    // lands at the image's origin, so the image needs only the viewport's size.
    const QPoint offset(board.horizontalScrollBar()->value(), board.verticalScrollBar()->value());
    // The image is reused for each draw, so the previous frame has to be cleared or it could show
    // through.
    image.fill(Qt::transparent);
    board.canvas()->render(&image, QPoint(), QRegion(QRect(offset, board.viewport()->size())),
                           QWidget::DrawChildren);
}

void repaint(benchmark::State& state, bool middle, bool relayout)
{
    FiveHundredSteps bench;
    WireBoardView board(*bench.store, bench.scope());
    board.resize(1240, 820);
    board.show();
    // Read after the resize and show, because the scroll range depends on the viewport's size.
    if (middle) board.horizontalScrollBar()->setValue(board.horizontalScrollBar()->maximum() / 2);
    QImage image(board.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // One draw before the loop keeps the cost of the first paint out of the timing.
    drawViewport(board, image);
    for (auto _ : state) {
        // Adding one gives each iteration a new revision. This runs inside the timed loop, so the
        // board's response counts along with the draw.
        if (relayout) StoreCore::of(*bench.store).setRevision(bench.store->revision() + 1);
        drawViewport(board, image);
    }
    state.counters["canvas width"] = board.layout().size.width();
}

void repaintTheWindowOfTheBoard(benchmark::State& state)
{
    repaint(state, false, false);
}
BENCHMARK(repaintTheWindowOfTheBoard)->Unit(benchmark::kMillisecond);

void repaintPannedToTheMiddle(benchmark::State& state)
{
    repaint(state, true, false);
}
BENCHMARK(repaintPannedToTheMiddle)->Unit(benchmark::kMillisecond);

// Starts from the same pan as repaintPannedToTheMiddle, so the gap between the two times is
// roughly the cost of the revision.
void layOutAndRepaintAfterARevision(benchmark::State& state)
{
    repaint(state, true, true);
}
BENCHMARK(layOutAndRepaintAfterARevision)->Unit(benchmark::kMillisecond);

} // namespace

KV_BENCHMARK_MAIN()

// The shape board with 2,000 shapes and the Gantt board with 2,000 tasks: a full repaint of each
// board, and one step of a drag (the hit test under the pointer and the repaint of what moved).
// The shape board keeps pictures of shapes painted alike twice; a board whose size changes at
// every repaint (as under a pinch) draws every shape each time, and is timed as well.
// The boards in motion: 1,000 shapes drawn at a new size, at a new zoom, and with a new shape put
// under all the others (every shape at a new place in the list), each frame timed against the 8 ms
// a frame may take. A new size is drawn sharp, as once a resize ends (while one is under way the
// board's last picture is shown scaled) and a new shape paints only what it covers; the whole
// picture drawn anew at the same size is timed on its own.

#include "designer/boards/GanttBoardView.h"
#include "designer/boards/ShapeBoardView.h"
#include "designer/boards/ShapeGeometry.h"

#include "BenchSupport.h"
#include "FrameTimes.h"
#include "designer/ManualTimer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace kv;

namespace {

QList<CanvasShape> benchShapes(int count)
{
    QList<CanvasShape> shapes;
    const CanvasShape::Kind kinds[] = {CanvasShape::Kind::rect, CanvasShape::Kind::ellipse, CanvasShape::Kind::line,
                                       CanvasShape::Kind::arrow, CanvasShape::Kind::path, CanvasShape::Kind::rect,
                                       CanvasShape::Kind::ellipse, CanvasShape::Kind::text};
    const QString fills[] = {u"FF9500"_qs, u"34C759"_qs, u"007AFF"_qs, u"none"_qs, u"AF52DE"_qs};
    for (int i = 0; i < count; ++i) {
        CanvasShape shape;
        shape.index = i;
        shape.kind = kinds[i % 8];
        shape.x = (i * 37) % 940;
        shape.y = (i * 53) % 940;
        shape.w = 30 + i % 30;
        shape.h = 30 + (i * 7) % 30;
        shape.x2 = shape.x + 40;
        shape.y2 = shape.y + 25;
        shape.fill = fills[i % 5];
        shape.stroke = i % 3 ? QString() : u"1C1C1E"_qs;
        shape.width = 3;
        shape.radius = 6;
        shape.size = 20;
        if (shape.kind == CanvasShape::Kind::text || i % 10 == 0) shape.text = u"T"_qs + QString::number(i);
        if (shape.kind == CanvasShape::Kind::path)
            shape.points = {QPointF(shape.x, shape.y), QPointF(shape.x + 20, shape.y + 30), QPointF(shape.x + 40, shape.y)};
        shape.draggable = true;
        shapes << shape;
    }
    return shapes;
}

QList<GanttTask> benchTasks(int count)
{
    QList<GanttTask> tasks;
    const QDateTime first(QDate(2026, 3, 2), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        GanttTask task;
        task.index = i;
        task.title = u"Task "_qs + QString::number(i);
        task.start = first.addDays(i % 40);
        task.end = task.start->addDays(2 + i % 6);
        task.group = u"Team "_qs + QString::number(i % 8);
        task.progress = (i * 13) % 101;
        task.tag = u"t"_qs + QString::number(i);
        if (i % 5 == 1) task.after = u"t"_qs + QString::number(i - 1);
        tasks << task;
    }
    return tasks;
}

// Two thousand shapes that can be dragged.
CanvasBoardView::Inputs movableBenchShapes()
{
    CanvasBoardView::Inputs inputs;
    inputs.shapes = benchShapes(2000);
    inputs.allowsMoving = true;
    return inputs;
}

void shapeBoardFullRepaint(benchmark::State& state)
{
    CanvasBoardView view;
    const CanvasBoardView::Inputs inputs = movableBenchShapes();
    view.setInputs(inputs);
    view.resize(390, 390);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(shapeBoardFullRepaint)->Unit(benchmark::kMillisecond);

void shapeBoardRepaintWhileResizing(benchmark::State& state)
{
    CanvasBoardView view;
    const CanvasBoardView::Inputs inputs = movableBenchShapes();
    view.setInputs(inputs);
    QImage image(QSize(391, 391), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        view.resize(QSize(390, 390) + QSize(step % 2, step % 2));
        ++step;
        view.render(&image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(shapeBoardRepaintWhileResizing)->Unit(benchmark::kMillisecond);

void shapeBoardDragStep(benchmark::State& state)
{
    CanvasBoardView view;
    const CanvasBoardView::Inputs inputs = movableBenchShapes();
    view.setInputs(inputs);
    view.resize(390, 390);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // The topmost shape under the press is grabbed.
    const QRectF board = view.zoomedBoard();
    const CanvasShape& top = inputs.shapes.last();
    const QPointF press = CanvasGeometry::rect(top.boardFrame(), board).center();
    bench::sendMouse(view, QEvent::MouseButtonPress, press);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPointF at = press + QPointF(10 + step % 20, 10 + step % 7);
        const auto hit = CanvasGeometry::index(at, view.movedShapes(), board);
        benchmark::DoNotOptimize(hit);
        const CanvasShape before = view.movedShapes()[view.moving() ? view.moving()->index : top.index];
        bench::sendMouse(view, QEvent::MouseMove, at);
        const CanvasShape after = view.movedShapes()[top.index];
        const QRect dirty = view.paintedFrame(before).united(view.paintedFrame(after)).toAlignedRect();
        view.render(&image, dirty.topLeft(), QRegion(dirty));
    }
    bench::sendMouse(view, QEvent::MouseButtonRelease, press);
}
BENCHMARK(shapeBoardDragStep)->Unit(benchmark::kMicrosecond);

constexpr double boardsFrameGoalMs = 8;

// The 1,000 shapes each frame draws without a kept picture, on a board of about phone size. The
// board is shown (offscreen), so that a new size reaches it at once as in a window, and its wait for
// a pause in the sizes runs on a clock the loop moves: `move` may let the pause run out. After the
// loop the last frame is held against a board drawn afresh at the same size, so that a frame meant
// to be sharp cannot quietly be the scaled picture.
using ShapeBoardMove = std::function<void(CanvasBoardView&, test::ManualTimer&, int)>;

// One frame of the motion. Kept out of line, so that an instruction count can be taken over exactly
// the frames (valgrind --tool=callgrind --toggle-collect='*shapeBoardFrame*').
[[gnu::noinline]] void shapeBoardFrame(CanvasBoardView& view, test::ManualTimer& pause, const ShapeBoardMove& move,
                                       int step, QImage& image)
{
    move(view, pause, step);
    view.render(&image);
}

void shapeBoardInMotion(benchmark::State& state, const ShapeBoardMove& move, QList<CanvasShape> shapes = benchShapes(1000),
                        bool endsSharp = false)
{
    CanvasBoardView view;
    auto owned = std::make_unique<test::ManualTimer>(std::make_shared<test::ManualClock>());
    test::ManualTimer& pause = *owned;
    view.setSettleTimer(std::move(owned));
    CanvasBoardView::Inputs inputs;
    inputs.shapes = std::move(shapes);
    inputs.allowsMoving = true;
    view.setInputs(inputs);
    view.resize(390, 390);
    view.show();
    QImage image(QSize(450, 450), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image); // the fonts and the first picture, which no frame of the motion pays for
    bench::FrameTimes frames;
    int step = 0;
    for (auto _ : state) {
        frames.start();
        shapeBoardFrame(view, pause, move, step++, image);
        frames.stop();
        benchmark::ClobberMemory();
    }
    frames.report(state, boardsFrameGoalMs);
    if (!endsSharp) return;
    CanvasBoardView fresh;
    fresh.setInputs(view.inputs());
    fresh.resize(view.size());
    QImage sharp(view.size(), QImage::Format_ARGB32_Premultiplied);
    sharp.fill(Qt::transparent);
    fresh.render(&sharp);
    // (Within the rounded corners, which leave what earlier, larger frames drew.)
    const QRect inside = QRect(QPoint(0, 0), view.size()).adjusted(12, 12, -12, -12);
    if (image.copy(inside) != sharp.copy(inside)) state.SkipWithError("the last frame was not drawn sharp");
}

// A window resized: a new size at every frame, each drawn sharp as once the sizes pause (the
// pause runs out between the new size and the paint).
void shapeBoardResizedTo(CanvasBoardView& view, test::ManualTimer& pause, int step)
{
    view.resize(360 + step % 60, 360 + step % 60);
    pause.advanceTo(1000 * (step + 1));
}

void shapeBoardUncachedResize(benchmark::State& state)
{
    shapeBoardInMotion(state, shapeBoardResizedTo, benchShapes(1000), true);
}
BENCHMARK(shapeBoardUncachedResize)->Name("shapeBoardUncached/resize")->Unit(benchmark::kMillisecond);

// A pinch under way from the whole board to three times its size and back.
void shapeBoardUncachedZoom(benchmark::State& state)
{
    shapeBoardInMotion(state, [](CanvasBoardView& view, test::ManualTimer&, int step) {
        const int k = step % 80;
        view.pinchChanged(1 + 0.05 * (k < 40 ? k : 80 - k));
    });
}
BENCHMARK(shapeBoardUncachedZoom)->Name("shapeBoardUncached/zoom")->Unit(benchmark::kMillisecond);

// A shape added under all others, and taken away again: every shape's place in the list moves.
void shapeBoardUncachedNewShape(benchmark::State& state)
{
    const QList<CanvasShape> shapes = benchShapes(1000);
    QList<CanvasShape> more = shapes;
    CanvasShape added = shapes[3];
    added.x = 480;
    added.y = 480;
    more.prepend(added);
    CanvasBoardView::Inputs with, without;
    with.shapes = more;
    without.shapes = shapes;
    with.allowsMoving = without.allowsMoving = true;
    shapeBoardInMotion(state, [&](CanvasBoardView& view, test::ManualTimer&, int step) {
        view.setInputs(step % 2 ? without : with);
    });
}
BENCHMARK(shapeBoardUncachedNewShape)->Name("shapeBoardUncached/newShape")->Unit(benchmark::kMillisecond);

// The one sharp frame that ends a resize (or follows a new zoom, pan or ground): every shape drawn
// into the board's picture anew, here by a new ground at every frame.
void shapeBoardUncachedWholePicture(benchmark::State& state)
{
    CanvasBoardView::Inputs grey, white;
    grey.shapes = white.shapes = benchShapes(1000);
    grey.allowsMoving = white.allowsMoving = true;
    white.background = Qt::white;
    shapeBoardInMotion(state, [&](CanvasBoardView& view, test::ManualTimer&, int step) {
        view.setInputs(step % 2 ? grey : white);
    }, benchShapes(1000), true);
}
BENCHMARK(shapeBoardUncachedWholePicture)->Name("shapeBoardUncached/wholePicture")->Unit(benchmark::kMillisecond);

// 1,000 shapes of a board unit or two, each smaller than a pixel on the board, drawn sharp at each
// new size.
void shapeBoardUncachedTinyShapes(benchmark::State& state)
{
    QList<CanvasShape> shapes = benchShapes(1000);
    for (CanvasShape& shape : shapes) {
        shape.w = 1 + shape.index % 2;
        shape.h = 1 + shape.index % 2;
        shape.x2 = shape.x + 1;
        shape.y2 = shape.y + 1;
        shape.width = 1;
        shape.text.clear();
        if (shape.kind == CanvasShape::Kind::path)
            shape.points = {QPointF(shape.x, shape.y), QPointF(shape.x + 1, shape.y + 1)};
    }
    shapeBoardInMotion(state, shapeBoardResizedTo, shapes, true);
}
BENCHMARK(shapeBoardUncachedTinyShapes)->Name("shapeBoardUncached/tinyShapes")->Unit(benchmark::kMillisecond);

// A draggable timeline of the given number of tasks that fills the board's height.
GanttBoardView::Inputs ganttInputs(int tasks)
{
    GanttBoardView::Inputs inputs;
    inputs.tasks = benchTasks(tasks);
    inputs.today = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    inputs.fillsHeight = true;
    inputs.isDraggable = true;
    return inputs;
}

// 1,000 tasks scrolled sideways and zoomed: a new part of the timeline at every frame.
void ganttBoardInMotion(benchmark::State& state, bool zooms)
{
    GanttBoardView view;
    view.setInputs(ganttInputs(1000));
    view.resize(390, 600);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    bench::FrameTimes frames;
    int step = 0;
    for (auto _ : state) {
        frames.start();
        const int k = step++ % 40;
        if (zooms)
            view.pinchChanged(1 + 0.05 * (k < 20 ? k : 40 - k));
        else
            view.scrollTo(QPointF(k * 7, k * 40));
        view.render(&image);
        frames.stop();
        benchmark::ClobberMemory();
    }
    frames.report(state, boardsFrameGoalMs);
}
void ganttBoardUncachedScroll(benchmark::State& state)
{
    ganttBoardInMotion(state, false);
}
BENCHMARK(ganttBoardUncachedScroll)->Name("ganttBoardUncached/scroll")->Unit(benchmark::kMillisecond);
void ganttBoardUncachedZoom(benchmark::State& state)
{
    ganttBoardInMotion(state, true);
}
BENCHMARK(ganttBoardUncachedZoom)->Name("ganttBoardUncached/zoom")->Unit(benchmark::kMillisecond);

void ganttBoardFullRepaint(benchmark::State& state)
{
    GanttBoardView view;
    view.setInputs(ganttInputs(2000));
    view.resize(390, 600);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ganttBoardFullRepaint)->Unit(benchmark::kMillisecond);

void ganttBoardDragStep(benchmark::State& state)
{
    GanttBoardView view;
    const GanttBoardView::Inputs inputs = ganttInputs(2000);
    view.setInputs(inputs);
    view.resize(390, 600);
    view.scrollTo(QPointF(0, 0));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A bar in the first lanes: grabbed by its body.
    const auto axis = view.range();
    const auto bar = *GanttGrid::bar(inputs.tasks[0], view.layout().lanes, axis.start, view.dayWidth());
    const QPointF grab(bar.left() + 4, bar.center().y());
    int step = 0;
    for (auto _ : state) {
        ++step;
        const auto hit = GanttGrid::hit(grab, inputs.tasks, GanttGrid::laneTops(view.layout().lanes), axis.start,
                                        view.dayWidth());
        benchmark::DoNotOptimize(hit);
        view.dragChanged(grab, (step % 5) * view.dayWidth());
        const QPointF top = view.viewPoint(QPointF(0, bar.top() - 8));
        const QRect dirty(0, int(top.y()) - 4, view.width(), 48);
        view.render(&image, dirty.topLeft(), QRegion(dirty));
    }
    view.dragEnded();
}
BENCHMARK(ganttBoardDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

KV_BENCHMARK_MAIN()

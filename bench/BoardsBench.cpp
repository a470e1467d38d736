// The shape board with 2,000 shapes and the Gantt board with 2,000 tasks: a full repaint of each
// board, and one step of a drag (the hit test under the pointer and the repaint of what moved).
// The shape board keeps pictures of shapes painted alike twice; a board whose size changes at
// every repaint (as under a pinch) draws every shape each time, and is timed as well.

#include "designer/boards/GanttBoardView.h"
#include "designer/boards/ShapeBoardView.h"
#include "designer/boards/ShapeGeometry.h"

#include "BenchSupport.h"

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

void ganttBoardFullRepaint(benchmark::State& state)
{
    GanttBoardView view;
    GanttBoardView::Inputs inputs;
    inputs.tasks = benchTasks(2000);
    inputs.today = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    inputs.fillsHeight = true;
    inputs.isDraggable = true;
    view.setInputs(inputs);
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
    GanttBoardView::Inputs inputs;
    inputs.tasks = benchTasks(2000);
    inputs.today = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    inputs.fillsHeight = true;
    inputs.isDraggable = true;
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

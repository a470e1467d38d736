// The live boards of the rich controls at size: a 3D model of 200 parts and 200,000 triangles
// turning (one frame per iteration, drawn by Mesa's software rasteriser where there is no GPU),
// and a map of 5,000 pins drawn again. A map of 1,000 pins panned and zoomed shows another part of
// the map at every frame, so its markers are drawn anew each time: each frame is timed against the
// 8 ms a frame may take.

#include "designer/boards/CameraStageView.h"
#include "designer/boards/MapBoardView.h"
#include "designer/boards/Model3DBoardView.h"

#include "FrameTimes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace kv;

// A binary STL of a closed ball of `bands` rings of 2 × `bands` sides: 4 × bands² triangles.
QByteArray richBoardsBall(int bands)
{
    QByteArray bytes(80, '\0');
    const quint32 count = quint32(4 * bands * bands);
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    const auto point = [&](int ring, int side) {
        const double a = std::numbers::pi * ring / bands, b = std::numbers::pi * side / bands;
        return std::array<float, 3>{float(std::sin(a) * std::cos(b)), float(std::cos(a)), float(std::sin(a) * std::sin(b))};
    };
    const auto triangle = [&](std::array<float, 3> p, std::array<float, 3> q, std::array<float, 3> r) {
        const float normal[3] = {0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(normal), 12);
        for (const auto& v : {p, q, r}) bytes.append(reinterpret_cast<const char*>(v.data()), 12);
        bytes.append(2, '\0');
    };
    for (int ring = 0; ring < bands; ++ring)
        for (int side = 0; side < 2 * bands; ++side) {
            triangle(point(ring, side), point(ring + 1, side), point(ring + 1, side + 1));
            triangle(point(ring, side), point(ring + 1, side + 1), point(ring, side + 1));
        }
    return bytes;
}

// Frames of the large model at a new angle each: `turning` while a drag is under way (drawn
// without smoothing edges), otherwise each frame is the picture at rest after a drag (smoothed).
void drawALargeModel(benchmark::State& state, bool turning)
{
    QTemporaryDir dir;
    const QByteArray ball = richBoardsBall(16); // 1,024 triangles
    QList<ModelPart> parts;
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("part%1.stl").arg(i);
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the parts");
        file.write(ball);
        ModelPart part;
        part.index = i;
        part.file = name;
        part.shape = ModelPart::Shape::sphere;
        part.x = 100 + (i % 10) * 90;
        part.y = 100 + (i / 10 % 5) * 180;
        part.z = 200 + (i / 50) * 200;
        part.w = part.h = part.d = 80;
        part.color = i % 2 ? QStringLiteral("4A90D9") : QStringLiteral("E0A030");
        parts.append(part);
    }
    ModelBoardView board;
    board.resize(360, 300);
    board.setRenderScale(double(state.range(0)));
    ModelBoardInputs in;
    in.parts = parts;
    in.selected = 7;
    in.fileURL = [&dir](const QString& name) -> std::optional<QString> { return dir.filePath(name); };
    board.setInputs(in);
    QElapsedTimer waited;
    waited.start();
    while (board.meshes().size() < 200 && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qint64 triangles = 0;
    for (const auto& mesh : board.meshes()) triangles += mesh.triangles;
    if (triangles < 200'000) return state.SkipWithError("the parts were not read");
    if (board.sceneImage().isNull()) return state.SkipWithError("no OpenGL drawing here");
    int step = 0;
    for (auto _ : state) {
        board.turn(QPointF(++step % 600, 0));
        if (!turning) board.turnEnded();
        benchmark::DoNotOptimize(board.sceneImage());
    }
    if (turning) board.turnEnded();
    state.counters["triangles"] = double(triangles);
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
void stillFramesOfALargeModel(benchmark::State& state)
{
    drawALargeModel(state, false);
}
BENCHMARK(stillFramesOfALargeModel)->Name("largeModel/still")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void turningALargeModel(benchmark::State& state)
{
    drawALargeModel(state, true);
}
BENCHMARK(turningALargeModel)->Name("largeModel/turning")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 5,000 pins around Munich, every third one green.
QList<MapPin> manyMapPins(int count = 5000)
{
    QRandomGenerator random(7);
    QList<MapPin> pins;
    for (int i = 0; i < count; ++i) {
        MapPin pin;
        pin.index = i;
        pin.coordinate = MapCoordinate{48.0 + random.generateDouble() * 0.4, 11.3 + random.generateDouble() * 0.6};
        pin.color = i % 3 ? QString() : QStringLiteral("34C759");
        pins.append(pin);
    }
    return pins;
}

// The many pins with one of them selected.
MapBoardInputs manyPinsInputs()
{
    MapBoardInputs in;
    in.pins = manyMapPins();
    in.selected = 12;
    return in;
}

void repaintAMapOfManyPins(benchmark::State& state)
{
    MapBoardView board;
    board.resize(360, 400);
    MapBoardInputs in = manyPinsInputs();
    in.showsRoute = false;
    in.userLocation = MapCoordinate{48.137, 11.575};
    board.setInputs(in);
    QImage picture(board.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter painter(&picture);
        board.paintBoard(painter, QRectF(0, 0, 360, 400));
    }
}
BENCHMARK(repaintAMapOfManyPins)->Unit(benchmark::kMillisecond);

// The same map while its camera moves: every frame shows another part of the map, so the markers
// are drawn anew each time.
void moveAMapOfManyPins(benchmark::State& state)
{
    MapBoardView board;
    board.resize(360, 400);
    MapBoardInputs in = manyPinsInputs();
    board.setInputs(in);
    QImage picture(board.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    qint64 serial = 0;
    for (auto _ : state) {
        ++serial;
        in.focus = MapFocusRequest{MapFocus::place, serial, 40000, 48.2 + (serial % 50) * 0.0005, 11.6};
        board.setInputs(in);
        QPainter painter(&picture);
        board.paintBoard(painter, QRectF(0, 0, 360, 400));
    }
}
BENCHMARK(moveAMapOfManyPins)->Unit(benchmark::kMillisecond);

// 1,000 pins, the map panned a little at each frame (`zooms` false) or zoomed between a part of
// 3 km and one of 60 km across.
void mapOfAThousandPinsInMotion(benchmark::State& state, bool zooms)
{
    MapBoardView board;
    board.resize(360, 400);
    MapBoardInputs in;
    in.pins = manyMapPins(1000);
    in.selected = 12;
    board.setInputs(in);
    QImage picture(board.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    kv::bench::FrameTimes frames;
    qint64 serial = 0;
    for (auto _ : state) {
        frames.start();
        ++serial;
        const int k = int(serial % 40);
        const double metres = zooms ? 3000 * std::pow(20.0, (k < 20 ? k : 40 - k) / 20.0) : 30000;
        const double longitude = zooms ? 11.6 : 11.5 + (k < 20 ? k : 40 - k) * 0.004;
        in.focus = MapFocusRequest{MapFocus::place, serial, metres, 48.2, longitude};
        board.setInputs(in);
        QPainter painter(&picture);
        board.paintBoard(painter, QRectF(0, 0, 360, 400));
        painter.end();
        frames.stop();
    }
    frames.report(state, 8);
}
void panAMapOfAThousandPins(benchmark::State& state)
{
    mapOfAThousandPinsInMotion(state, false);
}
BENCHMARK(panAMapOfAThousandPins)->Name("mapOf1000Pins/pan")->Unit(benchmark::kMillisecond);
void zoomAMapOfAThousandPins(benchmark::State& state)
{
    mapOfAThousandPinsInMotion(state, true);
}
BENCHMARK(zoomAMapOfAThousandPins)->Name("mapOf1000Pins/zoom")->Unit(benchmark::kMillisecond);

// The camera stage with 1,000 captures in its row of chips, the row scrolled sideways a little at
// each frame.
void scrollTheChipsOfAThousandCaptures(benchmark::State& state)
{
    CameraStageView stage;
    stage.resize(360, 520);
    CameraStageInputs in;
    in.looksFor = {KCamera::Detector::barcodes, KCamera::Detector::text};
    for (int i = 0; i < 1000; ++i) {
        CameraCapture capture;
        capture.index = i;
        capture.kind = i % 3 ? QStringLiteral("qr") : QStringLiteral("text");
        capture.value = QStringLiteral("Find %1").arg(i);
        capture.count = 1 + i % 4;
        in.captures.append(capture);
    }
    stage.setInputs(in);
    QImage picture(stage.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    const QPointF under(180, stage.height() - 10);
    kv::bench::FrameTimes frames;
    int step = 0;
    for (auto _ : state) {
        frames.start();
        const int k = step++ % 40;
        QWheelEvent wheel(under, stage.mapToGlobal(under), QPoint(), QPoint(k < 20 ? -240 : 240, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&stage, &wheel);
        QPainter painter(&picture);
        stage.paintBoard(painter, QRectF(0, 0, 360, 520));
        painter.end();
        frames.stop();
    }
    frames.report(state, 8);
}
BENCHMARK(scrollTheChipsOfAThousandCaptures)->Name("cameraStage1000Captures/scroll")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

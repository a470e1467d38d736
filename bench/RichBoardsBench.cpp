// The live boards of the rich controls at size: a 3D model of 200 parts and 200,000 triangles
// turning (one frame per iteration, drawn by Mesa's software rasteriser where there is no GPU),
// and a map of 5,000 pins drawn again.

#include "designer/boards/MapBoardView.h"
#include "designer/boards/Model3DBoardView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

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
QList<MapPin> manyMapPins()
{
    QRandomGenerator random(7);
    QList<MapPin> pins;
    for (int i = 0; i < 5000; ++i) {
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

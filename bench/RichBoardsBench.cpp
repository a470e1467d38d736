// The live boards of the rich controls at size: a 3D model of 200 parts and 200,000 triangles
// turning (one frame per iteration, drawn by Mesa's software rasteriser where there is no GPU, on
// the board's drawing thread: the time is the picture's, the processor time the window thread's,
// which waits here only because the benchmark asks for each picture at once), and a map of 5,000
// pins drawn again. A map of 1,000 pins panned and zoomed shows another part of
// the map at every frame, so its markers are drawn anew each time: each frame is timed against the
// 8 ms a frame may take.
// And the window while a USDZ part of 1.5 million triangles (the board's whole budget) is read,
// first drawn, turned by a drag for three seconds and drawn at rest (`largePart/window`): the
// longest time the window did not answer (between two turns of its event loop, while a timer asks
// for a turn every millisecond), in wall time and in the processor time of the window's thread,
// against a frame (16.7 ms), beside what each picture costs the drawing thread, which the window
// once waited for: the first picture, a turning one and the one at rest.

#include "designer/boards/CameraStageView.h"
#include "designer/boards/MapBoardView.h"
#include "designer/boards/Model3DBoardView.h"

#include "import/USDZReader.h"
#include "platform/ProcessRunner.h"

#include "BenchSupport.h"
#include "FrameTimes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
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

// A ball of `rings` × `sides` quads (two triangles each) as a USDZ package, written by OpenUSD.
std::optional<QString> largePartPackage(const QTemporaryDir& dir, int rings, int sides)
{
    const auto python = USDZReader::installedPython();
    if (!python) return std::nullopt;
    const QString script = dir.filePath(u"ball.py"_qs);
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    file.write(R"(import math, sys
from pxr import Sdf, Usd, UsdGeom, UsdUtils, Vt
folder, rings, sides = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stage = Usd.Stage.CreateNew(folder + "/ball.usdc")
mesh = UsdGeom.Mesh.Define(stage, "/Ball")
points = []
for r in range(rings + 1):
    a = math.pi * r / rings
    for s in range(sides):
        b = 2 * math.pi * s / sides
        points.append((math.sin(a) * math.cos(b), math.cos(a), math.sin(a) * math.sin(b)))
indices = []
for r in range(rings):
    for s in range(sides):
        t = (s + 1) % sides
        indices += [r * sides + s, (r + 1) * sides + s, (r + 1) * sides + t, r * sides + t]
mesh.CreatePointsAttr(Vt.Vec3fArray(points))
mesh.CreateFaceVertexCountsAttr(Vt.IntArray([4] * (rings * sides)))
mesh.CreateFaceVertexIndicesAttr(Vt.IntArray(indices))
mesh.CreateDisplayColorPrimvar(UsdGeom.Tokens.constant).Set([(0.3, 0.55, 0.85)])
stage.GetRootLayer().Save()
UsdUtils.CreateNewUsdzPackage(Sdf.AssetPath(folder + "/ball.usdc"), folder + "/ball.usdz")
)");
    file.close();
    const auto made = ProcessRunner::run(*python, {script, dir.path(), QString::number(rings), QString::number(sides)},
                                         std::chrono::minutes(5));
    if (made.status != 0) return std::nullopt;
    return dir.filePath(u"ball.usdz"_qs);
}

// The longest turn of the window's event loop, in wall time and in the window thread's processor
// time, while a timer asks for a turn every millisecond.
class WindowTurns
{
public:
    WindowTurns()
    {
        m_heartbeat.setInterval(1);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] { beat(); });
    }
    void start()
    {
        m_turn.start();
        m_turnCpu = bench::threadCpuMs();
        m_heartbeat.start();
    }
    void stop()
    {
        beat();
        m_heartbeat.stop();
    }
    double longest = 0, longestCpu = 0;

private:
    void beat()
    {
        longest = std::max(longest, double(m_turn.nsecsElapsed()) / 1e6);
        m_turn.restart();
        const double cpu = bench::threadCpuMs();
        longestCpu = std::max(longestCpu, cpu - m_turnCpu);
        m_turnCpu = cpu;
    }
    QTimer m_heartbeat;
    QElapsedTimer m_turn;
    double m_turnCpu = 0;
};

// Turns the event loop until `done` holds or a minute has passed; whether it held.
template <typename Done> bool turnUntil(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

void theWindowWhileALargePartIsReadAndTurned(benchmark::State& state)
{
    QTemporaryDir dir;
    // 600 rings of 1,250 quads: 1,500,000 triangles.
    const auto package = largePartPackage(dir, 600, 1250);
    if (!package) return state.SkipWithError("OpenUSD (usd-core) is not installed in the checkout's .venv");
    ModelPart part;
    part.index = 0;
    part.file = u"ball.usdz"_qs;
    part.shape = ModelPart::Shape::sphere;
    part.x = part.y = part.z = 500;
    part.w = part.h = part.d = 600;
    for (auto _ : state) {
        ModelBoardView board;
        board.resize(360, 300);
        board.show();
        ModelBoardInputs in;
        in.parts = {part};
        in.fileURL = [&dir](const QString& name) -> std::optional<QString> { return dir.filePath(name); };
        QString problem;
        in.onFileProblem = [&problem](const QString& sentence) { problem = sentence; };
        int pictures = 0;
        QObject::connect(&board, &ModelBoardView::changed, [&] { ++pictures; });
        WindowTurns turns;
        QElapsedTimer clock;
        clock.start();
        turns.start();
        board.setInputs(in);
        if (!turnUntil([&] { return board.scenes().contains(part.file) || !problem.isEmpty(); }))
            return state.SkipWithError("the part was not read");
        if (!problem.isEmpty()) return state.SkipWithError(problem.toStdString().c_str());
        const double read = double(clock.nsecsElapsed()) / 1e9;
        if (!turnUntil([&] { return board.isFrameCurrent(); })) return state.SkipWithError("no OpenGL drawing here");
        const double firstPicture = double(clock.nsecsElapsed()) / 1e9 - read;
        const double beforeTurning = turns.longest, beforeTurningCpu = turns.longestCpu;

        // A drag across the board for three seconds, a pointer move every 16 ms, as a hand makes it.
        const int picturesBefore = pictures;
        QPointF at(60, 150);
        bench::sendMouse(board, QEvent::MouseButtonPress, at);
        QTimer hand;
        hand.setInterval(16);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            at += QPointF(2, 0);
            bench::sendMouse(board, QEvent::MouseMove, at);
        });
        QElapsedTimer dragged;
        dragged.start();
        hand.start();
        turnUntil([&] { return dragged.elapsed() >= 3000; });
        hand.stop();
        const double turningPictures = double(pictures - picturesBefore) / (double(dragged.nsecsElapsed()) / 1e9);
        bench::sendMouse(board, QEvent::MouseButtonRelease, at);
        if (!turnUntil([&] { return board.isFrameCurrent(); })) return state.SkipWithError("the scene at rest was not drawn");
        turns.stop();

        // What the window thread once waited for: each picture drawn while it waits.
        QElapsedTimer frame;
        frame.start();
        board.turn(QPointF(5, 0));
        board.sceneImage();
        const double turning = double(frame.nsecsElapsed()) / 1e6;
        frame.restart();
        board.turnEnded();
        board.sceneImage();
        const double still = double(frame.nsecsElapsed()) / 1e6;

        state.counters["read_s"] = read;
        state.counters["first_picture_s"] = firstPicture;
        state.counters["turning_pictures/s"] = turningPictures;
        state.counters["worst_wait_ms"] = turns.longest;
        state.counters["worst_wait_cpu_ms"] = turns.longestCpu;
        state.counters["worst_before_turning_ms"] = beforeTurning;
        state.counters["worst_before_turning_cpu_ms"] = beforeTurningCpu;
        state.counters["goal_wait_ms"] = 16.7;
        state.counters["drawn_turning_ms"] = turning;
        state.counters["drawn_still_ms"] = still;
        state.SetLabel(turns.longestCpu <= 16.7 ? "MET" : "NOT MET");
        std::printf("\n%-62s %10s %10s\n", "the window, a 1.5 M-triangle part read, drawn and turned", "wall", "cpu");
        std::printf("%-62s %9.1f ms %7.1f ms\n", "longest wait of the window", turns.longest, turns.longestCpu);
        std::printf("%-62s %9.1f ms\n", "goal: one frame", 16.7);
        std::printf("%-62s %9.1f ms\n", "drawing thread: a turning picture (the window once waited)", turning);
        std::printf("%-62s %9.1f ms\n", "drawing thread: the picture at rest (the window once waited)", still);
        std::printf("%-62s %9.2f s\n", "read, on a worker", read);
        std::printf("%-62s %9.2f s\n", "first picture, on the drawing thread", firstPicture);
        std::printf("%-62s %9.1f\n", "pictures a second while turning", turningPictures);
        std::printf("%-62s %s\n\n", "result (processor time of the window)", turns.longestCpu <= 16.7 ? "MET" : "NOT MET");
    }
}
BENCHMARK(theWindowWhileALargePartIsReadAndTurned)->Name("largePart/window")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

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

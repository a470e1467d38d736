/*
 * Exercises the 3D board widget by feeding it parts and reading back its camera, entity tree,
 * pictures and callbacks. Most tests build a fixture whose lists and counter collect taps, holds
 * and finished moves, change the board through setInputs, camera calls or simulated mouse events,
 * then compare numbers or whole images. sceneImage gives a picture straight away, while paintBoard
 * shows the last one finished by a shared drawing thread. File reading, holds and finished frames
 * arrive later, so tests wait for them with the eventually helpers. The renderer and the drawing
 * thread are shared by the boards in the process, so their state carries over from one board to
 * the next.
 */
#include "designer/boards/Model3DBoardView.h"
#include "designer/boards/Model3DSupport.h"
#include "support/Fixtures.h"

#include "core/models/rich/ModelShapes.h"
#include "support/Eventually.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace kv;
using kv::test::model3DTestPart;

namespace {

// The callbacks built here capture this fixture's address, so it must stay where it was made for
// as long as the board may call them.
struct Model3DBoardFixture
{
    ModelBoardView board;
    QList<qint64> taps, holds;
    int moved = 0;

    // Returns a fresh set each time, with no selection or view request filled in here. A test that
    // changes one field starts from this set and hands the whole of it back to setInputs.
    ModelBoardInputs inputs(QList<ModelPart> parts)
    {
        ModelBoardInputs in;
        in.parts = std::move(parts);
        in.background = QColor(Qt::white);
        in.allowsHolding = true;
        in.startView = ModelView::front;
        in.fileURL = [](const QString& name) -> std::optional<QString> {
            return kv::test::fixtures(u"/boards/") + name;
        };
        in.onTap = [this](qint64 i) { taps.append(i); };
        in.onHold = [this](qint64 i) { holds.append(i); };
        in.onMoved = [this] { ++moved; };
        return in;
    }

    Model3DBoardFixture(QList<ModelPart> parts)
    {
        // The size is fixed before the inputs go in. Tests rely on it: (150, 100) is the middle of
        // the widget throughout.
        board.resize(300, 200);
        board.setInputs(inputs(std::move(parts)));
    }

    // The middle of the pixels close to a colour; none when there are none.
    std::optional<QPointF> middleOf(const QImage& image, QColor wanted)
    {
        double sx = 0, sy = 0, n = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QColor c = rgb.pixelColor(x, y);
                // The wanted colour only chooses between a reddish and a bluish test. E03020 has
                // red 224 over blue 32 and takes the first; 20C040 would land in the bluish one,
                // so green parts are counted by model3DGreenPixels instead.
                const bool redWanted = wanted.red() > wanted.blue();
                // Margins between channels are compared rather than exact values, because shading
                // changes a part's colour from pixel to pixel.
                const bool close = redWanted ? c.red() > 120 && c.red() > c.blue() + 60 && c.red() > c.green() + 60
                                             : c.blue() > 120 && c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
                if (close) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        // A few stray pixels do not count as a part, and the early return also keeps the division
        // below away from zero.
        if (n < 20) return std::nullopt;
        // Dividing by the pixel ratio turns image pixels into widget coordinates, which the mouse
        // events need: at a ratio of 2, pixel 400 becomes 200.
        return QPointF(sx / n / image.devicePixelRatio(), sy / n / image.devicePixelRatio());
    }
};

} // namespace

// Ties drawing to hit testing: the clicks go to where the colours were found in the picture, not
// to positions worked out separately.
TEST(ModelBoardView, PartsAppearWhereTheirPositionsSayAndAreTapped)
{
    Model3DBoardFixture f({model3DTestPart(0, 200, u"E03020"_qs), model3DTestPart(1, 800, u"2040E0"_qs)});
    const QImage image = f.board.sceneImage();
    ASSERT_FALSE(image.isNull()) << Model3DRenderer::shared().failure().toStdString();
    const auto red = f.middleOf(image, QColor(0xE0, 0x30, 0x20));
    const auto blue = f.middleOf(image, QColor(0x20, 0x40, 0xE0));
    ASSERT_TRUE(red && blue);
    EXPECT_LT(red->x(), 140);
    EXPECT_GT(blue->x(), 160);
    EXPECT_NEAR(red->y(), 100, 12);

    QTest::mouseClick(&f.board, Qt::LeftButton, {}, red->toPoint());
    QTest::mouseClick(&f.board, Qt::LeftButton, {}, blue->toPoint());
    // This click near the top edge meets no part, so the tap list below must still hold just two
    // rows.
    QTest::mouseClick(&f.board, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(f.taps, (QList<qint64>{0, 1}));
    EXPECT_EQ(f.moved, 0);
}

// Hides the right-hand part of the previous test's pair. The remaining one keeps its position of
// 200 but must now appear in the middle.
TEST(ModelBoardView, AHiddenPartIsNeitherDrawnNorHitAndTheStageCentresOnTheVisibleOnes)
{
    auto hidden = model3DTestPart(1, 800, u"2040E0"_qs);
    hidden.visible = false;
    Model3DBoardFixture f({model3DTestPart(0, 200, u"E03020"_qs), hidden});
    const auto red = f.middleOf(f.board.sceneImage(), QColor(0xE0, 0x30, 0x20));
    ASSERT_TRUE(red);
    // With both parts visible the red one lies left of 140; a result near 150 shows that the
    // hidden part no longer counts towards the centre.
    EXPECT_NEAR(red->x(), 150, 8);
    EXPECT_FALSE(f.middleOf(f.board.sceneImage(), QColor(0x20, 0x40, 0xE0)));
    ASSERT_NE(f.board.stage(), nullptr);
    EXPECT_EQ(f.board.stage()->children().size(), 1u);
    EXPECT_EQ(f.board.stage()->children().front()->name, u"part-0"_qs);
}

TEST(ModelBoardView, NamedViewsAndRequestsTurnTheCamera)
{
    Model3DBoardFixture f({model3DTestPart(0, 500, u"E03020"_qs)});
    EXPECT_FLOAT_EQ(f.board.yaw(), 0);
    EXPECT_FLOAT_EQ(f.board.pitch(), 0);

    struct Case
    {
        ModelView view;
        float yaw, pitch, zoom;
    };
    // The order of the cases matters: the selection view only sets the zoom to 0.6 and keeps the
    // angles, so its expected yaw of -1.5708 is left over from the side view before it.
    for (const Case& c : {Case{ModelView::top, 0, 1.35f, 1}, Case{ModelView::side, -1.5708f, 0, 1},
                          Case{ModelView::selection, -1.5708f, 0, 0.6f}, Case{ModelView::iso, -0.6f, 0.38f, 1}}) {
        f.board.apply(c.view);
        EXPECT_FLOAT_EQ(f.board.yaw(), c.yaw);
        EXPECT_FLOAT_EQ(f.board.pitch(), c.pitch);
        EXPECT_FLOAT_EQ(f.board.zoom(), c.zoom);
    }

    // Seen from above, the camera stands over the part, no nearer than 0.2 (1.9 × reach is less).
    auto in = f.inputs(f.board.inputs().parts);
    // The second value is the request's serial. A request is acted on when its serial differs from
    // the last one, not each time inputs are set.
    in.request = ModelViewRequest{ModelView::top, 1};
    f.board.setInputs(in);
    EXPECT_FLOAT_EQ(f.board.pitch(), 1.35f);
    const QVector3D eye = f.board.cameraEntity()->position;
    EXPECT_NEAR(eye.length(), 0.2, 1e-5);
    // At a pitch of 1.35 the height is sin(1.35), about 0.976 of the distance, so 0.195 of 0.2
    // passes the bound of 0.18.
    EXPECT_GT(eye.y(), 0.9 * eye.length());

    f.board.turn(QPointF(100, 0));
    f.board.turnEnded();
    // One pixel of dragging turns by 0.01 radians, and dragging right lowers the yaw: 100 pixels
    // take it from 0 to -1.
    EXPECT_FLOAT_EQ(f.board.yaw(), -1);
    f.board.setInputs(in); // the same serial: nothing
    EXPECT_FLOAT_EQ(f.board.yaw(), -1);
    in.request = ModelViewRequest{ModelView::top, 2};
    f.board.setInputs(in); // a new serial: again
    EXPECT_FLOAT_EQ(f.board.yaw(), 0);
    in.request.reset();
    f.board.setInputs(in); // gone: the start view
    EXPECT_FLOAT_EQ(f.board.pitch(), 0);
}

// Drives the camera past its limits by direct calls, then by mouse, then with turning switched
// off. The moved counter runs through the whole test, so its expected values are totals.
TEST(ModelBoardView, TurningAndZoomingStayInTheirLimitsAndReportTheEnd)
{
    Model3DBoardFixture f({model3DTestPart(0, 500, u"E03020"_qs)});
    f.board.turn(QPointF(0, 1000));
    // A drag of 1000 pixels would add 10 radians; the pitch stops at 1.45, short of straight up,
    // which is about 1.571.
    EXPECT_FLOAT_EQ(f.board.pitch(), 1.45f);
    f.board.turn(QPointF(0, -1000));
    EXPECT_FLOAT_EQ(f.board.pitch(), -1.45f);
    f.board.turnEnded();
    f.board.pinch(10);
    // Pinching by a factor divides the zoom, so 1 / 10 = 0.1 is raised to the lower limit of 0.25.
    EXPECT_FLOAT_EQ(f.board.zoom(), 0.25f);
    f.board.pinchEnded();
    // Sets the zoom back to 1. Starting from 0.25, a pinch of 0.1 would reach only 2.5 and never
    // meet the upper limit of 4.
    f.board.apply(ModelView::front);
    f.board.pinch(0.1);
    EXPECT_FLOAT_EQ(f.board.zoom(), 4);
    f.board.pinchEnded();
    // One turn and two pinches have ended; applying a named view is not reported as a move.
    EXPECT_EQ(f.moved, 3);

    // A drag with the pointer turns; a wheel turn zooms; each ends once.
    f.board.apply(ModelView::front);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&f.board, QPoint(150, 100));
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_FLOAT_EQ(f.board.yaw(), -0.5f);
    EXPECT_EQ(f.moved, 4);
    // A press that travelled 50 pixels counts as a turn, so its release must not be taken for a
    // tap.
    EXPECT_TRUE(f.taps.isEmpty());

    auto in = f.inputs(f.board.inputs().parts);
    // Fresh inputs without a request leave the camera where the drag put it, so the yaw of -0.5
    // and the zoom of 1 can show that the attempts below had no effect.
    in.isTurnable = false;
    f.board.setInputs(in);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&f.board, QPoint(200, 100));
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, QPoint(200, 100));
    f.board.pinch(2);
    EXPECT_FLOAT_EQ(f.board.yaw(), -0.5f);
    EXPECT_FLOAT_EQ(f.board.zoom(), 1);
    EXPECT_EQ(f.moved, 4);
}

// A press ends as either a hold or a tap, never both. The first half lets the hold come due, the
// second takes the offer of holding away.
TEST(ModelBoardView, HoldingAPartReportsItOnlyWhenHoldingIsOffered)
{
    Model3DBoardFixture f({model3DTestPart(0, 500, u"E03020"_qs)});
    QTest::mousePress(&f.board, Qt::LeftButton, {}, QPoint(150, 100));
    // Nothing is reported at the moment of pressing; the hold needs time to pass in the event
    // loop.
    EXPECT_TRUE(f.holds.isEmpty());
    ASSERT_TRUE(test::eventuallyEq([&] { return f.holds; }, QList<qint64>{0}))
        << "reported while still pressed";
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(f.holds, QList<qint64>{0});
    // The release after a reported hold must not add a tap for the same press.
    EXPECT_TRUE(f.taps.isEmpty());

    auto in = f.inputs(f.board.inputs().parts);
    in.allowsHolding = false;
    f.board.setInputs(in);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_FALSE(f.board.isHoldPending()) << "no hold comes, however long the press";
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(f.holds, QList<qint64>{0});
    EXPECT_EQ(f.taps, QList<qint64>{0}) << "a press where holding is not offered is a tap";
}

// Guards the cheap update path: entities not touched by a change must survive it, which is seen
// from the made number that differs once an entity has been created anew.
TEST(ModelBoardView, SelectingRecreatesOnlyTheTwoTouchedPartsAndNamesRebuildNothing)
{
    QList<ModelPart> parts;
    for (int i = 0; i < 4; ++i) parts.append(model3DTestPart(i, 200 + i * 200, u"808080"_qs));
    Model3DBoardFixture f(parts);
    auto in = f.inputs(parts);
    in.selected = 1;
    f.board.setInputs(in);
    // Reads the stage afresh at each call, keyed by entity name, so two calls can be compared even
    // though some entities were replaced in between.
    const auto madeOf = [&] {
        QMap<QString, quint64> made;
        for (const auto& e : f.board.stage()->children()) made.insert(e->name, e->made);
        return made;
    };
    // Taken after part 1 was selected, so the next change touches two parts: 1 loses its glow and
    // 3 gains it.
    const auto before = madeOf();
    in.selected = 3;
    f.board.setInputs(in);
    const auto after = madeOf();
    for (const QString& name : {u"part-0"_qs, u"part-2"_qs}) EXPECT_EQ(before[name], after[name]) << name.toStdString();
    for (const QString& name : {u"part-1"_qs, u"part-3"_qs}) EXPECT_NE(before[name], after[name]) << name.toStdString();
    // Looked up only after the inputs were set, since a pointer taken earlier could belong to the
    // entity that was replaced.
    const Model3DEntity* lit = f.board.stage()->findDescendant(u"part-3"_qs);
    ASSERT_TRUE(lit);
    EXPECT_FLOAT_EQ(lit->materials.front().emissiveIntensity, 0.35f);
    EXPECT_FLOAT_EQ(f.board.stage()->findDescendant(u"part-1"_qs)->materials.front().emissiveIntensity, 0);

    // The name and tag do not affect what is drawn, so changing them must leave the made numbers
    // of all four parts as they were.
    in.parts[2].name = u"Renamed"_qs;
    in.parts[2].tag = u"tag"_qs;
    f.board.setInputs(in);
    EXPECT_EQ(madeOf(), after);
}

TEST(ModelBoardView, PartEntitiesFollowTheirRows)
{
    ModelBoardView board;
    // A quarter turn about the vertical axis, counter-clockwise from above: x goes to -z.
    auto turned = model3DTestPart(0, 500, {});
    turned.rotation = 90;
    auto tiny = model3DTestPart(1, 500, {});
    // A size of zero is raised to a scale of 0.01, so the entity does not collapse to a point.
    tiny.size = 0;
    ModelBoardInputs in;
    in.parts = {turned, tiny};
    board.setInputs(in);
    const Model3DEntity* a = board.stage()->findDescendant(u"part-0"_qs);
    ASSERT_TRUE(a);
    const QVector3D x = a->orientation.rotatedVector(QVector3D(1, 0, 0));
    EXPECT_NEAR(x.z(), -1, 1e-5);
    EXPECT_FLOAT_EQ(board.stage()->findDescendant(u"part-1"_qs)->scale, 0.01f);

    struct Case
    {
        QString text;
        std::optional<QRgb> rgb;
    };
    // Surrounding blanks and a leading hash are accepted, but exactly six hex digits must remain:
    // five, seven or a G give no colour.
    for (const Case& c : {Case{u"  #a1b2c3\t"_qs, qRgb(0xA1, 0xB2, 0xC3)}, Case{u"A1B2C3"_qs, qRgb(0xA1, 0xB2, 0xC3)},
                          Case{u"A1B2C"_qs, {}}, Case{u"A1B2C3D"_qs, {}}, Case{u"A1B2CG"_qs, {}}}) {
        const auto colour = ModelBoardView::colour(c.text);
        EXPECT_EQ(colour.has_value(), c.rgb.has_value()) << c.text.toStdString();
        if (colour && c.rgb) {
            EXPECT_EQ(colour->rgb(), *c.rgb);
        }
    }

    // Three numbers are one corner, less than the nine a triangle needs, so a small box 0.05 wide
    // stands in for the mesh.
    const auto box = ModelBoardView::resource({1, 2, 3});
    EXPECT_NEAR(box->high().x() - box->low().x(), 0.05, 1e-6);
    const auto flat = ModelBoardView::resource({0, 0, 0, 1, 1, 1, 2, 2, 2});
    // Three corners of six floats each, the place followed by the normal, make 18; index 4 is the
    // y of the first normal. These three points lie on one line, so no normal can be worked out
    // from them.
    ASSERT_EQ(flat->corners().size(), 18u);
    EXPECT_EQ(flat->corners()[4], 1.f); // the normal (0, 1, 0) of a degenerate triangle

    Model3DEntity deep;
    deep.name = u"part-7"_qs;
    Model3DEntity* child = deep.addChild(std::make_unique<Model3DEntity>());
    child->name = u"part-x"_qs;
    Model3DEntity* leaf = child->addChild(std::make_unique<Model3DEntity>());
    // The search climbs from the entity that was hit: the leaf has no name, part-x has no number,
    // and part-7 gives the row 7.
    EXPECT_EQ(ModelBoardView::row(leaf), 7);
    Model3DEntity lone;
    EXPECT_EQ(ModelBoardView::row(&lone), std::nullopt);
}

// Uses a file name in capitals to show that the extension is recognised regardless of case and
// that the mesh is cached under the name the part gives, not the path it was read from.
TEST(ModelBoardView, AnSTLFileIsReadInTheBackgroundAndPicked)
{
    auto part = model3DTestPart(0, 500, u"30A030"_qs, u"WEDGE.STL"_qs);
    Model3DBoardFixture f({part});
    auto in = f.inputs({part});
    in.fileURL = [](const QString&) -> std::optional<QString> { return kv::test::fixtures(u"/boards/wedge.stl"); };
    f.board.setInputs(in);
    ASSERT_TRUE(test::eventually([&] { return f.board.meshes().contains(u"WEDGE.STL"_qs); }));
    const auto& cached = f.board.meshes()[u"WEDGE.STL"_qs];
    EXPECT_EQ(cached.triangles, 8);
    EXPECT_TRUE(f.board.partsKey().contains(u"WEDGE.STL"_qs));
    // The wedge is fitted into the part's box: twice as tall as wide, so it fills the height.
    const Model3DEntity* e = f.board.stage()->findDescendant(u"part-0"_qs);
    ASSERT_TRUE(e);
    // The entity shares the cached mesh rather than holding a copy, so parts naming the same file
    // can use one resource.
    EXPECT_EQ(e->mesh, cached.resource);
    // Fitting is done by the entity's scale and the mesh keeps its own units: 20 of them become
    // 0.096, a scale of 0.0048.
    EXPECT_NEAR(e->scale * 20, 0.096, 1e-5);
    // Its slope faces right: the left edge of the middle row is solid, the top right corner empty.
    EXPECT_EQ(f.board.partAt(QPointF(140, 100)), 0);
    EXPECT_EQ(f.board.partAt(QPointF(10, 10)), std::nullopt);
    EXPECT_TRUE(f.board.dropped().isEmpty());
}

TEST(ModelBoardView, FilesOverTheBudgetAreRefusedWithTheNotice)
{
    // A binary STL of 1,600,000 triangles is written sparsely: only its header matters to the count.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"huge.stl"_qs);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A binary STL starts with 80 free bytes and a four-byte triangle count, followed by 50
        // bytes for each triangle.
        QByteArray head(80, '\0');
        const quint32 count = 1'600'000;
        head.append(reinterpret_cast<const char*>(&count), 4);
        file.write(head);
        // Grows the file to 84 + 80,000,000 bytes without writing them, so its length agrees with
        // the count in the header.
        file.resize(84 + qint64(count) * 50);
    }
    auto a = model3DTestPart(0, 300, {}, u"huge.stl"_qs);
    auto b = model3DTestPart(1, 700, {}, u"huge.stl"_qs);
    auto c = model3DTestPart(2, 500, {}, u"other.usdz"_qs);
    Model3DBoardFixture f({a});
    auto in = f.inputs({a});
    in.fileURL = [path](const QString&) -> std::optional<QString> { return path; };
    f.board.setInputs(in);
    ASSERT_TRUE(test::eventuallyThat([&] { return f.board.dropped(); },
                                     [](const QStringList& d) { return !d.isEmpty(); }));
    // A single refusal is named in the notice; with two, further down, the notice gives a count
    // instead.
    EXPECT_EQ(f.board.notice(), u"huge.stl is not shown — this model is larger than a phone will hold."_qs);
    EXPECT_TRUE(f.board.meshes().isEmpty());

    in.parts = {a, b, c};
    f.board.setInputs(in);
    // Waiting for idle as well as for the count makes sure no reading is still under way that
    // could alter the list after it is checked.
    ASSERT_TRUE(test::eventually([&] { return f.board.dropped().size() == 2 && f.board.isIdle(); }))
        << f.board.dropped().join(u", "_qs).toStdString();
    EXPECT_EQ(f.board.notice(), u"2 parts are not shown — this model is larger than a phone will hold."_qs);
    // Refused and unread parts keep their shapes.
    EXPECT_EQ(f.board.stage()->children().size(), 3u);
}

namespace {
// Counts pixels where green clearly leads both other channels; each comparison adds 0 or 1.
int model3DGreenPixels(const QImage& image)
{
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            n += c.green() > 120 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        }
    return n;
}
} // namespace

// An updated board must match a newly built one pixel for pixel, so anything stale left by a
// partial update shows up as a difference.
TEST(ModelBoardView, ARecolouredOrNewlySelectedPartIsDrawnAsANewBoardDrawsIt)
{
    QList<ModelPart> parts = {model3DTestPart(0, 200, u"E03020"_qs), model3DTestPart(1, 800, u"2040E0"_qs)};
    Model3DBoardFixture f(parts);
    ASSERT_FALSE(f.board.sceneImage().isNull()) << Model3DRenderer::shared().failure().toStdString();
    EXPECT_EQ(model3DGreenPixels(f.board.sceneImage()), 0);

    auto in = f.inputs(parts);
    in.parts[0].color = u"20C040"_qs;
    f.board.setInputs(in);
    const QImage recoloured = f.board.sceneImage();
    EXPECT_FALSE(f.middleOf(recoloured, QColor(0xE0, 0x30, 0x20)));
    EXPECT_GT(model3DGreenPixels(recoloured), 200);
    Model3DBoardFixture fresh(in.parts);
    EXPECT_EQ(recoloured, fresh.board.sceneImage());

    // A new selection re-creates two parts only, and the glowing one is drawn brighter.
    in.selected = 1;
    f.board.setInputs(in);
    const QImage lit = f.board.sceneImage();
    EXPECT_NE(lit, recoloured);
    fresh.board.setInputs(in);
    EXPECT_EQ(lit, fresh.board.sceneImage());
    // The board called fresh also got its selection through an update; this one has it from its
    // first inputs, so both ways to the same state are compared.
    ModelBoardView shownLit;
    shownLit.resize(300, 200);
    shownLit.setInputs(in);
    EXPECT_EQ(lit, shownLit.sceneImage());
}

TEST(ModelBoardView, NamedViewsAreReachedByASpring)
{
    // The spring reads this variable as its clock, so the animation advances only where the test
    // adds to it, however long the test really takes.
    double now = 100;
    Model3DBoardFixture f({model3DTestPart(0, 300, u"E03020"_qs), model3DTestPart(1, 700, u"2040E0"_qs)});
    f.board.setAnimationClock([&now] { return now; });
    // The start view is taken at once when the board comes on screen.
    EXPECT_FLOAT_EQ(f.board.shownView().pitch, 0);
    EXPECT_FALSE(f.board.isAnimating());
    const QImage front = f.board.sceneImage();

    QSignalSpy frames(&f.board, &ModelBoardView::changed);
    f.board.apply(ModelView::top);
    EXPECT_FLOAT_EQ(f.board.pitch(), 1.35f); // the view's values at once
    // The target pitch and the shown pitch are separate: the target jumps, and the shown one stays
    // at 0 until the clock moves.
    EXPECT_FLOAT_EQ(f.board.shownView().pitch, 0);
    EXPECT_TRUE(f.board.isAnimating());
    // The owner is asked for frames while the spring moves.
    ASSERT_TRUE(test::eventuallyThat([&] { return frames.count(); }, [](qsizetype n) { return n > 0; }));
    // Real time has passed while waiting for a frame, but the clock has not, so the picture must
    // still be the front view.
    EXPECT_EQ(f.board.sceneImage(), front);

    now += 0.1;
    const float midway = f.board.shownView().pitch;
    // After a tenth of a second the pitch must lie between 0.27 and 1.215: clearly under way, yet
    // not arrived.
    EXPECT_GT(midway, 0.2f * 1.35f);
    EXPECT_LT(midway, 0.9f * 1.35f);
    const QImage turning = f.board.sceneImage();
    EXPECT_NE(turning, front);

    now += 5;
    EXPECT_FALSE(f.board.isAnimating());
    EXPECT_FLOAT_EQ(f.board.shownView().pitch, 1.35f);
    const QImage top = f.board.sceneImage();
    EXPECT_NE(top, turning);
    auto in = f.inputs(f.board.inputs().parts);
    // A board that starts in the top view takes it without a spring, which gives the picture the
    // settled animation has to equal exactly.
    in.startView = ModelView::top;
    ModelBoardView board;
    board.resize(300, 200);
    board.setInputs(in);
    EXPECT_EQ(top, board.sceneImage());

    // A request from the preview springs too; a drag takes the camera at once.
    in.request = ModelViewRequest{ModelView::side, 1};
    f.board.setInputs(in);
    now += 0.05;
    EXPECT_GT(f.board.shownView().yaw, -1.5708f);
    f.board.turn(QPointF(10, 0));
    f.board.turnEnded();
    EXPECT_FALSE(f.board.isAnimating());
    // The drag builds on the view the spring was heading for, not on the angle shown when it was
    // interrupted: -1.5708 less 10 pixels at 0.01 gives -1.6708.
    EXPECT_FLOAT_EQ(f.board.shownView().yaw, -1.5708f - 0.1f);
}

TEST(ModelBoardView, ClosedMeshesAreToldFromOpenOnes)
{
    const std::vector<float> box = ModelShapes::box(0.2f, 0.1f, 0.3f).positions;
    auto open = box;
    // Nine floats are one triangle, so dropping the last nine leaves a hole.
    open.resize(open.size() - 9);
    auto inward = box;
    // Swapping the second and third corner of each triangle reverses its winding, so all faces
    // point inwards while the surface stays closed.
    for (std::size_t t = 0; t + 8 < inward.size(); t += 9)
        std::swap_ranges(inward.begin() + std::ptrdiff_t(t + 3), inward.begin() + std::ptrdiff_t(t + 6),
                         inward.begin() + std::ptrdiff_t(t + 6));
    auto rounded = box; // a corner written a hair off where the other triangles have it
    rounded[0] = std::nextafter(rounded[0], 1.f);
    auto doubled = box; // a face given twice
    // The repeated triangle gives its edges a third user, and in a closed surface an edge joins
    // exactly two triangles.
    doubled.insert(doubled.end(), box.begin(), box.begin() + 9);
    struct Case
    {
        const char* name;
        std::vector<float> positions;
        bool closed;
    };
    for (const Case& c : {Case{"box", box, true}, Case{"ball", ModelShapes::ball(12, 0.1f).positions, true},
                          Case{"a face missing", open, false}, Case{"wound inwards", inward, true},
                          Case{"a seam off by rounding", rounded, true}, Case{"a face twice", doubled, false}}) {
        const auto mesh = ModelBoardView::resource(c.positions);
        const auto& joined = mesh->joined();
        EXPECT_EQ(joined.closed, c.closed) << c.name;
        if (!joined.closed) continue;
        // Closed meshes face outwards counter-clockwise: their signed volume is positive.
        double volume = 0;
        for (std::size_t t = 0; t + 2 < joined.indices.size(); t += 3) {
            const auto at = [&](std::size_t k) {
                const float* p = &joined.places[joined.indices[t + k] * 3];
                return QVector3D(p[0], p[1], p[2]);
            };
            // Each term is six times the signed volume between the origin and one triangle. Inward
            // winding would make the sum negative, so the inward case passes only if joining the
            // mesh turned its faces round.
            volume += QVector3D::dotProduct(at(0), QVector3D::crossProduct(at(1), at(2)));
        }
        EXPECT_GT(volume, 0) << c.name;
    }
}

TEST(ModelBoardView, FromInsideAClosedPartItsInnerFacesAreDrawn)
{
    auto room = model3DTestPart(0, 500, u"E03020"_qs);
    // The full 1000 in each direction makes the box 0.6 wide, so a camera closer than 0.3 to the
    // middle is inside it.
    room.w = room.h = room.d = 1000;
    Model3DBoardFixture f({room});
    f.board.pinch(10); // the camera stands 0.285 from the middle of a box 0.6 wide
    f.board.pinchEnded();
    const QImage inside = f.board.sceneImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(inside.isNull());
    int red = 0;
    for (int y = 0; y < inside.height(); y += 4)
        for (int x = 0; x < inside.width(); x += 4) {
            const QColor c = inside.pixelColor(x, y);
            red += c.red() > c.blue() + 40;
        }
    // Rounding up counts the sampled pixels, 75 by 50 for a picture of 300 by 200. The white
    // ground has equal red and blue, so a single gap in the walls would make the count fall short.
    EXPECT_EQ(red, ((inside.width() + 3) / 4) * ((inside.height() + 3) / 4));
}

TEST(ModelBoardView, AMovingSceneIsDrawnWithoutSmoothingAndTheSceneAtRestWithIt)
{
    const QList<ModelPart> parts = {model3DTestPart(0, 300, u"E03020"_qs), model3DTestPart(1, 700, u"2040E0"_qs)};
    // The sample count describes the renderer's latest drawing on any board, so it has to be read
    // right after the picture it belongs to.
    Model3DRenderer& renderer = Model3DRenderer::shared();
    // The picture of a board that has come to rest at an angle, drawn before anything moved.
    Model3DBoardFixture reference(parts);
    // The same total as the mouse drag further down, 40 across and 25 down, so both boards end
    // with the same camera and their pictures can be compared exactly.
    reference.board.turn(QPointF(40, 25));
    reference.board.turnEnded();
    const QImage atRest = reference.board.sceneImage();
    ASSERT_FALSE(atRest.isNull());
    EXPECT_EQ(renderer.lastSamples(), Model3DRenderer::stillSamples);

    double now = 100;
    Model3DBoardFixture f(parts);
    // With a clock of its own, the test can later stop in the middle of a spring and then jump
    // past its end.
    f.board.setAnimationClock([&now] { return now; });
    const QPoint from(150, 100);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, from);
    QTest::mouseMove(&f.board, from + QPoint(20, 10));
    QTest::mouseMove(&f.board, from + QPoint(40, 25));
    EXPECT_TRUE(f.board.isMoving());
    EXPECT_EQ(f.board.sceneSamples(), 1);
    const QImage dragged = f.board.sceneImage();
    EXPECT_EQ(renderer.lastSamples(), 1);
    EXPECT_NE(dragged, atRest); // the same camera, its edges not smoothed
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, from + QPoint(40, 25));
    EXPECT_FALSE(f.board.isMoving());
    EXPECT_EQ(f.board.sceneSamples(), Model3DRenderer::stillSamples);
    // Once the button is up, the smoothed picture must return exactly, with nothing left of the
    // coarser drawing.
    EXPECT_EQ(f.board.sceneImage(), atRest);
    EXPECT_EQ(renderer.lastSamples(), Model3DRenderer::stillSamples);

    // A pinch under way and a named view in flight move the scene too.
    f.board.pinch(1.2);
    EXPECT_EQ(f.board.sceneSamples(), 1);
    f.board.sceneImage();
    EXPECT_EQ(renderer.lastSamples(), 1);
    f.board.pinchEnded();
    f.board.apply(ModelView::top);
    now += 0.1;
    EXPECT_EQ(f.board.sceneSamples(), 1);
    f.board.sceneImage();
    EXPECT_EQ(renderer.lastSamples(), 1);
    now += 5;
    EXPECT_EQ(f.board.sceneSamples(), Model3DRenderer::stillSamples);
    f.board.sceneImage();
    EXPECT_EQ(renderer.lastSamples(), Model3DRenderer::stillSamples);
}

namespace {
// The board as its owner paints it: into a picture of its size, by `paintBoard`.
QImage model3DPainted(ModelBoardView& board)
{
    // A new QImage holds undefined pixels, so the exact comparisons made with these pictures also
    // depend on paintBoard covering the whole rectangle.
    QImage painted(board.size(), QImage::Format_RGB32);
    QPainter painter(&painted);
    board.paintBoard(painter, QRectF(QPointF(0, 0), QSizeF(board.size())));
    // The painter must let go of the image before it is returned.
    painter.end();
    return painted;
}
} // namespace

TEST(ModelBoardView, PaintingShowsTheLastFinishedPictureAndNeverWaitsForANewOne)
{
    Model3DBoardFixture f({model3DTestPart(0, 200, u"E03020"_qs), model3DTestPart(1, 800, u"2040E0"_qs)});
    f.board.setRenderScale(1);
    // Watching starts before the first paint, since that paint asks for the picture whose arrival
    // is counted.
    QSignalSpy changed(&f.board, &ModelBoardView::changed);
    // Before the drawing thread has finished a picture, the board paints its ground and asks for one.
    const QImage first = model3DPainted(f.board);
    EXPECT_TRUE(f.board.shownFrame().isNull());
    EXPECT_FALSE(f.middleOf(first, QColor(0xE0, 0x30, 0x20)));
    EXPECT_EQ(first.pixelColor(150, 100), QColor(Qt::white));
    ASSERT_TRUE(test::eventually([&] { return f.board.isFrameCurrent(); }))
        << Model3DRenderer::shared().failure().toStdString();
    EXPECT_GE(changed.count(), 1) << "the owner is told the picture is in";
    const QImage drawn = model3DPainted(f.board);
    const auto red = f.middleOf(drawn, QColor(0xE0, 0x30, 0x20));
    ASSERT_TRUE(red);
    // The drawing thread and the direct call must place the part at the same spot, down to the
    // exact average.
    EXPECT_EQ(red, f.middleOf(f.board.sceneImage(), QColor(0xE0, 0x30, 0x20)));

    // A turn paints the last picture until the picture of the new camera is in.
    f.board.turn(QPointF(60, 0));
    // The turn makes the finished picture out of date at once, yet it stays available for painting
    // until its successor arrives.
    EXPECT_FALSE(f.board.isFrameCurrent());
    EXPECT_EQ(model3DPainted(f.board), drawn);
    ASSERT_TRUE(test::eventually([&] { return f.board.isFrameCurrent(); }));
    const QImage turned = model3DPainted(f.board);
    EXPECT_NE(turned, drawn);
    EXPECT_EQ(turned, model3DPainted(f.board)) << "a current picture is not asked for again";
    EXPECT_TRUE(test::eventually([] { return Model3DFrameThread::shared().isIdle(); }));
}

// Destroys boards while their requests may still be waiting or being drawn. Three rounds give that
// overlap several chances to occur.
TEST(ModelBoardView, ABoardGoneBeforeItsPictureIsDrawnIsNotToldOfIt)
{
    for (int round = 0; round < 3; ++round) {
        auto f = std::make_unique<Model3DBoardFixture>(
            QList<ModelPart>{model3DTestPart(0, 300, u"E03020"_qs), model3DTestPart(1, 700, u"2040E0"_qs)});
        f->board.requestFrame();
        f.reset();
    }
    ASSERT_TRUE(test::eventually([] { return Model3DFrameThread::shared().isIdle(); }));
    // What was posted back for the boards that are gone went with them.
    QCoreApplication::sendPostedEvents();
    // A new board must still get a proper picture, which shows that the abandoned requests left
    // the shared renderer usable.
    Model3DBoardFixture after({model3DTestPart(0, 500, u"E03020"_qs)});
    EXPECT_TRUE(after.middleOf(after.board.sceneImage(), QColor(0xE0, 0x30, 0x20)));
}

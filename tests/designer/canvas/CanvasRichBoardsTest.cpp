/*
 * Drives the map, camera and 3D model boards through the phone stage, the way a user's mouse
 * reaches them. A test builds its own canvas, starts the preview where it needs one, turns a
 * board's own rectangle into a stage point and clicks there. The outcome is then read from the
 * board, the runtime's selected rows, the store's selection or its log. Results that may arrive
 * later through the event loop are awaited with runUntil.
 */
#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "designer/boards/CameraStageView.h"
#include "designer/boards/MapBoardView.h"
#include "designer/boards/Model3DBoardView.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/RichBoardControls.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

struct RichBoardsCanvas : LiveBoardCanvas
{
    std::shared_ptr<KMap> map;
    std::shared_ptr<KCamera> camera;

    RichBoardsCanvas()
    {
        map = std::dynamic_pointer_cast<KMap>(f.add(ObjectKind::map));
        // With no table bound, the two pins set below are the ones placed, so row 1 is the second
        // pin.
        map->boundTable.reset();
        map->height = 240;
        map->pins = {{u"Marienplatz"_qs, {}, u"48.1374"_qs, u"11.5755"_qs, {}, {}},
                     {u"Garching"_qs, {}, u"48.2490"_qs, u"11.6510"_qs, {}, u"FF3B30"_qs}};
        camera = std::dynamic_pointer_cast<KCamera>(f.add(ObjectKind::camera));
        show(600, 1400);
    }
    // Board points are unscaled, so they are multiplied by the stage's scale and added to the
    // hit's corner. At a scale of 0.5, with the board at (40, 100), the board point (20, 10) lands
    // at (50, 105).
    QPoint onStage(const CanvasHit& hit, QPointF boardPoint)
    {
        return (hit.rect.topLeft() + boardPoint * stage().scale()).toPoint();
    }
};

} // namespace

TEST(CanvasRichBoards, APinTappedInPreviewSelectsItsRow)
{
    RichBoardsCanvas c;
    c.play();
    const auto hit = c.boardHit(c.map);
    ASSERT_TRUE(hit);
    auto* board = c.board<MapBoardView>(c.map);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->placed().size(), 2);
    // The staged user position is given to the board while the map shows the user.
    ASSERT_TRUE(board->inputs().userLocation);
    const auto marker = board->markerRect(1);
    ASSERT_TRUE(marker);
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onStage(*hit, marker->center()));
    EXPECT_TRUE(runUntil([&] { return c.f.runtime->selectedRows().value(c.map->id, -1) == 1; }));
    // The selected pin is drawn larger on the next drawing, by the same board.
    c.stage().refresh();
    EXPECT_EQ(c.board<MapBoardView>(c.map), board);
    EXPECT_EQ(board->markerRect(1)->size(), QSizeF(38, 46));
}

TEST(CanvasRichBoards, InDesignTheMapTakesNoClickAndTheCameraShowsEveryFind)
{
    RichBoardsCanvas c;
    c.stage().refresh();
    // In design no liveBoard hit exists for the map, so the click below goes through the field's
    // rectangle and selects the object.
    EXPECT_FALSE(c.boardHit(c.map));
    const auto field = c.stage().fieldRect(c.map->id);
    ASSERT_TRUE(field);
    c.stage().clickAt(field->center());
    EXPECT_EQ(c.f.store->selectedObject(), c.map);

    auto* stage = c.board<CameraStageView>(c.camera);
    ASSERT_TRUE(stage);
    EXPECT_FALSE(stage->inputs().isLive);
    // Outside the preview nothing waits to be revealed: the count equals the staged finds, and
    // there is no recognise button to hit.
    EXPECT_EQ(stage->revealed(), stage->stagedDetections().size());
    EXPECT_FALSE(stage->recogniseRect());
}

TEST(CanvasRichBoards, RecogniseInPreviewRevealsTheNextFind)
{
    RichBoardsCanvas c;
    c.play();
    const auto hit = c.boardHit(c.camera);
    ASSERT_TRUE(hit);
    auto* stage = c.board<CameraStageView>(c.camera);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->revealed(), 0);
    ASSERT_TRUE(stage->recogniseRect());
    QTest::mouseClick(&c.stage(), Qt::LeftButton, {}, c.onStage(*hit, stage->recogniseRect()->center()));
    EXPECT_EQ(stage->revealed(), 1);
}

TEST(CanvasRichBoards, APartFileThe3DBoardCannotDrawIsToldInTheLog)
{
    if (!USDZReader::installedPython())
        GTEST_SKIP() << "OpenUSD (usd-core) is not installed in the checkout's .venv; ./scripts/install-deps.sh "
                        "installs it where PyPI can be reached";
    RichBoardsCanvas c;
    // The model names its file without a folder, so the document's URL and the assets folder
    // beneath it must exist before the refresh.
    c.f.store->setDocumentURL(c.f.dir.filePath(u"Shop.kelvaster"_qs));
    ASSERT_TRUE(QDir().mkpath(c.f.dir.filePath(u"Shop.kelvaster/assets"_qs)));
    QFile file(c.f.dir.filePath(u"Shop.kelvaster/assets/engine.usdz"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A USDZ package is a zip archive; this plain text under that ending makes the reader refuse
    // it.
    file.write("#usda 1.0\n");
    file.close();
    auto model = std::dynamic_pointer_cast<KModel>(c.f.add(ObjectKind::model));
    model->boundTable.reset();
    model->file = u"engine.usdz"_qs;
    c.stage().refresh();
    auto* board = c.board<ModelBoardView>(model);
    ASSERT_TRUE(board);
    const QString sentence = u"engine.usdz is not a USD package; its part keeps its shape."_qs;
    EXPECT_TRUE(runUntil([&] {
        const auto& entries = c.f.store->log().entries();
        return std::any_of(entries.begin(), entries.end(), [&](const ActivityLog::Entry& e) {
            return e.message == sentence && e.kind == ActivityLog::Kind::failure;
        });
    }));
}

} // namespace kv::test

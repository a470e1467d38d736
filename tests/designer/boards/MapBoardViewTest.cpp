#include "designer/boards/MapBoardView.h"
#include "core/models/rich/MapOptions.h"
#include "preview/Geocoder.h"
#include "support/Eventually.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>


#include <gtest/gtest.h>

using namespace kv;

namespace {

// A geocoding service that answers only when told to.
class HeldGeocoderBackend final : public GeocoderBackend
{
public:
    QHash<QString, std::function<void(std::optional<MapCoordinate>)>> waiting;
    void forward(const QString& text, std::function<void(std::optional<MapCoordinate>)> answer) override
    {
        waiting.insert(text, std::move(answer));
    }
    void reverse(MapCoordinate, std::function<void(std::optional<GeocodedPlace>)> answer) override
    {
        answer(std::nullopt);
    }
};

MapPin mapTestPin(qint64 index, std::optional<MapCoordinate> place, const QString& address = {})
{
    MapPin pin;
    pin.index = index;
    pin.coordinate = place;
    pin.address = address;
    pin.title = u"Pin "_qs + QString::number(index + 1);
    return pin;
}

struct MapBoardFixture
{
    std::shared_ptr<HeldGeocoderBackend> backend = std::make_shared<HeldGeocoderBackend>();
    std::shared_ptr<Geocoder> geocoder =
        std::make_shared<Geocoder>(backend, std::make_shared<FixedClock>(QDateTime::currentDateTimeUtc()));
    MapBoardView board;
    QList<qint64> taps;
    QList<MapCoordinate> empties, holds, regions;
    QList<std::pair<qint64, MapCoordinate>> moves;

    MapBoardFixture()
    {
        board.resize(320, 240);
        board.setGeocoder(geocoder);
    }

    MapBoardInputs inputs(QList<MapPin> pins)
    {
        MapBoardInputs in;
        in.pins = std::move(pins);
        in.onTap = [this](qint64 i) { taps.append(i); };
        in.onTapEmpty = [this](MapCoordinate c) { empties.append(c); };
        in.onMove = [this](qint64 i, MapCoordinate c) { moves.append({i, c}); };
        in.onHold = [this](MapCoordinate c) { holds.append(c); };
        in.onRegion = [this](MapCoordinate c) { regions.append(c); };
        return in;
    }
};

const MapCoordinate munich{48.137, 11.575}, augsburg{48.366, 10.898}, garching{48.249, 11.651};

} // namespace

TEST(MapBoardView, TheCameraFitsThePlacedPinsAndTheUser)
{
    struct Case
    {
        const char* name;
        QList<MapPin> pins;
        std::optional<MapCoordinate> user;
        MapCameraPosition::Kind kind;
    };
    const QList<Case> cases = {
        {"pin and user", {mapTestPin(0, munich)}, augsburg, MapCameraPosition::Kind::rect},
        {"user alone", {mapTestPin(0, std::nullopt)}, augsburg, MapCameraPosition::Kind::region},
        {"neither", {}, std::nullopt, MapCameraPosition::Kind::automatic},
    };
    for (const Case& c : cases) {
        MapBoardFixture f;
        auto in = f.inputs(c.pins);
        in.userLocation = c.user;
        f.board.setInputs(in);
        EXPECT_EQ(f.board.position().kind, c.kind) << c.name;
    }

    MapBoardFixture f;
    auto in = f.inputs({mapTestPin(0, munich)});
    in.userLocation = augsburg;
    f.board.setInputs(in);
    // Both lie on the board, with the margin a quarter of the span plus 400 map points.
    for (const MapCoordinate& c : {munich, augsburg}) EXPECT_TRUE(f.board.rect().contains(f.board.pointOf(c).toPoint()));
    const QPointF a = MapBoardView::mapPoint(munich), b = MapBoardView::mapPoint(augsburg);
    const double width = std::abs(a.x() - b.x()) + 1;
    EXPECT_NEAR(f.board.position().rect.width(), width * 1.5 + 800, 1);
    // One pin alone: a square of 1500 m around it.
    MapBoardFixture one;
    one.board.setInputs(one.inputs({mapTestPin(0, munich)}));
    EXPECT_EQ(one.board.position(), MapCameraPosition::region(munich, 1500));
    // Each camera change reports the centre.
    ASSERT_FALSE(one.regions.isEmpty());
    EXPECT_NEAR(one.regions.back().latitude, munich.latitude, 1e-6);
    EXPECT_NEAR(one.regions.back().longitude, munich.longitude, 1e-6);
}

// Every word for where the phone is, in any case and with blanks around it, starts the board on the
// phone, as the exported location board does with the same list.
TEST(MapBoardView, EveryWordForMyLocationStartsOnThePhone)
{
    ASSERT_TRUE(myLocationWords().contains(u"mein standort"_qs));
    for (const QString& word : myLocationWords()) {
        MapBoardFixture f;
        auto in = f.inputs({});
        in.startPlace = u" "_qs + word.toUpper() + u"\t"_qs;
        in.userLocation = munich;
        f.board.setInputs(in);
        EXPECT_EQ(f.board.position(), MapCameraPosition::region(munich, 1500)) << word.toStdString();
    }
}

TEST(MapBoardView, StartPlacesAreAppliedOnce)
{
    {
        MapBoardFixture f;
        auto in = f.inputs({});
        in.startPlace = u"  Mein Standort\t"_qs;
        in.userLocation = augsburg;
        f.board.setInputs(in);
        // The refit after the start place takes in the user alone: a 1500 m square around them.
        EXPECT_EQ(f.board.position(), MapCameraPosition::region(augsburg, 1500));
    }
    {
        MapBoardFixture f;
        auto in = f.inputs({});
        in.startPlace = u"48.13, 11.57"_qs;
        in.fitsPins = false;
        f.board.setInputs(in);
        EXPECT_EQ(f.board.position(), MapCameraPosition::region({48.13, 11.57}, 12000));
        in.pins = {mapTestPin(0, munich), mapTestPin(1, augsburg)};
        in.fitsPins = true;
        f.board.setInputs(in);
        EXPECT_EQ(f.board.position().kind, MapCameraPosition::Kind::rect);
    }
    {
        // An address is geocoded; once found, the refit brings the empty map there.
        MapBoardFixture f;
        auto in = f.inputs({});
        in.startPlace = u"Marienplatz"_qs;
        f.board.setInputs(in);
        EXPECT_EQ(f.board.position().kind, MapCameraPosition::Kind::automatic);
        ASSERT_TRUE(f.backend->waiting.contains(u"Marienplatz"_qs));
        f.backend->waiting.take(u"Marienplatz"_qs)(munich);
        ASSERT_TRUE(test::eventuallyEq([&] { return f.board.tick(); }, 1));
        EXPECT_EQ(f.board.position(), MapCameraPosition::region(munich, 12000));
    }
}

TEST(MapBoardView, FocusRequestsMoveTheCameraOnlyWhenTheyChange)
{
    MapBoardFixture f;
    auto in = f.inputs({mapTestPin(0, munich), mapTestPin(1, augsburg), mapTestPin(2, std::nullopt)});
    in.selected = 1;
    in.userLocation = garching;
    in.focus = MapFocusRequest{MapFocus::me, 1};
    f.board.setInputs(in);
    // The request present at the start does not move the camera.
    EXPECT_EQ(f.board.position().kind, MapCameraPosition::Kind::rect);

    struct Case
    {
        MapFocusRequest request;
        MapCameraPosition expected;
    };
    const QList<Case> cases = {
        {{MapFocus::selection, 2, 9999.0}, MapCameraPosition::region(augsburg, 1200)},
        {{MapFocus::me, 3}, MapCameraPosition::region(garching, 1200)},
        {{MapFocus::place, 4, 800.0, 47.0, 11.0}, MapCameraPosition::region({47.0, 11.0}, 800)},
        {{MapFocus::place, 5, std::nullopt, 47.5, 11.5}, MapCameraPosition::region({47.5, 11.5}, 1500)},
        {{MapFocus::all, 6}, MapBoardView::camera({munich, augsburg})},
    };
    for (const Case& c : cases) {
        in.focus = c.request;
        f.board.setInputs(in);
        EXPECT_EQ(f.board.position(), c.expected) << int(c.request.focus);
    }
    // The same request again does nothing; the same focus with a new serial moves again.
    in.focus = MapFocusRequest{MapFocus::place, 7, 800.0, 47.0, 11.0};
    f.board.setInputs(in);
    in.focus = MapFocusRequest{MapFocus::all, 6};
    f.board.setInputs(in);
    const auto before = f.board.position();
    f.board.setInputs(in);
    EXPECT_EQ(f.board.position(), before);
    in.focus = MapFocusRequest{MapFocus::place, 8, 800.0, 47.0, 11.0};
    f.board.setInputs(in);
    EXPECT_EQ(f.board.position(), MapCameraPosition::region({47.0, 11.0}, 800));
    // "Where it is" takes the centre after the last camera change.
    in.focus = MapFocusRequest{MapFocus::here, 9};
    f.board.setInputs(in);
    EXPECT_EQ(f.board.position().kind, MapCameraPosition::Kind::region);
    EXPECT_NEAR(f.board.position().centre.latitude, 47.0, 1e-6);
    EXPECT_EQ(f.board.position().metres, 12000);
}

TEST(MapBoardView, HereWithoutACameraChangeUsesTheUserAndASelectionWithoutPlaceDoesNothing)
{
    MapBoardFixture f;
    auto in = f.inputs({mapTestPin(0, std::nullopt)});
    in.fitsPins = false;
    in.userLocation = garching;
    in.selected = 0;
    f.board.setInputs(in);
    in.focus = MapFocusRequest{MapFocus::selection, 1};
    f.board.setInputs(in);
    EXPECT_EQ(f.board.position().kind, MapCameraPosition::Kind::automatic);
    in.focus = MapFocusRequest{MapFocus::here, 2, 500.0};
    f.board.setInputs(in);
    EXPECT_EQ(f.board.position(), MapCameraPosition::region(garching, 500));
}

TEST(MapBoardView, TapsHoldsAndMovesBecomeActions)
{
    MapBoardFixture f;
    auto in = f.inputs({mapTestPin(0, munich), mapTestPin(1, augsburg)});
    in.allowsMoving = true;
    in.allowsHolding = true;
    f.board.setInputs(in);
    const QRectF marker = *f.board.markerRect(1);
    const QPoint onMarker = marker.center().toPoint();

    QTest::mouseClick(&f.board, Qt::LeftButton, {}, onMarker);
    EXPECT_EQ(f.taps, QList<qint64>{1});

    // Less than 4 points is still a tap.
    QTest::mousePress(&f.board, Qt::LeftButton, {}, onMarker);
    QTest::mouseMove(&f.board, onMarker + QPoint(2, 1));
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, onMarker + QPoint(2, 1));
    EXPECT_EQ(f.taps, (QList<qint64>{1, 1}));
    EXPECT_TRUE(f.moves.isEmpty());

    // A drag moves the marker while it lasts and reports the place under the pointer.
    const QPoint to(40, 200);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, onMarker);
    QTest::mouseMove(&f.board, onMarker + QPoint(10, 10));
    ASSERT_TRUE(f.board.dragging());
    EXPECT_EQ(f.board.dragging()->first, 1);
    QTest::mouseMove(&f.board, to);
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, to);
    EXPECT_FALSE(f.board.dragging());
    ASSERT_EQ(f.moves.size(), 1);
    EXPECT_EQ(f.moves[0].first, 1);
    const auto dropped = *f.board.coordinateAt(to);
    EXPECT_EQ(f.moves[0].second, dropped);
    EXPECT_EQ(f.taps.size(), 2);
    // The board does not move the pin itself.
    EXPECT_EQ(f.board.markerRect(1), marker);

    // A tap beside the markers and a hold.
    const QPoint empty(300, 20);
    QTest::mouseClick(&f.board, Qt::LeftButton, {}, empty);
    ASSERT_EQ(f.empties.size(), 1);
    EXPECT_EQ(f.empties[0], *f.board.coordinateAt(empty));
    QTest::mousePress(&f.board, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.board.isHoldPending());
    ASSERT_TRUE(test::eventually([&] { return !f.board.isHoldPending(); })) << "the hold comes while pressed";
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, empty + QPoint(0, 5));
    ASSERT_EQ(f.holds.size(), 1);
    EXPECT_EQ(f.holds[0], *f.board.coordinateAt(empty + QPoint(0, 5)));
    EXPECT_EQ(f.empties.size(), 1);

    // Without holding, a long press is a tap; without moving, a drag of a marker is a tap.
    in.allowsHolding = false;
    in.allowsMoving = false;
    f.board.setInputs(in);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, empty);
    EXPECT_FALSE(f.board.isHoldPending()) << "however long it lasts";
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, empty);
    EXPECT_EQ(f.holds.size(), 1);
    EXPECT_EQ(f.empties.size(), 2);
    QTest::mousePress(&f.board, Qt::LeftButton, {}, onMarker);
    QTest::mouseMove(&f.board, to);
    QTest::mouseRelease(&f.board, Qt::LeftButton, {}, to);
    EXPECT_EQ(f.moves.size(), 1);
    EXPECT_EQ(f.taps.size(), 3);
}

TEST(MapBoardView, PinsWithoutAPlaceAreLeftOutAndAddressesArePlacedOnceFound)
{
    MapBoardFixture f;
    auto in = f.inputs({mapTestPin(0, munich), mapTestPin(1, std::nullopt, u"Augsburg"_qs), mapTestPin(2, garching)});
    in.showsRoute = true;
    in.selected = 2;
    f.board.setInputs(in);
    ASSERT_EQ(f.board.placed().size(), 2);
    EXPECT_EQ(f.board.placed()[1].first.index, 2);
    EXPECT_FALSE(f.board.markerRect(1));
    EXPECT_EQ(f.board.markerRect(2)->size(), QSizeF(38, 46));
    EXPECT_EQ(f.board.markerRect(0)->size(), QSizeF(30, 36));

    f.backend->waiting.take(u"Augsburg"_qs)(augsburg);
    ASSERT_TRUE(test::eventuallyEq([&] { return f.board.tick(); }, 1));
    EXPECT_EQ(f.board.resolved().value(u"Augsburg"_qs), augsburg);
    EXPECT_TRUE(f.board.markerRect(1));
    EXPECT_TRUE(f.board.rect().contains(f.board.pointOf(augsburg).toPoint()));

    // The route is a dashed blue line joining the placed pins in order.
    QImage picture(f.board.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    f.board.paintBoard(painter, f.board.rect());
    painter.end();
    const QPointF a = f.board.pointOf(munich), b = f.board.pointOf(augsburg);
    int blue = 0, samples = 0;
    for (double t = 0.3; t < 0.7; t += 0.01, ++samples) {
        const QColor c = picture.pixelColor((a + (b - a) * t).toPoint());
        if (c.blue() > c.red() + 60) ++blue;
    }
    EXPECT_GT(blue, samples / 4);
    EXPECT_LT(blue, samples * 9 / 10);
}

namespace {

// The board at twice the pixels, as a sharp screen shows it.
QImage mapTestPicture(MapBoardView& board)
{
    QImage picture(board.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    // Filled first: a new picture holds whatever its memory held, which would decide the comparison
    // wherever the board leaves the picture alone.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    board.paintBoard(painter, QRectF(QPointF(0, 0), QSizeF(board.size())));
    return picture;
}

// A camera that stays where the start place puts it, so two boards show the same part of the map.
MapBoardInputs mapTestSteadyInputs(MapBoardFixture& f, const QList<MapPin>& pins)
{
    auto in = f.inputs(pins);
    in.fitsPins = false;
    in.startPlace = u"48.139, 11.577"_qs;
    return in;
}

} // namespace

TEST(MapBoardView, MarkersAreDrawnAnewWheneverTheirPinsChange)
{
    // Sixty pins crowd a few hundred metres, most of each marker hidden behind later ones.
    QList<MapPin> pins;
    for (int i = 0; i < 60; ++i)
        pins.append(mapTestPin(i, MapCoordinate{48.137 + (i % 6) * 0.0006, 11.575 + (i / 6) * 0.0005}));
    double now = 10;
    MapBoardFixture f;
    f.board.setAnimationClock([&now] { return now; });
    f.board.setInputs(mapTestSteadyInputs(f, pins));
    QImage before = mapTestPicture(f.board);
    EXPECT_EQ(mapTestPicture(f.board), before); // drawn again unchanged

    struct Change
    {
        const char* name;
        std::function<void(QList<MapPin>&)> make;
    };
    const QList<Change> changes = {
        {"a pin moved", [](QList<MapPin>& p) { p[20].coordinate = MapCoordinate{48.1395, 11.5745}; }},
        {"a pin recoloured", [](QList<MapPin>& p) { p[59].color = u"FF3B30"_qs; }},
        {"a row taken out, so the later pins are numbered anew",
         [](QList<MapPin>& p) {
             p.removeAt(3);
             for (qsizetype i = 0; i < p.size(); ++i) p[i].index = i;
         }},
        {"a pin without a place", [](QList<MapPin>& p) { p[40].coordinate.reset(); }},
    };
    for (const Change& change : changes) {
        change.make(pins);
        f.board.setInputs(mapTestSteadyInputs(f, pins));
        const QImage after = mapTestPicture(f.board);
        EXPECT_NE(after, before) << change.name;
        MapBoardFixture fresh;
        fresh.board.setInputs(mapTestSteadyInputs(fresh, pins));
        EXPECT_EQ(after, mapTestPicture(fresh.board)) << change.name;
        before = after;
    }

    // Selecting draws the marker large on top; once its spring has settled the picture is that
    // of a board shown with the selection.
    auto in = mapTestSteadyInputs(f, pins);
    in.selected = 7;
    f.board.setInputs(in);
    now += 5;
    MapBoardFixture fresh;
    auto freshIn = mapTestSteadyInputs(fresh, pins);
    freshIn.selected = 7;
    fresh.board.setInputs(freshIn);
    EXPECT_EQ(mapTestPicture(f.board), mapTestPicture(fresh.board));
}

TEST(MapBoardView, AMarkerHiddenBehindAnotherShowsOnceThatOneMoves)
{
    MapBoardFixture f;
    auto back = mapTestPin(0, munich), front = mapTestPin(1, munich);
    back.color = u"FF0000"_qs;
    front.color = u"0000FF"_qs;
    f.board.setInputs(mapTestSteadyInputs(f, {back, front}));
    // The middle of the marker's round head, 22 points above its point.
    const QPointF head = f.board.pointOf(munich) - QPointF(0, 22);
    const auto colourAt = [&](QPointF at) { return mapTestPicture(f.board).pixelColor((at * 2).toPoint()); };
    EXPECT_GT(colourAt(head + QPointF(7, 0)).blue(), 200);
    EXPECT_LT(colourAt(head + QPointF(7, 0)).red(), 60);

    front.coordinate = garching;
    f.board.setInputs(mapTestSteadyInputs(f, {back, front}));
    EXPECT_GT(colourAt(head + QPointF(7, 0)).red(), 200);
    EXPECT_LT(colourAt(head + QPointF(7, 0)).blue(), 60);
}

TEST(MapBoardView, SelectingAnotherPinSpringsBothMarkers)
{
    double now = 50;
    MapBoardFixture f;
    f.board.setAnimationClock([&now] { return now; });
    QList<MapPin> pins = {mapTestPin(0, munich), mapTestPin(1, MapCoordinate{48.141, 11.581})};
    auto in = mapTestSteadyInputs(f, pins);
    in.selected = 0;
    f.board.setInputs(in); // shown with the selection: no spring
    EXPECT_EQ(f.board.shownSelection(0), 1);
    EXPECT_FALSE(f.board.isAnimating());
    const QImage first = mapTestPicture(f.board);

    in.selected = 1;
    f.board.setInputs(in);
    // The hit frames change at once; the drawing starts where it was.
    EXPECT_EQ(f.board.markerRect(1)->size(), QSizeF(38, 46));
    EXPECT_EQ(f.board.shownSelection(0), 1);
    EXPECT_EQ(f.board.shownSelection(1), 0);
    EXPECT_TRUE(f.board.isAnimating());

    now += 0.1;
    const double shrinking = f.board.shownSelection(0), growing = f.board.shownSelection(1);
    EXPECT_GT(shrinking, 0.2);
    EXPECT_LT(shrinking, 0.9);
    EXPECT_NEAR(shrinking + growing, 1, 1e-9);
    const QImage midway = mapTestPicture(f.board);

    now += 5;
    EXPECT_FALSE(f.board.isAnimating());
    EXPECT_EQ(f.board.shownSelection(0), 0);
    EXPECT_EQ(f.board.shownSelection(1), 1);
    const QImage settled = mapTestPicture(f.board);
    EXPECT_NE(midway, settled);
    EXPECT_NE(midway, first);
    MapBoardFixture fresh;
    auto freshIn = mapTestSteadyInputs(fresh, pins);
    freshIn.selected = 1;
    fresh.board.setInputs(freshIn);
    EXPECT_EQ(settled, mapTestPicture(fresh.board));
}

// A pin's number of several digits stays inside the round head of its marker, plain and selected
// (the white of the digits never shows on the map beside the drop).
TEST(MapBoardView, ALongPinNumberStaysInsideItsMarker)
{
    for (const bool selected : {false, true}) {
        MapBoardFixture f;
        auto in = mapTestSteadyInputs(f, {mapTestPin(4999, MapCoordinate{48.139, 11.577})});
        if (selected) in.selected = 4999;
        double now = 10;
        f.board.setAnimationClock([&now] { return now; });
        f.board.setInputs(in);
        now += 5;
        const QImage picture = mapTestPicture(f.board);
        const QPointF anchor(160, 120);
        const double half = selected ? 17 : 13; // the round head's half width
        int inside = 0, beside = 0;
        for (int y = int((anchor.y() - 40) * 2); y < int((anchor.y() - 8) * 2); ++y)
            for (int x = int((anchor.x() - 30) * 2); x < int((anchor.x() + 30) * 2); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() < 250 || c.green() < 250 || c.blue() < 250) continue;
                (std::abs(x / 2.0 - anchor.x()) <= half ? inside : beside) += 1;
            }
        EXPECT_GT(inside, 20) << "the number is written" << (selected ? " (selected)" : "");
        EXPECT_EQ(beside, 0) << "white beside the head" << (selected ? " (selected)" : "");
    }
}

// A marker whose pin lies just beyond an edge of the board shows the part of it that reaches in,
// whether the pin was put there or the map was dragged until it got there.
TEST(MapBoardView, AMarkerReachingInFromBeyondAnEdgeIsDrawn)
{
    const auto redAt = [](const QImage& picture, QPointF at) {
        const QColor c = picture.pixelColor((at * 2).toPoint());
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    MapBoardFixture f;
    f.board.setInputs(mapTestSteadyInputs(f, {}));
    const QRectF visible = f.board.visibleMapRect();
    const auto placeAt = [&](QPointF at) {
        return MapBoardView::coordinate(
            QPointF(visible.left() + at.x() / 320 * visible.width(), visible.top() + at.y() / 240 * visible.height()));
    };
    // The round head's middle stands 22 points above the pin's point, 13 points across.
    struct Case
    {
        const char* edge;
        QPointF point;
        QPointF inSight;
    };
    for (const Case& c : {Case{"right", {328, 120}, {317, 98}}, Case{"left", {-8, 120}, {3, 98}},
                          Case{"bottom", {160, 250}, {168, 230}}}) {
        auto pin = mapTestPin(0, placeAt(c.point));
        pin.color = u"FF0000"_qs;
        f.board.setInputs(mapTestSteadyInputs(f, {pin}));
        ASSERT_NEAR(f.board.pointOf(*pin.coordinate).x(), c.point.x(), 0.01) << c.edge;
        EXPECT_TRUE(redAt(mapTestPicture(f.board), c.inSight)) << c.edge;
    }

    // Dragged there: the pin in the middle is taken to the right edge with the map.
    auto pin = mapTestPin(0, placeAt({160, 120}));
    pin.color = u"FF0000"_qs;
    auto in = mapTestSteadyInputs(f, {pin});
    in.isPannable = true;
    f.board.setInputs(in);
    EXPECT_TRUE(redAt(mapTestPicture(f.board), {149, 98}));
    const auto mouse = [&](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, f.board.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.board, &event);
    };
    mouse(QEvent::MouseButtonPress, {40, 200});
    for (double x = 40; x <= 208; x += 42) {
        mouse(QEvent::MouseMove, {x, 200});
        mapTestPicture(f.board); // a frame at each step of the drag
    }
    const QImage dragged = mapTestPicture(f.board);
    mouse(QEvent::MouseButtonRelease, {208, 200});
    EXPECT_NEAR(f.board.pointOf(*pin.coordinate).x(), 328, 0.01);
    EXPECT_TRUE(redAt(dragged, {317, 98}));
    EXPECT_FALSE(redAt(dragged, {149, 98})) << "nothing left where it stood";
}

// The phone at "Fit" is drawn smaller than it is: every marker still stands on its pin, whatever
// the zoom, as at 100 %.
TEST(MapBoardView, EveryMarkerStandsOnItsPinOnAPhoneDrawnSmallerThanItIs)
{
    for (const double zoom : {1.0, 0.8, 0.6, 0.45}) {
        SCOPED_TRACE(zoom);
        MapBoardFixture f;
        QList<MapPin> pins;
        for (const auto& [index, place] : {std::pair{0, munich}, {1, augsburg}, {2, garching}}) {
            pins.append(mapTestPin(index, place));
            pins.last().color = u"FF0000"_qs;
        }
        auto in = f.inputs(pins);
        in.fitsPins = true;
        f.board.setInputs(in);
        QImage picture((QSizeF(f.board.size()) * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.scale(zoom, zoom);
        f.board.paintBoard(painter, QRectF(QPointF(0, 0), QSizeF(f.board.size())));
        painter.end();
        for (const MapCoordinate& place : {munich, augsburg, garching}) {
            // Beside the number in the marker's round head, 22 points above its point.
            const QColor head = picture.pixelColor(((f.board.pointOf(place) - QPointF(-7, 22)) * zoom).toPoint());
            EXPECT_GT(head.red(), 200) << place.latitude;
            EXPECT_LT(head.green(), 80) << place.latitude;
        }
    }
}

// The pin a person tapped says what it is: its title stands over its marker, in dark letters on a
// white label, and goes with the selection.
TEST(MapBoardView, TheSelectedPinShowsItsTitleOverItsMarker)
{
    MapBoardFixture f;
    auto in = f.inputs({mapTestPin(0, munich), mapTestPin(1, augsburg), mapTestPin(2, garching)});
    f.board.setInputs(in);
    EXPECT_FALSE(f.board.selectedTitle());

    in.selected = 1;
    f.board.setInputs(in);
    const auto title = f.board.selectedTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->first, u"Pin 2"_qs);
    const QRectF marker = *f.board.markerRect(1);
    // Over the marker where the board has room above it, else under it; never over the marker itself.
    EXPECT_FALSE(title->second.intersects(marker));
    EXPECT_TRUE(title->second.bottom() <= marker.top() || title->second.top() >= marker.bottom());
    EXPECT_LE(std::abs(title->second.center().x() - marker.center().x()), 1.0);
    EXPECT_TRUE(QRectF(f.board.rect()).contains(title->second));
    const QImage picture = f.board.grab().toImage();
    const QRect box = title->second.toAlignedRect().adjusted(2, 2, -2, -2);
    int white = 0, dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.lightness() > 245) ++white;
            if (c.lightness() < 100) ++dark;
        }
    EXPECT_GT(white, box.width() * box.height() / 2) << "a white label";
    EXPECT_GT(dark, 5) << "with letters on it";

    // A pin without a title shows none.
    auto untitled = in.pins;
    untitled[1].title = u"  "_qs;
    in.pins = untitled;
    f.board.setInputs(in);
    EXPECT_FALSE(f.board.selectedTitle());
}

// A pin that names a street address this computer cannot look up is not left out without a word:
// the board says how many such pins it could not place, and nothing while they are still being
// looked up or once each has its place.
TEST(MapBoardView, PinsWhoseAddressCannotBePlacedAreSaid)
{
    MapBoardFixture f;
    f.board.setInputs(f.inputs({mapTestPin(0, munich), mapTestPin(1, std::nullopt, u"Marienplatz 1, München"_qs),
                                mapTestPin(2, std::nullopt, u"Hauptstrasse 5, Bern"_qs)}));
    EXPECT_EQ(f.board.unplacedNotice(), QString()) << "still being looked up";
    ASSERT_EQ(f.backend->waiting.size(), 2);
    for (auto& answer : f.backend->waiting) answer(std::nullopt);
    f.backend->waiting.clear();
    EXPECT_EQ(f.board.unplacedNotice(), u"2 pins name an address this computer cannot look up, so it is not shown here; "
                                        u"a phone finds it. A pin with a latitude and a longitude shows here too."_qs);
    // The picture says it: the board's top holds the banner's white, which the map's own ground has not.
    const auto whitish = [](const QColor& c) { return c.red() >= 250 && c.green() >= 250 && c.blue() >= 250; };
    EXPECT_TRUE(whitish(f.board.grab().toImage().pixelColor(40, 16))) << "a banner over the map";

    MapBoardFixture placed;
    placed.board.setInputs(placed.inputs({mapTestPin(0, std::nullopt, u"Marienplatz 1, München"_qs)}));
    for (auto& answer : placed.backend->waiting) answer(munich);
    EXPECT_TRUE(test::eventuallyEq([&] { return placed.board.unplacedNotice(); }, QString()));
    EXPECT_FALSE(whitish(placed.board.grab().toImage().pixelColor(40, 16))) << "no banner once every pin is placed";
}

#include "designer/boards/ShapeBoardView.h"
#include "designer/boards/ShapeGeometry.h"
#include "designer/boards/ShapePainter.h"
#include "designer/ManualTimer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QWheelEvent>

#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <array>

namespace kv::test {
namespace {

CanvasShape shapeOf(CanvasShape::Kind kind, double x, double y, double w, double h)
{
    CanvasShape shape;
    shape.kind = kind;
    shape.x = x;
    shape.y = y;
    shape.w = w;
    shape.h = h;
    return shape;
}

QImage shapePicture(const CanvasShape& shape, double side = 1000)
{
    QImage image(static_cast<int>(side), static_cast<int>(side), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CanvasPainter::drawShape(shape, painter, QRectF(0, 0, side, side), {});
    return image;
}

// The distinct colours of the picture other than the white ground, counted by how often they occur.
int shapePixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y))) ++count;
    return count;
}

// A clear picture of so many device pixels at the given pixel density.
QImage shapeCanvas(const QSize& pixels, double density)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    return image;
}

bool shapeIsGrey(QColor c)
{
    return c.red() == c.green() && c.green() < c.blue() && std::abs(c.red() - 0x8E) < 3;
}

TEST(ShapeGeometry, BoardFitsTheViewAndMapsUnits)
{
    EXPECT_EQ(CanvasGeometry::board(QSizeF(400, 300), true), QRectF(50, 0, 300, 300));
    const QRectF wide = CanvasGeometry::board(QSizeF(400, 300), false);
    EXPECT_EQ(wide, QRectF(0, 0, 400, 300));
    EXPECT_EQ(CanvasGeometry::rect(QRectF(0, 0, 100, 100), wide).size(), QSizeF(40, 30));
    EXPECT_EQ(CanvasGeometry::boardPoint(QPointF(250, 150), QRectF(50, 0, 300, 300)), QPointF(2000.0 / 3, 500));
    EXPECT_EQ(CanvasGeometry::boardPoint(QPointF(5, 5), QRectF(0, 0, 0, 10)), QPointF(0, 0));
}

TEST(ShapeGeometry, ZoomedBoardStaysAgainstTheEdgesItCovers)
{
    const QRectF board = CanvasGeometry::board(QSizeF(400, 300), true);
    const QRectF far = CanvasGeometry::zoomed(board, 3, QSizeF(-1000, 0), QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(far.right(), 400);
    EXPECT_DOUBLE_EQ(far.width(), 900);
    // Narrower than the view: centred, the pan ignored.
    const QRectF narrow = CanvasGeometry::zoomed(QRectF(0, 0, 100, 100), 2, QSizeF(500, 0), QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(narrow.left(), -50);
}

TEST(ShapeGeometry, HitTestFollowsEachKindsRule)
{
    const QRectF board(0, 0, 1000, 1000);
    CanvasShape thin = shapeOf(CanvasShape::Kind::line, 100, 100, 0, 0);
    thin.x2 = 500;
    thin.y2 = 100;
    thin.width = 4;
    CanvasShape thick = thin;
    thick.width = 10;
    CanvasShape rect = shapeOf(CanvasShape::Kind::rect, 100, 300, 200, 100);
    CanvasShape ellipse = shapeOf(CanvasShape::Kind::ellipse, 500, 500, 200, 200);
    CanvasShape dot = shapeOf(CanvasShape::Kind::path, 0, 0, 0, 0);
    dot.points = {QPointF(800, 100)};
    struct Case
    {
        const char* name;
        CanvasShape shape;
        QPointF point;
        bool hit;
    };
    const Case cases[] = {
        {"15 from a width-4 line", thin, QPointF(300, 115), false},
        {"15 from a width-10 line", thick, QPointF(300, 115), true},
        {"2 outside a rect", rect, QPointF(98, 350), true},
        {"3 outside a rect", rect, QPointF(97, 350), false},
        {"ellipse corner inside the frame", ellipse, QPointF(510, 510), false},
        {"ellipse centre", ellipse, QPointF(600, 600), true},
        {"12 from a dot", dot, QPointF(812, 100), true},
        {"13 from a dot", dot, QPointF(813, 100), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasGeometry::index(c.point, {c.shape}, board).has_value(), c.hit) << c.name;
}

TEST(ShapeGeometry, TopmostTappableVisibleShapeWins)
{
    const QRectF board(0, 0, 1000, 1000);
    CanvasShape below = shapeOf(CanvasShape::Kind::rect, 0, 0, 200, 200);
    CanvasShape above = shapeOf(CanvasShape::Kind::rect, 100, 100, 200, 200);
    EXPECT_EQ(CanvasGeometry::index(QPointF(150, 150), {below, above}, board), 1);
    above.tappable = false;
    EXPECT_EQ(CanvasGeometry::index(QPointF(150, 150), {below, above}, board), 0);
    above.tappable = true;
    above.hidden = true;
    EXPECT_EQ(CanvasGeometry::index(QPointF(150, 150), {below, above}, board), 0);
    EXPECT_FALSE(CanvasGeometry::index(QPointF(250, 250), {below, above}, board));
}

TEST(ShapePainter, ColoursFollowTheColourTextRules)
{
    CanvasShape rect = shapeOf(CanvasShape::Kind::rect, 100, 100, 400, 400);
    rect.fill = u"none"_qs;
    rect.text = u"Hi"_qs;
    EXPECT_EQ(CanvasPainter::labelColor(rect), CanvasPainter::primary());
    const QImage bare = shapePicture(rect);
    EXPECT_EQ(shapePixels(bare, QRect(100, 100, 60, 60), [](QColor c) { return c != Qt::white; }), 0)
        << "no fill, no stroke: only the label";
    EXPECT_GT(shapePixels(bare, QRect(100, 100, 400, 400), [](QColor c) { return c.lightness() < 60; }), 0);

    rect.fill = u"blue"_qs;
    EXPECT_EQ(CanvasPainter::labelColor(rect), QColor(Qt::white));
    EXPECT_TRUE(shapeIsGrey(shapePicture(rect).pixelColor(120, 120)));

    CanvasShape text = shapeOf(CanvasShape::Kind::text, 100, 100, 600, 0);
    text.text = u"Words"_qs;
    text.fill = u"blue"_qs;
    const QImage words = shapePicture(text);
    EXPECT_EQ(shapePixels(words, QRect(100, 100, 600, 60), shapeIsGrey), 0);
    EXPECT_GT(shapePixels(words, QRect(100, 100, 600, 60), [](QColor c) { return c.lightness() < 40; }), 0);

    CanvasShape line = shapeOf(CanvasShape::Kind::line, 100, 500, 0, 0);
    line.x2 = 900;
    line.y2 = 500;
    line.fill = u"FF0000"_qs;
    EXPECT_EQ(CanvasPainter::lineColor(line), QColor(255, 0, 0));
    EXPECT_EQ(shapePicture(line).pixelColor(500, 500), QColor(255, 0, 0));
    line.fill.clear();
    EXPECT_EQ(CanvasPainter::lineColor(line), CanvasPainter::primary());
    // Six hex digits in either case, with or without the hash and spaces about them; six characters
    // that are not all hex digits read as the neutral grey.
    const std::pair<const char16_t*, QColor> strokes[] = {
        {u"1c1C1e", QColor(0x1C, 0x1C, 0x1E)},   {u"#A0b1C2", QColor(0xA0, 0xB1, 0xC2)},
        {u" 34C759 ", QColor(0x34, 0xC7, 0x59)}, {u"12345G", CanvasPainter::grey()},
        {u"red123", CanvasPainter::grey()},
    };
    for (const auto& [stroke, colour] : strokes) {
        line.stroke = QString::fromUtf16(stroke);
        EXPECT_EQ(CanvasPainter::lineColor(line), colour) << line.stroke.toStdString();
    }
    line.stroke.clear();
    line.stroke = u"#00ff00"_qs;
    EXPECT_EQ(CanvasPainter::lineColor(line), QColor(0, 255, 0));
}

TEST(ShapePainter, ArrowHeadAndLineWidthScaleWithTheBoard)
{
    CanvasShape arrow = shapeOf(CanvasShape::Kind::arrow, 0, 500, 0, 0);
    arrow.x2 = 1000;
    arrow.y2 = 500;
    arrow.width = 1;
    EXPECT_DOUBLE_EQ(CanvasPainter::lineWidth(arrow, 0.5), 0.5);
    const QPainterPath head = CanvasPainter::arrowHead(QPointF(0, 0), QPointF(100, 0), 8);
    const QRectF bounds = head.boundingRect();
    EXPECT_NEAR(bounds.right(), 100, 1e-9);
    EXPECT_NEAR(bounds.left(), 100 - 8 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(bounds.height(), 8, 1e-9);
    // On a 500-point board the head is 8 points long although the line is half a point wide.
    const QImage picture = shapePicture(arrow, 500);
    EXPECT_LT(picture.pixelColor(495, 250).lightness(), 100);
    EXPECT_LT(picture.pixelColor(494, 248).lightness(), 200);
}

TEST(ShapePainter, TextOffsetWeightsAndPlaceholders)
{
    EXPECT_DOUBLE_EQ(CanvasPainter::textOffset(u"center"_qs, 100, 300), 0);
    EXPECT_DOUBLE_EQ(CanvasPainter::textOffset(u"center"_qs, 100, 40), 30);
    EXPECT_DOUBLE_EQ(CanvasPainter::textOffset(u"right"_qs, 100, 40), 60);
    EXPECT_DOUBLE_EQ(CanvasPainter::textOffset(u"middle"_qs, 100, 40), 0);
    const std::pair<const char16_t*, QFont::Weight> weights[] = {
        {u"bold", QFont::DemiBold}, {u"700", QFont::DemiBold}, {u"600", QFont::DemiBold}, {u"medium", QFont::Medium},
        {u"500", QFont::Medium},    {u"400", QFont::Normal},   {u"black", QFont::Light},  {u"", QFont::Light},
    };
    for (const auto& [word, weight] : weights)
        EXPECT_EQ(CanvasPainter::fontWeight(QString::fromUtf16(word), QFont::Light), weight) << QString::fromUtf16(word).toStdString();

    CanvasShape unknown = shapeOf(CanvasShape::Kind::unknown, 100, 100, 100, 100);
    unknown.tag = u"t"_qs;
    const QImage box = shapePicture(unknown);
    EXPECT_GT(shapePixels(box, QRect(110, 100, 80, 1), [](QColor c) { return c.lightness() < 190; }), 20)
        << "dashed grey edge";
    EXPECT_GT(shapePixels(box, QRect(110, 100, 80, 1), [](QColor c) { return c.lightness() >= 215; }), 15)
        << "the edge has gaps";
    EXPECT_TRUE(shapeIsGrey(box.pixelColor(195, 195)) || box.pixelColor(195, 195).lightness() < 235) << "pale grey inside";
    EXPECT_EQ(box.pixelColor(300, 300), QColor(Qt::white));

    CanvasShape picture = shapeOf(CanvasShape::Kind::image, 100, 100, 400, 400);
    const QImage red = [] {
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 0));
        return image;
    }();
    QImage image(1000, 1000, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CanvasPainter::drawShape(picture, painter, QRectF(0, 0, 1000, 1000),
                                 [&](const QString&) { return std::optional<QImage>(red); });
    }
    EXPECT_EQ(image.pixelColor(300, 300), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(600, 600), QColor(Qt::white));
}

// Lines and paths between one and a pixel and a half wide are filled as bands with flat ends pushed
// out: drawn by hand with round ends and joins they leave about the same ink, pixel by pixel within a
// shade, in their colour, on a board of a fractional size and at a doubled pixel density; thinner and
// wider ones are drawn exactly as by hand.
TEST(ShapePainter, ThinLinesAndPathsLeaveTheInkOfRoundEnds)
{
    CanvasShape line = shapeOf(CanvasShape::Kind::line, 103.3, 207.9, 0, 0);
    line.x2 = 611.7;
    line.y2 = 388.2;
    line.stroke = u"007AFF"_qs;
    CanvasShape path = shapeOf(CanvasShape::Kind::path, 0, 0, 0, 0);
    path.points = {QPointF(150.2, 600.4), QPointF(420.9, 880.1), QPointF(760.3, 540.7), QPointF(900.5, 910.2)};
    path.fill = u"FF9500"_qs;
    for (const CanvasShape& base : {line, path})
        for (const auto& [width, density, thin] : {std::tuple(3.0, 1.0, true), std::tuple(1.6, 2.0, true),
                                                   std::tuple(1.0, 2.0, false), std::tuple(3.0, 2.0, false),
                                                   std::tuple(8.0, 1.0, false)}) {
            SCOPED_TRACE(QStringLiteral("kind %1, width %2 at %3").arg(int(base.kind)).arg(width).arg(density).toStdString());
            CanvasShape shape = base;
            shape.width = width;
            const QRectF board(0.5, 0.25, 397.3, 397.3);
            const double scale = board.width() / 1000;
            const QSize pixels = (QSizeF(400, 400) * density).toSize();
            const auto canvas = [&] { return shapeCanvas(pixels, density); };
            QImage drawn = canvas();
            {
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::Antialiasing);
                CanvasPainter::drawShapeBody(shape, painter, board, {});
            }
            QImage byHand = canvas();
            const QColor colour = CanvasPainter::lineColor(shape);
            {
                QPainter painter(&byHand);
                painter.setRenderHint(QPainter::Antialiasing);
                QPainterPath stroke;
                if (shape.kind == CanvasShape::Kind::line) {
                    stroke.moveTo(board.left() + shape.x * scale, board.top() + shape.y * scale);
                    stroke.lineTo(board.left() + shape.x2 * scale, board.top() + shape.y2 * scale);
                } else {
                    stroke.moveTo(board.topLeft() + shape.points[0] * scale);
                    for (qsizetype i = 1; i < shape.points.size(); ++i)
                        stroke.lineTo(board.topLeft() + shape.points[i] * scale);
                }
                painter.strokePath(stroke, QPen(colour, std::max(0.5, width * scale), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            if (!thin) {
                EXPECT_EQ(drawn, byHand);
                continue;
            }
            EXPECT_NE(drawn, byHand) << "the quick way is taken";
            qint64 ink = 0, handInk = 0;
            int largest = 0;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) {
                    const QColor a = drawn.pixelColor(x, y), b = byHand.pixelColor(x, y);
                    ink += a.alpha();
                    handInk += b.alpha();
                    largest = std::max(largest, std::abs(a.alpha() - b.alpha()));
                    if (a.alpha() == 255) {
                        EXPECT_EQ(a, colour) << x << "," << y;
                    }
                }
            EXPECT_GT(handInk, 0);
            EXPECT_NEAR(double(ink) / double(handInk), 1.0, 0.03);
            EXPECT_LE(largest, 64) << "a shade at the ends and joins";
        }
}

// Labels and text shapes look exactly as the painter's own drawText lays them out in the same box,
// the first time and when drawn again (from what was kept of the first): a word that fits, words
// wrapped in a narrow frame, a word wider than its frame, a paragraph break, on a board of a
// fractional size; at a doubled pixel density within a shade in each of the view's pixels.
TEST(ShapePainter, TextsLookAsThePaintersOwnDrawText)
{
    const auto shape = [](CanvasShape::Kind kind, QRectF frame, const QString& text, double size) {
        CanvasShape made = shapeOf(kind, frame.x(), frame.y(), frame.width(), frame.height());
        made.fill = u"AF52DE"_qs;
        made.text = text;
        made.size = size;
        return made;
    };
    const QList<CanvasShape> shapes = {
        shape(CanvasShape::Kind::rect, QRectF(103.7, 80.2, 400, 120), u"Checkout"_qs, 40),
        shape(CanvasShape::Kind::ellipse, QRectF(600.1, 60.9, 150, 330), u"Pay now please"_qs, 37),
        shape(CanvasShape::Kind::rect, QRectF(420.4, 700.6, 60, 80), u"Wide"_qs, 40),
        shape(CanvasShape::Kind::text, QRectF(90.3, 380.7, 420, 0), u"A caption long enough to wrap onto lines"_qs, 33),
        shape(CanvasShape::Kind::text, QRectF(90.3, 600.2, 300, 0), u"Unbreakablewordwiderthanitsframe"_qs, 30),
        shape(CanvasShape::Kind::text, QRectF(540.8, 520.5, 400, 0), u"First line\nsecond"_qs, 35),
    };
    for (const auto& [side, density] : {std::pair(347.0, 1.0), std::pair(301.5, 2.0)}) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(side).arg(density).toStdString());
        const QRectF board(0.5, 0.25, side, side);
        const double s = side / 1000;
        const QSize pixels = (QSizeF(side + 1, side + 1) * density).toSize();
        const auto canvas = [&] { return shapeCanvas(pixels, density); };
        QImage byHand = canvas();
        {
            QPainter painter(&byHand);
            for (const CanvasShape& one : shapes) {
                const QRectF frame(board.left() + one.x * s, board.top() + one.y * s, one.w * s, one.h * s);
                const bool label = one.kind != CanvasShape::Kind::text;
                QFont font;
                font.setPixelSize(int(std::lround(std::max(4.0, one.size * s))));
                font.setWeight(label ? QFont::DemiBold : QFont::Normal);
                painter.setFont(font);
                painter.setPen(label ? QColor(Qt::white) : QColor(u"#AF52DE"_qs));
                const int flags = label ? Qt::TextWordWrap | Qt::AlignCenter : Qt::TextWordWrap;
                const QSizeF measured =
                    QFontMetricsF(font)
                        .boundingRect(QRectF(QPointF(0, 0), label ? frame.size() : QSizeF(frame.width(), 1e6)), flags, one.text)
                        .size();
                QRectF box(frame.topLeft(), QSizeF(label ? measured.width() : std::min(measured.width(), frame.width()),
                                                   measured.height()));
                if (label) box.moveCenter(frame.center());
                painter.drawText(box, flags, one.text);
            }
        }
        int inked = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (qAlpha(byHand.pixel(x, y)) > 0) ++inked;
        EXPECT_GT(inked, 500) << "the words show";
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            QImage drawn = canvas();
            {
                QPainter painter(&drawn);
                for (const CanvasShape& one : shapes)
                    CanvasPainter::drawShapeText(one, painter, board);
            }
            if (density == 1) {
                EXPECT_EQ(drawn, byHand);
                continue;
            }
            // Scaled, a glyph may take the neighbouring one of its fine placements, a shade within each
            // of the view's own pixels; a glyph or a line out of place differs by far more.
            int largest = 0;
            for (int y = 0; y + 1 < pixels.height(); y += 2)
                for (int x = 0; x + 1 < pixels.width(); x += 2) {
                    int a = 0, b = 0;
                    for (const QPoint p : {QPoint(x, y), QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)}) {
                        a += qAlpha(drawn.pixel(p));
                        b += qAlpha(byHand.pixel(p));
                    }
                    largest = std::max(largest, std::abs(a - b) / 4);
                }
            EXPECT_LE(largest, 64);
        }
    }
}

struct ShapeBoardCalls
{
    QList<qsizetype> taps, holds;
    QList<std::tuple<qint64, double, double>> moves;
    QList<QList<QPointF>> strokes;
    int ticks = 0;
};

CanvasBoardView::Inputs shapeBoardInputs(ShapeBoardCalls& calls, QList<CanvasShape> shapes)
{
    CanvasBoardView::Inputs inputs;
    for (qsizetype i = 0; i < shapes.size(); ++i)
        shapes[i].index = i;
    inputs.shapes = shapes;
    inputs.onTap = [&calls](qsizetype i) { calls.taps << i; };
    inputs.onHold = [&calls](qsizetype i) { calls.holds << i; };
    inputs.onMove = [&calls](qint64 i, double dx, double dy) { calls.moves.append({i, dx, dy}); };
    inputs.onStroke = [&calls](const QList<QPointF>& points) { calls.strokes << points; };
    inputs.onTick = [&calls] { ++calls.ticks; };
    return inputs;
}

// Mouse events sent straight to the board, as the window would deliver them.
void shapeMouse(QWidget& widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void shapePress(QWidget& widget, QPoint at)
{
    shapeMouse(widget, QEvent::MouseButtonPress, at);
}

void shapeMove(QWidget& widget, QPoint at)
{
    shapeMouse(widget, QEvent::MouseMove, at);
}

void shapeRelease(QWidget& widget, QPoint at)
{
    shapeMouse(widget, QEvent::MouseButtonRelease, at);
}

void shapeBoardDrag(QWidget& widget, QPoint from, QPoint by)
{
    shapePress(widget, from);
    shapeMove(widget, from + by / 2);
    shapeMove(widget, from + by);
    shapeRelease(widget, from + by);
}

TEST(ShapeBoardView, DraggingAMovableShapeMovesItInBoardUnits)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 100, 100, 200, 200);
    box.draggable = true;
    CanvasBoardView view;
    auto inputs = shapeBoardInputs(calls, {box});
    inputs.allowsMoving = true;
    view.setInputs(inputs);
    view.resize(500, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.ownsTheDrag());

    shapePress(view, QPoint(100, 100));
    shapeMove(view, QPoint(125, 131));
    ASSERT_TRUE(view.moving());
    EXPECT_DOUBLE_EQ(view.moving()->dx, 50);
    EXPECT_DOUBLE_EQ(view.moving()->dy, 62);
    EXPECT_EQ(view.movedShapes()[0].x, 150);
    EXPECT_EQ(calls.ticks, 1);
    shapeRelease(view, QPoint(125, 131));
    ASSERT_EQ(calls.moves.size(), 1);
    EXPECT_EQ(calls.moves[0], std::make_tuple(qint64(0), 50.0, 62.0));
    EXPECT_FALSE(view.moving());
    EXPECT_TRUE(calls.taps.isEmpty());

    // A drag back to its start moves nothing; a 3-point drag is a tap.
    shapePress(view, QPoint(100, 100));
    shapeMove(view, QPoint(140, 100));
    shapeMove(view, QPoint(100, 100));
    shapeRelease(view, QPoint(100, 100));
    EXPECT_EQ(calls.moves.size(), 1);
    shapeBoardDrag(view, QPoint(100, 100), QPoint(3, 0));
    EXPECT_EQ(calls.moves.size(), 1);
    EXPECT_EQ(calls.taps, QList<qsizetype>{0});
}

TEST(ShapeBoardView, MovingNeedsPermissionAndADraggableShape)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 100, 100, 200, 200);
    box.draggable = true;
    CanvasShape fixed = shapeOf(CanvasShape::Kind::rect, 600, 600, 200, 200);
    CanvasBoardView view;
    view.setInputs(shapeBoardInputs(calls, {box, fixed}));
    view.resize(500, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.ownsTheDrag()) << "design: no moving";
    shapeBoardDrag(view, QPoint(100, 100), QPoint(40, 40));
    EXPECT_TRUE(calls.moves.isEmpty());
    auto inputs = shapeBoardInputs(calls, {box, fixed});
    inputs.allowsMoving = true;
    view.setInputs(inputs);
    shapeBoardDrag(view, QPoint(350, 350), QPoint(40, 40));
    EXPECT_TRUE(calls.moves.isEmpty()) << "the shape is not draggable";
    // A hidden draggable shape still makes the board keep drags.
    inputs.shapes[0].hidden = true;
    view.setInputs(inputs);
    EXPECT_TRUE(view.ownsTheDrag());
}

TEST(ShapeBoardView, DrawingOnEmptyGroundHandsOverTheStroke)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 100, 100, 200, 200);
    box.draggable = true;
    CanvasBoardView view;
    auto inputs = shapeBoardInputs(calls, {box});
    inputs.allowsMoving = true;
    inputs.isDrawable = true;
    view.setInputs(inputs);
    view.resize(500, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    shapePress(view, QPoint(300, 300));
    shapeMove(view, QPoint(310, 300));
    shapeMove(view, QPoint(320, 310));
    shapeMove(view, QPoint(321, 310)); // under 3 board units: not kept
    shapeRelease(view, QPoint(321, 310));
    ASSERT_EQ(calls.strokes.size(), 1);
    EXPECT_EQ(calls.strokes[0], (QList<QPointF>{QPointF(600, 600), QPointF(620, 600), QPointF(640, 620)}));
    // A drag from a movable shape moves it even on a drawable board.
    shapeBoardDrag(view, QPoint(100, 100), QPoint(20, 0));
    EXPECT_EQ(calls.moves.size(), 1);
    EXPECT_EQ(calls.strokes.size(), 1);
}

TEST(ShapeBoardView, HoldingAndZooming)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 100, 100, 200, 200);
    CanvasBoardView view;
    double now = 100;
    view.setClock([&now] { return now; });
    auto inputs = shapeBoardInputs(calls, {box});
    view.setInputs(inputs);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint onBox(50 + 60, 60);
    shapePress(view, onBox);
    now += 0.55;
    shapeRelease(view, onBox);
    EXPECT_TRUE(calls.holds.isEmpty()) << "holding is not offered";
    inputs.allowsHolding = true;
    view.setInputs(inputs);
    shapePress(view, onBox);
    now += 0.45;
    shapeRelease(view, onBox);
    EXPECT_TRUE(calls.holds.isEmpty()) << "under half a second is a tap";
    EXPECT_EQ(calls.taps, (QList<qsizetype>{0, 0})) << "a long press where holding is not offered is a tap";
    shapePress(view, onBox);
    now += 0.55;
    shapeRelease(view, onBox);
    EXPECT_EQ(calls.holds, QList<qsizetype>{0});
    EXPECT_EQ(calls.taps.size(), 2);

    view.pinchChanged(10);
    EXPECT_DOUBLE_EQ(view.zoomedBoard().width(), 1800) << "capped at 6 during the pinch";
    view.pinchEnded(10);
    EXPECT_DOUBLE_EQ(view.zoom(), 6);
    view.pinchEnded(0.5 / 6);
    EXPECT_DOUBLE_EQ(view.zoom(), 1);
    view.pinchEnded(3);
    shapeBoardDrag(view, QPoint(380, 150), QPoint(-1000, 0));
    EXPECT_DOUBLE_EQ(view.zoomedBoard().right(), 400);
    EXPECT_DOUBLE_EQ(view.pan().width(), -1000);
    shapePress(view, QPoint(10, 10));
    shapeRelease(view, QPoint(10, 10));
    shapeMouse(view, QEvent::MouseButtonDblClick, QPoint(10, 10));
    shapeRelease(view, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(view.zoom(), 1);
    EXPECT_TRUE(view.pan().isNull());
}

TEST(ShapeBoardView, PaintsRingBadgeAndSkipsHiddenShapes)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 200, 200, 400, 400);
    box.fill = u"34C759"_qs;
    box.badge = u"3"_qs;
    CanvasShape hidden = shapeOf(CanvasShape::Kind::rect, 0, 0, 100, 100);
    hidden.fill = u"FF0000"_qs;
    hidden.hidden = true;
    CanvasBoardView view;
    auto inputs = shapeBoardInputs(calls, {box, hidden});
    inputs.selected = 0;
    view.setInputs(inputs);
    view.resize(500, 500);
    const QImage picture = view.grab().toImage();
    EXPECT_EQ(picture.pixelColor(250, 250), QColor(0x34, 0xC7, 0x59));
    EXPECT_EQ(picture.pixelColor(97, 250), CanvasPainter::accent()) << "ring 3 points outside";
    EXPECT_EQ(picture.pixelColor(300, 92), QColor(0xFF, 0x3B, 0x30)) << "badge over the top edge";
    EXPECT_EQ(picture.pixelColor(20, 20), QColor(0xE9, 0xE9, 0xEB)) << "hidden shape not drawn";
    inputs.selected = 7;
    view.setInputs(inputs);
    EXPECT_NE(view.grab().toImage().pixelColor(97, 250), CanvasPainter::accent());
}

// The largest difference of one colour channel between two pictures of the same size.
int shapeBoardLargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
        }
    return largest;
}

TEST(ShapeBoardView, RepaintsFromKeptPicturesLookAsDrawnAndFollowEdits)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 103.3, 97.1, 300, 200);
    box.fill = u"34C759"_qs;
    box.stroke = u"1C1C1E"_qs;
    box.radius = 30;
    box.dash = {12, 6};
    box.text = u"Stock"_qs;
    CanvasShape ring = shapeOf(CanvasShape::Kind::ellipse, 500, 120, 250, 180);
    ring.fill = u"FF9500"_qs;
    ring.opacity = 0.5;
    CanvasShape arrow = shapeOf(CanvasShape::Kind::arrow, 120, 700, 0, 0);
    arrow.x2 = 800;
    arrow.y2 = 560;
    arrow.stroke = u"007AFF"_qs;
    CanvasShape path = shapeOf(CanvasShape::Kind::path, 0, 0, 0, 0);
    path.points = {QPointF(600, 800), QPointF(700, 900), QPointF(900, 820)};
    path.stroke = u"AF52DE"_qs;
    path.width = 9;
    CanvasShape unknown = shapeOf(CanvasShape::Kind::unknown, 50, 850, 200, 100);
    unknown.tag = u"odd"_qs;
    CanvasBoardView view;
    auto inputs = shapeBoardInputs(calls, {box, ring, arrow, path, unknown});
    view.setInputs(inputs);
    view.resize(437, 437);
    // The first paint draws, the second keeps pictures of the shapes, the third only copies them.
    const QImage drawn = view.grab().toImage();
    view.grab();
    const QImage copied = view.grab().toImage();
    EXPECT_LE(shapeBoardLargestDifference(drawn, copied), 2) << "kept pictures paint what drawing paints";
    // The same, shape by shape, under a pinch held still.
    view.pinchChanged(1.02);
    const QImage pinched = view.grab().toImage();
    view.grab();
    EXPECT_GT(view.keptPictureBytes(), 0);
    EXPECT_LE(shapeBoardLargestDifference(pinched, view.grab().toImage()), 2) << "kept shape pictures paint as drawn";
    view.pinchChanged(1);

    // Shapes edited after they were painted show the edit at the next repaint.
    const QPoint inBox = CanvasGeometry::rect(box.boardFrame(), view.zoomedBoard()).center().toPoint() + QPoint(0, 30);
    const QPoint inRing = CanvasGeometry::rect(ring.boardFrame(), view.zoomedBoard()).center().toPoint();
    EXPECT_EQ(copied.pixelColor(inBox), QColor(0x34, 0xC7, 0x59));
    inputs.shapes[0].fill = u"FF3B30"_qs;
    inputs.shapes[1].opacity = 1;
    view.setInputs(inputs);
    for (int paint = 0; paint < 3; ++paint) {
        const QImage edited = view.grab().toImage();
        EXPECT_EQ(edited.pixelColor(inBox), QColor(0xFF, 0x3B, 0x30)) << "paint " << paint;
        EXPECT_EQ(edited.pixelColor(inRing), QColor(0xFF, 0x95, 0x00)) << "paint " << paint;
    }
    inputs.shapes[0].x += 400;
    inputs.shapes[0].y += 500;
    view.setInputs(inputs);
    view.grab();
    const QImage moved = view.grab().toImage();
    EXPECT_EQ(moved.pixelColor(inBox), inputs.background) << "nothing left where the box was";
    EXPECT_EQ(moved.pixelColor(CanvasGeometry::rect(inputs.shapes[0].boardFrame(), view.zoomedBoard()).center().toPoint() +
                               QPoint(0, 30)),
              QColor(0xFF, 0x3B, 0x30));
    // A new board size paints every shape at its new place.
    view.resize(300, 300);
    view.grab();
    const QImage smaller = view.grab().toImage();
    EXPECT_EQ(smaller.pixelColor(CanvasGeometry::rect(ring.boardFrame(), view.zoomedBoard()).center().toPoint()),
              QColor(0xFF, 0x95, 0x00));
    // Zoomed in, the unknown shape near the bottom lies out of sight; zoomed out again, it shows.
    const QPoint inUnknown = CanvasGeometry::rect(unknown.boardFrame(), view.zoomedBoard()).center().toPoint();
    view.pinchEnded(4);
    ASSERT_GT(CanvasGeometry::rect(unknown.boardFrame(), view.zoomedBoard()).top(), view.height());
    view.grab();
    view.grab();
    view.pinchEnded(0.25);
    for (int paint = 0; paint < 3; ++paint) {
        const QImage again = view.grab().toImage();
        EXPECT_EQ(again.pixelColor(inUnknown), smaller.pixelColor(inUnknown)) << "paint " << paint;
        EXPECT_NE(again.pixelColor(inUnknown), inputs.background) << "paint " << paint;
    }
}

TEST(ShapeBoardView, DraggedShapeRepaintsAtEachStepAndComesBack)
{
    ShapeBoardCalls calls;
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 100, 100, 200, 200);
    box.fill = u"007AFF"_qs;
    box.draggable = true;
    CanvasBoardView view;
    auto inputs = shapeBoardInputs(calls, {box});
    inputs.allowsMoving = true;
    view.setInputs(inputs);
    view.resize(500, 500);
    view.grab();
    view.grab();
    shapePress(view, QPoint(100, 100));
    shapeMove(view, QPoint(150, 100));
    view.grab();
    shapeMove(view, QPoint(300, 100));
    const QImage during = view.grab().toImage();
    EXPECT_EQ(during.pixelColor(280, 100), QColor(0x00, 0x7A, 0xFF)) << "shown where the pointer took it";
    EXPECT_EQ(during.pixelColor(70, 100), inputs.background);
    shapeRelease(view, QPoint(300, 100));
    const QImage after = view.grab().toImage();
    EXPECT_EQ(after.pixelColor(70, 100), QColor(0x00, 0x7A, 0xFF)) << "back at its row's place until the rows change";
    EXPECT_EQ(after.pixelColor(280, 100), inputs.background);
}

// The sum over an area of how far each pixel's channels lie from the ground's.
int shapeBoardInk(const QImage& image, const QRect& area, const QColor& ground)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                   std::abs(c.blue() - ground.blue());
        }
    return ink;
}

// Zoomed in, the board leaves out what lies out of sight; a shape reaching into sight only by a part,
// by its stroke, by a label or by text running on past its frame is still drawn, exactly as a board
// drawing every shape draws it.
TEST(ShapeBoardView, ShapesReachingIntoSightAreDrawnWhenZoomed)
{
    ShapeBoardCalls calls;
    CanvasShape half = shapeOf(CanvasShape::Kind::rect, 720, 450, 100, 100);
    half.fill = u"007AFF"_qs;
    CanvasShape labelled = shapeOf(CanvasShape::Kind::rect, 770, 300, 60, 60);
    labelled.fill = u"none"_qs;
    labelled.text = u"WWWWWWWW"_qs;
    labelled.size = 40;
    CanvasShape stroked = shapeOf(CanvasShape::Kind::rect, 765, 620, 35, 40);
    stroked.fill = u"none"_qs;
    stroked.stroke = u"FF3B30"_qs;
    stroked.width = 60;
    CanvasShape text = shapeOf(CanvasShape::Kind::text, 150, 380, 90, 60);
    text.text = u"MMMMMMMMMM"_qs;
    text.size = 40;
    CanvasShape away = shapeOf(CanvasShape::Kind::ellipse, 20, 20, 80, 80);
    away.fill = u"FF9500"_qs;
    const QList<CanvasShape> shapes = {half, labelled, stroked, text, away};
    CanvasBoardView view;
    const auto inputs = shapeBoardInputs(calls, shapes);
    view.setInputs(inputs);
    view.resize(400, 400);
    // Three steps of Ctrl+wheel zoom about the middle.
    QWheelEvent wheel(QPointF(200, 200), view.mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 360), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    ASSERT_GT(view.zoom(), 1.9);
    const QRectF board = view.zoomedBoard();

    QImage expected(400, 400, QImage::Format_ARGB32_Premultiplied);
    expected.fill(inputs.background);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const CanvasShape& shape : shapes) CanvasPainter::drawShape(shape, painter, board, {});
    }
    const QRect inside(12, 12, 376, 376); // clear of the board's rounded corners
    for (int paint = 0; paint < 3; ++paint) {
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(shapeBoardLargestDifference(shown.copy(inside), expected.copy(inside)), 2) << "paint " << paint;
    }
    // Each shape does reach into sight: none of the cases above is left out for lack of pixels.
    const QPointF halfInSight = CanvasGeometry::rect(half.boardFrame(), board).center();
    ASSERT_LT(halfInSight.x() - 20, 400);
    EXPECT_EQ(expected.pixelColor(QPoint(390, int(halfInSight.y()))), QColor(0x00, 0x7A, 0xFF));
    for (const CanvasShape& shape : {labelled, stroked, text}) {
        const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
        EXPECT_TRUE(frame.left() > 400 || frame.right() < 0) << "its frame lies out of sight";
        const QRect strip = QRectF(0, frame.top() - 20, 400, frame.height() + 40).toAlignedRect() & inside;
        EXPECT_GT(shapeBoardInk(expected, strip, inputs.background), 0) << "it shows in sight";
    }
}

// A shape smaller than a pixel is drawn as one dot under its middle, with about the ink the
// smoothed drawing of its outline leaves on the pixels it touches.
TEST(ShapeBoardView, ShapesSmallerThanAPixelShowAsADotInTheirPlace)
{
    CanvasShape box = shapeOf(CanvasShape::Kind::rect, 503, 611, 2, 2);
    box.fill = u"0000FF"_qs;
    CanvasShape round = shapeOf(CanvasShape::Kind::ellipse, 301, 201, 2, 2);
    round.fill = u"0000FF"_qs;
    CanvasShape flat = shapeOf(CanvasShape::Kind::rect, 701, 301, 2.4, 1);
    flat.fill = u"FF9500"_qs;
    for (const CanvasShape& tiny : {box, round, flat}) {
        SCOPED_TRACE(int(tiny.kind));
        ShapeBoardCalls calls;
        CanvasBoardView view;
        const auto inputs = shapeBoardInputs(calls, {tiny});
        view.setInputs(inputs);
        view.resize(400, 400);
        const QRectF board = view.zoomedBoard();
        const QPointF middle = CanvasPainter::bodyBounds(tiny, board).value_or(QRectF()).center();
        const QPoint dot(int(std::floor(middle.x())), int(std::floor(middle.y())));
        QImage drawn(400, 400, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(inputs.background);
        {
            QPainter painter(&drawn);
            CanvasPainter::drawShapeBody(tiny, painter, board, {});
        }
        const QRect around(dot - QPoint(4, 4), QSize(9, 9));
        const int expectedInk = shapeBoardInk(drawn, around, inputs.background);
        ASSERT_GT(expectedInk, 50);
        EXPECT_GT(shapeBoardInk(drawn, QRect(dot, QSize(1, 1)), inputs.background), 0) << "the dot lies where the shape does";
        for (int paint = 0; paint < 3; ++paint) {
            const QImage shown = view.grab().toImage();
            const int ink = shapeBoardInk(shown, QRect(dot, QSize(1, 1)), inputs.background);
            EXPECT_EQ(shapeBoardInk(shown, around, inputs.background), ink) << "nothing beside the dot";
            EXPECT_GT(ink, expectedInk * 3 / 4) << "paint " << paint;
            EXPECT_LT(ink, expectedInk * 4 / 3) << "paint " << paint;
        }
    }
}

// However many shapes a board has, the pictures it keeps for repaints stay within 64 MB: the
// shapes beyond are drawn each time, and the board still shows them.
TEST(ShapeBoardView, KeptPicturesStayWithinTheirBudget)
{
    ShapeBoardCalls calls;
    QList<CanvasShape> shapes;
    for (int i = 0; i < 1200; ++i) {
        CanvasShape box = shapeOf(CanvasShape::Kind::rect, (i % 5) * 200, (i / 5 % 5) * 200, 180, 180);
        box.fill = (i % 2) ? u"34C759"_qs : u"FF9500"_qs;
        shapes.append(box);
    }
    CanvasBoardView view;
    view.setInputs(shapeBoardInputs(calls, shapes));
    view.resize(1000, 1000);
    // A still board copies its sheet; a pinch held still draws shape by shape, through kept pictures.
    view.pinchChanged(1.01);
    view.grab();
    view.grab(); // the second paint alike keeps pictures
    const QImage copied = view.grab().toImage();
    EXPECT_GT(view.keptPictureBytes(), 0);
    EXPECT_LE(view.keptPictureBytes(), qint64(64) << 20);
    EXPECT_GT(view.keptPictureBytes(), qint64(32) << 20) << "the budget is used before shapes are drawn directly";
    // The last shape lies on top wherever it stands, kept or drawn.
    const QRectF last = CanvasGeometry::rect(shapes.last().boardFrame(), view.zoomedBoard());
    EXPECT_EQ(copied.pixelColor(last.center().toPoint()), QColor(0x34, 0xC7, 0x59));
}

// A board drawn afresh at the same size from the same inputs.
QImage shapeBoardFresh(const CanvasBoardView::Inputs& inputs, QSize size)
{
    CanvasBoardView fresh;
    fresh.setInputs(inputs);
    fresh.resize(size);
    return fresh.grab().toImage();
}

// A still board paints again only the part its changed shapes cover and scales its picture while
// the view is being resized; what it shows once settled is what a board drawn afresh shows, pixel
// for pixel, and a new shape shows at once.
TEST(ShapeBoardView, EditsAndResizesSettleOnWhatAFreshBoardDraws)
{
    ShapeBoardCalls calls;
    QList<CanvasShape> shapes;
    const QString fills[] = {u"FF9500"_qs, u"34C759"_qs, u"none"_qs, u"007AFF"_qs};
    for (int i = 0; i < 48; ++i) {
        const auto kind = std::array{CanvasShape::Kind::rect, CanvasShape::Kind::ellipse, CanvasShape::Kind::arrow,
                                     CanvasShape::Kind::text}[i % 4];
        CanvasShape shape = shapeOf(kind, 40 + (i * 137) % 860, 40 + (i * 211) % 860, 70 + i % 5 * 20, 60);
        shape.x2 = shape.x + 90;
        shape.y2 = shape.y + 40;
        shape.fill = fills[i % 4];
        shape.stroke = i % 3 ? QString() : u"1C1C1E"_qs;
        shape.width = 3;
        shape.size = 24;
        shape.opacity = i % 7 ? 1 : 0.6;
        if (kind == CanvasShape::Kind::text || i % 5 == 0) shape.text = u"Label "_qs + QString::number(i);
        if (i % 11 == 0) shape.badge = QString::number(i);
        shapes.append(shape);
    }
    CanvasBoardView view;
    auto inputs = shapeBoardInputs(calls, shapes);
    inputs.selected = 5;
    view.setInputs(inputs);
    view.resize(410, 410);
    view.grab();
    view.grab();

    // A shape put under all others, one on top, one taken away, one moved and the selection moved.
    CanvasShape under = shapeOf(CanvasShape::Kind::rect, 430, 430, 160, 140);
    under.fill = u"AF52DE"_qs;
    under.text = u"New"_qs;
    CanvasShape over = shapeOf(CanvasShape::Kind::ellipse, 150, 600, 120, 120);
    over.fill = u"FF3B30"_qs;
    over.badge = u"9"_qs;
    struct Edit
    {
        const char* what;
        std::function<void(CanvasBoardView::Inputs&)> apply;
        std::optional<std::pair<CanvasShape, QColor>> showsAtOnce;
    };
    const std::vector<Edit> edits = {
        {"under all", [&](auto& in) { in.shapes.prepend(under); }, std::pair(under, QColor(0xAF, 0x52, 0xDE))},
        {"on top", [&](auto& in) { in.shapes.append(over); }, std::pair(over, QColor(0xFF, 0x3B, 0x30))},
        {"taken away", [](auto& in) { in.shapes.removeAt(20); }, std::nullopt},
        {"moved", [](auto& in) { in.shapes[9].x += 35; in.shapes[9].y -= 20; }, std::nullopt},
        {"selection", [](auto& in) { in.selected = 30; }, std::nullopt},
        {"restyled", [](auto& in) { in.shapes[12].fill = u"8E8E93"_qs; in.shapes[12].text = u"Longer label"_qs; },
         std::nullopt},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply(inputs);
        view.setInputs(inputs);
        const QImage shown = view.grab().toImage();
        ASSERT_EQ(shown, shapeBoardFresh(inputs, view.size()));
        if (edit.showsAtOnce) {
            const QPoint middle =
                CanvasGeometry::rect(edit.showsAtOnce->first.boardFrame(), view.zoomedBoard()).center().toPoint() +
                QPoint(0, 25);
            EXPECT_EQ(shown.pixelColor(middle), edit.showsAtOnce->second);
        }
    }

    // A resize under way shows the board scaled, then settles on the board drawn at the new size.
    view.resize(460, 460); // the first new size is drawn
    EXPECT_EQ(view.grab().toImage(), shapeBoardFresh(inputs, view.size()));
    view.resize(380, 380);
    const QImage scaled = view.grab().toImage();
    const QImage settled = shapeBoardFresh(inputs, view.size());
    EXPECT_NE(scaled, settled) << "scaled while the sizes keep coming";
    const QPoint inOver = CanvasGeometry::rect(over.boardFrame(), view.zoomedBoard()).center().toPoint();
    EXPECT_EQ(scaled.pixelColor(inOver), QColor(0xFF, 0x3B, 0x30)) << "the shapes in their places";
    view.settleResize(); // as the pause in the sizes does
    EXPECT_EQ(view.grab().toImage(), settled);

    // A resize ended at once draws the next size sharp, without waiting for the pause.
    view.resize(420, 420);
    view.grab();
    view.resize(400, 400);
    EXPECT_NE(view.grab().toImage(), shapeBoardFresh(inputs, view.size())) << "scaled while the sizes keep coming";
    view.settleResize();
    EXPECT_EQ(view.grab().toImage(), shapeBoardFresh(inputs, view.size()));
}

// A board of a few shapes as a person would draw it by hand on a square view: the ground, each shape
// in its order (outline filled and stroked, its label in the middle of its frame, a text shape's
// words from its frame's top left), all within the view's rounded corners.
QImage shapeBoardByHand(const QList<CanvasShape>& shapes, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, side, side), 12, 12);
    painter.setClipPath(corners);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(0, 0, side, side), 12, 12);
    painter.fillPath(ground, QColor(0xE9, 0xE9, 0xEB));
    const double s = side / 1000.0;
    const auto font = [s](double size, QFont::Weight weight) {
        QFont f;
        f.setPixelSize(int(std::lround(std::max(4.0, size * s))));
        f.setWeight(weight);
        return f;
    };
    const auto pen = [s](const QString& colour, double width) {
        return QPen(QColor(u'#' + colour), std::max(0.5, width * s), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    for (const CanvasShape& shape : shapes) {
        const QRectF frame(shape.x * s, shape.y * s, shape.w * s, shape.h * s);
        if (shape.kind == CanvasShape::Kind::line) {
            painter.setPen(pen(shape.stroke, shape.width));
            painter.drawLine(QPointF(shape.x * s, shape.y * s), QPointF(shape.x2 * s, shape.y2 * s));
            continue;
        }
        if (shape.kind == CanvasShape::Kind::text) {
            const QFont words = font(shape.size, QFont::Normal);
            const QSizeF measured =
                QFontMetricsF(words).boundingRect(QRectF(0, 0, frame.width(), 1e6), Qt::TextWordWrap, shape.text).size();
            painter.setFont(words);
            painter.setPen(QColor(u'#' + shape.fill));
            painter.drawText(QRectF(frame.topLeft(), QSizeF(std::min(measured.width(), frame.width()), measured.height())),
                             Qt::TextWordWrap, shape.text);
            continue;
        }
        QPainterPath outline;
        if (shape.kind == CanvasShape::Kind::ellipse) {
            outline.addEllipse(frame);
        } else {
            const double radius = std::min({shape.radius * s, frame.width() / 2, frame.height() / 2});
            outline.addRoundedRect(frame, radius, radius);
        }
        painter.fillPath(outline, QColor(u'#' + shape.fill));
        if (!shape.stroke.isEmpty()) painter.strokePath(outline, pen(shape.stroke, shape.width));
        if (shape.text.isEmpty()) continue;
        const QFont label = font(shape.size, QFont::DemiBold);
        const int flags = Qt::TextWordWrap | Qt::AlignCenter;
        QRectF box(QPointF(0, 0), QFontMetricsF(label).boundingRect(QRectF(QPointF(0, 0), frame.size()), flags, shape.text).size());
        box.moveCenter(frame.center());
        painter.setFont(label);
        painter.setPen(Qt::white);
        painter.drawText(box, flags, shape.text);
    }
    return image;
}

// The board drawn sharp, at its first size and at each new size once a resize pauses, looks as the
// shapes drawn by hand do: labels that fit their frames, one word wider than its frame, words that
// wrap in a narrow frame and in a text shape, strokes, a line and a shape in the view's corner.
TEST(ShapeBoardView, SharpBoardLooksAsItsShapesDrawnByHand)
{
    const auto shape = [](CanvasShape::Kind kind, QRectF frame, const QString& fill, const QString& text) {
        CanvasShape made = shapeOf(kind, frame.x(), frame.y(), frame.width(), frame.height());
        made.fill = fill;
        made.text = text;
        made.size = 40;
        return made;
    };
    CanvasShape checkout = shape(CanvasShape::Kind::rect, QRectF(100, 100, 300, 200), u"007AFF"_qs, u"Checkout"_qs);
    checkout.stroke = u"1C1C1E"_qs;
    checkout.radius = 20;
    CanvasShape ring = shape(CanvasShape::Kind::ellipse, QRectF(450, 120, 250, 250), u"FF9500"_qs, u"Two words"_qs);
    ring.stroke = u"34C759"_qs;
    ring.width = 6;
    const CanvasShape narrow =
        shape(CanvasShape::Kind::rect, QRectF(760, 450, 110, 220), u"AF52DE"_qs, u"Pay now please"_qs);
    const CanvasShape tight = shape(CanvasShape::Kind::rect, QRectF(420, 700, 60, 80), u"FF3B30"_qs, u"Wide"_qs);
    CanvasShape caption = shape(CanvasShape::Kind::text, QRectF(100, 380, 420, 0), u"1C1C1E"_qs,
                                u"A caption long enough to wrap onto lines"_qs);
    CanvasShape line = shapeOf(CanvasShape::Kind::line, 100, 620, 0, 0);
    line.x2 = 600;
    line.y2 = 930;
    line.stroke = u"FF3B30"_qs;
    line.width = 8;
    const CanvasShape corner = shape(CanvasShape::Kind::rect, QRectF(0, 0, 90, 90), u"34C759"_qs, QString());
    const QList<CanvasShape> shapes = {checkout, ring, narrow, tight, caption, line, corner};

    ShapeBoardCalls calls;
    CanvasBoardView view;
    view.setInputs(shapeBoardInputs(calls, shapes));
    for (const int side : {300, 347, 420}) {
        SCOPED_TRACE(side);
        view.resize(side, side);
        view.settleResize();
        QImage shown(side, side, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        view.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage expected = shapeBoardByHand(shapes, side);
        int differing = 0, largest = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                if (d > 0) ++differing;
                largest = std::max(largest, d);
            }
        // Smoothed edges may differ by a shade; a shape or a word out of place differs by far more.
        EXPECT_LE(largest, 24);
        EXPECT_LE(differing, side * side / 200);
    }
}

// Shapes lying across the view's rounded corners are cut by them, as every shape drawn under the
// rounded clip is, pixel for pixel, on a plain and on a doubled pixel density; shapes away from the
// corners look the same as drawn under that clip.
TEST(ShapeBoardView, RoundedCornersCutTheShapesAcrossThem)
{
    QList<CanvasShape> shapes;
    const std::array<QPointF, 4> corners = {QPointF(-20, -20), QPointF(950, -30), QPointF(-40, 940), QPointF(960, 955)};
    for (qsizetype i = 0; i < 4; ++i) {
        CanvasShape across = shapeOf(i % 2 ? CanvasShape::Kind::ellipse : CanvasShape::Kind::rect, corners[i].x(),
                                     corners[i].y(), 90, 90);
        across.fill = i % 2 ? u"FF9500"_qs : u"007AFF"_qs;
        across.stroke = u"1C1C1E"_qs;
        across.width = 5;
        across.text = u"C"_qs;
        shapes << across;
    }
    CanvasShape inside = shapeOf(CanvasShape::Kind::ellipse, 300, 300, 200, 150);
    inside.fill = u"34C759"_qs;
    inside.stroke = u"AF52DE"_qs;
    inside.width = 7;
    CanvasShape line = shapeOf(CanvasShape::Kind::line, 0, 0, 0, 0);
    line.x2 = 1000;
    line.y2 = 1000;
    line.stroke = u"FF3B30"_qs;
    line.width = 9;
    shapes << inside << line;
    ShapeBoardCalls calls;
    const auto inputs = shapeBoardInputs(calls, shapes);
    for (const auto& [side, density] : {std::pair(301, 1.0), std::pair(256, 2.0), std::pair(334, 1.5), std::pair(333, 1.5)}) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(side).arg(density).toStdString());
        CanvasBoardView view;
        view.setInputs(inputs);
        view.resize(side, side);
        const QSize pixels = (QSizeF(side, side) * density).toSize();
        QImage shown(pixels, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(density);
        shown.fill(Qt::transparent);
        view.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(density);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF whole(0, 0, side, side);
            QPainterPath rounded;
            rounded.addRoundedRect(whole, 12, 12);
            painter.setClipPath(rounded);
            painter.fillPath(rounded, inputs.background);
            for (const CanvasShape& shape : inputs.shapes)
                CanvasPainter::drawShape(shape, painter, whole, {});
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "the corner itself stays clear";
    }
}

// The pause that ends a resize draws the board sharp by itself, however often the board is painted
// meanwhile: a grab of a board never shown tells it its size again each time, which is no new size
// and must not put the pause off; a new size does.
TEST(ShapeBoardView, APauseInTheSizesDrawsTheBoardSharp)
{
    ShapeBoardCalls calls;
    QList<CanvasShape> shapes;
    for (int i = 0; i < 30; ++i) {
        CanvasShape shape = shapeOf(i % 2 ? CanvasShape::Kind::ellipse : CanvasShape::Kind::rect, 30 + (i * 97) % 880,
                                    30 + (i * 173) % 880, 90, 70);
        shape.fill = i % 3 ? u"34C759"_qs : u"007AFF"_qs;
        shape.text = u"Shape "_qs + QString::number(i);
        shapes.append(shape);
    }
    const auto clock = std::make_shared<test::ManualClock>();
    auto owned = std::make_unique<test::ManualTimer>(clock);
    test::ManualTimer& timer = *owned;
    CanvasBoardView view;
    view.setSettleTimer(std::move(owned));
    const auto inputs = shapeBoardInputs(calls, shapes);
    view.setInputs(inputs);
    view.resize(400, 400);
    view.grab();
    view.resize(440, 440); // the first new size is drawn sharp, and a resize is under way
    EXPECT_EQ(view.grab().toImage(), shapeBoardFresh(inputs, view.size()));

    view.resize(380, 380);
    const QImage sharp = shapeBoardFresh(inputs, view.size());
    EXPECT_NE(view.grab().toImage(), sharp) << "scaled while the sizes keep coming";
    timer.advanceTo(100);
    EXPECT_NE(view.grab().toImage(), sharp) << "scaled before the pause has run out";
    timer.advanceTo(160);
    EXPECT_EQ(view.grab().toImage(), sharp) << "sharp once the sizes paused, painted meanwhile or not";

    // A new size during the wait puts the sharp drawing off until the sizes pause from it.
    timer.advanceTo(400); // the sizes have long paused
    view.resize(430, 430);
    EXPECT_EQ(view.grab().toImage(), shapeBoardFresh(inputs, view.size())) << "the first size after a pause";
    timer.advanceTo(450);
    view.resize(410, 410);
    EXPECT_NE(view.grab().toImage(), shapeBoardFresh(inputs, view.size()));
    timer.advanceTo(560); // 160 ms after the first new size, 110 after the last
    EXPECT_NE(view.grab().toImage(), shapeBoardFresh(inputs, view.size())) << "the wait runs from the last size";
    timer.advanceTo(600);
    EXPECT_EQ(view.grab().toImage(), shapeBoardFresh(inputs, view.size()));
}

} // namespace
} // namespace kv::test

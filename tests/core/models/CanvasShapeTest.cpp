/*
 * Checks how a table row becomes a shape on the canvas and how a moved shape's numbers are written
 * back as cell text. A record maps headings to cell texts; a missing or unreadable cell gives a
 * default instead of an error. Two further steps work on the whole list and return a new one:
 * connecting needs the tags and frames of the other shapes, shading needs the range of all values.
 * The tests build their shapes through the same record reader, so its defaults also enter the
 * expected frames and centres.
 */
#include "core/models/rich/CanvasShape.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using Record = CanvasShape::Record;

// The index counts rows from 0.
CanvasShape shapeOf(const Record& record, qint64 index = 0)
{
    return CanvasShape::initFromRecord(record, index);
}

} // namespace

TEST(CanvasShape, ARecordWithOnlyAKindTakesTheDefaults)
{
    // The kind is trimmed and lower-cased before it is matched. Without a Tag cell the tag is made
    // from the row number counted from 1, so index 4 gives "Row 5".
    const CanvasShape s = shapeOf({{u"Kind"_qs, u"Rect "_qs}}, 4);
    EXPECT_EQ(s.kind, CanvasShape::Kind::rect);
    EXPECT_EQ(s.kindText, u"rect"_qs);
    EXPECT_EQ(s.boardFrame(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(s.width, 4);
    EXPECT_EQ(s.size, 32);
    EXPECT_EQ(s.opacity, 1);
    EXPECT_TRUE(s.tappable);
    EXPECT_FALSE(s.draggable);
    EXPECT_EQ(s.tag, u"Row 5"_qs);

    // Text has a default frame of its own: 400 wide and 1.4 times the default size of 32 high,
    // which is 44.8.
    const CanvasShape text = shapeOf({{u"Kind"_qs, u"Text"_qs}});
    EXPECT_EQ(text.boardFrame().width(), 400);
    EXPECT_DOUBLE_EQ(text.boardFrame().height(), 44.8);
}

TEST(CanvasShape, ReadsCells)
{
    // X refuses "12 px" and stays 0, while Value is read more loosely: "1.234,5" is 1234.5 and a
    // text without digits is 0, so only an empty cell means no value. An empty Fill gives way to
    // Color, but one made of blanks is kept. Tappable is true when the cell is missing and false
    // when it holds blanks. A record with no cells at all is hidden; one with an empty cell is
    // not.
    const struct
    {
        Record record;
        // Each case looks at a different field, so it brings its own check; the text beside it
        // names the case when that check fails.
        std::function<bool(const CanvasShape&)> holds;
        const char* what;
    } cases[] = {
        {{{u"X"_qs, u"12,5"_qs}}, [](const CanvasShape& s) { return s.x == 12.5; }, "decimal comma"},
        {{{u"X"_qs, u"12 px"_qs}}, [](const CanvasShape& s) { return s.x == 0 && s.x2 == 100; }, "unit text"},
        {{{u"Fill"_qs, u""_qs}, {u"Color"_qs, u"FF0000"_qs}},
         [](const CanvasShape& s) { return s.fill == u"FF0000"; },
         "colour for empty fill"},
        {{{u"Fill"_qs, u"00FF00"_qs}, {u"Color"_qs, u"FF0000"_qs}},
         [](const CanvasShape& s) { return s.fill == u"00FF00"; },
         "fill first"},
        {{{u"Fill"_qs, u"  "_qs}, {u"Color"_qs, u"FF0000"_qs}},
         [](const CanvasShape& s) { return s.fill == u"  "; },
         "blank fill"},
        {{{u"Opacity"_qs, u"1.7"_qs}}, [](const CanvasShape& s) { return s.opacity == 1; }, "opacity high"},
        {{{u"Opacity"_qs, u"-2"_qs}}, [](const CanvasShape& s) { return s.opacity == 0; }, "opacity low"},
        {{{u"Opacity"_qs, u"abc"_qs}}, [](const CanvasShape& s) { return s.opacity == 1; }, "opacity text"},
        {{{u"Tappable"_qs, u"nein"_qs}}, [](const CanvasShape& s) { return !s.tappable; }, "tappable no"},
        {{{u"Tappable"_qs, u"  "_qs}}, [](const CanvasShape& s) { return !s.tappable; }, "tappable blanks"},
        {{{u"Hidden"_qs, u"Ja"_qs}}, [](const CanvasShape& s) { return s.hidden; }, "hidden ja"},
        {{{u"HIDDEN"_qs, u"✓"_qs}}, [](const CanvasShape& s) { return s.hidden; }, "hidden check, any case"},
        {{{u"Draggable"_qs, u"1"_qs}}, [](const CanvasShape& s) { return s.draggable; }, "draggable"},
        {{{u"Value"_qs, u""_qs}}, [](const CanvasShape& s) { return !s.value; }, "no value"},
        {{{u"Value"_qs, u"1.234,5"_qs}},
         [](const CanvasShape& s) { return s.value == 1234.5; },
         "grouped value"},
        {{{u"Value"_qs, u"n/a"_qs}},
         [](const CanvasShape& s) { return s.value == 0; },
         "value without digits"},
        {{{u"Dash"_qs, u"6 4"_qs}},
         [](const CanvasShape& s) {
             // Dash numbers may be parted by blanks or commas, but a semicolon makes the whole
             // cell unreadable and leaves the list empty.
             return s.dash == QList<double>{6, 4};
         },
         "dash blanks"},
        {{{u"Dash"_qs, u"6,4"_qs}},
         [](const CanvasShape& s) {
             // Points differ: blanks part the pairs and the comma stands inside a pair. A pair
             // that can't be read is dropped alone, and three numbers joined by commas are no
             // pair.
             return s.dash == QList<double>{6, 4};
         },
         "dash commas"},
        {{{u"Dash"_qs, u"6;4"_qs}}, [](const CanvasShape& s) { return s.dash.isEmpty(); }, "dash unreadable"},
        {{{u"Points"_qs, u"10,10 20,20 x,3"_qs}},
         [](const CanvasShape& s) { return s.points.size() == 2; },
         "points"},
        {{{u"Points"_qs, u"1,2,3"_qs}},
         [](const CanvasShape& s) { return s.points.isEmpty(); },
         "three numbers"},
        {{{u"Tag"_qs, u" Gate"_qs}}, [](const CanvasShape& s) { return s.tag == u" Gate"; }, "tag kept"},
        {{}, [](const CanvasShape& s) { return s.hidden; }, "no cells"},
        {{{u"Kind"_qs, u""_qs}},
         [](const CanvasShape& s) { return !s.hidden && s.kind == CanvasShape::Kind::unknown; },
         "empty cells"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds(shapeOf(c.record))) << c.what;
}

TEST(CanvasShape, ConnectorsAttachToTheFirstShapeTagged)
{
    // The arrow's own X and Y2 are replaced because both its tags are found. The tag A occurs
    // twice, and the later shape at 900 must not win. B is hidden and can still be attached to.
    // "Gate" is no shape's tag, so the last line keeps its own start.
    const QList<CanvasShape> shapes = CanvasShape::connected({
        shapeOf({{u"Kind"_qs, u"rect"_qs}, {u"X"_qs, u"100"_qs}, {u"Y"_qs, u"100"_qs}, {u"Tag"_qs, u"A"_qs}},
                0),
        shapeOf({{u"Kind"_qs, u"ellipse"_qs},
                 {u"X"_qs, u"500"_qs},
                 {u"Y"_qs, u"500"_qs},
                 {u"W"_qs, u"200"_qs},
                 {u"Tag"_qs, u"B"_qs},
                 {u"Hidden"_qs, u"yes"_qs}},
                1),
        shapeOf({{u"Kind"_qs, u"arrow"_qs},
                 {u"X"_qs, u"1"_qs},
                 {u"Y2"_qs, u"9"_qs},
                 {u"From"_qs, u"A"_qs},
                 {u"To"_qs, u"B"_qs},
                 {u"Tag"_qs, u"L"_qs}},
                2),
        shapeOf({{u"Kind"_qs, u"line"_qs}, {u"X"_qs, u"7"_qs}, {u"Y"_qs, u"8"_qs}, {u"From"_qs, u"L"_qs}}, 3),
        shapeOf({{u"Kind"_qs, u"rect"_qs}, {u"X"_qs, u"900"_qs}, {u"Tag"_qs, u"A"_qs}}, 4),
        shapeOf({{u"Kind"_qs, u"line"_qs}, {u"From"_qs, u"Gate"_qs}, {u"X"_qs, u"3"_qs}}, 5),
    });
    // Ends go to the centre of the frame: A starts at 100 and is 100 wide and high by default,
    // which gives 150, 150. B is 200 wide and 100 high from 500, 500, which gives 600, 550.
    EXPECT_EQ(QPointF(shapes[2].x, shapes[2].y), QPointF(150, 150));
    EXPECT_EQ(QPointF(shapes[2].x2, shapes[2].y2), QPointF(600, 550));
    EXPECT_EQ(QPointF(shapes[3].x, shapes[3].y), QPointF(7, 8)); // never attaches to another line
    EXPECT_EQ(shapes[5].x, 3);
}

TEST(CanvasShape, ShadingAndColours)
{
    QList<CanvasShape> shapes;
    // The values run from 0 to 10, so 5 lies halfway between white and black: 255 / 2 = 127.5
    // rounds to 128, hex 80. The shape without a value keeps its own fill.
    for (const char16_t* value : {u"0", u"5", u"10", u""})
        shapes.append(shapeOf({{u"Value"_qs, QString::fromUtf16(value)}, {u"Fill"_qs, u"123456"_qs}}));
    QStringList fills;
    for (const auto& s : CanvasShape::shadedByValue(shapes, u"FFFFFF"_qs, u"000000"_qs))
        fills.append(s.fill);
    EXPECT_EQ(fills, (QStringList{u"FFFFFF"_qs, u"808080"_qs, u"000000"_qs, u"123456"_qs}));
    // "#FFF" is not a usable scale colour, and then no shape is shaded at all.
    EXPECT_EQ(CanvasShape::shadedByValue(shapes, u"#FFF"_qs, u"000000"_qs), shapes);

    const QColor grey(Qt::gray);
    // Empty text and "None" mean no colour. Six hex digits are read with or without "#"; other
    // text, colour names included, gives the fallback passed in.
    EXPECT_FALSE(CanvasShape::colorFromText(u"", grey));
    EXPECT_FALSE(CanvasShape::colorFromText(u"None", grey));
    EXPECT_EQ(CanvasShape::colorFromText(u"#0a84ff", grey), QColor(0x0a, 0x84, 0xff));
    EXPECT_EQ(CanvasShape::colorFromText(u"0A84F", grey), grey);
    EXPECT_EQ(CanvasShape::colorFromText(u"blue", grey), grey);
}

TEST(CanvasShape, RewritesCellsOfMovedShapes)
{
    // A cell that is no number counts as 0, so the delta alone remains. The sum is written with a
    // point and at most one decimal: 1.04 + 0.2 = 1.24 becomes "1.2".
    const struct
    {
        const char16_t* cell;
        double delta;
        const char16_t* text;
    } cases[] = {{u"120", 15, u"135"},
                 {u"12,5", 2, u"14.5"},
                 {u"", 3, u"3"},
                 {u"abc", -2, u"-2"},
                 {u"1.04", 0.2, u"1.2"}};
    for (const auto& c : cases)
        EXPECT_EQ(CanvasShape::shift(QString::fromUtf16(c.cell), c.delta), QString::fromUtf16(c.text));
    // Points are written as whole numbers with halves rounded away from zero: 20.5 becomes 21 and
    // -0.5 becomes -1.
    EXPECT_EQ(CanvasShape::pointsText({QPointF(10.4, 20.5), QPointF(-0.5, 3)}), u"10,21 -1,3"_qs);
}

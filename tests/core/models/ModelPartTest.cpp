/*
 * Checks how a table row becomes a ModelPart, how parts are coloured along a scale by their value,
 * and how they move apart in the exploded view. A row is a set of header and cell pairs passed to
 * initFromRow, where a cell that cannot be read leaves the default in place and does not reject
 * the row. The colouring and exploding functions work on a whole list, because a part's shade
 * depends on the values of the others.
 */
#include "core/models/rich/ModelPart.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

ModelPart part(const ModelPart::Row& row)
{
    return ModelPart::initFromRow(row, 0);
}

} // namespace

TEST(ModelPart, AnEmptyRowTakesTheDefaults)
{
    const ModelPart p = part({});
    // This comparison alone would still pass if a default changed, as both sides would change
    // together. The single checks below pin the defaults themselves.
    EXPECT_EQ(p, (ModelPart{}));
    EXPECT_EQ(p.shape, ModelPart::Shape::unknown);
    EXPECT_TRUE(p.shapeText.isEmpty());
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.w, 200);
    EXPECT_EQ(p.size, 1);
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(p.value);
    EXPECT_TRUE(p.isUnreadable());
}

// Names keep their blanks, while file names, shapes and numbers are trimmed. A file cell gives the
// box shape without any shape cell. A word that is no shape, such as "pyramid", is kept in
// shapeText but leaves the part unreadable.
TEST(ModelPart, ReadsCells)
{
    // The cases touch different members, so each brings its own predicate; the last field names
    // the failing case, since a predicate only yields false.
    const struct
    {
        // Headers match without case and in German too, such as "Farbe" or "Wert". When both
        // "Color" and "color" are present, the first spelling's #a1b2c3 is used and stored as
        // A1B2C3, without the hash and in capitals.
        ModelPart::Row row;
        // One decimal comma is accepted, so " 250,5 " reads as 250.5, but "1.000,5" with two
        // separators falls back to 500. Text such as "nan" or "inf" must not reach the numbers
        // either. A value has no default, so unreadable text leaves it empty.
        std::function<bool(const ModelPart&)> holds;
        const char* what;
    } cases[] = {
        {{{u"name"_qs, u"Lid"_qs}},
         [](const ModelPart& p) { return p.name == u"Lid"; },
         "name in lower case"},
        {{{u"Name"_qs, u" Lid "_qs}},
         [](const ModelPart& p) { return p.name == u" Lid "; },
         "name untrimmed"},
        {{{u"DATEI"_qs, u"  lid.stl "_qs}},
         [](const ModelPart& p) { return p.file == u"lid.stl" && p.shape == ModelPart::Shape::box; },
         "file"},
        {{{u"Shape"_qs, u" Sphere"_qs}},
         [](const ModelPart& p) { return p.shape == ModelPart::Shape::sphere && p.shapeText == u"sphere"; },
         "shape"},
        {{{u"Form"_qs, u"pyramid"_qs}},
         [](const ModelPart& p) { return p.shapeText == u"pyramid" && p.isUnreadable(); },
         "unknown shape"},
        {{{u"Shape"_qs, u"unknown"_qs}},
         [](const ModelPart& p) { return p.isUnreadable(); },
         "shape unknown"},
        {{{u"X"_qs, u"abc"_qs}}, [](const ModelPart& p) { return p.x == 500; }, "x letters"},
        {{{u"W"_qs, u"-50"_qs}}, [](const ModelPart& p) { return p.w == -50; }, "negative extent"},
        {{{u"X"_qs, u" 250,5 "_qs}}, [](const ModelPart& p) { return p.x == 250.5; }, "decimal comma"},
        {{{u"X"_qs, u"1e3"_qs}}, [](const ModelPart& p) { return p.x == 1000; }, "exponent"},
        {{{u"X"_qs, u"1.000,5"_qs}}, [](const ModelPart& p) { return p.x == 500; }, "two separators"},
        {{{u"X"_qs, u"nan"_qs}, {u"W"_qs, u"inf"_qs}, {u"Size"_qs, u"-inf"_qs}},
         [](const ModelPart& p) { return p.x == 500 && p.w == 200 && p.size == 1; },
         "non-finite numbers"},
        {{{u"Color"_qs, u"#a1b2c3"_qs}, {u"color"_qs, u"000000"_qs}},
         [](const ModelPart& p) { return p.color == u"A1B2C3"; },
         "colour"},
        {{{u"Farbe"_qs, u"FFF"_qs}}, [](const ModelPart& p) { return p.color.isEmpty(); }, "short colour"},
        {{{u"Colour"_qs, u"FF 00 FF"_qs}},
         [](const ModelPart& p) { return p.color.isEmpty(); },
         "spaced colour"},
        {{{u"Visible"_qs, u"Nein"_qs}}, [](const ModelPart& p) { return !p.visible; }, "hidden"},
        {{{u"Sichtbar"_qs, u"1"_qs}}, [](const ModelPart& p) { return p.visible; }, "shown"},
        {{{u"Value"_qs, u"n/a"_qs}}, [](const ModelPart& p) { return !p.value; }, "value text"},
        {{{u"Wert"_qs, u" 3,5 "_qs}}, [](const ModelPart& p) { return p.value == 3.5; }, "value"},
        {{{u"Value"_qs, u"nan"_qs}}, [](const ModelPart& p) { return !p.value; }, "value not a number"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds(part(c.row))) << c.what;
}

TEST(ModelPart, ColoursByValue)
{
    // The starting colour 123456 makes an untouched part distinguishable from one that was shaded
    // or cleared.
    auto valued = [](std::optional<double> value) {
        ModelPart p;
        p.value = value;
        p.color = u"123456"_qs;
        return p;
    };
    // Values 10, 20 and 30 lie at 0, 0.5 and 1 of the range; the part without a value must keep
    // its own colour.
    const QList<ModelPart> parts = {valued(10), valued(20), valued(30), valued(std::nullopt)};
    auto colours = [](const QList<ModelPart>& list) {
        QStringList out;
        for (const auto& p : list)
            out.append(p.color);
        return out;
    };
    // The middle part gets 127.5 per channel between 000000 and FFFFFF, rounded up to 80 in
    // hexadecimal. An unreadable low colour clears the colour of the valued parts, while an
    // unreadable high colour makes them take the low one.
    const struct
    {
        const char16_t *low, *high;
        QStringList expected;
    } cases[] = {
        {u"000000", u"FFFFFF", {u"000000"_qs, u"808080"_qs, u"FFFFFF"_qs, u"123456"_qs}},
        {u"none", u"FFFFFF", {u""_qs, u""_qs, u""_qs, u"123456"_qs}},
        {u"#00ff00", u"red", {u"00FF00"_qs, u"00FF00"_qs, u"00FF00"_qs, u"123456"_qs}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            colours(ModelPart::shadedByValue(parts, QString::fromUtf16(c.low), QString::fromUtf16(c.high))),
            c.expected);
    // Equal values span no range to divide by, so the parts come back unchanged.
    const QList<ModelPart> equal = {valued(5), valued(5)};
    EXPECT_EQ(ModelPart::applyingScale(equal, u"000000"_qs, u"FFFFFF"_qs), equal);

    // Fractions outside 0 to 1 are clamped to the nearer end colour.
    EXPECT_EQ(ModelPart::mix(u"00FF00", u"FF0000", 2), u"FF0000"_qs);
    EXPECT_EQ(ModelPart::mix(u"00FF00", u"FF0000", -1), u"00FF00"_qs);
    EXPECT_EQ(ModelPart::mix(u"000000", u"FFFFFF", 0.5), u"808080"_qs);
}

TEST(ModelPart, ExplodedView)
{
    // Distances count from the fixed point 500: 700 is 200 away, and half of that added gives 800.
    // Measured from the mean of both parts, 600, the results would be 750 and 450. The second part
    // sits at the default 500 and stays there.
    ModelPart a;
    a.x = 700;
    ModelPart b;
    const auto moved = ModelPart::exploded({a, b}, 0.5);
    EXPECT_EQ(moved[0].x, 800);
    EXPECT_EQ(moved[1].x, 500);
    EXPECT_EQ(ModelPart::exploded({a}, 0).first().x, 700);
}

/*
 * Checks the theme's colours, hex texts and fonts against fixed values. A colour can be asked for
 * by a dark flag or for a widget, whose palette then decides between the dark and the light value.
 * Colours are compared through hexText, which leaves opacity out, so opacity has a check of its
 * own.
 */
#include "designer/kit/Theme.h"

#include "core/values/HexColor.h"

#include <QFontDatabase>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kv;

TEST(ThemeTest, ChromeColoursFollowTheAppearance)
{
    struct Case
    {
        Theme::Colour colour;
        const char* dark;
        const char* light;
        double opacity;
    };
    const Case cases[] = {
        {Theme::Colour::canvas, "0F1115", "E6E4DE", 1},
        {Theme::Colour::window, "15171C", "F7F6F3", 1},
        {Theme::Colour::panel, "1D2027", "FFFFFF", 1},
        {Theme::Colour::field, "252932", "F2F1ED", 1},
        {Theme::Colour::ink, "E7EAF0", "1B1D22", 1},
        {Theme::Colour::inkSecondary, "9AA1AC", "5B6068", 1},
        {Theme::Colour::inkTertiary, "6B7280", "8C9099", 1},
        {Theme::Colour::hairline, "FFFFFF", "000000", 0.08},
        {Theme::Colour::stroke, "FFFFFF", "000000", 0.14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dark);
        EXPECT_EQ(Theme::hexText(Theme::colour(c.colour, true)), QString::fromLatin1(c.dark));
        EXPECT_EQ(Theme::hexText(Theme::colour(c.colour, false)), QString::fromLatin1(c.light));
        // The tolerance leaves room for an alpha held in 8 bits: 0.08 of 255 is 20.4, and 20 / 255
        // reads back as 0.078.
        EXPECT_NEAR(Theme::colour(c.colour, false).alphaF(), c.opacity, 0.005);
    }
    EXPECT_EQ(Theme::hexText(Theme::accent()), u"3D8BFF"_qs);
    EXPECT_EQ(Theme::hexText(Theme::success()), u"35C759"_qs);
}

TEST(ThemeTest, AWidgetInADarkPaletteDrawsTheDarkValuesWithoutBeingRebuilt)
{
    QWidget window;
    QPalette light;
    light.setColor(QPalette::Window, QColor(u"#F0F0F0"_qs));
    window.setPalette(light);
    auto* inner = new QWidget(&window);
    EXPECT_EQ(Theme::hexText(Theme::colour(Theme::Colour::window, inner)), u"F7F6F3"_qs);

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(u"#202020"_qs));
    // Until now the child used the palette of its window. Only the child turns dark: the same call
    // for it gives the other value at once, while its parent stays light.
    inner->setPalette(dark);
    EXPECT_EQ(Theme::hexText(Theme::colour(Theme::Colour::window, inner)), u"15171C"_qs);
    EXPECT_EQ(Theme::hexText(Theme::colour(Theme::Colour::window, &window)), u"F7F6F3"_qs);
}

TEST(ThemeTest, HexTextRoundsHalvesUpAndReadsBackWhatItWrote)
{
    EXPECT_EQ(Theme::hexText(colorFromHex(u"3D8BFF")), u"3D8BFF"_qs);
    EXPECT_EQ(Theme::hexText(colorFromHex(u"#0A6CFF")), Theme::hexText(colorFromHex(u"0A6CFF")));
    EXPECT_EQ(Theme::hexText(QColor(Qt::white)), u"FFFFFF"_qs);
    // Half of 255 is 127.5, which must round up to 128, hex 80; cutting it off would give 7F.
    EXPECT_EQ(Theme::hexText(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), u"808080"_qs);
    // Short text is read as a number and padded with zeros on the left, not doubled digit by digit
    // into AABBCC. Text that is no hex number gives black.
    EXPECT_EQ(Theme::hexText(colorFromHex(u"ABC")), u"000ABC"_qs);
    EXPECT_EQ(Theme::hexText(colorFromHex(u"nothing")), u"000000"_qs);
}

TEST(ThemeTest, FontsHaveTheirSizesAndWeights)
{
    EXPECT_EQ(Theme::font(Theme::Font::tag).pointSizeF(), 10);
    EXPECT_EQ(Theme::font(Theme::Font::tag).weight(), QFont::Medium);
    EXPECT_EQ(Theme::font(Theme::Font::body).weight(), QFont::Normal);
    EXPECT_EQ(Theme::font(Theme::Font::title).pointSizeF(), 14);
    // The fixed-width family differs between platforms, so it is compared with what Qt reports
    // rather than with a name.
    EXPECT_EQ(Theme::font(Theme::Font::smallCode).family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

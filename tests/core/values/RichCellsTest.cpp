/*
 * Checks how the text of a cell becomes a number. The strict readers, readInteger and readDouble,
 * take the whole text or give nothing, while readDecimalCell also accepts blanks around the number
 * and a decimal comma.
 */
#include "core/values/RichCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;

TEST(RichCellsTest, WholeNumbersReadWithOneSignAndTheFull64BitRange)
{
    // The two limits are read, and one above the largest gives nothing instead of wrapping round.
    // A digit outside ASCII is refused like a letter.
    const struct
    {
        const char16_t* text;
        std::optional<qint64> value;
    } cases[] = {
        {u"42", 42},
        {u"+5", 5},
        {u"-7", -7},
        {u"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {u"9223372036854775807", std::numeric_limits<qint64>::max()},
        {u"9223372036854775808", std::nullopt},
        {u"--1", std::nullopt},
        {u"+-1", std::nullopt},
        {u"+", std::nullopt},
        {u"", std::nullopt},
        {u" 1", std::nullopt},
        {u"1.5", std::nullopt},
        {u"٣", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichCells::readInteger(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(RichCellsTest, DecimalsReadOutOfRangeAsTheCLibraryDoes)
{
    EXPECT_EQ(RichCells::readDouble(u"1.5"), 1.5);
    EXPECT_EQ(RichCells::readDouble(u"-2e3"), -2000.0);
    EXPECT_EQ(RichCells::readDouble(u"1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(RichCells::readDouble(u"-1e999"), -std::numeric_limits<double>::infinity());
    const auto tiny = RichCells::readDouble(u"-1e-999");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(*tiny, 0.0);
    // Negative zero equals 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*tiny));
    for (const char16_t* text : {u"", u"-", u"+-1", u"1,5", u"1.5 "})
        EXPECT_EQ(RichCells::readDouble(QString::fromUtf16(text)), std::nullopt);
    EXPECT_EQ(RichCells::readDecimalCell(u" 1,5 "), 1.5);
}

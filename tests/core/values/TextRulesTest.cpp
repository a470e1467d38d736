#include "core/values/TextRules.h"
#include "core/values/HexColor.h"
#include "core/values/JsonReader.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(TextRules, BlanksAndLineBreaks)
{
    struct Case
    {
        char16_t c;
        bool blank;
        bool lineBreak;
    };
    const Case cases[] = {
        {u' ', true, false},       {u'\t', true, false},     {u'\u00A0', true, false},
        {u'\u2009', true, false},  {u'\n', false, true},     {u'\r', false, true},
        {u'\v', false, true},      {u'\f', false, true},     {u'\u0085', false, true},
        {u'\u2028', false, true},  {u'\u2029', false, true}, {u'x', false, false},
        {u'\u00E9', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isBlank(QChar(c.c)), c.blank) << int(c.c);
        EXPECT_EQ(isLineBreak(QChar(c.c)), c.lineBreak) << int(c.c);
    }
    EXPECT_EQ(trimBlanks(u"\t\u00A0 a b \u2009"), u"a b");
    EXPECT_EQ(trimBlanks(u"\n a \n"), u"\n a \n");
    EXPECT_EQ(trimBlanks(u" \t "), u"");
}

TEST(TextRules, TrimmingCharsAtBothEnds)
{
    EXPECT_EQ(trimChars(u"\"„Rot.\u201c\""_qs, u" .\"\u201e\u201c"), u"Rot"_qs);
    EXPECT_EQ(trimChars(u"a.b"_qs, u"."), u"a.b"_qs);
    EXPECT_EQ(trimChars(u"..."_qs, u"."), QString());
    EXPECT_EQ(trimSpacesAndTabs(u" \t a b\t "_qs), u"a b"_qs);
    EXPECT_EQ(trimSpacesAndTabs(u"\u00A0a\n"_qs), u"\u00A0a\n"_qs);
}

TEST(TextRules, CharactersAreCountedAsAReaderSeesThem)
{
    // An o with a combining diaeresis, and an emoji beyond the basic plane, count once each.
    EXPECT_EQ(characterCount(u"Jo\u0308rg \u2014 \U0001F600"_qs), 8);
    EXPECT_EQ(characterCount(u"ab"_qs), 2);
    EXPECT_EQ(characterCount(QString()), 0);

    // Cut after whole characters only: the combining mark stays with its o, the emoji whole.
    const QString text = u"Jo\u0308rg \U0001F600!"_qs;
    EXPECT_EQ(leadingCharacters(text, 2), u"Jo\u0308"_qs);
    EXPECT_EQ(leadingCharacters(text, 6), u"Jo\u0308rg \U0001F600"_qs);
    EXPECT_EQ(leadingCharacters(text, 7), text);
    EXPECT_EQ(leadingCharacters(text, 70), text);
    EXPECT_EQ(leadingCharacters(text, 0), QString());
}

TEST(TextRules, HexDigitsAreAsciiOnly)
{
    for (char16_t c : std::u16string_view(u"0123456789abcdefABCDEF"))
        EXPECT_TRUE(isHexDigit(QChar(c))) << int(c);
    // Characters whose Latin-1 byte is negative as a char, and full-width digits, are not hex digits.
    for (char16_t c : std::u16string_view(u"gG \u00E9\u00FF\uFF10\uFF41\u0660"))
        EXPECT_FALSE(isHexDigit(QChar(c))) << int(c);

    EXPECT_FALSE(JsonReader::parseUuid(u"0000000\u00E9-0000-0000-0000-000000000000"));
    EXPECT_EQ(colorFromHex(u"0x\u00E9ff"), QColor(Qt::black));
    EXPECT_EQ(colorFromHex(u"0xff8800"), QColor(0xff, 0x88, 0x00));
}

TEST(TextRules, SameTextUnderCanonicalEquivalence)
{
    EXPECT_TRUE(sameText(u"Jörg"_qs, u"Jo\u0308rg"_qs));
    EXPECT_FALSE(sameText(u"Jörg"_qs, u"jörg"_qs));
    EXPECT_EQ(nfc(u"Jo\u0308rg"_qs), u"Jörg"_qs);
}

// A count goes with its noun as one or as many: "1 screen", not "1 screens", wherever a sentence
// counts screens, tables, columns or rows.
TEST(TextRules, ACountTakesItsNounAsOneOrAsMany)
{
    const struct
    {
        qint64 count;
        const char16_t* text;
    } cases[] = {{0, u"0 screens"}, {1, u"1 screen"}, {2, u"2 screens"}, {1000000, u"1,000,000 screens"}, {-1, u"-1 screens"}};
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases)
        EXPECT_EQ(countedNoun(c.count, u"screen", u"screens"), QString::fromUtf16(c.text)) << c.count;
}

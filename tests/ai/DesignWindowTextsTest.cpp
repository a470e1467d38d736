#include "ai/DesignWindowTexts.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using namespace DesignWindowTexts;

TEST(DesignWindowTexts, ShortSummaries)
{
    const QString longSentence = QString(150, u'a') + u'.';
    struct Case
    {
        const char* name;
        QString summary;
        QString shown;
    };
    const Case cases[] = {
        {"two sentences, whole", u"It keeps visits. It lists clients."_qs, u"It keeps visits. It lists clients."_qs},
        {"three sentences", u"One. Two! Three?"_qs, u"One. Two! \u2026"_qs},
        {"an unfinished tail after the first", u"One.  Two without end"_qs, u"One. \u2026"_qs},
        {"no sentence end, short", u"  a summary without an end  "_qs, u"  a summary without an end  "_qs},
        {"blanks around sentences", u"  One.   Two.  "_qs, u"One. Two. \u2026"_qs},
        {"two long sentences", longSentence + u' ' + longSentence, (longSentence + u' ' + longSentence).left(220) + u"\u2026"_qs},
        {"cut at a blank", QString(219, u'b') + u". c."_qs, QString(219, u'b') + u".\u2026"_qs},
    };
    for (const auto& c : cases) EXPECT_EQ(shortSummary(c.summary), c.shown) << c.name;
}

TEST(DesignWindowTexts, AsksAreCutAfter320Characters)
{
    EXPECT_EQ(shortAsk(QString(320, u'x')), QString(320, u'x'));
    EXPECT_EQ(shortAsk(QString(321, u'x')), QString(320, u'x') + u"\u2026"_qs);
}

TEST(DesignWindowTexts, CountsAndLines)
{
    EXPECT_EQ(applyTitle(1), u"Apply 1 answer"_qs);
    EXPECT_EQ(applyTitle(2), u"Apply 2 answers"_qs);
    EXPECT_EQ(wondersLabel(1), u"It still wonders about 1 thing \u2014 optional"_qs);
    EXPECT_EQ(wondersLabel(3), u"It still wonders about 3 things \u2014 optional"_qs);
    EXPECT_EQ(exportCheckText(0), u"Nothing the export would refuse"_qs);
    EXPECT_EQ(exportCheckText(1), u"1 thing the export would refuse \u2014 see below"_qs);
    EXPECT_EQ(exportCheckText(3), u"3 things the export would refuse \u2014 see below"_qs);
    EXPECT_EQ(usageLine({.input = 120, .output = 800, .cacheRead = 30}), u"150 in \u00b7 800 out \u00b7 30 cached"_qs);
    EXPECT_EQ(usageLine({.input = 5, .output = 7}), u"5 in \u00b7 7 out"_qs);
    EXPECT_EQ(bannerDetail({}, 8), u"8 s"_qs);
    EXPECT_EQ(bannerDetail({u"1 table"_qs, u"2 screens"_qs}, 12), u"1 table \u00b7 2 screens  \u00b7  12 s"_qs);
    EXPECT_EQ(tableDetail(1, 1), u"1 columns \u00b7 1 rows"_qs);
    EXPECT_EQ(areaDetail(1), u"1 tabs"_qs);
    EXPECT_EQ(moreFieldsLine(8), u"+ 2 more"_qs);
    EXPECT_EQ(moreFieldsLine(20), u"+ 14 more"_qs);
}

TEST(DesignWindowTexts, Symbols)
{
    EXPECT_EQ(capabilitySymbol(u"Photos"_qs), u"photo.on.rectangle"_qs);
    EXPECT_EQ(capabilitySymbol(u"CONTACTS"_qs), u"person.crop.circle"_qs);
    EXPECT_EQ(capabilitySymbol(u"calendar"_qs), u"calendar"_qs);
    EXPECT_EQ(capabilitySymbol(u"Location"_qs), u"iphone"_qs);
    EXPECT_EQ(kindSymbol(u"Image"_qs), u"photo"_qs);
    EXPECT_EQ(kindSymbol(u"ImageView"_qs), u"photo"_qs);
    EXPECT_EQ(kindSymbol(u"SettingsList"_qs), u"gearshape"_qs);
    EXPECT_EQ(kindSymbol(u"label"_qs), u"square"_qs);
    EXPECT_EQ(kindSymbol(u"TEXTFIELD"_qs), u"square"_qs);
}

TEST(DesignWindowTexts, ThreeSuggestionsWithTheirWholePrompts)
{
    const auto& list = suggestions();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].title, u"Field Service Job Book"_qs);
    EXPECT_EQ(list[1].title, u"Care Service Records"_qs);
    EXPECT_EQ(list[2].title, u"Membership Club"_qs);
    EXPECT_EQ(list[0].prompt.size(), 676);
    EXPECT_EQ(list[1].prompt.size(), 549);
    EXPECT_EQ(list[2].prompt.size(), 590);
    EXPECT_TRUE(list[1].prompt.startsWith(u"Records for a home care service in Germany. Carers fill this in on the move, "
                                          u"between two visits.\n\nClients with"_qs));
    EXPECT_FALSE(list[1].prompt.endsWith(u'\n'));
    EXPECT_EQ(list[2].icon, u"person.3"_qs);
}

} // namespace
} // namespace kv

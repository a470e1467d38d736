/*
 * Fixes the wording and the cutting limits of the texts a design window shows, down to blanks and
 * dots, and checks the example prompts by the phrases they must contain. The functions are called
 * with plain values and need no window or project. Most checks sit at a limit, where a count turns
 * from singular to plural or a text becomes one character too long.
 */
#include "ai/DesignWindowTexts.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using namespace DesignWindowTexts;

// A summary is cut to its first two sentences and to 220 characters, and an ellipsis marks that
// the shown text differs from the given one. Stray blanks count as a difference too. Text without
// any sentence end is passed through with its blanks.
TEST(DesignWindowTexts, ShortSummaries)
{
    // 151 characters, so two of them with a blank make 303. The cut at 220 keeps the first
    // sentence, the blank and 68 characters of the second.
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

// The limit counts the text without the ellipsis: 321 characters lose one and gain the ellipsis,
// so the result is 321 long again.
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
    // The input shown includes what was read from the cache: 120 + 30 = 150. The cached part is
    // then named again on its own.
    EXPECT_EQ(usageLine({.input = 120, .output = 800, .cacheRead = 30}), u"150 in \u00b7 800 out \u00b7 30 cached"_qs);
    // cacheRead is left at its default here, and the cached part disappears instead of showing a
    // zero.
    EXPECT_EQ(usageLine({.input = 5, .output = 7}), u"5 in \u00b7 7 out"_qs);
    EXPECT_EQ(bannerDetail({}, 8), u"8 s"_qs);
    // The seconds are set off by two blanks on each side of the dot, the counts among themselves
    // by one.
    EXPECT_EQ(bannerDetail({u"1 table"_qs, u"2 screens"_qs}, 12), u"1 table \u00b7 2 screens  \u00b7  12 s"_qs);
    EXPECT_EQ(tableDetail(1, 1), u"1 column \u00b7 1 row"_qs);
    EXPECT_EQ(areaDetail(1), u"1 tab"_qs);
    // Six fields count as already shown: 8 - 6 = 2, and 20 - 6 = 14 below.
    EXPECT_EQ(moreFieldsLine(8), u"+ 2 more"_qs);
    EXPECT_EQ(moreFieldsLine(20), u"+ 14 more"_qs);
}

// Upper and lower case make no difference to a capability's symbol, and longer kind names such as
// ImageView share the symbol of the shorter one.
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

// Each example's prompt is what the designer sends for it: three paragraphs, in this order, the
// setting (who holds the phone, where), the data the app keeps (everything its line in the empty
// state promises), and what such a business must think about.
TEST(DesignWindowTexts, ThreeSuggestionsWithTheirWholePrompts)
{
    struct Case
    {
        QString title;
        QString icon;
        QStringList setting, data, duties; // the phrases of each paragraph, in order
    };
    // The phrases are fragments of the prompts and must be listed in the order they occur there,
    // since the search below only moves forward.
    const Case cases[] = {
        {u"Field Service Job Book"_qs,
         u"wrench.and.screwdriver"_qs,
         {u"trades business"_qs, u"in Germany"_qs, u"one-handed"_qs, u"no signal"_qs},
         {u"Customers with an address"_qs, u"jobs with a status"_qs, u"appointments"_qs, u"in a calendar"_qs,
          u"photo of the damage"_qs, u"revenue per month as a chart"_qs, u"call the customer"_qs},
         {u"jobs in progress"_qs, u"unpaid"_qs, u"have to be kept"_qs}},
        {u"Care Service Records"_qs,
         u"cross.case"_qs,
         {u"home care service in Germany"_qs, u"on the move"_qs},
         {u"Clients with their care level"_qs, u"visits with a date"_qs,
          u"services given from a fixed list"_qs, u"consents"_qs, u"round as a calendar"_qs,
          u"hours worked per week"_qs},
         {u"health data"_qs, u"consent"_qs, u"deletability"_qs, u"retention duties"_qs,
          u"what you assumed"_qs}},
        {u"Membership Club"_qs,
         u"person.3"_qs,
         {u"members' club in Germany"_qs, u"volunteers"_qs, u"not IT people"_qs},
         {u"Members with a joining date"_qs, u"dues"_qs, u"events in a calendar"_qs,
          u"attendance per event"_qs, u"gallery of pictures"_qs, u"address book"_qs, u"unpaid dues"_qs},
         {u"who has not paid"_qs, u"member data"_qs, u"photographs"_qs}},
    };
    const auto& list = suggestions();
    // Has to stop the test on a mismatch, because the loop indexes cases by the position in the
    // list and would read past its end.
    ASSERT_EQ(list.size(), std::size(cases));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Case& c = cases[i];
        const auto& suggestion = list[i];
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(suggestion.title, c.title);
        EXPECT_EQ(suggestion.icon, c.icon);
        const QStringList paragraphs = suggestion.prompt.split(u"\n\n"_qs);
        // Fatal as well, since the phrase loop reads paragraphs 0 to 2.
        ASSERT_EQ(paragraphs.size(), 3) << suggestion.prompt.toStdString();
        for (const QString& paragraph : paragraphs) {
            // A single line break survives the split at blank lines, and so does the third of
            // three in a row.
            EXPECT_FALSE(paragraph.contains(u'\n')) << "one paragraph, one line";
            EXPECT_EQ(paragraph, paragraph.trimmed());
            EXPECT_TRUE(paragraph.endsWith(u'.')) << paragraph.toStdString();
        }
        const QStringList* parts[] = {&c.setting, &c.data, &c.duties};
        for (int p = 0; p < 3; ++p) {
            // Starts again for each paragraph, so a phrase found in the wrong paragraph does not
            // count.
            qsizetype from = 0;
            for (const QString& phrase : *parts[p]) {
                // Searching from the end of the previous hit enforces the order: a phrase that
                // occurs only earlier gives -1, just like one that is absent.
                const qsizetype at = paragraphs[p].indexOf(phrase, from);
                EXPECT_GE(at, 0) << "paragraph " << p + 1 << " lacks, or has out of order, "
                                 << phrase.toStdString();
                // After a miss the position stays at the last hit, so one absent phrase does not
                // make the following ones fail.
                if (at >= 0) from = at + phrase.size();
            }
        }
    }
}

} // namespace
} // namespace kv

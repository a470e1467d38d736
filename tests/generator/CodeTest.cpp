// The line buffer of the generated files and its comment paragraphs.

#include "generator/Code.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Code, IndentsLinesWhenTheyAreAppended)
{
    Code code;
    code.depth = 1;
    code.open(u"if ready {"_qs);
    code.line(u"go()"_qs);
    code.close(u"}"_qs);
    code.depth = 3;
    code.line(QString());
    code.addLines({u"a"_qs, QString(), u"b"_qs});
    code.depth = 0;
    code.close(u"}"_qs);
    code.outdent();
    EXPECT_EQ(code.lines, (QStringList{u"    if ready {"_qs, u"        go()"_qs, u"    }"_qs, QString(),
                                       u"            a"_qs, QString(), u"            b"_qs, u"}"_qs}));
    EXPECT_EQ(code.depth, 0);
}

TEST(Code, ACallEndsWithoutACommaAfterItsLastArgument)
{
    Code code;
    code.open(u"Board(parts: parts,"_qs);
    code.line(u"onTap: { tap() },"_qs);
    code.closeCall(u")"_qs);
    code.open(u"Empty("_qs);
    code.closeCall(u")"_qs);
    EXPECT_EQ(code.lines, (QStringList{u"Board(parts: parts,"_qs, u"    onTap: { tap() }"_qs, u")"_qs,
                                       u"Empty("_qs, u")"_qs}));
}

TEST(Code, TextEndsWithOneLineFeed)
{
    Code code;
    code.line(u"x"_qs);
    code.line(QString());
    EXPECT_EQ(code.text(), u"x\n\n"_qs);
}

TEST(Code, WrapFillsTheRoomOfTheFirstPrefix)
{
    struct Case
    {
        QString text;
        QString first;
        QStringList expected;
    };
    // "// " leaves 71 places; a line of 70 characters takes one more word of 1 only when it fits.
    const QString seventy = QString(66, u'a');
    const Case cases[] = {
        {u"   one    two   "_qs, u"// "_qs, {u"// one two"_qs}},
        {u""_qs, u"// "_qs, {}},
        {u"    "_qs, u"// "_qs, {}},
        // Current line 3 + 66 = 69; "bc" needs 69 + 2 + 1 = 72 > 71, so it moves on.
        {seventy + u" bc"_qs, u"// "_qs, {u"// "_qs + seventy, u"// bc"_qs}},
        // "b" needs 69 + 1 + 1 = 71, which fits exactly.
        {seventy + u" b"_qs, u"// "_qs, {u"// "_qs + seventy + u" b"_qs}},
        // A letter with a combining accent is one character, however many code units it takes.
        {QString(63, u'a') + u" e\u0301e\u0301e\u0301e\u0301"_qs,
         u"// "_qs,
         {u"// "_qs + QString(63, u'a') + u" e\u0301e\u0301e\u0301e\u0301"_qs}},
        // The room is 74 less the first prefix for the continuation lines too: 62 here.
        {QString(49, u'a') + u" "_qs + QString(10, u'b') + u" "_qs + QString(46, u'c') + u" d"_qs,
         u"// Careful: "_qs,
         {u"// Careful: "_qs + QString(49, u'a'),
          u"//   "_qs + QString(10, u'b') + u" "_qs + QString(46, u'c'), u"//   d"_qs}},
        // A line break becomes a space: nothing after it may leave the comment.
        {u"x\ny z"_qs, u"// "_qs, {u"// x y z"_qs}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Code::wrap(c.text, c.first, c.first == u"// "_qs ? u"// "_qs : u"//   "_qs), c.expected)
            << c.text.toStdString();
}

TEST(Code, ExplainWritesItsParagraphsInOrder)
{
    Code code;
    code.depth = 1;
    code.explain(u"Keeps the rows."_qs, u"They are text."_qs, u""_qs, u"Typed fields."_qs);
    EXPECT_EQ(code.lines,
              (QStringList{u"    // Keeps the rows."_qs, u"    //"_qs, u"    // Why: They are text."_qs,
                           u"    //"_qs, u"    //"_qs, u"    // Instead of: Typed fields."_qs}));

    Code bare;
    bare.explain(QString(), u"Because."_qs);
    EXPECT_EQ(bare.lines, (QStringList{u"//"_qs, u"// Why: Because."_qs}));
}

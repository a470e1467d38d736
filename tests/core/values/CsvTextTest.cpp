/*
 * Pins down how delimited text is cut into lines, records and cells, how its delimiter is guessed
 * and how a column index becomes letters. The tests are mostly tables of inputs and expected
 * results, and a failing row prints its input. A record may span several lines when a quoted cell
 * holds a break, so such text goes through splitRecords first and each record then through
 * splitCSVLine.
 */
#include "core/values/CsvText.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using kv::test::list;

} // namespace

TEST(CsvText, SplitLinesAtEveryBreakWithoutEmptyLines)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    // The third line is two blanks: it stays, because only lines without a single character are
    // dropped.
    const QStringList rows = list({"a,b", "c,d", "  "});
    const Case cases[] = {
        {q("a,b\r\nc,d\r\n  \r\n"), rows},
        {q("a,b\rc,d\r  "), rows},
        {q("a,b\n\n\nc,d\n  \n\n"), rows},
        {q("a,b\vc,d\f  "), rows},
        {u"a,b"_qs + QChar(0x85) + u"c,d"_qs + QChar(0x2028) + u"  "_qs + QChar(0x2029), rows},
        {QString(), {}},
        {q("\r\n\n"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(CsvText, SplitCsvLine)
{
    struct Case
    {
        const char* line;
        char delimiter;
        QStringList cells;
    };
    // Blanks around an unquoted cell are dropped and those inside quotes are kept. Blanks after a
    // closing quote stay as well, so the quoted ab comes out with two blanks behind it. A quote
    // that does not start its cell, as in 5", is plain text.
    const Case cases[] = {
        {"", ',', list({""})},
        {"a,b,", ',', list({"a", "b", ""})},
        {"a, b ,c", ',', list({"a", "b", "c"})},
        {"\"x, y\",z", ',', list({"x, y", "z"})},
        {"\"say \"\"hi\"\"\",2", ',', list({"say \"hi\"", "2"})},
        {"  \"ab\"  ,c", ',', list({"ab  ", "c"})},
        {"5\" |", ',', list({"5\" |"})},
        {"\"open, never closed;x", ',', list({"open, never closed;x"})},
        {"a;b;\" c \"", ';', list({"a", "b", " c "})},
        {"a\tb", '\t', list({"a", "b"})},
        {"\xC2\xA0 x \xE3\x80\x80,y", ',', list({"x", "y"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCSVLine(q(c.line), QChar(c.delimiter)), c.cells) << c.line;
}

TEST(CsvText, GuessDelimiter)
{
    struct Case
    {
        QStringList lines;
        QChar delimiter;
    };
    QStringList twentyFive;
    for (int i = 0; i < 20; ++i)
        twentyFive.append(u"a;b"_qs);
    for (int i = 0; i < 5; ++i)
        twentyFive.append(u"a;b;c;d"_qs);
    // Gives 19 lines of a;b with an empty one at index 3 and a;b;c at the end: 21 entries, 20 of
    // them with text, whose cell counts differ.
    QStringList emptyAmongFirst = twentyFive.mid(0, 19);
    emptyAmongFirst.insert(3, QString());
    emptyAmongFirst.append(u"a;b;c"_qs);

    // More cells win: the line a,b, tab, c,d has three cells by comma and two by tab. At three
    // each, tab beats comma, and semicolon beats comma in a tie too. Commas inside quotes do not
    // count.
    const Case cases[] = {
        {list({"a;b;c", "d;e;f"}), u';'},
        {list({"a,b", "c;d"}), u';'},
        {list({"abc", "def"}), u','},
        {{}, u','},
        {list({"a\tb,c\td,e", "f\tg,h\ti,j"}), u'\t'},
        {list({"a,b\tc,d", "e,f\tg,h"}), u','},
        {list({"a;b;c;d,e,f", "g;h;i;j,k,l"}), u';'},
        {list({"a\tb\tc", "d\te\tf", "g,h,i"}), u'\t'},
        {list({"\"x,y\";1", "\"z,w,v\";2"}), u';'},
        {twentyFive, u';'},
        {emptyAmongFirst, u';'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guessDelimiter(c.lines), c.delimiter) << c.lines.join(u'|').toStdString();
}

TEST(CsvText, ColumnLetters)
{
    // There is no zero digit: 26 one-letter and 676 two-letter names cover 0 to 701, so 702 is the
    // first with three letters.
    const std::pair<qsizetype, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"},  {27, "AB"},
                                                       {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(columnLetters(index), q(name)) << index;
}

// A quoted cell may hold a line break; a quote that is never closed does not swallow the lines
// after it.
TEST(CsvText, RecordsKeepLineBreaksInsideQuotedCells)
{
    struct Case
    {
        const char* text;
        QStringList records;
    };
    const Case cases[] = {
        {"id,note\n1,\"first\nsecond\"\n2,x\n", list({"id,note", "1,\"first\nsecond\"", "2,x"})},
        {"1,\"a\r\n\r\nb\"\r\n2,c", list({"1,\"a\r\n\r\nb\"", "2,c"})},
        {"1,\"never closed\n2,b\n3,c", list({"1,\"never closed", "2,b", "3,c"})},
        {"1,5\" pipe\n2,b", list({"1,5\" pipe", "2,b"})},
        {"\n\na,b\n\n", list({"a,b"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitRecords(q(c.text), u','), c.records) << c.text;

    const QStringList cells = splitCSVLine(splitRecords(q("1,\"first\nsecond\",3"), u',').first(), u',');
    EXPECT_EQ(cells, list({"1", "first\nsecond", "3"}));
}

TEST(CsvText, UnclosedQuoteGivesUpAfterItsLimit)
{
    QString text = u"1,\"open\n"_qs;
    // The closing quote comes only after maxJoinedLines + 5 further lines, so the join is given up
    // and each line is its own record: 1 + (maxJoinedLines + 5) + 1 = maxJoinedLines + 7.
    for (int i = 0; i < CsvRecordJoiner::maxJoinedLines + 5; ++i)
        text += u"%1,x\n"_qs.arg(i + 2);
    text += u"\"\n"_qs;
    const QStringList records = splitRecords(text, u',');
    ASSERT_EQ(records.size(), CsvRecordJoiner::maxJoinedLines + 7);
    EXPECT_EQ(records[0], u"1,\"open"_qs);
    EXPECT_EQ(records[1], u"2,x"_qs);
}

// One delimiter per text: a one-column file whose cells hold commas keeps its single column.
TEST(CsvText, RecordDelimiterIsGuessedOnceForTheWholeText)
{
    struct Case
    {
        const char* text;
        QChar delimiter;
    };
    // Votes are taken per record, not per line: the semicolons in the quoted cell that spans two
    // lines do not count against the comma.
    const Case cases[] = {
        {"name\nSmith, John\nMiller\n", noDelimiter},
        // No candidate splits every line alike: the lines tell, the one the most of them hold
        // winning and an earlier one keeping a tie.
        {"a,b\nc;d\n", u';'},
        {"a,b\nc,d\ne;f\n", u','},
        {"a,b\nc;d\ne;f\n", u';'},
        {"a;b\n\"x\ny\";2\nc;d\n", u';'},
        {"a,b\n\"x;\ny;z\",2\nc,d\n", u','},
        {"", u','},
        {"hello", u','},
        {"one\ntwo\n", u','},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guessRecordDelimiter(q(c.text)), c.delimiter) << c.text;
    EXPECT_EQ(splitCSVLine(q("Smith, John"), noDelimiter), list({"Smith, John"}));
    EXPECT_EQ(splitCSVLine(q(" \"Smith, John\" "), noDelimiter), list({"Smith, John "}));
}

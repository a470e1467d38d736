/*
 * Checks the two messages a user can get about pasted text before it is imported. refusal gives a
 * sentence when the text cannot be taken, cellsLeftOut one when the first line has more cells than
 * the table has columns, and both give nothing when there is nothing to say. Each test walks a
 * list of cases against small tables from pastedTable and compares whole sentences, so a change of
 * wording shows up here.
 */
#include "import/PastedText.h"

#include <gtest/gtest.h>


using namespace kv;

namespace {

// The table's name, Pairs, appears in the sentences expected of cellsLeftOut. An empty list gives
// a table without columns, for which the first pasted line has to supply the names.
DatabaseTable pastedTable(const QStringList& columnNames)
{
    DatabaseTable table;
    table.name = u"Pairs"_qs;
    for (const auto& name : columnNames) {
        DatabaseColumn column;
        column.name = name;
        table.columns.append(column);
    }
    return table;
}

} // namespace

TEST(PastedTextTest, OnlyAFirstLineNamingAColumnTwiceIsRefused)
{
    // The two tables separate the cases: a name used twice is refused for bare, whose columns
    // would come from that line, and accepted for pair, which has columns already.
    const auto pair = pastedTable({u"name"_qs, u"value"_qs});
    const auto bare = pastedTable({});
    struct Case
    {
        const char* what;
        DatabaseTable table;
        QString text;
        std::optional<QString> sentence;
    };
    const QString twice = u"The first line names “Name” twice: every column needs a name of its own."_qs;
    // An unnamed cell takes the letter of its position, and that letter can clash: in "B,,c" the
    // second cell becomes B, the name the first one already has. Letter case keeps names apart, so
    // "Name,name" passes. The large case repeats 4 characters 3 x 1024 x 1024 times, about 12.6
    // million characters.
    const Case cases[] = {
        // What pasting takes as it comes.
        {"header and rows", pair, u"Name;Value\nAda;1\nBo;2\n"_qs, std::nullopt},
        {"the header alone", pair, u"name,value"_qs, std::nullopt},
        {"short and long rows", pair, u"Ada,1,extra\nBo\n"_qs, std::nullopt},
        {"a quoted delimiter and a doubled quote", pair, u"\"Smith; Bob\";1\n\"x;y\"\"z\""_qs, std::nullopt},
        {"a quoted line break", pair, u"\"Ann\nLee\",1\nBo,2"_qs, std::nullopt},
        {"one column with commas in it", pastedTable({u"note"_qs}), u"plain\nSmith, John\n"_qs, std::nullopt},
        {"an empty first-line cell names its column by letter", bare, u"a,,c\n1,2,3"_qs, std::nullopt},
        {"the same name in another letter case", bare, u"Name,name\n1,2"_qs, std::nullopt},
        {"nothing", pair, QString(), std::nullopt},
        {"nothing into a table without columns", bare, u"\n\n"_qs, std::nullopt},
        {"blank lines", pair, u"\n  \n\t\n"_qs, std::nullopt},
        {"an open quote", pair, u"Ada,1\nBo,\"2\nCem,3\n"_qs, std::nullopt},
        {"mixed separators", pair, u"Ada,1\nBo;2\n"_qs, std::nullopt},
        {"a name twice in a table that has columns", pair, u"Name,Age,Name\nAda,3,x"_qs, std::nullopt},
        {"ten megabytes and more", pair, QString(u"a,b\n"_qs).repeated(3 * 1024 * 1024), std::nullopt},
        // Two columns of one name.
        {"a name twice", bare, u"Name,Age,Name\nAda,3,x"_qs, twice},
        {"a name twice after blank lines", bare, u"\n\nName;Name\n1;2"_qs, twice},
        {"a letter name twice", bare, u"B,,c\n1,2,3"_qs,
         u"The first line names “B” twice: every column needs a name of its own."_qs},
    };
    // The description is printed on failure, since the loop would otherwise not show which case
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ(PastedText::refusal(c.table, c.text), c.sentence) << c.what;
}

// A first line wider than a table may be is refused with the import readers' sentence, and a wide
// line is checked at once: the check grows with the line, not with its square.
TEST(PastedTextTest, AFirstLineWiderThanATableMayBeIsRefusedAtOnce)
{
    // Makes a first line of the names "column 0", "column 1" and so on, then one short row. A
    // given last name replaces the final one, so the number of columns stays the same.
    const auto line = [](int columns, const QString& last = {}) {
        QStringList names;
        for (int i = 0; i < columns; ++i)
            names << u"column "_qs + QString::number(i);
        if (!last.isEmpty()) names.back() = last;
        return names.join(u',') + u"\n1,2\n"_qs;
    };
    // Takes the number as text because the sentence shows it with a thousands separator.
    const auto wide = [](const char* columns) {
        return u"The pasted text has "_qs + QString::fromUtf8(columns) +
               u" columns, and a table here has at most 2,000 — as many as an SQLite table holds, far more "
               u"than a phone app shows, and each one a field in the app's code. Nothing was imported."_qs;
    };
    struct Case
    {
        const char* what;
        QString text;
        std::optional<QString> sentence;
    };
    // The limit itself, 2,000, passes and 2,001 does not. The last case stays within the limit, so
    // the width check lets it through and the repeated name is reported, with the two equal names
    // as far apart as they can be.
    const Case cases[] = {
        {"as wide as a table may be", line(2000), std::nullopt},
        {"one column more", line(2001), wide("2,001")},
        {"fifty thousand columns", line(50000), wide("50,000")},
        {"two thousand columns, the last named as the first", line(2000, u"column 0"_qs),
         u"The first line names “column 0” twice: every column needs a name of its own."_qs},
    };
    // Without columns of its own the table would take its width from the pasted line, which is
    // what the limit is about.
    const DatabaseTable bare = pastedTable({});
    for (const auto& c : cases) {
        EXPECT_EQ(PastedText::refusal(bare, c.text), c.sentence) << c.what;
    }
}

// A table with columns keeps as many cells of each line: where the first line has more, the sheet
// can say before pasting which are left out.
TEST(PastedTextTest, CellsBeyondTheTablesColumnsAreToldBeforePasting)
{
    struct Case
    {
        const char* what;
        QStringList columns;
        QString text;
        std::optional<QString> sentence;
    };
    // Only the first line that is not blank is counted: "1,2" fits two columns even though the
    // next line has four cells. Four cells into two columns leave 4 - 2 = 2 out. The case with one
    // column checks the singular wording, "1 column" and "the last cell".
    const Case cases[] = {
        {"as many cells as columns", {u"a"_qs, u"b"_qs}, u"1,2\n3,4,5,6"_qs, std::nullopt},
        {"fewer cells", {u"a"_qs, u"b"_qs}, u"1\n"_qs, std::nullopt},
        {"a table without columns takes them all", {}, u"1,2,3,4"_qs, std::nullopt},
        {"nothing", {u"a"_qs}, u"\n\n"_qs, std::nullopt},
        {"four cells into two columns", {u"Name"_qs, u"City"_qs}, u"\r\nAda;Bonn;3;x\r\nBo;Kiel\r\n"_qs,
         u"The first line has 4 cells and Pairs has 2 columns: the last 2 cells of each line would be left out. "
         u"Import again to paste the first 2 cells of each line, or add the columns first."_qs},
        {"two cells into one column", {u"Name"_qs}, u"Ada,Bonn"_qs,
         u"The first line has 2 cells and Pairs has 1 column: the last cell of each line would be left out. "
         u"Import again to paste the first cell of each line, or add the columns first."_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PastedText::cellsLeftOut(pastedTable(c.columns), c.text), c.sentence) << c.what;
}

#include "import/PastedText.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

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

TEST(PastedTextTest, OnlyTextThatCannotBecomeRowsIsRefused)
{
    const auto pair = pastedTable({u"name"_qs, u"value"_qs});
    const auto bare = pastedTable({});
    struct Case
    {
        const char* what;
        DatabaseTable table;
        QString text;
        std::optional<QString> sentence;
    };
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
        // What cannot become rows.
        {"nothing", pair, QString(), u"There is nothing to paste: put one row per line in the box."_qs},
        {"blank lines", pair, u"\n  \n\t\n"_qs, u"There is nothing to paste: put one row per line in the box."_qs},
        {"an open quote", pair, u"Ada,1\nBo,\"2\nCem,3\n"_qs,
         u"A quote opened in line 2 is never closed: close it, or take it out."_qs},
        {"mixed separators", pair, u"Ada,1\nBo;2\n"_qs,
         u"“Bo;2” is split by semicolons, the rest of the text by commas: use one separator throughout."_qs},
        {"a name twice", bare, u"Name,Age,Name\nAda,3,x"_qs,
         u"The first line names “Name” twice: every column needs a name of its own."_qs},
        {"a letter name twice", bare, u"B,,c\n1,2,3"_qs,
         u"The first line names “B” twice: every column needs a name of its own."_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PastedText::refusal(c.table, c.text), c.sentence) << c.what;

    // Far more than typed rows: refused before it is read.
    const QString huge = QString(u"a,b\n"_qs).repeated(PastedText::maxCharacters / 4 + 1);
    EXPECT_EQ(PastedText::refusal(pair, huge),
              u"This text is over 10 MB, more than typed rows should hold: drop the file on the data sheet to "
              "import it instead."_qs);
}

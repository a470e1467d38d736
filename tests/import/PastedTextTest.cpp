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

TEST(PastedTextTest, OnlyAFirstLineNamingAColumnTwiceIsRefused)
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
    const QString twice = u"The first line names “Name” twice: every column needs a name of its own."_qs;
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
    for (const auto& c : cases)
        EXPECT_EQ(PastedText::refusal(c.table, c.text), c.sentence) << c.what;
}

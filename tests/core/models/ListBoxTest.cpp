/*
 * Checks how KListBox arranges rows of text for display: grouping, row identity, column widths,
 * the link from headings to table columns, padding, the height left for rows, and sorting. The
 * inputs are plain lists of cells whose rows may be shorter than the headings or have no cells,
 * and the results are compared as texts, indexes or numbers. Grouping and the heading lookups
 * depend on fields set on the list beforehand, whereas sorting and the row height are static and
 * take all they need as arguments. The last test changes the default locale of the process and
 * must put it back.
 */
#include "core/models/objects/KListBox.h"
#include "core/values/DatabaseTable.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <limits>

using namespace kv;

namespace {

// "title: index index ..." for each group.
QStringList groupLines(const QList<KListBox::RowGroup>& groups)
{
    QStringList lines;
    for (const auto& group : groups) {
        // The id stands for the group's title here, so a group without one prints as a line that
        // starts with the colon.
        QString line = group.id() + u':';
        for (const auto& row : group.rows)
            line += u' ' + QString::number(row.index);
        lines.append(line);
    }
    return lines;
}

TEST(KListBox, RowGroups)
{
    // Row 3 has no second cell, and row 4 differs from rows 0 and 2 in capitals alone.
    const QList<QStringList> rows = {{u"A"_qs, u"x"_qs}, {u"B"_qs, u"y"_qs}, {u"C"_qs, u"x"_qs},
                                     {u"D"_qs},          {u"E"_qs, u"X"_qs}, {u"F"_qs, u"y"_qs}};
    struct Case
    {
        const char* name;
        std::optional<qint64> groupBy;
        QList<QStringList> rows;
        QStringList expected;
    };
    // Groups appear in the order of their first row, and titles that differ in capitals stay
    // apart. A missing cell counts as a blank title, so a column beyond every row puts all rows in
    // one untitled group, just as no grouping does. Without rows the two differ: an ungrouped list
    // still has one empty group, a grouped one has none.
    const Case cases[] = {
        {"ungrouped", std::nullopt, rows, {u": 0 1 2 3 4 5"_qs}},
        {"negative column", -1, rows, {u": 0 1 2 3 4 5"_qs}},
        {"by column 1", 1, rows, {u"x: 0 2"_qs, u"y: 1 5"_qs, u": 3"_qs, u"X: 4"_qs}},
        {"column beyond every row", 9, rows, {u": 0 1 2 3 4 5"_qs}},
        {"huge column", std::numeric_limits<qint64>::max(), rows, {u": 0 1 2 3 4 5"_qs}},
        {"empty, ungrouped", std::nullopt, {}, {u":"_qs}},
        {"empty, grouped", 0, {}, {}},
        // Two spellings of "é" (precomposed and combining) are one title.
        {"normalised titles", 0, {{u"\u00E9"_qs}, {u"e\u0301"_qs}}, {u"\u00E9: 0 1"_qs}},
    };
    for (const Case& c : cases) {
        KListBox list(u"L"_qs);
        list.groupByColumn = c.groupBy;
        EXPECT_EQ(groupLines(list.rowGroups(c.rows)), c.expected) << c.name;
    }
}

TEST(KListBox, GroupedRowIdentity)
{
    const KListBox::GroupedRow row{3, {u"a"_qs, u"b"_qs}};
    // The id is the index, a bar and the cells joined by U+001F, a control character not normally
    // found in cell text.
    EXPECT_EQ(row.id(), u"3|a\u001Fb"_qs);
    // Two rows built separately with equal contents must share an id, so it cannot depend on the
    // object.
    EXPECT_EQ(row.id(), (KListBox::GroupedRow{3, {u"a"_qs, u"b"_qs}}.id()));
}

TEST(KListBox, ColumnFractions)
{
    const double third = 1.0 / 3;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int headings;
        QList<double> widths;
        QList<double> shares;
    };
    // A column without a weight counts as 1: {2, 1} for three columns adds up to 4 and gives 2/4,
    // 1/4 and 1/4. Weights beyond the headings are left out before summing, so {1, 3, 100} for two
    // gives 1/4 and 3/4. Where the weights give no usable total, the columns share equally, and a
    // list without headings counts as one column.
    const Case cases[] = {
        {"two weights for three columns", 3, {2, 1}, {0.5, 0.25, 0.25}},
        {"zero weights", 3, {0, 0, 0}, {third, third, third}},
        {"weights summing to zero", 3, {-1, 1, 0}, {third, third, third}},
        {"no headings, no widths", 0, {}, {1}},
        {"extra weights ignored", 2, {1, 3, 100}, {0.25, 0.75}},
        {"not a number", 3, {nan, 1, 1}, {third, third, third}},
        {"infinite", 2, {infinity, 1}, {0.5, 0.5}},
    };
    for (const Case& c : cases) {
        KListBox list(u"L"_qs);
        // Emptied first, so the count is exactly that of the case whatever the constructor has
        // set.
        list.columnHeadings.clear();
        for (int i = 0; i < c.headings; ++i)
            list.columnHeadings.append(u"H"_qs + QString::number(i));
        list.columnWidths = c.widths;
        const QList<double> shares = list.columnFractions();
        // The loop below reads both lists by the same index, so a difference in size has to end
        // the test.
        ASSERT_EQ(shares.size(), c.shares.size()) << c.name;
        for (qsizetype i = 0; i < shares.size(); ++i)
            EXPECT_DOUBLE_EQ(shares[i], c.shares[i]) << c.name << " " << i;
    }
}

DatabaseTable priceTable()
{
    DatabaseTable table;
    table.name = u"Prices"_qs;
    // The first column leaves its type and scale at their defaults, which the cases below expect
    // to come out as text and 2.
    table.columns = {DatabaseColumn{.name = u"name"_qs},
                     DatabaseColumn{.name = u"price"_qs, .type = ColumnType::amount, .scale = 2},
                     DatabaseColumn{.name = u"qty"_qs, .type = ColumnType::integer, .scale = 0}};
    return table;
}

TEST(KListBox, ColumnsBehindTheHeadings)
{
    struct Case
    {
        const char* name;
        QStringList headings;
        bool withTable;
        QList<qint64> indexes;
        QList<ColumnType> types;
        QList<qint64> scales;
    };
    using T = ColumnType;
    // A heading is first looked up by name, ignoring capitals, and otherwise takes the column at
    // its own position: "Total" stands third and so gets index 2 with the type and scale of "qty".
    // Past the last column, or without a table, the index is still the position, with text and
    // scale 2. Without headings there are no indexes, but types and scales still hold one entry.
    const Case cases[] = {
        {"names in other capitals", {u"NAME"_qs, u"Price"_qs}, true, {0, 1}, {T::text, T::amount}, {2, 2}},
        {"unmatched heading keeps its position",
         {u"NAME"_qs, u"Price"_qs, u"Total"_qs},
         true,
         {0, 1, 2},
         {T::text, T::amount, T::integer},
         {2, 2, 0}},
        {"heading beyond the columns",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"Extra"_qs},
         true,
         {0, 1, 2, 3},
         {T::text, T::amount, T::integer, T::text},
         {2, 2, 0, 2}},
        {"reordered", {u"qty"_qs, u"name"_qs}, true, {2, 0}, {T::integer, T::text}, {0, 2}},
        {"no table", {u"price"_qs, u"qty"_qs}, false, {0, 1}, {T::text, T::text}, {2, 2}},
        {"no headings", {}, true, {}, {T::text}, {2}},
    };
    const DatabaseTable table = priceTable();
    for (const Case& c : cases) {
        KListBox list(u"L"_qs);
        list.columnHeadings = c.headings;
        // A null pointer is how the lookups are told that the list has no table.
        const DatabaseTable* bound = c.withTable ? &table : nullptr;
        EXPECT_EQ(list.columnIndexes(bound), c.indexes) << c.name;
        EXPECT_EQ(list.columnTypes(bound), c.types) << c.name;
        EXPECT_EQ(list.columnScales(bound), c.scales) << c.name;
    }
}

TEST(KListBox, PaddedRowNeverCuts)
{
    // Rows are filled up with blank cells to the number of headings, and to at least one. Longer
    // rows keep their extra cells.
    const std::tuple<int, QStringList, QStringList> cases[] = {
        {3, {u"a"_qs}, {u"a"_qs, u""_qs, u""_qs}},
        {0, {}, {u""_qs}},
        {3, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
    };
    for (const auto& [headings, row, padded] : cases) {
        KListBox list(u"L"_qs);
        // This constructor makes a list of that many copies of "H", and an empty one for 0.
        list.columnHeadings = QStringList(headings, u"H"_qs);
        EXPECT_EQ(list.paddedRow(row), padded) << headings;
    }
}

TEST(KListBox, RowAreaHeight)
{
    // Without groups, a height of 200 loses 68 with a header and 24 without one. The result has a
    // lower limit of 44, which also stands in for a height that is not a number. Grouped lists
    // have a higher limit, so a height of 50 gives 70, more than was available.
    const std::tuple<bool, bool, double, double> cases[] = {
        {true, false, 200, 132},
        {false, false, 200, 176},
        {true, true, 200, 158},
        {true, false, 40, 44},
        {false, true, 50, 70},
        {false, false, 44, 44},
        {false, false, std::numeric_limits<double>::quiet_NaN(), 44},
    };
    for (const auto& [header, grouped, height, expected] : cases)
        EXPECT_EQ(KListBox::rowAreaHeight(header, grouped, height), expected)
            << header << " " << grouped << " " << height;
}

// The marker keeps a row without cells distinct from a row whose first cell is blank.
QStringList firstCells(const QList<QStringList>& rows)
{
    QStringList cells;
    for (const QStringList& row : rows)
        cells.append(row.isEmpty() ? u"<none>"_qs : row.first());
    return cells;
}

TEST(KListBox, SortedRows)
{
    struct Case
    {
        const char* name;
        QStringList cells; // one-cell rows; "<none>" stands for a row without cells
        qint64 column;
        bool ascending;
        ColumnType type;
        QStringList expected;
    };
    using T = ColumnType;
    // Numbers are compared by value, so 9 comes before 10, and cells that do not read as numbers
    // go last in both directions, in their old order. Amounts may use either decimal mark:
    // "1,234.40" sorts below "1.234,50 €". Equal values keep their order when descending too, so
    // "2" stays ahead of "2.0" and the result is not simply the ascending one reversed. A column
    // that no row has leaves the order untouched.
    const Case cases[] = {
        {"numbers ascending",
         {u"10"_qs, u"9"_qs, u"x"_qs, u"-2"_qs},
         0,
         true,
         T::integer,
         {u"-2"_qs, u"9"_qs, u"10"_qs, u"x"_qs}},
        {"numbers descending",
         {u"10"_qs, u"9"_qs, u"x"_qs, u"-2"_qs},
         0,
         false,
         T::decimal,
         {u"10"_qs, u"9"_qs, u"-2"_qs, u"x"_qs}},
        {"loose amounts",
         {u"1.234,50 €"_qs, u"$ 99.5"_qs, u"<none>"_qs, u"n/a"_qs, u"1,234.40"_qs},
         0,
         true,
         T::amount,
         {u"$ 99.5"_qs, u"1,234.40"_qs, u"1.234,50 €"_qs, u"<none>"_qs, u"n/a"_qs}},
        {"equal numbers keep their order",
         {u"2"_qs, u"2.0"_qs, u"1"_qs},
         0,
         false,
         T::integer,
         {u"2"_qs, u"2.0"_qs, u"1"_qs}},
        {"texts like a file browser",
         {u"item10"_qs, u"Item2"_qs, u"apple"_qs},
         0,
         true,
         T::text,
         {u"apple"_qs, u"Item2"_qs, u"item10"_qs}},
        {"texts descending",
         {u"item10"_qs, u"Item2"_qs, u"apple"_qs},
         0,
         false,
         T::text,
         {u"item10"_qs, u"Item2"_qs, u"apple"_qs}},
        {"same text in two spellings keeps its order",
         {u"e\u0301"_qs, u"b"_qs, u"\u00E9"_qs},
         0,
         true,
         T::text,
         {u"b"_qs, u"e\u0301"_qs, u"\u00E9"_qs}},
        {"negative column", {u"b"_qs, u"a"_qs}, -1, true, T::text, {u"b"_qs, u"a"_qs}},
        {"column past every row", {u"3"_qs, u"1"_qs}, 5, true, T::integer, {u"3"_qs, u"1"_qs}},
    };
    for (const Case& c : cases) {
        QList<QStringList> rows;
        // Turns the marker back into a row that really has no cells, the case where reading the
        // sort column must not go out of range.
        for (const QString& cell : c.cells)
            rows.append(cell == u"<none>" ? QStringList() : QStringList{cell});
        EXPECT_EQ(firstCells(KListBox::sortedRows(rows, c.column, c.ascending, c.type)), c.expected)
            << c.name;
    }
}

} // namespace

TEST(KListBox, SortedRowsInNaturalOrderUnderTheCLocale)
{
    // A program started with LANG=C gets the C locale by default, where the collator has no
    // numeric mode.
    const QLocale saved;
    // The default applies to the whole process; it has to change before sorting and stay until
    // both directions are checked.
    QLocale::setDefault(QLocale::c());
    const QList<QStringList> rows{{u"item 10"_qs},  {u"Item 2"_qs},  {u"item 1"_qs}, {u"apple"_qs},
                                  {u"item 02b"_qs}, {u"item 2a"_qs}, {u"10"_qs},     {u"9"_qs}};
    // Runs of digits count as numbers and leading zeros do not matter: "item 02b" reads as 2 and
    // then b, so it follows "item 2a" and comes before "item 10".
    const QStringList ascending{u"9"_qs,      u"10"_qs,      u"apple"_qs,    u"item 1"_qs,
                                u"Item 2"_qs, u"item 2a"_qs, u"item 02b"_qs, u"item 10"_qs};
    EXPECT_EQ(firstCells(KListBox::sortedRows(rows, 0, true, ColumnType::text)), ascending);
    // Reversing is valid here because no two of these texts compare as equal; ties would keep
    // their original order.
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(firstCells(KListBox::sortedRows(rows, 0, false, ColumnType::text)), descending);
    // Later tests in the same process would otherwise run under the C locale. The checks above use
    // EXPECT, which carries on after a failure, so this line is still reached; a failed ASSERT
    // would leave before it.
    QLocale::setDefault(saved);
}

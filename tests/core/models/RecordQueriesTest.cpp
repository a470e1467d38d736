/*
 * Checks the functions that search records, turn a column into numbers and lay records out as list
 * rows. The searches differ on two points that callers must know: whether case matters, and
 * whether a record lacking the column counts as having an empty cell. The filters and
 * firstRecordWhereCellEquals ignore case and treat a missing cell as empty, while the index
 * searches for records do neither. Optional indexes are turned into text before they are compared.
 */
#include "core/models/records/RecordQueries.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabItem.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Gives a missing index a readable form, so one kind of comparison serves both outcomes.
QString shown(std::optional<qsizetype> index)
{
    return index ? QString::number(*index) : u"none"_qs;
}

// Lets a test leave a cell out or set it to an empty text, which some searches tell apart.
Record rec(std::initializer_list<std::pair<QString, QString>> cells)
{
    Record r;
    for (const auto& [k, v] : cells)
        r.insert(k, v);
    return r;
}

TEST(RecordQueries, MatchingCells)
{
    // The first name uses a single character for Ä, and the last uses A followed by a combining
    // diaeresis. The third record has no Name cell, and the fourth has an empty one.
    const QList<Record> records = {rec({{u"Name"_qs, u"ÄRGER"_qs}}), rec({{u"Name"_qs, u"Arger"_qs}}),
                                   rec({{u"Other"_qs, u"x"_qs}}), rec({{u"Name"_qs, QString()}}),
                                   rec({{u"Name"_qs, u"A\u0308rger"_qs}})};
    // Case and the way the umlaut is composed are ignored, but the umlaut itself counts, so
    // "Arger" does not match.
    EXPECT_EQ(recordsWhereCellEquals(records, u"Name"_qs, u"ärger"_qs),
              (QList<Record>{records[0], records[4]}));
    EXPECT_EQ(recordsWhereCellEquals(records, u"Name"_qs, QString()),
              (QList<Record>{records[2], records[3]}));
    EXPECT_EQ(recordsWhereCellContains(records, u"Name"_qs, u"rge"_qs),
              (QList<Record>{records[0], records[1], records[4]}));
    // An empty search text finds nothing, although by the usual string rule each text contains it.
    EXPECT_TRUE(recordsWhereCellContains(records, u"Name"_qs, QString()).isEmpty());
    EXPECT_EQ(recordValueIgnoringCase(records[0], u"name"_qs), u"ÄRGER");
    EXPECT_EQ(recordValueIgnoringCase(records[0], u"nom"_qs), QString());
}

TEST(RecordQueries, FindingARecord)
{
    const Record anna = rec({{u"Name"_qs, u"Anna"_qs}, {u"City"_qs, u"Bonn"_qs}});
    // Row 0 has an extra empty cell and row 1 differs only in case, so neither equals the record.
    // Of the two equal rows, the first, at index 2, is returned.
    const QList<Record> rows = {
        rec({{u"Name"_qs, u"Anna"_qs}, {u"City"_qs, u"Bonn"_qs}, {u"X"_qs, QString()}}),
        rec({{u"Name"_qs, u"anna"_qs}, {u"City"_qs, u"Bonn"_qs}}), anna, anna};
    EXPECT_EQ(shown(indexOfRecord(rows, anna)), u"2");
    EXPECT_EQ(shown(indexOfRecord({}, anna)), u"none");

    // The first record lacks the Name cell and the second holds an empty one, which separates the
    // two searches below.
    const QList<Record> cells = {rec({{u"Other"_qs, QString()}}), rec({{u"Name"_qs, QString()}}),
                                 rec({{u"Name"_qs, u"Anna"_qs}}), rec({{u"Name"_qs, u"Anna"_qs}})};
    EXPECT_EQ(shown(indexOfRecordWithCell(cells, u"Name"_qs, u"anna"_qs)), u"none");
    EXPECT_EQ(shown(indexOfRecordWithCell(cells, u"Name"_qs, u"Anna"_qs)), u"2");
    // The missing cell at index 0 does not count as empty here, so the answer is 1.
    EXPECT_EQ(shown(indexOfRecordWithCell(cells, u"Name"_qs, QString())), u"1");
    EXPECT_EQ(shown(indexOfRecordWithCell({}, u"Name"_qs, QString())), u"none");

    EXPECT_EQ(firstRecordWhereCellEquals(cells, u"Name"_qs, u"ANNA"_qs), cells[2]);
    // Here the missing cell does count as empty, so the same search text finds the first record.
    EXPECT_EQ(firstRecordWhereCellEquals(cells, u"Name"_qs, QString()), cells[0]);
    EXPECT_FALSE(firstRecordWhereCellEquals({}, u"Name"_qs, QString()));
}

TEST(RecordQueries, AddingUp)
{
    const QList<Record> records = {rec({{u"N"_qs, u"2"_qs}, {u"K"_qs, u"a"_qs}}), rec({{u"N"_qs, QString()}}),
                                   rec({{u"N"_qs, u"x"_qs}, {u"K"_qs, u"A"_qs}})};
    // Without a column the result is empty as an optional, which differs from the empty list
    // returned when a column is given and nothing matches.
    EXPECT_FALSE(recordsWhereCellEqualsIfColumn(std::nullopt, records, u"a"_qs));
    EXPECT_EQ(recordsWhereCellEqualsIfColumn(u"K"_qs, records, u"a"_qs),
              (QList<Record>{records[0], records[2]}));
    EXPECT_EQ(recordsWhereCellEqualsIfColumn(u"K"_qs, records, u"zz"_qs), QList<Record>{});
    // An empty cell and the text "x" both count as 0, so the list keeps one number per record.
    EXPECT_EQ(columnNumbers(records, u"N"_qs), (QList<double>{2, 0, 0}));
    EXPECT_TRUE(columnNumbers({}, u"N"_qs).isEmpty());
}

TEST(RecordQueries, ListRowsForRecords)
{
    const QList<Record> records = {rec({{u"A"_qs, u"1"_qs}, {u"B"_qs, u"2"_qs}}), rec({{u"B"_qs, u"3"_qs}})};
    KListBox three(u"List"_qs);
    three.columnHeadings = {u"x"_qs, u"y"_qs, u"z"_qs};
    // Rows are filled up to the number of headings, and a missing cell leaves a blank in its own
    // place, so the value 3 stays in the second column.
    EXPECT_EQ(listRowsForRecords(records, {u"A"_qs, u"B"_qs}, three),
              (QList<QStringList>{{u"1"_qs, u"2"_qs, QString()}, {QString(), u"3"_qs, QString()}}));
    KListBox two(u"List"_qs);
    two.columnHeadings = {u"x"_qs, u"y"_qs};
    // With more columns than headings the row keeps its four cells and nothing is cut off.
    EXPECT_EQ(listRowsForRecords(records, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, two).first().size(), 4);
    KListBox none(u"List"_qs);
    none.columnHeadings = {};
    // A list without headings or columns still gets one blank cell per record.
    EXPECT_EQ(listRowsForRecords(records, {}, none), (QList<QStringList>{{QString()}, {QString()}}));
    KCalendar calendar(u"Calendar"_qs);
    // A calendar has no such minimum, so its rows are empty, but there is still one for each
    // record.
    EXPECT_EQ(listRowsForRecords(records, {}, calendar), (QList<QStringList>{{}, {}}));
    EXPECT_TRUE(listRowsForRecords({}, {u"A"_qs}, three).isEmpty());
}

TEST(RecordQueries, ChoicesAndTabs)
{
    // The first match wins even when a later entry has the exact case, so "High" at index 1 is
    // chosen before "high" at index 2.
    EXPECT_EQ(shown(indexOfTextIgnoringCase({u"Low"_qs, u"High"_qs, u"high"_qs}, u"high"_qs)), u"1");
    // An empty text matches only an empty entry and is not found in a list without one.
    EXPECT_EQ(shown(indexOfTextIgnoringCase({u"Low"_qs, QString()}, QString())), u"1");
    EXPECT_EQ(shown(indexOfTextIgnoringCase({u"Low"_qs}, QString())), u"none");

    // Tabs are matched by the linked screen's id. The unlinked tab is passed over, and of two tabs
    // leading to the same screen the first is returned.
    auto screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    auto unlinked = std::make_shared<KTabItem>(u"a"_qs, u"A"_qs);
    auto first = std::make_shared<KTabItem>(u"b"_qs, u"B"_qs);
    first->linkedScreenID = screen->id;
    auto second = std::make_shared<KTabItem>(u"c"_qs, u"C"_qs);
    second->linkedScreenID = screen->id;
    EXPECT_EQ(shown(tabIndexForScreen({unlinked, first, second}, *screen)), u"1");
    EXPECT_EQ(shown(tabIndexForScreen({}, *screen)), u"none");
}

} // namespace

/*
 * Checks how calendar and chart controls turn table cells into entries and numbers. For the
 * calendar, column names are first resolved to positions, with fallbacks when a name is not found,
 * and the rows are then read through those positions. Cells that cannot be read do not raise an
 * error: an entry loses its time, a row is left out, or a number becomes 0. Days are local ones,
 * so expected values are built from the machine's own time zone.
 */
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/values/DatabaseTable.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace kv;

namespace {

DatabaseTable tableWith(const QStringList& names)
{
    DatabaseTable table;
    table.name = u"Visits"_qs;
    for (const QString& name : names)
        table.columns.append(DatabaseColumn{.name = name});
    return table;
}

TEST(KCalendar, ColumnPositionsMatchNamesIgnoringCase)
{
    using P = KCalendar::ColumnPositions;
    struct Case
    {
        const char* name;
        std::optional<QStringList> columns;
        QString endTimeColumn;
        P expected;
    };
    // Positions stand in the order date, time, end time, title, subtitle. An unmatched date falls
    // back to the first column and an unmatched title to the second, or to the first if there is
    // no second. The others stay empty, because a guessed time would be worse than none.
    const Case cases[] = {
        {"default names in other capitals",
         QStringList{u"date"_qs, u"TIME"_qs, u"subject"_qs},
         {},
         P{0, 1, {}, 2, {}}},
        {"no matching names", QStringList{u"When"_qs, u"What"_qs}, {}, P{0, {}, {}, 1, {}}},
        {"one column", QStringList{u"When"_qs}, {}, P{0, {}, {}, 0, {}}},
        {"no table", std::nullopt, {}, P{0, {}, {}, 0, {}}},
        {"end time", QStringList{u"Subject"_qs, u"Date"_qs, u"to"_qs}, u"To"_qs, P{1, {}, 2, 0, {}}},
    };
    for (const Case& c : cases) {
        KCalendar calendar(u"Cal"_qs);
        calendar.endTimeColumn = c.endTimeColumn;
        // Kept in a local variable so that the pointer handed over below stays valid during the
        // call.
        const std::optional<DatabaseTable> table =
            c.columns ? std::optional(tableWith(*c.columns)) : std::nullopt;
        EXPECT_EQ(calendar.columnPositions(table ? &*table : nullptr), c.expected) << c.name;
    }
}

QDateTime midnight(int year, int month, int day)
{
    // Gives the first moment of the day in local time, which is later than 00:00 where a clock
    // change skips midnight.
    return QDate(year, month, day).startOfDay();
}

TEST(KCalendar, EntriesFromRows)
{
    KCalendar calendar(u"Cal"_qs, u"Visits"_qs);
    calendar.endTimeColumn = u"End"_qs;
    calendar.subtitleColumn = u"Room"_qs;
    const DatabaseTable table = tableWith({u"Date"_qs, u"Time"_qs, u"End"_qs, u"Subject"_qs, u"Room"_qs});
    // Times count minutes from midnight, so 09:30 is 9 × 60 + 30 = 570. A time inside the date
    // cell serves when the time cell is empty. "later" cannot be read, and the end at 17:00 is
    // then dropped with it. Rows without a readable date are left out, yet the others keep their
    // original index, which is why the last entry has 6.
    const QList<QStringList> rows = {
        {u"2026-03-14 09:30"_qs, u""_qs, u""_qs, u"Standup"_qs, u"A"_qs},
        {u"2026-03-14"_qs, u"14:00"_qs, u"15:30"_qs, u"Review"_qs},
        {u"2026-03-14"_qs, u"0930"_qs},
        {u"2026-03-14"_qs, u"later"_qs, u"17:00"_qs, u"Lunch"_qs},
        {u"14.03.2026"_qs, u"10:00"_qs, u""_qs, u"Lost"_qs},
        {},
        {u"2026-03-14T08:00:00.000Z"_qs, u"12:00:00"_qs, u"13:00:00"_qs, u" Stamp "_qs},
    };
    // The stamp is in UTC, so its local day depends on the machine: ten hours behind UTC it is
    // still 13 March.
    const QDateTime stampDay =
        QDateTime(QDate(2026, 3, 14), QTime(8, 0), QTimeZone::utc()).toLocalTime().date().startOfDay();
    const QList<CalendarEntry> expected = {
        {0, midnight(2026, 3, 14), 570, std::nullopt, u"Standup"_qs, u"A"_qs},
        {1, midnight(2026, 3, 14), 840, 930, u"Review"_qs, u""_qs},
        {2, midnight(2026, 3, 14), 570, std::nullopt, u""_qs, u""_qs},
        {3, midnight(2026, 3, 14), std::nullopt, std::nullopt, u"Lunch"_qs, u""_qs},
        {6, stampDay, 720, 780, u" Stamp "_qs, u""_qs},
    };
    EXPECT_EQ(calendar.entries(rows, &table), expected);
}

TEST(KCalendar, EntriesWithoutATableReadDateAndTitleFromTheFirstColumn)
{
    const KCalendar calendar(u"Cal"_qs);
    // Date and title both come from the first cell, so the title repeats the full text and 08:00
    // becomes 480.
    const QList<CalendarEntry> expected = {
        {0, midnight(2026, 1, 2), 480, std::nullopt, u"2026-01-02 08:00"_qs, u""_qs},
    };
    EXPECT_EQ(calendar.entries({{u"2026-01-02 08:00"_qs, u"ignored"_qs}}, nullptr), expected);
}

TEST(KCalendar, HasDateColumn)
{
    // Capitals are ignored but the whole name must match, so "Dates" does not count.
    const std::pair<QStringList, bool> cases[] = {
        {{u"Title"_qs, u"DATE"_qs}, true},
        {{u"Dates"_qs}, false},
        {{}, false},
        {{u"date"_qs}, true},
    };
    for (const auto& [names, expected] : cases)
        EXPECT_EQ(KCalendar::hasDateColumn(names), expected) << names.join(u',').toStdString();
}

TEST(KChart, NumberFromTextKeepsDigitsPointsAndALeadingMinus)
{
    // Letters, commas, blanks and signs such as $ are dropped before the rest is read as one
    // number. A comma is therefore no decimal mark, "12,5" gives 125, and "1e5" gives 15. A minus
    // counts only before the first digit, so "5-3" gives 53 while "$ -4.5" stays negative. What
    // still cannot be read, such as "1.2.3", gives 0. An Arabic three is not taken as 3, and "1½"
    // gives 0 rather than 1.
    const std::pair<const char*, double> cases[] = {
        {"1,234.50 EUR", 1234.5},
        {"12,5", 125},
        {"-7", -7},
        {"5-3", 53},
        {"abc", 0},
        {"1.2.3", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"$ -4.5", -4.5},
        {"\u0663", 0},
        {"1\u00BD", 0},
        {"1e5", 15},
        {"  42  ", 42},
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_DOUBLE_EQ(KChart::numberFromText(QString::fromUtf8(cell)), expected) << cell;
}

} // namespace

/*
 * Checks the calendar's free functions, which turn table cells into days, clock times and entries
 * and then into grids, headings and week numbers. Most tests run a table of cases, and a read that
 * fails is folded into "none" or -1, so one comparison covers both readable and unreadable input.
 * Days are compared as local midnights or as day keys, so the results follow the local time zone.
 * The heading test also follows the default locale of the whole process, which it changes and sets
 * back before it ends.
 */
#include "core/models/rich/CalendarModel.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace kv;

namespace {

QDateTime day(int y, int m, int d)
{
    // startOfDay takes the first moment of the day in local time, the same form the expected grid
    // days use.
    return QDate(y, m, d).startOfDay();
}

QString keyOf(const std::optional<QDateTime>& date)
{
    // A day key holds digits and dashes, so "none" can never be mistaken for one.
    return date ? dayKey(*date) : u"none"_qs;
}

} // namespace

TEST(CalendarModel, DayKeyIsTheLocalDayWithFourDigitYears)
{
    // At 23:30 local time the key must still name 1 March, not a neighbouring day as it could
    // after a conversion to another zone.
    EXPECT_EQ(dayKey(QDateTime(QDate(2024, 3, 1), QTime(23, 30))), u"2024-03-01"_qs);
    EXPECT_EQ(dayKey(day(812, 5, 7)), u"0812-05-07"_qs);
}

TEST(CalendarModel, ReadsDayKeys)
{
    // A day up to 31 that the month lacks rolls over: 30 February 2023 is two days past the 28th
    // and reads as 2 March. Day 32 and months 0 and 13 are refused. A time after a blank is
    // ignored, but one after "T" makes the text no day key.
    const struct
    {
        const char16_t* text;
        const char16_t* key;
    } cases[] = {
        {u"2024-03-01", u"2024-03-01"},
        {u"2024-3-1", u"2024-03-01"},
        {u"2024-03-01 09:30", u"2024-03-01"},
        {u"   2024-03-01", u"2024-03-01"},
        {u"2023-02-30", u"2023-03-02"},
        {u"2024-13-01", u"none"},
        {u"2024-00-10", u"none"},
        {u"2024-02-32", u"none"},
        {u"01.03.2024", u"none"},
        {u"2024/03/01", u"none"},
        {u"2024-03", u"none"},
        {u"2024-03-01T09:30:00.000Z", u"none"},
        {u"", u"none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyOf(dateFromDayKey(QString::fromUtf16(c.text))), QString::fromUtf16(c.key))
            << QString::fromUtf16(c.text).toStdString();
    // The assertion comes first because the optional is dereferenced on the line after it.
    const auto midnight = dateFromDayKey(u"2024-03-01");
    ASSERT_TRUE(midnight);
    EXPECT_EQ(midnight->time(), QTime(0, 0));
}

TEST(CalendarModel, DayCellFallsBackToStoredTimestamps)
{
    // In UTC the stored moment's day is the day itself.
    EXPECT_EQ(keyOf(dateFromDayCell(u"2024-03-01T09:30:00.000Z")), u"2024-03-01"_qs);
    EXPECT_EQ(keyOf(dateFromDayCell(u"2024-03-02")), u"2024-03-02"_qs);
    // A date in another pattern is not a day key: the calendar leaves such rows out.
    EXPECT_EQ(keyOf(dateFromDayCell(u"03.04.2024")), u"none"_qs);
    EXPECT_EQ(keyOf(dateFromDayCell(u"soon")), u"none"_qs);
}

TEST(CalendarModel, ReadsTimesOfDay)
{
    // "0930" reads without a colon as 9 * 60 + 30 = 570, while "930" is refused. Blanks and tabs
    // around the text are dropped, a line break is not. Seconds don't count towards the result but
    // must be in range, so "09:30:75" fails.
    const struct
    {
        const char16_t* text;
        int minutes; // -1 for none
    } cases[] = {
        {u"9:30", 570}, {u"09:30", 570}, {u" 9:30\t", 570},  {u"0930", 570}, {u"23:59", 1439},
        {u"0:00", 0},   {u"1:2:", 62},   {u"09:30:00", 570}, {u"930", -1},   {u"24:00", -1},
        {u"12:60", -1}, {u"9.30", -1},   {u"9:30 am", -1},   {u"-1:30", -1}, {u"", -1},
        {u"   ", -1},   {u"9:30\n", -1}, {u"09:30:75", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minutesFromTime(QString::fromUtf16(c.text)).value_or(-1), c.minutes)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(CalendarModel, DayAndTime)
{
    // An unreadable time leaves the day at midnight; an unreadable day gives no date at all.
    EXPECT_EQ(dateFromDayAndTime(u"2024-03-01", u"25:00"), day(2024, 3, 1));
    EXPECT_EQ(dateFromDayAndTime(u"2024-03-01", u"09:30"), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    EXPECT_FALSE(dateFromDayAndTime(u"someday", u"09:30"));
}

TEST(CalendarModel, TimeTextOfEntries)
{
    // The end is shown only when it lies after the start, so 570 to 570 and 570 to 500 give just
    // "09:30". Without a start the text is empty, even if an end is known.
    const struct
    {
        std::optional<int> start, end;
        const char16_t* text;
    } cases[] = {
        {570, std::nullopt, u"09:30"}, {570, 630, u"09:30 – 10:30"}, {570, 570, u"09:30"},
        {570, 500, u"09:30"},          {std::nullopt, 630, u""},
    };
    for (const auto& c : cases) {
        CalendarEntry e;
        e.minutes = c.start;
        e.endMinutes = c.end;
        EXPECT_EQ(e.timeText(), QString::fromUtf16(c.text));
    }
    CalendarEntry named;
    // The row index in the id keeps entries with equal titles apart.
    named.index = 4;
    named.title = u"Visit"_qs;
    EXPECT_EQ(named.id(), u"4|Visit"_qs);
}

TEST(CalendarModel, EntriesOfADayComeAllDayFirstThenByTime)
{
    auto entry = [](qint64 index, std::optional<int> minutes, QDateTime on = day(2024, 3, 5)) {
        CalendarEntry e;
        e.index = index;
        e.day = on;
        e.minutes = minutes;
        return e;
    };
    // Entries without minutes lead, in list order (0, 4). Entries 1 and 3 share 540 and keep their
    // list order, then comes 2 at 840. Entry 5 lies on the next day and is left out.
    const QList<CalendarEntry> entries = {entry(2, 840), entry(0, {}), entry(1, 540),
                                          entry(3, 540), entry(4, {}), entry(5, 600, day(2024, 3, 6))};
    QList<qint64> order;
    // The question is asked for 15:00, so entries are matched by day and not by moment.
    for (const auto& e : entriesOnDay(entries, QDateTime(QDate(2024, 3, 5), QTime(15, 0))))
        order.append(e.index);
    EXPECT_EQ(order, (QList<qint64>{0, 4, 1, 3, 2}));
    EXPECT_EQ(entryCountOnDay(entries, day(2024, 3, 6)), 1);
}

TEST(CalendarModel, GridsRunFromMondayAndFillSixWeeks)
{
    // 1 March 2024 is a Friday, so its grid starts on Monday 26 February, and 42 days end on 7
    // April. April 2024 starts on a Monday and needs no days before it. 7 January 2024 is a Sunday
    // and closes the week that began on the 1st.
    const struct
    {
        CalendarMode mode;
        QDate date, first, last;
        qsizetype count;
    } cases[] = {
        {CalendarMode::month, {2024, 3, 17}, {2024, 2, 26}, {2024, 4, 7}, 42},
        {CalendarMode::month, {2024, 4, 30}, {2024, 4, 1}, {2024, 5, 12}, 42},
        {CalendarMode::week, {2024, 1, 7}, {2024, 1, 1}, {2024, 1, 7}, 7},
        {CalendarMode::day, {2024, 1, 7}, {2024, 1, 7}, {2024, 1, 7}, 1},
    };
    for (const auto& c : cases) {
        // The 15 hours added must not show up in the grid, whose days start at midnight.
        const auto days = gridDays(c.mode, c.date.startOfDay().addSecs(3600 * 15));
        ASSERT_EQ(days.size(), c.count);
        EXPECT_EQ(days.first(), c.first.startOfDay());
        EXPECT_EQ(days.last(), c.last.startOfDay());
    }
}

TEST(CalendarModel, TitlesInTheCurrentLocale)
{
    // The year stands once, at the end, though this week starts in 2024.
    EXPECT_EQ(calendarTitle(CalendarMode::week, day(2024, 12, 30)), u"30 Dec – 5 Jan 2025"_qs);
    EXPECT_EQ(calendarTitle(CalendarMode::month, day(2024, 3, 9)), u"March 2024"_qs);
    EXPECT_EQ(calendarTitle(CalendarMode::day, day(2024, 3, 9)), u"Saturday, 9 March 2024"_qs);
    EXPECT_EQ(weekdayInitials(),
              (QStringList{u"M"_qs, u"T"_qs, u"W"_qs, u"T"_qs, u"F"_qs, u"S"_qs, u"S"_qs}));

    // The C locale names its days by number only; the header still shows their initials.
    QLocale::setDefault(QLocale::c());
    const QStringList plain = weekdayInitials();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList germanInitials = weekdayInitials();
    const QString german = calendarTitle(CalendarMode::month, day(2024, 3, 9));
    // Set back before the comparisons, since the default locale holds for every later test in the
    // process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(german, u"März 2024"_qs);
    EXPECT_EQ(plain, (QStringList{u"M"_qs, u"T"_qs, u"W"_qs, u"T"_qs, u"F"_qs, u"S"_qs, u"S"_qs}));
    EXPECT_EQ(germanInitials, (QStringList{u"M"_qs, u"D"_qs, u"M"_qs, u"D"_qs, u"F"_qs, u"S"_qs, u"S"_qs}));
}

TEST(CalendarModel, IsoWeeksAndModes)
{
    // 1 January 2021 is a Friday; the Thursday of its week falls in 2020, so ISO counts it as week
    // 53.
    EXPECT_EQ(isoWeekNumber(day(2021, 1, 1)), 53);
    EXPECT_EQ(isoWeekNumber(day(2021, 1, 4)), 1);
    // Raw values are matched with their case: "Week" is known, "month" is not.
    EXPECT_EQ(enumFromRaw<CalendarMode>(u"Week"), CalendarMode::week);
    EXPECT_FALSE(enumFromRaw<CalendarMode>(u"month"));
}

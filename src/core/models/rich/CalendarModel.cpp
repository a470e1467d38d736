/*
 * Turns moments into local day keys and back, reads times of day from cell text, and works out the
 * days, titles and entries a calendar displays. Readers answer none for text they cannot use. Days
 * are matched by comparing day keys, not moments, so two moments on one local day belong together.
 * The Monday-based week is the building block for the month grid, the week title and the weekday
 * initials.
 */
#include "core/models/rich/CalendarModel.h"

#include "core/values/CellText.h"
#include "core/values/RichCells.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace kv {

namespace {

// QDate::startOfDay gives the first moment that exists on that day, which is later than 00:00
// where a clock change skips midnight.
QDateTime startOfDay(const QDateTime& moment)
{
    return moment.toLocalTime().date().startOfDay();
}

// Tokens split at one character with the empty ones dropped.
QList<QStringView> pieces(QStringView text, QChar at)
{
    QList<QStringView> out;
    for (QStringView piece : text.split(at, Qt::SkipEmptyParts))
        out.append(piece);
    return out;
}

} // namespace

// Invalid moments all share the key "0000-00-00", so they match each other and no real day, since
// QDate has no year 0.
QString dayKey(const QDateTime& moment)
{
    const QDate date = moment.toLocalTime().date();
    if (!date.isValid()) return u"0000-00-00"_qs;
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

namespace {

// Local midnight of the day a key names, past the end of its month rolled over or refused.
std::optional<QDateTime> dayFromKey(QStringView text, bool rollOver)
{
    // Empty pieces are dropped, so leading blanks do no harm, and only the first word is read as
    // the key.
    const auto words = pieces(text, u' ');
    const QStringView first = words.isEmpty() ? text : words.first();
    const auto parts = pieces(first, u'-');
    if (parts.size() != 3) return std::nullopt;
    const auto year = RichCells::readInteger(parts[0]);
    const auto month = RichCells::readInteger(parts[1]);
    const auto day = RichCells::readInteger(parts[2]);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    // The range is checked before the casts below, because QDate takes int and a larger year would
    // otherwise be cut to a different one.
    if (*year < std::numeric_limits<int>::min() || *year > std::numeric_limits<int>::max())
        return std::nullopt;
    // QDate refuses 30 February; the first of the month plus the days rolls over instead.
    const QDate firstOfMonth(int(*year), int(*month), 1);
    if (!firstOfMonth.isValid()) return std::nullopt;
    const QDate date = firstOfMonth.addDays(*day - 1);
    // With the day capped at 31, the sum reaches the following month at most, so comparing months
    // alone is enough to detect a rollover.
    if (!date.isValid() || (!rollOver && date.month() != firstOfMonth.month())) return std::nullopt;
    QDateTime midnight = date.startOfDay();
    if (!midnight.isValid()) return std::nullopt;
    return midnight;
}

} // namespace

QString appointmentWithoutDay()
{
    return u"Nothing was added to the calendar: the form gives the appointment no day."_qs;
}

std::optional<QDateTime> dateFromDayKey(QStringView text)
{
    return dayFromKey(text, true);
}

std::optional<QDateTime> dateFromExistingDayKey(QStringView text)
{
    return dayFromKey(text, false);
}

std::optional<QDateTime> dateFromDayCell(QStringView text)
{
    // The day key comes first, so "2024-03-01 23:30" takes its day as written and never reaches
    // the timestamp branch, where conversion to local time could change the day.
    if (auto day = dateFromDayKey(text)) return day;
    // A timestamp column used as the date column: its stored form names the moment, whose local
    // day is the entry's day. Other date texts ("14.03.2026") are not day keys and give no day.
    if (!RichCells::trimmed(text).contains(u'T')) return std::nullopt;
    if (auto moment = parseTimestamp(text)) return startOfDay(*moment);
    return std::nullopt;
}

std::optional<int> minutesFromTime(QStringView text)
{
    const QStringView trimmed = RichCells::trimmed(text);
    if (trimmed.isEmpty()) return std::nullopt;
    // A text with two or three parts between colons is read part by part; anything else must be
    // the compact four-character form.
    const auto parts = pieces(trimmed, u':');
    std::optional<qint64> hours;
    std::optional<qint64> minutes;
    if (parts.size() == 2 || parts.size() == 3) {
        // Time columns store "HH:mm:ss"; the seconds must be sound but do not count.
        if (parts.size() == 3) {
            const auto seconds = RichCells::readInteger(parts[2]);
            if (!seconds || *seconds < 0 || *seconds > 59) return std::nullopt;
        }
        hours = RichCells::readInteger(parts[0]);
        minutes = RichCells::readInteger(parts[1]);
    } else {
        // Exactly four characters are required, so "930" is refused. "0930" reads as 930, which
        // splits into 9 and 30 and ends as 9 * 60 + 30 = 570.
        if (trimmed.size() != 4) return std::nullopt;
        const auto number = RichCells::readInteger(trimmed);
        if (!number) return std::nullopt;
        hours = *number / 100;
        minutes = *number % 100;
    }
    // Both forms meet here, so the result lies between 0 and 1439; "24:00" is refused. A negative
    // compact number leaves a negative quotient or remainder and fails as well.
    if (!hours || !minutes || *hours < 0 || *hours > 23 || *minutes < 0 || *minutes > 59) return std::nullopt;
    return int(*hours * 60 + *minutes);
}

std::optional<QDateTime> dateFromDayAndTime(QStringView day, QStringView time)
{
    // The day decides whether there is a result at all; an unreadable time only loses the time.
    // The day is read with rollover, so a day past the end of its month still counts.
    const auto midnight = dateFromDayKey(day);
    if (!midnight) return std::nullopt;
    const auto minutes = minutesFromTime(time);
    if (!minutes) return midnight;
    const QDateTime moment = midnight->addSecs(qint64(*minutes) * 60);
    return moment.isValid() ? moment : *midnight;
}

QList<CalendarEntry> entriesOnDay(const QList<CalendarEntry>& entries, const QDateTime& moment)
{
    const QString key = dayKey(moment);
    QList<CalendarEntry> out;
    for (const CalendarEntry& entry : entries)
        if (dayKey(entry.day) == key) out.append(entry);
    std::stable_sort(out.begin(), out.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        // Past this test both entries have a start or neither has, which is why the next line may
        // read b.minutes after testing only a.minutes.
        if (a.minutes.has_value() != b.minutes.has_value()) return !a.minutes.has_value();
        if (a.minutes && *a.minutes != *b.minutes) return *a.minutes < *b.minutes;
        // Ties on the start fall back to the row position; entries that share even that keep their
        // input order, thanks to the stable sort.
        return a.index < b.index;
    });
    return out;
}

qsizetype entryCountOnDay(const QList<CalendarEntry>& entries, const QDateTime& moment)
{
    // Uses the same key comparison as entriesOnDay, so the count equals the length of that list
    // without building or sorting it.
    const QString key = dayKey(moment);
    return std::count_if(entries.begin(), entries.end(),
                         [&](const CalendarEntry& entry) { return dayKey(entry.day) == key; });
}

QList<QDateTime> weekDays(const QDateTime& moment)
{
    const QDate date = moment.toLocalTime().date();
    if (!date.isValid()) return {moment};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. Thursday 14 March 2024 goes back 4 - 1 = 3
    // days to Monday 11 March.
    const QDate monday = date.addDays(-(date.dayOfWeek() - 1));
    if (!monday.isValid()) return {date.startOfDay()};
    QList<QDateTime> out;
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        if (day.isValid()) out.append(day.startOfDay());
    }
    return out;
}

QList<QDateTime> gridDays(CalendarMode mode, const QDateTime& moment)
{
    switch (mode) {
    case CalendarMode::month: {
        const QDate date = moment.toLocalTime().date();
        const QDate first(date.year(), date.month(), 1);
        if (!first.isValid()) return {};
        const QList<QDateTime> week = weekDays(first.startOfDay());
        // The grid begins on the Monday on or before the first: for March 2024, whose first is a
        // Friday, it runs from 26 February to 7 April.
        const QDate start = week.isEmpty() ? first : week.first().date();
        QList<QDateTime> out;
        // Six full weeks hold any month: 31 days starting on a Sunday need 6 + 31 = 37 cells, more
        // than five weeks offer.
        for (int i = 0; i < 42; ++i) {
            const QDate day = start.addDays(i);
            if (day.isValid()) out.append(day.startOfDay());
        }
        return out;
    }
    case CalendarMode::week:
        return weekDays(moment);
    case CalendarMode::day:
        return {startOfDay(moment)};
    }
    return {};
}

QString calendarTitle(CalendarMode mode, const QDateTime& moment)
{
    const QLocale locale;
    const QDate date = moment.toLocalTime().date();
    switch (mode) {
    case CalendarMode::month:
        // The standalone form is the month name used without a day, which differs from the one
        // inside a date in some languages.
        return locale.standaloneMonthName(date.month(), QLocale::LongFormat) + u' ' +
               QString::asprintf("%04d", date.year());
    case CalendarMode::week: {
        const QList<QDateTime> week = weekDays(moment);
        if (week.isEmpty()) return {};
        // Only the closing day carries the year, so a week across New Year reads like "30 Dec – 5
        // Jan 2025".
        return locale.toString(week.first().date(), u"d MMM"_qs) + u" – "_qs +
               locale.toString(week.last().date(), u"d MMM yyyy"_qs);
    }
    case CalendarMode::day:
        return locale.toString(date, u"dddd, d MMMM yyyy"_qs);
    }
    return {};
}

QStringList weekdayInitials()
{
    const QLocale locale;
    QStringList out;
    // Any moment would do here, because weekDays answers Monday to Sunday whichever day it is
    // given.
    for (const QDateTime& day : weekDays(QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()))) {
        const int weekday = day.date().dayOfWeek();
        QString initial = locale.dayName(weekday, QLocale::NarrowFormat);
        // The C locale (LANG=C) has no narrow names, only the numbers 1 to 7: the initial of its
        // short name ("Mon") reads as a day.
        if (initial.isEmpty() || !initial.front().isLetter())
            initial = locale.dayName(weekday, QLocale::ShortFormat).left(1);
        out.append(initial);
    }
    return out;
}

// Days around New Year can belong to the neighbouring year's week: 30 December 2024 is in week 1.
// An invalid moment gives 0.
int isoWeekNumber(const QDateTime& moment)
{
    return moment.toLocalTime().date().weekNumber();
}

} // namespace kv

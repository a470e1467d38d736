#pragma once

// Calendar days for the whole system: the day key of a moment, reading day keys and times of
// day back from cells, and what a calendar control shows for a mode and a day. Every function
// is pure; only the current time zone and locale enter the results. Weeks start on Monday.

#include "core/models/rich/CalendarEntry.h"
#include "core/models/rich/CalendarMode.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace kv {

// "yyyy-MM-dd" of the moment's local day; the year has at least four digits.
QString dayKey(const QDateTime& moment);
// Local midnight of the day a key names. A time after a blank is ignored; a day past the end
// of its month rolls into the next month ("2023-02-30" is 2 March).
std::optional<QDateTime> dateFromDayKey(QStringView text);
// The same, but none for a day its month does not have.
std::optional<QDateTime> dateFromExistingDayKey(QStringView text);
// The day of a date cell: a day key, else any date or timestamp form a cell may hold
// ("01.03.2024", "2024-03-01T09:30:00.000Z"); of a timestamp the local day is taken.
std::optional<QDateTime> dateFromDayCell(QStringView text);
// Minutes after midnight of "9:30", "09:30", "0930" or a stored time "09:30:00".
std::optional<int> minutesFromTime(QStringView text);
// The day's midnight plus the time; the midnight alone when the time does not read.
std::optional<QDateTime> dateFromDayAndTime(QStringView day, QStringView time);

// What Add to Calendar says, in the preview and in the exported app alike, when the form gives the
// appointment no day it could stand on.
QString appointmentWithoutDay();

// The entries on the moment's day: all-day ones first by index, then timed ones by start and index.
QList<CalendarEntry> entriesOnDay(const QList<CalendarEntry>& entries, const QDateTime& moment);
qsizetype entryCountOnDay(const QList<CalendarEntry>& entries, const QDateTime& moment);

// Monday to Sunday of the moment's week, each at local midnight.
QList<QDateTime> weekDays(const QDateTime& moment);
// 42 days around the month, the week, or the day alone.
QList<QDateTime> gridDays(CalendarMode mode, const QDateTime& moment);
QString calendarTitle(CalendarMode mode, const QDateTime& moment);
// The narrowest weekday names, Monday first.
QStringList weekdayInitials();
// The ISO 8601 week of the year.
int isoWeekNumber(const QDateTime& moment);

} // namespace kv

#pragma once

// The moments a project's files can hold. A file writes a moment as ISO-8601 in UTC, whose year has
// four digits, on the Gregorian calendar, which has no year 0: what lies outside these days would be
// written as an empty text, and the file that holds it would not open. Whatever takes a date into
// the project (a date picker's row) holds it to them, and the reader reads no other.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kv::StoredDates {

// 1 January 1 and 31 December 9999.
QDate earliestDay();
QDate latestDay();

// Whether the moment is valid and falls, in UTC, on one of those days.
bool holds(const QDateTime& moment);

// Why the moment cannot be kept, as the whole sentence for the person; none when it can.
std::optional<QString> refusal(const QDateTime& moment);

} // namespace kv::StoredDates

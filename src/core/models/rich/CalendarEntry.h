#pragma once

// One table row placed on a calendar day.

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace kv {

struct CalendarEntry
{
    qint64 index = 0;              // the row's position in the rows it was made from
    QDateTime day;                 // midnight at the start of the entry's day
    std::optional<int> minutes;    // start, minutes after midnight; none for an all-day entry
    std::optional<int> endMinutes; // end, minutes after midnight
    QString title;
    QString subtitle;

    // The entry's identity in lists: "index|title".
    QString id() const;
    // "09:30", "09:30 – 10:30", or empty for an all-day entry.
    QString timeText() const;

    bool operator==(const CalendarEntry&) const = default;
};

size_t qHash(const CalendarEntry& entry, size_t seed = 0);

} // namespace kv

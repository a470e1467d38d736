/*
 * Gives a calendar entry its list identity, its time label and its hash. The hash mixes in the
 * fields the defaulted equality compares, so equal entries hash alike.
 */
#include "core/models/rich/CalendarEntry.h"

namespace kv {

namespace {

QString clockText(int minutes)
{
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

} // namespace

QString CalendarEntry::id() const
{
    return QString::number(index) + u'|' + title;
}

QString CalendarEntry::timeText() const
{
    if (!minutes) return {};
    // An end at or before the start is dropped: 570 to 630 gives "09:30 – 10:30", 570 to 540 only
    // "09:30".
    if (endMinutes && *endMinutes > *minutes) return clockText(*minutes) + u" – "_qs + clockText(*endMinutes);
    return clockText(*minutes);
}

size_t qHash(const CalendarEntry& entry, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, entry.index);
    seed = combine(seed, entry.day);
    seed = combine(seed, entry.minutes.value_or(-1));
    seed = combine(seed, entry.minutes.has_value());
    seed = combine(seed, entry.endMinutes.value_or(-1));
    seed = combine(seed, entry.endMinutes.has_value());
    seed = combine(seed, entry.title);
    seed = combine(seed, entry.subtitle);
    return seed;
}

} // namespace kv

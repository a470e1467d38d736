#include "core/values/StoredDates.h"

namespace kv::StoredDates {

QDate earliestDay()
{
    return QDate(1, 1, 1);
}

QDate latestDay()
{
    return QDate(9999, 12, 31);
}

bool holds(const QDateTime& moment)
{
    if (!moment.isValid()) return false;
    const QDate day = moment.toUTC().date();
    return day >= earliestDay() && day <= latestDay();
}

std::optional<QString> refusal(const QDateTime& moment)
{
    if (holds(moment)) return std::nullopt;
    return u"A date here lies between 1 January 1 and 31 December 9999 (in UTC time)."_qs;
}

} // namespace kv::StoredDates

/*
 * Decides from the clock and the last run whether a schedule is due, and stores it as a JSON
 * object with one key, the kind. Hour and minute count for the daily kind alone, in storing and
 * hashing alike.
 */
#include "core/models/project/ModuleSchedule.h"

#include <QTimeZone>

namespace kv {

QList<ModuleSchedule> ModuleSchedule::allCases()
{
    return {never(), everyMinute(), everyHour(), daily(3, 0)};
}

// Without a last run every kind but never is due at once, a daily one even before its hour.
bool ModuleSchedule::isDue(const QDateTime& now, const std::optional<QDateTime>& lastRun) const
{
    if (kind == Kind::never) return false;
    if (!lastRun) return true;
    switch (kind) {
    case Kind::never:
        return false;
    case Kind::everyMinute:
        return lastRun->msecsTo(now) >= 60'000;
    case Kind::everyHour:
        return lastRun->msecsTo(now) >= 3'600'000;
    case Kind::daily:
        break;
    }
    const QDateTime local = now.toLocalTime();
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false; // no moment of the day can be built from such a time
    QDateTime slot(local.date(), QTime(int(hour), int(minute)), local.timeZone());
    if (!slot.isValid()) return false;
    // The slot becomes the latest one already reached. For daily 3:00 at 02:00 on the 10th it is
    // 03:00 on the 9th, so a last run at 04:00 on the 9th means not due.
    if (slot > now) {
        const QDateTime earlier = slot.addDays(-1);
        if (earlier.isValid()) slot = earlier;
    }
    return *lastRun < slot;
}

ModuleSchedule ModuleSchedule::decode(JsonReader& r)
{
    const QJsonObject& object = r.object();
    int found = 0;
    Kind which = Kind::never;
    for (const auto& row : EnumTable<Kind>::rows)
        if (object.contains(toView(row.raw))) {
            ++found;
            which = row.value;
        }
    // Only known kinds are counted: none or two of them fail, while an unknown key beside one
    // known kind passes.
    if (found != 1) {
        r.fail(JsonError::Kind::wrongType, {}, u"one key (Invalid number of keys found, expected one.)"_qs);
        return {};
    }
    ModuleSchedule schedule;
    schedule.kind = which;
    const auto body = r.requiredObject(toView(enumRow(which).raw), [&](JsonReader& inner) {
        if (schedule.kind == Kind::daily) {
            schedule.hour = inner.requiredInteger(u"hour");
            schedule.minute = inner.requiredInteger(u"minute");
        }
        return true;
    });
    if (!body) return {};
    return schedule;
}

QJsonObject ModuleSchedule::encode() const
{
    QJsonObject body;
    if (kind == Kind::daily) {
        body.insert(u"hour"_qs, hour);
        body.insert(u"minute"_qs, minute);
    }
    return QJsonObject{{rawText(kind), body}};
}

// Leaves out the hour and minute that equality ignores, so equal schedules hash alike.
size_t qHash(const ModuleSchedule& schedule, size_t seed)
{
    if (schedule.kind == ModuleSchedule::Kind::daily)
        return qHashMulti(seed, static_cast<int>(schedule.kind), schedule.hour, schedule.minute);
    return qHashMulti(seed, static_cast<int>(schedule.kind));
}

} // namespace kv

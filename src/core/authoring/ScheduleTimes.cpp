/*
 * Rebuilds a daily schedule with one typed field replaced, both fields passing through the same
 * clamp.
 */
#include "core/authoring/ScheduleTimes.h"

#include <cmath>

namespace kv::ScheduleTimes {

qint64 clamped(double typed, qint64 highest)
{
    // NaN fails every comparison, so without its own test it would reach the integer cast.
    if (std::isnan(typed) || typed < 0) return 0;
    if (typed > double(highest)) return highest;
    return qint64(std::trunc(typed));
}

ModuleSchedule withHour(const ModuleSchedule& schedule, double typed)
{
    return ModuleSchedule::daily(clamped(typed, 23), schedule.minute);
}

ModuleSchedule withMinute(const ModuleSchedule& schedule, double typed)
{
    return ModuleSchedule::daily(schedule.hour, clamped(typed, 59));
}

} // namespace kv::ScheduleTimes

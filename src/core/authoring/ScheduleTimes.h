#pragma once

// The time of a daily module schedule as typed into its hour and minute fields: a number is cut
// to a whole one and held between 0 and the highest (23 for the hour, 59 for the minute); a
// negative or missing number is 0.

#include "core/models/project/ModuleSchedule.h"

namespace kv::ScheduleTimes {

qint64 clamped(double typed, qint64 highest);
// A daily schedule at the typed hour, the minute kept.
ModuleSchedule withHour(const ModuleSchedule& schedule, double typed);
// A daily schedule at the typed minute, the hour kept.
ModuleSchedule withMinute(const ModuleSchedule& schedule, double typed);

} // namespace kv::ScheduleTimes

/*
 * Checks that a typed hour or minute becomes a whole number inside its range while the other half
 * of a daily schedule stays as it was.
 */
#include "core/authoring/ScheduleTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;

TEST(ScheduleTimes, ATypedTimeIsCutToAWholeNumberInsideTheDay)
{
    struct Case
    {
        double typed;
        qint64 hour;
        qint64 minute;
    };
    // 59.5 is cut to minute 59 but held at 23 as an hour; NaN gives 0 for both.
    const Case cases[] = {
        {7, 7, 7},   {7.9, 7, 7},   {23, 23, 23}, {24, 23, 24}, {59.5, 23, 59}, {60, 23, 59},
        {-1, 0, 0},  {-0.5, 0, 0},  {1e300, 23, 59},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    const ModuleSchedule before = ModuleSchedule::daily(5, 30);
    for (const Case& c : cases) {
        EXPECT_EQ(ScheduleTimes::withHour(before, c.typed), ModuleSchedule::daily(c.hour, 30)) << c.typed;
        EXPECT_EQ(ScheduleTimes::withMinute(before, c.typed), ModuleSchedule::daily(5, c.minute)) << c.typed;
    }
    // A schedule of another kind becomes a daily one at the typed time.
    EXPECT_EQ(ScheduleTimes::withHour(ModuleSchedule::everyHour(), 9), ModuleSchedule::daily(9, 0));
}

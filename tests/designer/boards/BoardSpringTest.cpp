#include "designer/boards/BoardSpring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kv;

TEST(BoardSpring, MovesFromWhereItWasAndComesToRestAtItsTarget)
{
    BoardSpring spring(0);
    spring.setTarget(1, 10);
    EXPECT_EQ(spring.value(10), 0);
    EXPECT_FALSE(spring.isSettled(10));
    // A response of 0.5 s with 0.85 of critical damping: about 40 % of the way after 0.1 s, no
    // visible overshoot, and at rest well within a second and a half.
    EXPECT_NEAR(spring.value(10.1), 0.388, 0.01);
    double highest = 0;
    for (double t = 0; t < 1.5; t += 0.005) highest = std::max(highest, spring.value(10 + t));
    EXPECT_GT(highest, 1);
    EXPECT_LT(highest, 1.01);
    EXPECT_TRUE(spring.isSettled(11.5));
    EXPECT_EQ(spring.value(11.5), 1);
    EXPECT_EQ(spring.velocity(11.5), 0);

    // Without animation the value is there at once.
    spring.setTarget(-2, 12, false);
    EXPECT_EQ(spring.value(12), -2);
    EXPECT_TRUE(spring.isSettled(12));
}

TEST(BoardSpring, ANewTargetMidwayKeepsThePlaceAndTheSpeed)
{
    struct Case
    {
        double response, damping;
    };
    for (const Case c : {Case{0.5, 0.85}, Case{0.5, 1}, Case{0.3, 1.5}}) {
        BoardSpring spring(0, c.response, c.damping);
        spring.setTarget(1, 0);
        const double place = spring.value(0.08), speed = spring.velocity(0.08);
        EXPECT_GT(speed, 0);
        spring.setTarget(-1, 0.08);
        EXPECT_NEAR(spring.value(0.08), place, 1e-12) << c.damping;
        EXPECT_NEAR(spring.velocity(0.08), speed, 1e-9) << c.damping;
        // The speed is the slope of the place.
        EXPECT_NEAR((spring.value(0.2001) - spring.value(0.1999)) / 0.0002, spring.velocity(0.2), 1e-3) << c.damping;
        EXPECT_EQ(spring.value(10), -1);
    }
}

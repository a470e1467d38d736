// A window stays inside the screen's available area: never larger, never outside.

#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(WindowPlacement, AWindowTooLargeForTheScreenIsCutToTheRoomInsideItsFrame)
{
    const QRect laptop(0, 0, 1280, 770);
    const QMargins frame(1, 30, 1, 1);
    EXPECT_EQ(WindowPlacement::fittingSize({1440, 919}, frame, laptop), QSize(1278, 739));
    EXPECT_EQ(WindowPlacement::fittingSize({620, 620}, frame, laptop), QSize(620, 620));
    EXPECT_EQ(WindowPlacement::fittingSize({620, 620}, frame, QRect()), QSize(0, 0));
}

TEST(WindowPlacement, AFrameIsMovedAndShrunkIntoTheAvailableArea)
{
    const QRect laptop(0, 30, 1280, 770);
    struct Case
    {
        QRect frame;
        QRect kept;
    };
    const Case cases[] = {
        {{-80, -50, 1442, 950}, {0, 30, 1280, 770}},
        {{100, 100, 600, 400}, {100, 100, 600, 400}},
        {{900, 600, 600, 400}, {680, 400, 600, 400}},
        {{-10, 10, 600, 400}, {0, 30, 600, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::keptInside(c.frame, laptop), c.kept) << c.frame.x() << "," << c.frame.y();
    EXPECT_EQ(WindowPlacement::keptInside({-5, -5, 10, 10}, QRect()), QRect(-5, -5, 10, 10));
}

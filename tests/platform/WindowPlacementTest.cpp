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

// A window put back at a remembered place keeps its frame (the title bar above it) on the screen too.
TEST(WindowPlacement, AWindowIsPlacedWithItsFrameInsideTheAvailableArea)
{
    const QRect laptop(0, 30, 1280, 770);
    const QMargins frame(1, 30, 1, 1);
    struct Case
    {
        QRect geometry;
        QRect placed;
    };
    const Case cases[] = {
        // Inside with its frame: where it was.
        {{100, 100, 600, 400}, {100, 100, 600, 400}},
        // Its title bar above the top of the area: down by the bar's height and the overlap.
        {{100, 40, 600, 400}, {100, 60, 600, 400}},
        // Past the bottom right, from a larger screen: in, its frame's edges on the area's.
        {{3000, 1500, 600, 400}, {679, 399, 600, 400}},
        // Larger than the area: the room inside the frame, the frame on the area.
        {{-50, -50, 1600, 1000}, {1, 60, 1278, 739}},
    };
    for (const Case& c : cases) {
        const QRect placed = WindowPlacement::placedInside(c.geometry, frame, laptop);
        EXPECT_EQ(placed, c.placed) << c.geometry.x() << "," << c.geometry.y();
        EXPECT_TRUE(laptop.contains(placed.marginsAdded(frame)));
    }
    EXPECT_EQ(WindowPlacement::placedInside({-5, -5, 10, 10}, frame, QRect()), QRect(-5, -5, 10, 10));
    EXPECT_EQ(WindowPlacement::frameMargins({10, 20, 302, 231}, {11, 50, 300, 200}), frame);
}

// A new window opens centred when it is the only one, else a step off the furthest other one,
// never exactly over another.
TEST(WindowPlacement, ANewWindowStepsOffTheOthersInsideTheArea)
{
    const QRect screen(0, 30, 1280, 770);
    const QRect frame(0, 0, 800, 600);
    const struct
    {
        const char* what;
        QList<QRect> others;
        QPoint at;
    } cases[] = {
        {"alone", {}, {240, 115}},
        {"beside one centred", {{240, 115, 800, 600}}, {272, 147}},
        {"beside two, the furthest counts", {{240, 115, 800, 600}, {272, 147, 800, 600}}, {304, 179}},
        {"at the area's corner, back to its top left", {{480, 200, 800, 600}}, {32, 62}},
    };
    for (const auto& c : cases) {
        const QRect opened = WindowPlacement::openingFrame(frame, c.others, screen);
        EXPECT_EQ(opened.topLeft(), c.at) << c.what;
        EXPECT_EQ(opened.size(), frame.size()) << c.what;
        EXPECT_TRUE(screen.contains(opened)) << c.what;
        for (const QRect& other : c.others) EXPECT_NE(opened.topLeft(), other.topLeft()) << c.what;
    }
    // A window as large as the area (a laptop's screen) steps as well, smaller by the step, and the
    // next one by another; it is never put back exactly over the one it steps from.
    const QRect whole(QPoint(0, 0), screen.size());
    const QRect first = WindowPlacement::openingFrame(whole, {}, screen);
    EXPECT_EQ(first, screen);
    const QRect second = WindowPlacement::openingFrame(whole, {first}, screen);
    EXPECT_EQ(second, QRect(32, 62, 1248, 738));
    const QRect third = WindowPlacement::openingFrame(whole, {first, second}, screen);
    EXPECT_EQ(third, QRect(64, 94, 1216, 706));
    // The first place free of another: a window closed leaves its place to the next.
    EXPECT_EQ(WindowPlacement::openingFrame(whole, {first, third}, screen), second);
}

/*
 * Checks the pure sheet-geometry helpers. These snap pixels to grid points, catch a pointer near a
 * grid point, step the wheel zoom, and hold a drawn wire horizontal or vertical.
 */
#include <gtest/gtest.h>

#include "model/SheetMath.h"

using namespace vorn;

TEST(SheetMath, SnappingRoundsToTheNearestGridPointWithHalvesToEven) {
    struct Case {
        int pixel, zoom, grid;
    } cases[] = {
        {0, 10, 0},  {4, 10, 0},  {6, 10, 1},  {5, 10, 0},    {15, 10, 2},   {25, 10, 2},
        {35, 10, 4}, {-4, 10, 0}, {-5, 10, 0}, {-6, 10, -1},  {-15, 10, -2}, {-25, 10, -2},
        {7, 14, 0},  {21, 14, 2}, {20, 14, 1}, {100, 0, 100}, {3, 1, 3},
    };
    // At zoom 10, pixel 15 is 1.5 units and rounds to 2, and 25 (2.5 units) also rounds to 2,
    // since halves go to the even neighbour. Zoom 0 returns the pixel unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(SnapCoord(c.pixel, c.zoom), c.grid) << c.pixel << " at zoom " << c.zoom;
    EXPECT_EQ(SnapPixel({125, 75}, 10), (TPoint{12, 8}));
}

TEST(SheetMath, ATerminalIsCaughtWithinAThirdOfAGridUnit) {
    // 0.31 * 10 = 3.1 pixels on both axes.
    EXPECT_EQ(CatchGridPoint({203, 97}, 10), (TPoint{20, 10}));
    EXPECT_EQ(CatchGridPoint({197, 103}, 10), (TPoint{20, 10}));
    // 204 lies 0.4 units from grid X 20, beyond the 0.31 reach, so nothing is caught even though Y
    // is exact.
    EXPECT_FALSE(CatchGridPoint({204, 100}, 10));
    EXPECT_FALSE(CatchGridPoint({200, 96}, 10));
    // At zoom 20 the catch reaches 6.2 pixels.
    EXPECT_EQ(CatchGridPoint({406, 194}, 20), (TPoint{20, 10}));
    EXPECT_FALSE(CatchGridPoint({407, 200}, 20));
}

TEST(SheetMath, ZoomToolStepsByTwoFourOrEightWithinFiveToTwentySeven) {
    // 24 + 4 and 26 + 8 pass 27, 6 - 2 falls below 5: those steps are refused. An odd result
    // (13 + 2) is raised to the next even zoom.
    struct Case {
        int zoom;
        bool in;
        int next;
    } cases[] = {
        {10, true, 12}, {14, true, 16},  {16, true, 20},  {24, true, 24},
        {22, true, 26}, {26, true, 26},  {10, false, 8},  {6, false, 6},
        {8, false, 6},  {16, false, 12}, {26, false, 18}, {13, true, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WheelZoomStep(c.zoom, c.in), c.next) << c.zoom << (c.in ? " in" : " out");
}

TEST(SheetMath, AWireFollowsTheAxisOfTheLargerDisplacement) {
    // From (10,10), (15,12) moves 5 on X and 2 on Y, so X wins and Y is held at 10.
    EXPECT_EQ(ConstrainWireEnd({10, 10}, {15, 12}), (TPoint{15, 10}));
    EXPECT_EQ(ConstrainWireEnd({10, 10}, {12, 15}), (TPoint{10, 15}));
    // A tie is vertical.
    EXPECT_EQ(ConstrainWireEnd({10, 10}, {13, 7}), (TPoint{10, 7}));
    EXPECT_EQ(ConstrainWireEnd({10, 10}, {10, 10}), (TPoint{10, 10}));
}

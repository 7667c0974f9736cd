#include <gtest/gtest.h>

#include "model/FitAll.h"

using namespace vorn;

TEST(FitAll, ZoomIsTheIntegerFitLimitedAndEven) {
    struct Case {
        TRect extents;
        int viewW, viewH, zoom;
    } cases[] = {
        // 600 / 42 = 14.3 and 400 / 22 = 18.2: the width decides.
        {{100, 50, 140, 70}, 600, 400, 14},
        // 800 / 42 = 19.0 is odd and lowered to 18.
        {{0, 0, 40, 20}, 800, 4000, 18},
        // A tiny design stops at 28; a huge one at 4.
        {{10, 10, 11, 11}, 1000, 1000, 28},
        {{0, 0, 250, 120}, 600, 400, 4},
        // 29 and 5 are odd after the limit: 28 and 4 stay even.
        {{0, 0, 2, 2}, 116, 116, 28},
        {{0, 0, 98, 98}, 500, 500, 4},
        // No view at all gives the least zoom rather than zero.
        {{0, 0, 10, 10}, 0, 0, 4},
        {{0, 0, 10, 10}, -50, 300, 4},
    };
    for (const auto& c : cases) {
        const FitAllView v = ComputeFitAll(c.extents, c.viewW, c.viewH);
        EXPECT_EQ(v.Zoom, c.zoom) << c.viewW << "x" << c.viewH;
        EXPECT_EQ(v.Zoom % 2, 0);
    }
}

TEST(FitAll, CentresOnTheMiddleOfTheExtents) {
    FitAllView v = ComputeFitAll({100, 50, 140, 70}, 600, 400);
    EXPECT_EQ(v.Centre, (TPoint{120, 60}));
    v = ComputeFitAll({3, 4, 8, 9}, 600, 400);
    EXPECT_EQ(v.Centre, (TPoint{5, 6}));
    // Extents at the ends of the 32-bit range neither overflow nor give a zoom out of range.
    v = ComputeFitAll({-2147483647, -2147483647, 2147483647, 2147483647}, 600, 400);
    EXPECT_EQ(v.Zoom, FitAllMinZoom);
    EXPECT_EQ(v.Centre, (TPoint{0, 0}));
}

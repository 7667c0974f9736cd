/*
 * Covers the shared frequency grid and the complex-number helpers. The standard grid holds 769
 * geometric points from 1 Hz to 100 kHz. EnsureFreqGrid rebuilds only a grid of the wrong size and
 * leaves the global GridOctaveStep alone. Multiply, divide, polar conversion and the two delay
 * helpers must match their definitions.
 */
#include <gtest/gtest.h>

#include "base/CpxMath.h"

using namespace vorn;

TEST(FreqGrid, StandardGridHas769GeometricPointsFrom1HzTo100kHz) {
    DataArray g;
    EnsureFreqGrid(g);
    ASSERT_EQ(g.size(), 769u);
    EXPECT_EQ(g.front(), 1.0);
    EXPECT_EQ(g.back(), 100000.0);
    for (size_t i = 1; i < g.size(); ++i) {
        ASSERT_GT(g[i], g[i - 1]);
        // Point i lies at 10^(5·i/768), five decades in 768 steps.
        EXPECT_NEAR(g[i], std::pow(10.0, 5.0 * double(i) / 768.0), g[i] * 1e-12);
    }
    // log2(10^(5/768)) = 0.0065104 × 3.3219 ≈ 0.021628 octaves per step.
    EXPECT_NEAR(GridOctaveStep, 0.021628, 1e-6);
    EXPECT_NEAR(std::pow(2.0, GridOctaveStep), std::pow(10.0, 5.0 / 768.0), 1e-15);
}

TEST(FreqGrid, EnsureLeavesAValidGridAndTheOctaveStepUntouched) {
    DataArray g = StandardFreqGrid();
    g[5] = 12345.0; // a marker that a regeneration would overwrite
    DataArray other;
    MakeLogGrid(11, other, 10.0, 20.0); // changes GridOctaveStep
    const double step = GridOctaveStep;
    // The grid already has 769 points, so it is kept (the marker survives) and the step set by
    // MakeLogGrid stays.
    EnsureFreqGrid(g);
    EXPECT_EQ(g[5], 12345.0);
    EXPECT_EQ(GridOctaveStep, step);
    // A three-point grid is the wrong size and is replaced by the standard one.
    EnsureFreqGrid(g = DataArray(3, 0.0));
    EXPECT_EQ(g.size(), 769u);
}

TEST(CpxMath, ArithmeticMatchesTheDefinitions) {
    const Cpx a{3, -2}, b{-1.5, 4};
    const Cpx m = CpxMul(a, b);
    EXPECT_DOUBLE_EQ(m.re, 3 * -1.5 - (-2 * 4));
    EXPECT_DOUBLE_EQ(m.im, 3 * 4 + -2 * -1.5);
    const Cpx q = CpxDiv(m, b);
    EXPECT_NEAR(q.re, a.re, 1e-14);
    EXPECT_NEAR(q.im, a.im, 1e-14);
    EXPECT_DOUBLE_EQ(CpxAdd(a, b).re, 1.5);
    EXPECT_DOUBLE_EQ(CpxSub(a, b).im, -6);
}

TEST(CpxMath, PolarConversions) {
    struct Case { Cpx z; double mag, angle; } cases[] = {
        {{0, 0}, 0, 0}, {{-1, 0}, 1, 180}, {{-1, -0.0}, 1, 180}, {{0, 2}, 2, 90},
        {{0, -2}, 2, -90}, {{1, 1}, std::sqrt(2.0), 45},
    };
    for (const auto& c : cases) {
        const Polar p = CpxToPolar(c.z);
        EXPECT_NEAR(p.mag, c.mag, 1e-15);
        EXPECT_NEAR(p.angle, c.angle, 1e-12) << c.z.re << "," << c.z.im;
        const Cpx back = CpxFromPolar(p);
        EXPECT_NEAR(back.re, c.z.re, 1e-15);
        EXPECT_NEAR(back.im, c.z.im, 1e-15);
    }
}

TEST(CpxMath, DelayAndPathDelay) {
    const Cpx z{0.3, -0.7};
    const Cpx same = CpxDelay(z, 1.0, 0.0, 1000.0);
    EXPECT_NEAR(same.re, z.re, 1e-15);
    EXPECT_NEAR(same.im, z.im, 1e-15);
    // 0.25 ms at 1 kHz is a quarter turn: multiply by -j, and the gain scales.
    const Cpx d = CpxDelay(Cpx{1, 0}, 2.0, 0.00025, 1000.0);
    EXPECT_NEAR(d.re, 0.0, 1e-12);
    EXPECT_NEAR(d.im, -2.0, 1e-12);
    // A path of one wavelength leaves the value unchanged; half a wavelength negates it.
    double re = 1, im = 0;
    // Half a wavelength at 1 kHz is SpeedOfSound / 1000 / 2, which flips the sign.
    CpxPathDelay(re, im, SpeedOfSound / 1000.0 / 2.0, 1000.0);
    EXPECT_NEAR(re, -1.0, 1e-12);
    EXPECT_NEAR(im, 0.0, 1e-12);
}

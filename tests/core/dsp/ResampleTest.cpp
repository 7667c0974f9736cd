/*
 * Checks SplineAt, a piecewise interpolant that hits every node, continues its end segments in a
 * straight line and never overshoots monotone runs or peaks. ResampleToGrid must equal SplineAt
 * exactly at every target, reject bad input with a message and leave its output untouched on
 * failure. ExtendBelow prepends four points below the first frequency at fixed relative levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/MessageSink.h"
#include "dsp/Resample.h"

using namespace vorn;

TEST(Spline, SmallTablesEndsAndExtrapolation) {
    // A single node gives a constant at every x.
    EXPECT_EQ(SplineAt(DataArray{5}, DataArray{7}, 100), 7);
    EXPECT_DOUBLE_EQ(SplineAt(DataArray{1, 3}, DataArray{10, 20}, 2), 15);
    // Two nodes give a straight line with slope 5, so x = 5 gives 20 + 2*5 = 30.
    EXPECT_DOUBLE_EQ(SplineAt(DataArray{1, 3}, DataArray{10, 20}, 5), 30);
    // Two equal frequencies: the segment is 1e30 wide instead of a division by zero.
    EXPECT_DOUBLE_EQ(SplineAt(DataArray{2, 2}, DataArray{10, 20}, 2), 10);
    const DataArray xs = {1, 2, 4, 8}, ys = {1, 3, 4, 10};
    // The first segment has slope 2, so going back from (1, 1) to x = 0 gives 1 - 2 = -1.
    EXPECT_DOUBLE_EQ(SplineAt(xs, ys, 0), -1);  // first segment continued
    // The last segment has slope (10 - 4)/4 = 1.5, so x = 10 gives 10 + 1.5*2 = 13.
    EXPECT_DOUBLE_EQ(SplineAt(xs, ys, 10), 13); // last segment continued
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_DOUBLE_EQ(SplineAt(xs, ys, xs[i]), ys[i]);
    const double mid = SplineAt(DataArray{0, 1, 2, 3}, DataArray{0, 1, 1, 0}, 1.5);
    EXPECT_DOUBLE_EQ(mid, 1.0); // flat between two equal nodes next to extrema
    EXPECT_TRUE(std::isfinite(SplineAt(DataArray{1, 2, 2, 3}, DataArray{1, 2, 5, 6}, 2.5)));
}

TEST(Spline, NeverOvershootsMonotoneDataOrLocalPeaks) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> step(0.01, 5), rise(0, 3);
    DataArray xs(40), ys(40);
    double x = 0, y = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = x += step(rng);
        // Every seventh step adds no rise, which creates flat stretches where an overshooting
        // spline would dip or bulge.
        ys[i] = y += (i % 7 == 0) ? 0 : rise(rng);
    }
    double prev = -1e300;
    for (double t = xs.front(); t <= xs.back(); t += 0.01) {
        const double v = SplineAt(xs, ys, t);
        EXPECT_GE(v, prev - 1e-9) << t;
        prev = v;
    }
    // A peak node: the curve stays at or below it on both sides.
    const DataArray px = {0, 1, 2, 3, 4}, py = {0, 2, 5, 1, 0};
    for (double t = 0; t <= 4; t += 0.01)
        EXPECT_LE(SplineAt(px, py, t), 5.0 + 1e-12);
}

TEST(Spline, ResamplingEqualsPointByPointSplineAndChecksItsInput) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.1, 3);
    DataArray xs(2000), ys(2000), targets;
    double x = 1;
    for (size_t i = 0; i < xs.size(); ++i) {
        xs[i] = x *= 1.004;
        ys[i] = std::sin(i * 0.05) * u(rng);
    }
    for (double t = 0.5; t < xs.back() * 1.2; t *= 1.003)
        targets.push_back(t);
    // This target lies below earlier ones, so the search through the nodes cannot simply continue
    // forward.
    targets.push_back(xs[10]); // a node after later targets: the walk restarts
    DataArray out;
    CollectingSink sink;
    ASSERT_TRUE(ResampleToGrid(xs, ys, targets, out, sink));
    ASSERT_EQ(out.size(), targets.size());
    for (size_t i = 0; i < targets.size(); ++i)
        ASSERT_EQ(out[i], SplineAt(xs, ys, targets[i])) << targets[i];

    DataArray keep = {42};
    // Each of the three rejected calls posts one message, as the check on the sink below expects.
    EXPECT_FALSE(ResampleToGrid(xs, ys, DataArray{1, 2}, keep, sink));
    EXPECT_FALSE(ResampleToGrid(DataArray{}, DataArray{}, targets, keep, sink));
    // Points 1e-300 apart make slopes overflow: reported, out untouched.
    EXPECT_FALSE(ResampleToGrid(DataArray{1, 1 + 1e-15, 3}, DataArray{0, 1e300, 0},
                                DataArray{1, 1.5, 2, 2.5}, keep, sink));
    EXPECT_EQ(keep, DataArray{42});
    EXPECT_EQ(sink.Messages, std::vector<std::string>(3, "Math error during curve fitting!"));
}

// The two frequencies nearest the original first point are half and a quarter of it in each
// expected list, while the lowest two differ from case to case.
TEST(Spline, ExtendBelowAddsFourPointsAtFixedLevels) {
    struct Case {
        double first;
        DataArray freqs;
    } cases[] = {
        {100, {0.5, 12.5, 25, 50, 100}},
        {20, {0.5, 2.5, 5, 10, 20}},
        {5, {5.0 / 32, 5.0 / 16, 1.25, 2.5, 5}},
        {1e-6, {0.0001 / 32, 0.0001 / 16, 0.0001 / 4, 0.0001 / 2, 0.0001}},
    };
    for (const auto& c : cases) {
        DataArray f = {c.first, 2 * c.first}, m = {2.0, 1.0}, p = {0.1, 0.7};
        ASSERT_TRUE(ExtendBelow(f, m, p));
        EXPECT_EQ(DataArray(f.begin(), f.begin() + 5), c.freqs);
        // -12 dB is a magnitude ratio of about 0.251, and -36 dB is about 0.0158; the three lowest
        // points share one level.
        EXPECT_NEAR(20 * std::log10(m[3] / m[4]), -12, 1e-12);
        EXPECT_NEAR(20 * std::log10(m[2] / m[4]), -36, 1e-12);
        EXPECT_EQ(m[0], m[2]);
        EXPECT_EQ(m[1], m[2]);
        EXPECT_EQ(DataArray(p.begin(), p.begin() + 4), DataArray(4, 0.7));
    }
    DataArray f = {100}, m = {1}, p = {0.3};
    ASSERT_TRUE(ExtendBelow(f, m, p));
    // With a single point the added phases are 0; with two points they copy the second phase, 0.7.
    EXPECT_EQ(p, (DataArray{0, 0, 0, 0, 0.3}));
    DataArray e;
    EXPECT_FALSE(ExtendBelow(e, e, e));
}

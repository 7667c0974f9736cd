// Smoothing over the grid: the filter's definition, its zero phase and the auditory variant.

#include <gtest/gtest.h>

#include <cmath>

#include "CircuitFixture.h"
#include "engine/Smoothing.h"

using namespace vorn;
using namespace vorn::testing;

// The coefficients for a third of an octave must sum to 1, so a constant input leaves the filter
// unchanged.
TEST(Smoothing, FilterMatchesItsRecurrenceAndKeepsConstants) {
    const SmoothingCoefficients k = SmoothingFor(1.0 / 3.0, GridOctaveStep);
    EXPECT_NEAR(k.b0 + k.b1 + k.c, 1.0, 1e-15);
    DataArray x(50);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin(0.3 * i) + (i == 20 ? 5.0 : 0.0);
    // The two passes written out plainly.
    DataArray y(x.size()), z(x.size());
    // The forward pass starts from x[0] and the backward pass from y.back(), so neither pass needs
    // values beyond the array ends.
    y[0] = x[0];
    for (size_t i = 1; i < x.size(); ++i)
        y[i] = k.b0 * x[i] + k.b1 * x[i - 1] + k.c * y[i - 1];
    z.back() = y.back();
    // The post-decrement test runs i from size-2 down to 0, reading z[i + 1] that was already
    // computed.
    for (size_t i = x.size() - 1; i-- > 0;)
        z[i] = k.b0 * y[i] + k.b1 * y[i + 1] + k.c * z[i + 1];
    DataArray got = x;
    ZeroPhaseFilter(got, k);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(got[i], z[i], 1e-12);

    // Because the gain is 1, a constant 769-point curve must stay at 3.5 at every point.
    const DataArray flat = SmoothArray(DataArray(769, 3.5), 1.0);
    for (double v : flat)
        EXPECT_NEAR(v, 3.5, 1e-12);
}

TEST(Smoothing, ZeroPhaseKeepsASymmetricPeakInPlace) {
    DataArray x(301, 0.0);
    x[150] = 1.0;
    // A single impulse at the centre of 301 points, run forward and then backward, spreads equally
    // to both sides, so the peak does not move.
    const DataArray y = SmoothArray(x, 1.0 / 6.0);
    EXPECT_LT(y[150], 1.0);
    for (size_t i = 1; i < 100; ++i)
        EXPECT_NEAR(y[150 - i], y[150 + i], 1e-10);
}

TEST(Smoothing, CurveWidthsSelectNoneOctaveOrAuditory) {
    const DataArray grid = StandardFreqGrid();
    DataArray mag(grid.size()), phase(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        mag[i] = 1.0 + (i % 7 == 0 ? 0.5 : 0.0);
        phase[i] = std::remainder(-0.2 * i * i, 360.0);
    }
    NullSink sink;
    DataArray m = mag, p = phase;
    // A width this small must leave both arrays exactly as they were.
    SmoothCurve(grid, m, p, 0.005, sink);
    EXPECT_EQ(m, mag);
    EXPECT_EQ(p, phase);

    SmoothCurve(grid, m, p, 1.0 / 3.0, sink);
    EXPECT_NE(m, mag);
    for (double v : p)
        EXPECT_LE(std::fabs(v), 180.0);
    // Every seventh point adds 0.5, so a fully averaged level is 1 + 0.5/7, about 1.071.
    EXPECT_NEAR(m[400], 1.0 + 0.5 / 7.0, 0.02) << "a third of an octave averages the ripple";

    DataArray em = DataArray(grid.size(), 2.0), ep = DataArray(grid.size(), 10.0);
    for (size_t i = 0; i < grid.size(); ++i)
        if (grid[i] > 20000.0)
            em[i] = 1.0 / i;
    const DataArray top = em;
    // A width of 1000 selects the auditory variant; the constant phase of 10 must survive it.
    SmoothCurve(grid, em, ep, 1000.0, sink);
    for (size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] < 3000.0) {
            EXPECT_NEAR(em[i], 2.0, 1e-6) << grid[i];
        }
        if (grid[i] > ErbGrid().back()) {
            EXPECT_EQ(em[i], top[i]) << "beyond the auditory grid the data stay";
        }
        EXPECT_NEAR(ep[i], 10.0, 1e-6);
    }
    // Equal addresses show that ErbGrid returns one shared object.
    EXPECT_EQ(&ErbGrid(), &ErbGrid());
    EXPECT_EQ(ErbGrid().size(), 800u);
    EXPECT_NEAR(ErbGrid().back(), 20000.0, 100.0);
}

TEST(Smoothing, SmoothedSplCurveOfANotch) {
    // A series LC trap across the driver digs a narrow notch; a third of an octave of smoothing
    // makes it shallower and leaves the level away from it.
    Circuit c;
    const double f0 = 1000.0;
    c.R(1, 2, 4.0);
    c.L(2, 3, 1e-3, 0.1);
    // C = 1/((2π·f0)²·L) tunes the trap to f0: (6283)²·1e-3 ≈ 39500, so C ≈ 25.3 µF.
    c.C(3, 0, 1.0 / (TwoPi * TwoPi * f0 * f0 * 1e-3));
    c.Driver(2, 0);
    CurveRequest& raw = c.Curve(pkSpl, "S1");
    CurveRequest& smooth = c.Curve(pkSpl, "S1", true, 1.0 / 3.0);
    ASSERT_TRUE(c.Solve());
    const int k0 = c.Index(f0);
    EXPECT_LT(MagAt(raw, k0), 60.0);
    EXPECT_GT(MagAt(smooth, k0), MagAt(raw, k0) + 10.0);
    EXPECT_NEAR(MagAt(smooth, c.Index(20.0)), MagAt(raw, c.Index(20.0)), 0.05);
}

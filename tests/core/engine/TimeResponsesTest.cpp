// Impulse, step and square-wave curves against their definitions.

#include <gtest/gtest.h>

#include <cmath>

#include "CircuitFixture.h"
#include "engine/TimeResponses.h"

using namespace vorn;
using namespace vorn::testing;

namespace {

/// A design whose summed response is `mag` with phase -360*f*delay, without any solve.
struct FlatSystem {
    Design D;
    GraphParams G;
    CurveRequest Curve;
    std::vector<CurveRequest*> Curves{&Curve};
    NullSink Sink;

    FlatSystem(int kind, double mag = 1.0, double delay = 0.0) {
        G.Kind = kind;
        Curve.CurveName = "System";
        Curve.Graph = &G;
        D.TotalMag.assign(D.FreqGrid.size(), mag);
        D.TotalPhase.resize(D.FreqGrid.size());
        for (size_t k = 0; k < D.FreqGrid.size(); ++k)
            D.TotalPhase[k] = std::remainder(-360.0 * D.FreqGrid[k] * delay, 360.0);
    }
    void Run() { ComputeTimeResponses(D, Curves, Sink); }
    /// Largest |y| of the curve and the time at which it occurs.
    std::pair<double, double> Peak() const {
        Point best{};
        for (const Point& p : Curve.Mag)
            if (std::fabs(p.Y) > std::fabs(best.Y))
                best = p;
        return {best.Y, best.X};
    }
};

} // namespace

TEST(TimeResponses, FlatResponseImpulseAndStepAgainstTheirSums) {
    // Every bin but 0 and 1 holds 1, so h[n] = 16384*d[n] - 1 - 2*cos(2*pi*n/16384).
    auto h = [](int n) {
        return (n == 0 ? double(TimeSamples) : 0.0) - 1.0 - 2.0 * std::cos(TwoPi * n / TimeSamples);
    };
    FlatSystem s(pkImpulse);
    s.G.IrScale = ImpulseDivisor; // plot the transform's own values
    s.Run();
    ASSERT_EQ(s.Curve.Mag.size(), size_t(TimeSamples));
    EXPECT_NEAR(s.Curve.Mag.front().X, -1.5, 1e-12);
    EXPECT_NEAR(s.Curve.Mag[SamplesBeforeZero].X, 0.0, 1e-12);
    for (size_t i = 0; i < s.Curve.Mag.size(); i += 7) {
        const int n = int(std::lround(s.Curve.Mag[i].X * SamplesPerMs));
        EXPECT_NEAR(s.Curve.Mag[i].Y, h(n < 0 ? n + TimeSamples : n), 1e-6) << n;
    }
    const auto [peak, at] = s.Peak();
    EXPECT_EQ(at, 0.0);
    EXPECT_NEAR(peak, 16381.0, 1e-6);
    EXPECT_TRUE(s.Curve.Phase.empty());

    // The step is the running sum from 1.5 ms before 0. Without bins 0 and 1 it falls back
    // towards 0 over the record; within the 40.5 ms shown it keeps about 45 % of its top.
    FlatSystem st(pkStep);
    st.G.IrScale = StepDivisor;
    st.Run();
    ASSERT_EQ(st.Curve.Mag.size(), size_t(SamplesBeforeZero + StepSamplesAfterZero + 1));
    EXPECT_NEAR(st.Curve.Mag.back().X, 40.5, 1e-12);
    double sum = 0.0;
    for (int n = -SamplesBeforeZero; n <= StepSamplesAfterZero; ++n)
        sum += h(n < 0 ? n + TimeSamples : n);
    EXPECT_NEAR(st.Curve.Mag.back().Y, sum, 1e-4);
    EXPECT_NEAR(st.Curve.Mag.back().Y / st.Peak().first, 0.446, 0.005);
}

TEST(TimeResponses, DelayMovesTheImpulsePeak) {
    FlatSystem s(pkImpulse, 1.0, 0.125e-3); // 24 samples
    s.G.IrScale = ImpulseDivisor;
    s.Run();
    EXPECT_NEAR(s.Peak().second, 0.125, 1e-9) << "ms";
    EXPECT_NEAR(s.Peak().first, 16381.0, 20.0);
}

TEST(TimeResponses, SquareWavePlateauAndHarmonicLimit) {
    FlatSystem s(pkSquareWave);
    s.G.IrScale = SquareDivisor;
    s.Run();
    const int span = 400; // 10 ms at 40 steps per ms
    ASSERT_EQ(s.Curve.Mag.size(), size_t(2 * span + 1));
    const double quarter = s.Curve.Mag[span + 50].Y;
    EXPECT_NEAR(quarter, M_PI / 4.0, 1.0 / 32.0) << "16 odd harmonics";
    EXPECT_NEAR(s.Curve.Mag[span - 50].Y, -quarter, 1e-12);
    double sum = 0.0;
    for (int n = 1; n <= 31; n += 2)
        sum += std::sin(n * M_PI / 2.0) / n;
    EXPECT_NEAR(quarter, sum, 1e-12);

    // At 5 kHz only orders up to 19 lie at or below 100 kHz.
    s.G.TestFrequency = 5000.0;
    s.Run();
    double y = 0.0;
    for (int n = 1; n <= 19; n += 2)
        y += std::sin(n * 30 * M_PI / 100.0) / n;
    EXPECT_NEAR(s.Curve.Mag[span + 30].Y, y, 1e-9);
}

TEST(TimeResponses, SquareWaveTakesOutTheFundamentalsDelay) {
    // A delay of 0.3 ms shifts every harmonic's phase in proportion: removed entirely.
    FlatSystem delayed(pkSquareWave, 1.0, 3e-4);
    FlatSystem plain(pkSquareWave);
    delayed.G.IrScale = plain.G.IrScale = SquareDivisor;
    delayed.Run();
    plain.Run();
    // What remains is the interpolation of the phase in ln f between grid points.
    for (size_t j = 0; j < plain.Curve.Mag.size(); j += 37)
        EXPECT_NEAR(delayed.Curve.Mag[j].Y, plain.Curve.Mag[j].Y, 5e-4);
}

TEST(TimeResponses, AutomaticScaleOnlyForASingleCurve) {
    for (int kind : {pkImpulse, pkStep, pkSquareWave}) {
        FlatSystem s(kind, 10000.0);
        s.G.AutoScalePending = true;
        s.Run();
        EXPECT_FALSE(s.G.AutoScalePending);
        EXPECT_EQ(s.G.IrScale, std::trunc(s.G.IrScale)) << "a whole number";
        const double target = kind == pkSquareWave ? 60.0 : 27.0;
        EXPECT_NEAR(std::fabs(s.Peak().first), target, target * 0.01) << "kind " << kind;
    }
    // Two curves on the window: the scale stays.
    FlatSystem two(pkImpulse);
    CurveRequest other = two.Curve;
    two.Curves.push_back(&other);
    two.G.AutoScalePending = true;
    two.Run();
    EXPECT_TRUE(two.G.AutoScalePending);
    EXPECT_EQ(two.G.IrScale, 1.0);
    // A very loud response would truncate to a scale of 0: it keeps its fraction instead.
    FlatSystem loud(pkImpulse, 1e7);
    loud.G.AutoScalePending = true;
    loud.Run();
    EXPECT_GT(loud.G.IrScale, 0.0);
    EXPECT_NEAR(loud.Peak().first, 27.0, 0.01);
}

TEST(TimeResponses, DriverCurvesFromTheirOutput) {
    Circuit c;
    c.Driver(1, 0);
    CurveRequest& imp = c.Curve(pkImpulse, "S1");
    imp.Graph->AutoScalePending = true;
    CurveRequest& sq = c.Curve(pkSquareWave, "S1");
    sq.Graph->AutoScalePending = true;
    ASSERT_TRUE(c.Solve());
    EXPECT_EQ(imp.Mag.size(), size_t(TimeSamples));
    EXPECT_TRUE(imp.Graph->AutoScalePending) << "driver impulse curves are never scaled";
    EXPECT_FALSE(sq.Graph->AutoScalePending) << "square waves scale for drivers too";
}

TEST(TimeResponses, GridValueAtInterpolatesOnBothGridKinds) {
    const DataArray log = StandardFreqGrid();
    DataArray v(log.size());
    for (size_t k = 0; k < log.size(); ++k)
        v[k] = 3.0 * std::log(log[k]) + 1.0;
    for (double f : {1.0, 2.5, 999.0, 1234.5, 99999.0})
        EXPECT_NEAR(GridValueAt(log, v, f), 3.0 * std::log(f) + 1.0, 1e-9) << f;
    EXPECT_EQ(GridValueAt(log, v, 2e5), v.back()) << "held above the grid";
    EXPECT_EQ(GridValueAt(log, v, 0.0), v[0]);
    EXPECT_TRUE(std::isnan(GridValueAt(log, v, std::nan("")))) << "no index from NaN";

    DataArray lin(100), lv(100);
    for (size_t k = 0; k < lin.size(); ++k) {
        lin[k] = 10.0 * k;
        lv[k] = 2.0 * lin[k] - 5.0;
    }
    for (double f : {0.0, 3.0, 455.5, 989.0})
        EXPECT_NEAR(GridValueAt(lin, lv, f), 2.0 * f - 5.0, 1e-9) << f;
    EXPECT_EQ(GridValueAt(lin, lv, 5000.0), lv.back());
    EXPECT_EQ(GridValueAt(DataArray{}, DataArray{}, 5.0), 0.0);
}

TEST(TimeResponses, MirrorSpectrumMakesTheInverseReal) {
    DataArray re{1, 2, 3, 4, 5}, im{0, 1, -2, 3, 0};
    MirrorSpectrum(re, im);
    ASSERT_EQ(re.size(), 8u);
    for (size_t k = 5; k < 8; ++k) {
        EXPECT_EQ(re[k], re[8 - k]);
        EXPECT_EQ(im[k], -im[8 - k]);
    }
}

// Driver voltages, acoustic sums, look-back impedance and the failure rule of the recalculation.

#include <gtest/gtest.h>

#include "CircuitFixture.h"

using namespace vorn;
using namespace vorn::testing;

namespace {

// Each test builds a small network through the Circuit fixture, requests curves by kind and object
// name, runs Solve or Recalculate, and reads magnitudes and phases at grid indices. The returned
// CurveRequest references stay valid across solves, so a second Solve refills the same curves in
// place. A single fixture driver behaves as 8 ohm behind 0.001 ohm, so most expected levels carry
// the 8/8.001 divider. Db turns that amplitude ratio into decibels. The later tests cover the
// failure rule, where a failed solve leaves the acoustic curves as they were and keeps only the
// electrical points that solved.
double Db(double x) {
    return 20.0 * std::log10(x);
}

} // namespace

TEST(DriverCurves, SystemSplFollowsTheSourceLevelDriverCurveDoesNot) {
    Circuit c;
    c.Driver(1, 0);
    CurveRequest& sys = c.Curve(pkSpl, "System");
    CurveRequest& s1 = c.Curve(pkSpl, "S1");
    ASSERT_TRUE(c.Solve());
    // 20·log10(8/8.001) ≈ -0.00109 dB, the divider loss that every curve of the lone driver
    // carries.
    const double loss = Db(8.0 / 8.001);
    for (int k : {0, 384, 768}) {
        EXPECT_NEAR(MagAt(sys, k), 80.0 + loss, 1e-9);
        EXPECT_NEAR(MagAt(s1, k), 80.0 + loss, 1e-9);
        EXPECT_NEAR(PhaseAt(sys, k), 0.0, 1e-9);
    }
    // Doubling the source level should move only the system sum, since the S1 curve stays at the
    // driver's own 80 dB.
    c.D.Source.Vrms *= 2.0;
    ASSERT_TRUE(c.Solve());
    // 20·log10(2) = 6.0206 dB above 80 gives 86.0206.
    EXPECT_NEAR(MagAt(sys, 100), 86.0206 + loss, 1e-4);
    EXPECT_NEAR(MagAt(s1, 100), 80.0 + loss, 1e-9);
}

TEST(DriverCurves, GainDelaysAndAcousticEffectEnterOnlyTheSum) {
    Circuit c;
    TDriver& d = c.Driver(1, 0);
    d.Gain = 2.0;
    d.Delay = 1e-4;
    c.D.OverallDelay = 5e-5;
    // A real acoustic effect of 0.5 halves the system contribution, which undoes the gain of 2 in
    // magnitude.
    d.AcouRe.assign(c.D.FreqGrid.size(), 0.5);
    d.AcouIm.assign(c.D.FreqGrid.size(), 0.0);
    CurveRequest& sys = c.Curve(pkSpl, "System");
    CurveRequest& s1 = c.Curve(pkSpl, "S1");
    CurveRequest& gd = c.Curve(pkGroupDelay, "System");
    ASSERT_TRUE(c.Solve());
    const int k = c.Index(300.0);
    EXPECT_NEAR(MagAt(sys, k), MagAt(s1, k), 1e-9) << "x2 gain and x0.5 effect cancel";
    // Driver delay and overall delay add to 1.5e-4 s, a phase of -360·f·1.5e-4 degrees (about
    // -16.2° near 300 Hz) that appears in the sum but not in S1.
    EXPECT_NEAR(AngleDiff(PhaseAt(sys, k), -360.0 * c.Freq(k) * 1.5e-4), 0.0, 1e-9);
    EXPECT_NEAR(PhaseAt(s1, k), 0.0, 1e-9);
    // Smoothing the phase over the logarithmic grid reads a pure delay about 1.5 % long.
    EXPECT_NEAR(MagAt(gd, c.Index(2000.0)), 150.0, 3.0) << "microseconds";
    // The group delay curve carries its value in Mag, in microseconds, and fills no phase.
    EXPECT_TRUE(gd.Phase.empty());
}

TEST(DriverCurves, GroupAndPhaseDelayOfAPureDelay) {
    Circuit c;
    TDriver& d = c.Driver(1, 0);
    const double tau = 1e-4;
    // Writes a response of amplitude 10000 (80 dB) with a pure 100 µs delay, so the phase falls
    // linearly with frequency.
    for (size_t k = 0; k < c.D.FreqGrid.size(); ++k) {
        const double a = -TwoPi * c.D.FreqGrid[k] * tau;
        d.FrdRe[k] = 10000.0 * std::cos(a);
        d.FrdIm[k] = 10000.0 * std::sin(a);
    }
    CurveRequest& gd = c.Curve(pkGroupDelay, "S1");
    CurveRequest& pd = c.Curve(pkPhaseDelay, "S1");
    ASSERT_TRUE(c.Solve());
    // The 1/6-octave smoothing of a phase that grows exponentially along the grid index reads
    // the delay 1.5 % long for each pass (one pass before the group delay's differences, two
    // for the phase delay).
    for (double f : {100.0, 1000.0, 10000.0}) {
        // 100 µs read 1.5 % long once gives 101.5, and read twice gives 103.
        EXPECT_NEAR(MagAt(gd, c.Index(f)), 101.5, 0.3) << f << " Hz";
        EXPECT_NEAR(MagAt(pd, c.Index(f)), 103.0, 0.3) << f << " Hz";
    }
}

TEST(DriverCurves, MutedDriverLoadsTheCircuitButIsSilent) {
    Circuit c;
    c.R(1, 2, 8.0);
    c.R(2, 0, 8.0);
    TDriver& d = c.Driver(2, 0);
    d.Muted = true;
    CurveRequest& z = c.Curve(pkImpedance, "System");
    CurveRequest& sys = c.Curve(pkSpl, "System");
    CurveRequest& v = c.Curve(pkVoltage, "S1");
    ASSERT_TRUE(c.Solve());
    for (int k : {0, 500}) {
        // The muted driver's 8 ohm still sits across the lower 8 ohm resistor, so 8 + 8·8/16 = 12
        // ohm.
        EXPECT_NEAR(MagAt(z, k), 12.0, 1e-9) << "8 + 8 || 8: the driver still loads";
        EXPECT_EQ(d.VoltageRe[size_t(k)], 0.0);
        EXPECT_EQ(d.ResponseRe[size_t(k)], 0.0);
        EXPECT_EQ(d.ResponseIm[size_t(k)], 0.0);
        EXPECT_EQ(MagAt(v, k), 0.0);
        // An all-zero sum goes through the dB conversion to its floor, so it can only be checked
        // with a bound.
        EXPECT_LT(MagAt(sys, k), -1000.0) << "the floor of the dB conversion";
    }
}

TEST(DriverCurves, InvertedDriverAndInvertedSource) {
    struct Case {
        bool driverInv, sourceInv;
        double voltageSign, filterPhase, splPhase;
    };
    // The raw VoltageRe carries both inversions, the filter and voltage curves show only the
    // source inversion, and the system SPL combines both, so two inversions cancel back to 0°.
    for (const Case& t : {Case{false, false, 1, 0, 0}, Case{true, false, -1, 0, 180},
                          Case{false, true, -1, 180, 180}, Case{true, true, 1, 180, 0}}) {
        Circuit c;
        TDriver& d = c.Driver(1, 0);
        d.Inverted = t.driverInv;
        c.D.Source.Inverted = t.sourceInv;
        CurveRequest& filt = c.Curve(pkFilter, "S1");
        CurveRequest& volt = c.Curve(pkVoltage, "S1");
        CurveRequest& spl = c.Curve(pkSpl, "System");
        ASSERT_TRUE(c.Solve());
        const int k = 300;
        EXPECT_NEAR(d.VoltageRe[k], t.voltageSign * 8.0 / 8.001, 1e-12);
        EXPECT_NEAR(AngleDiff(PhaseAt(filt, k), t.filterPhase), 0.0, 1e-9);
        EXPECT_NEAR(AngleDiff(PhaseAt(volt, k), t.filterPhase), 0.0, 1e-9);
        EXPECT_NEAR(MagAt(filt, k), Db(8.0 / 8.001), 1e-9);
        EXPECT_NEAR(AngleDiff(PhaseAt(spl, k), t.splPhase), 0.0, 1e-9);
    }
}

TEST(DriverCurves, TwoDriversInAntiphaseCancel) {
    Circuit c;
    c.Driver(1, 0);
    // Both drivers sit on the same node pair, so their outputs are equal and opposite and the sum
    // is exactly zero.
    c.Driver(1, 0).Inverted = true;
    CurveRequest& spl = c.Curve(pkSpl, "System");
    CurveRequest& v1 = c.Curve(pkVoltage, "S1");
    CurveRequest& v2 = c.Curve(pkVoltage, "S2");
    ASSERT_TRUE(c.Solve());
    EXPECT_LT(MagAt(spl, 200), -1000.0) << "exactly zero: the floor of the dB conversion";
    EXPECT_EQ(MagAt(v1, 200), MagAt(v2, 200));
    // Driver inversion does not show in the voltage curves, so the two drivers read the same
    // there.
    EXPECT_EQ(PhaseAt(v1, 200), PhaseAt(v2, 200));
}

TEST(DriverCurves, CurrentPowerAndOwnImpedanceOfADriver) {
    Circuit c;
    c.Driver(1, 0);
    CurveRequest& i = c.Curve(pkCurrent, "S1");
    CurveRequest& p = c.Curve(pkPower, "S1");
    CurveRequest& z = c.Curve(pkImpedance, "S1 (driver only)");
    ASSERT_TRUE(c.Solve());
    // 2.8284271247461903 V is √8, so v²/8 is 1 W less the divider loss, and v/8 is the current.
    const double v = 2.8284271247461903 * 8.0 / 8.001;
    EXPECT_NEAR(MagAt(i, 10), v / 8.0, 1e-9);
    EXPECT_NEAR(MagAt(p, 10), v * v / 8.0, 1e-9) << "1 W into 8 ohm";
    EXPECT_NEAR(MagAt(z, 10), 8.0, 1e-12);
    // The " (driver only)" suffix is what gives this request DriverOnly.
    EXPECT_TRUE(z.DriverOnly);
}

TEST(DriverCurves, LookbackImpedanceIsTheSourceImpedanceTheDriverSees) {
    Circuit c;
    c.R(1, 2, 3.0);
    c.Driver(2, 0);
    CurveRequest& lb = c.Curve(pkImpedance, "S1 (lookback)");
    ASSERT_TRUE(c.Solve());
    ASSERT_EQ(lb.Mag.size(), c.D.FreqGrid.size());
    for (int k : {0, 400, 768}) {
        // The look-back sees the 3 ohm resistor plus the 0.001 ohm in series, 3.001 ohm at every
        // frequency, with no phase.
        EXPECT_NEAR(MagAt(lb, k), 3.001, 1e-6);
        EXPECT_NEAR(PhaseAt(lb, k), 0.0, 1e-5);
    }

    // With a second driver beside it, the first one looks back into 3.001 ohm || 8 ohm; the
    // other driver's impedance is not raised in its pass.
    Circuit p;
    p.R(1, 2, 3.0);
    p.Driver(2, 0);
    p.Driver(2, 0);
    CurveRequest& lb1 = p.Curve(pkImpedance, "S1 (lookback)");
    CurveRequest& lb2 = p.Curve(pkImpedance, "S2 (lookback)");
    ASSERT_TRUE(p.Solve());
    // 3.001·8/11.001 ≈ 2.1824 ohm, the parallel of the series path and the other driver.
    const double expect = 3.001 * 8.0 / 11.001;
    EXPECT_NEAR(MagAt(lb1, 300), expect, 1e-6);
    EXPECT_NEAR(MagAt(lb2, 300), expect, 1e-6);
}

TEST(DriverCurves, LookbackCurveStopsWhereBothPassesAgree) {
    Circuit c;
    c.R(1, 2, 3.0);
    c.R(2, 0, 100.0);
    TDriver& d = c.Driver(2, 0);
    // Cutting the admittance data to 400 points limits both curves of this driver to 400 points.
    d.ZmaAdmRe.resize(400); // no impedance data above: the driver is open there
    d.ZmaAdmIm.resize(400);
    CurveRequest& lb = c.Curve(pkImpedance, "S1 (lookback)");
    CurveRequest& own = c.Curve(pkImpedance, "S1 (driver only)");
    ASSERT_TRUE(c.Solve());
    EXPECT_EQ(lb.Mag.size(), 400u);
    // At index 399 the driver still loads, so it looks back into 3.001 ohm parallel 100 ohm, about
    // 2.9136 ohm.
    EXPECT_NEAR(MagAt(lb, 399), 3.001 * 100.0 / 103.001, 1e-6);
    EXPECT_EQ(own.Mag.size(), 400u);

    // A muted driver sees no voltage in the look-back pass: no point at all, while its own
    // impedance curve is drawn in full.
    d.ZmaAdmRe.assign(c.D.FreqGrid.size(), 0.125);
    d.ZmaAdmIm.assign(c.D.FreqGrid.size(), 0.0);
    d.Muted = true;
    ASSERT_TRUE(c.Solve());
    EXPECT_TRUE(lb.Mag.empty());
    EXPECT_EQ(own.Mag.size(), c.D.FreqGrid.size());
    // A muted driver does not run the look-back pass, and LookbackActive reports it.
    EXPECT_FALSE(d.LookbackActive);
}

TEST(DriverCurves, FailedFrequenciesStopBeforeTheAcousticCurves) {
    Circuit c;
    // The two drivers form a series chain 1–2–0 whose middle node 2 has no other connection.
    TDriver& d = c.Driver(1, 2);
    TDriver& d2 = c.Driver(2, 0);
    CurveRequest& spl = c.Curve(pkSpl, "System");
    CurveRequest& z = c.Curve(pkImpedance, "System");
    ASSERT_TRUE(c.Solve());
    const std::vector<Point> before = spl.Mag;
    ASSERT_EQ(before.size(), c.D.FreqGrid.size());

    // Without impedance data the drivers are open, and node 2's column holds nothing.
    for (TDriver* r : {&d, &d2}) {
        r->ZmaAdmRe.clear();
        r->ZmaAdmIm.clear();
    }
    // The level change forces a new solve, which fails at every frequency once the drivers have no
    // admittance.
    c.D.Source.Vrms = 10.0;
    EXPECT_FALSE(c.Solve());
    const SolveStatus& st = LastSolveStatus();
    EXPECT_EQ(st.FailedFrequencies, int(c.D.FreqGrid.size()));
    EXPECT_EQ(st.FirstFailedIndex, 0);
    EXPECT_EQ(st.FirstError.Message, "Empty Col");
    // A failed solve only records LastSolveStatus, and it sends nothing to the sink.
    EXPECT_TRUE(c.Sink.Messages.empty()) << "nothing is shown";
    EXPECT_TRUE(c.D.CircuitDirty);
    ASSERT_EQ(spl.Mag.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(spl.Mag[k].Y, before[k].Y);
    EXPECT_TRUE(z.Mag.empty()) << "electrical curves get only the points that solved";
}

TEST(DriverCurves, CurvesOfObjectsNotInTheDesignAreLeftAlone) {
    Circuit c;
    c.Driver(1, 0);
    TDriver stranger;
    CurveRequest& bad = c.Curve(pkSpl, "S7");
    // This request points at a driver that is not in the design's list, so the solve must not
    // touch its single point.
    bad.DriverRef = &stranger;
    bad.Mag = {Point{1, 2}};
    CurveRequest& file = c.Curve(pkSpl, "`");
    CurveRequest& ok = c.Curve(pkSpl, "&system");
    ASSERT_TRUE(c.Solve());
    EXPECT_EQ(bad.Mag.size(), 1u);
    EXPECT_TRUE(file.Mag.empty());
    EXPECT_EQ(ok.Mag.size(), c.D.FreqGrid.size());
    // The plotted list holds the foreign driver first, marked Inert, and the system entry last.
    ASSERT_EQ(PlottedDrivers().size(), 3u);
    EXPECT_TRUE(PlottedDrivers()[0].Inert);
    EXPECT_TRUE(PlottedDrivers()[2].IsSystem);
}

TEST(DriverCurves, GeometricStageRunsBetweenSolveAndResponses) {
    Circuit c;
    c.Driver(1, 0);
    c.D.UseGeoModel = true;
    CurveRequest& spl = c.Curve(pkSpl, "S1");
    ASSERT_TRUE(c.Solve());
    EXPECT_FALSE(c.D.GeoDirty);
    const int k = c.Index(1000.0);
    // With the geometry left at its defaults, the model gives the same level and phase as the
    // plain output.
    EXPECT_NEAR(MagAt(spl, k), 80.0 + Db(8.0 / 8.001), 1e-9) << "1 m on axis: the plain output";
    EXPECT_NEAR(PhaseAt(spl, k), 0.0, 1e-9);

    // A geometry change alone reruns the stage and the acoustic curves without a solve: the
    // microphone at 2 m turns the phase by f * 0.02658145 * 39.37 degrees.
    c.D.Geometry.MicDistance = 78.74;
    c.D.GeoDirty = true;
    std::vector<CurveRequest*> curves{&spl};
    int asked = 0;
    // The callback answers false on its first call (1 > 1 fails), so this run skips the geometric
    // stage and keeps GeoDirty set.
    EXPECT_TRUE(Recalculate(c.D, curves, c.Sink, [&asked] { return ++asked > 1; }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(c.D.GeoDirty) << "the view declined: the stage waits";
    EXPECT_NEAR(PhaseAt(spl, k), 0.0, 1e-9);
    // The second call returns true (2 > 1), so the stage runs without a new circuit solve.
    EXPECT_TRUE(Recalculate(c.D, curves, c.Sink, [&asked] { return ++asked > 1; }));
    EXPECT_FALSE(c.D.GeoDirty);
    EXPECT_FALSE(c.D.Busy);
    const double turn = c.Freq(k) * 0.02658145 * 39.37;
    // At 1000 Hz the turn is about 1046.5°, compared through AngleDiff.
    EXPECT_NEAR(AngleDiff(PhaseAt(spl, k), turn), 0.0, 1e-6);
    EXPECT_NEAR(MagAt(spl, k), 80.0 + Db(8.0 / 8.001), 1e-9);

    // Switching the model off goes back to the plain outputs.
    c.D.UseGeoModel = false;
    c.D.GeoDirty = true;
    // Without a callback, the rerun goes ahead with no question asked.
    EXPECT_TRUE(Recalculate(c.D, curves, c.Sink));
    EXPECT_NEAR(PhaseAt(spl, k), 0.0, 1e-9);
}

// The circuit solve against circuit theory: dividers, filters, active blocks and the input
// impedance, plus a dense nodal solve of a random network as a plain reference.

#include <gtest/gtest.h>

#include <complex>
#include <random>

#include "CircuitFixture.h"
#include "engine/NetworkStamp.h"

using namespace vorn;
using namespace vorn::testing;

namespace {

// Converts an amplitude ratio to decibels as 20·log10(x): 0.5 gives -6.02 dB and 1/√2 gives
// -3.0103 dB, the corner value the filter tests expect. Zero gives -infinity and a negative ratio
// gives NaN, so callers pass magnitudes only.
double Db(double x) {
    return 20.0 * std::log10(x);
}

} // namespace

// A lone 8 Ω resistor to ground must read 8 Ω with zero phase at every grid point, so the "System"
// impedance does not include the source's own SourceR. Each curve point's X is the grid frequency
// itself, InputImpedance must agree, and a finished solve clears CircuitDirty and Busy.
TEST(CircuitSolve, SingleResistorPresentsItsValueToTheSource) {
    Circuit c;
    c.R(1, 0, 8.0);
    CurveRequest& z = c.Curve(pkImpedance, "System");
    ASSERT_TRUE(c.Solve());
    // One point per grid frequency; the loop below indexes both arrays with the same k, so this
    // must hold before it runs.
    ASSERT_EQ(z.Mag.size(), c.D.FreqGrid.size());
    for (size_t k = 0; k < z.Mag.size(); ++k) {
        EXPECT_NEAR(z.Mag[k].Y, 8.0, 1e-9);
        EXPECT_NEAR(z.Phase[k].Y, 0.0, 1e-9);
        EXPECT_EQ(z.Mag[k].X, c.D.FreqGrid[k]);
        EXPECT_NEAR(c.D.InputImpedance[k].re, 8.0, 1e-9);
    }
    EXPECT_FALSE(c.D.CircuitDirty);
    EXPECT_FALSE(c.D.Busy);
}

// The series path is 6 Ω + 2 Ω + SourceR, and with only resistors every frequency gives the same
// values, so three grid points suffice. Voltage curves read in peak volts, current in rms amperes
// and power as V_rms²/R. With SourceR 0 and Vrms 1, R2 would carry 2·1.414/8 = 0.354 V peak and
// dissipate 0.25²/2 = 0.031 W.
TEST(CircuitSolve, VoltageDividerVoltageCurrentAndPower) {
    Circuit c;
    c.R(1, 2, 6.0);
    c.R(2, 0, 2.0);
    CurveRequest& v2 = c.Curve(pkVoltage, "R2");
    CurveRequest& i1 = c.Curve(pkCurrent, "R1");
    CurveRequest& p2 = c.Curve(pkPower, "R2");
    CurveRequest& p1 = c.Curve(pkPower, "R1");
    ASSERT_TRUE(c.Solve());
    const double vrms = c.D.Source.Vrms;
    const double total = 8.0 + c.D.Source.SourceR;
    for (int k : {0, 300, 768}) {
        // Peak volts across R2: the rms divider share vrms·2/total, times √2.
        EXPECT_NEAR(MagAt(v2, k), vrms * 1.4142135624 * 2.0 / total, 1e-9) << "peak volts";
        EXPECT_NEAR(PhaseAt(v2, k), 0.0, 1e-9);
        EXPECT_NEAR(MagAt(i1, k), vrms / total, 1e-9) << "rms amperes";
        EXPECT_NEAR(MagAt(p2, k), std::pow(vrms * 2.0 / total, 2) / 2.0, 1e-9);
        EXPECT_NEAR(MagAt(p1, k), std::pow(vrms * 6.0 / total, 2) / 6.0, 1e-9);
    }
    EXPECT_TRUE(p2.Phase.empty()) << "power curves have no phase";
}

// Index snaps the requested 1000 Hz to a grid point and Freq returns that point's exact frequency,
// so the corner lands on the grid. The capacitor is sized against r plus SourceR because the
// source resistance is in series with R1: C = 1/(2π·fc·(r + SourceR)). At its corner a first-order
// low pass is 1/√2, -3.0103 dB, and lags 45 degrees.
TEST(CircuitSolve, RcLowPassIsThreeDecibelsDownAtItsCorner) {
    Circuit c;
    const int k0 = c.Index(1000.0);
    const double fc = c.Freq(k0);
    const double r = 10.0;
    c.R(1, 2, r);
    c.C(2, 0, 1.0 / (TwoPi * fc * (r + c.D.Source.SourceR)));
    CurveRequest& vc = c.Curve(pkVoltage, "C1");
    ASSERT_TRUE(c.Solve());
    EXPECT_NEAR(Db(PerVolt(c, MagAt(vc, k0))), -3.0103, 1e-4);
    EXPECT_NEAR(PhaseAt(vc, k0), -45.0, 1e-6);
    // A decade above, first order: -20.04 dB and nearly -84.3 degrees.
    const int k1 = c.Index(10.0 * fc);
    // The grid point nearest 10·fc is rarely exactly ten times fc, so x is taken from the grid and
    // the expectation uses the first-order law |H|² = 1/(1 + x²).
    const double x = c.Freq(k1) / fc;
    EXPECT_NEAR(Db(PerVolt(c, MagAt(vc, k1))), -10.0 * std::log10(1.0 + x * x), 1e-6);
}

TEST(CircuitSolve, SecondOrderButterworthIntoEightOhm) {
    Circuit c;
    c.D.Source.SourceR = 1e-6;
    const int k0 = c.Index(2000.0);
    const double w0 = TwoPi * c.Freq(k0);
    const double rl = 8.0;
    c.L(1, 2, std::sqrt(2.0) * rl / w0);
    c.C(2, 0, 1.0 / (std::sqrt(2.0) * rl * w0));
    c.R(2, 0, rl);
    CurveRequest& v = c.Curve(pkVoltage, "R1");
    ASSERT_TRUE(c.Solve());
    EXPECT_NEAR(Db(PerVolt(c, MagAt(v, k0))), -3.0103, 1e-4);
    EXPECT_NEAR(PhaseAt(v, k0), -90.0, 1e-3);
    // x = f/f0 is taken from the grid; for example x = 2 would give -10·log10(17) = -12.30 dB.
    for (int k : {100, 500, 600, 700}) {
        const double x = c.Freq(k) / c.Freq(k0);
        EXPECT_NEAR(Db(PerVolt(c, MagAt(v, k))), -10.0 * std::log10(1.0 + std::pow(x, 4)), 1e-4)
            << "maximally flat: |H|^2 = 1/(1 + x^4) at " << c.Freq(k) << " Hz";
    }
}

// 9000 Ω from node 2 to node 3 and 1000 Ω from node 3 to ground feed back a tenth of the output.
// With the open-loop gain of 1e5 rolling off from 50 Hz, the closed loop is about 10, i.e. 20 dB.
// The 10 kΩ resistor from node 2 to ground is the load whose voltage is read.
TEST(CircuitSolve, OpAmpNonInvertingStageGainTwentyDecibels) {
    Circuit c;
    TPeq& amp = c.Block(btOpAmp, 1, 3, 2, 0);
    amp.ScalarGain = 100000.0;
    amp.TurnFreq = 50.0;
    c.R(2, 3, 9000.0);
    c.R(3, 0, 1000.0);
    c.R(2, 0, 10000.0);
    CurveRequest& out = c.Curve(pkVoltage, "R3");
    ASSERT_TRUE(c.Solve());
    // At 100 Hz the open-loop gain is 1e5/|1 + 2j| ≈ 44721, so the closed loop is within 0.002 dB
    // of 20 dB.
    const double low = Db(PerVolt(c, MagAt(out, c.Index(100.0))));
    // The expected value below treats grid point 768 as 100 kHz. There |A| ≈ 50, so A/(1 + A/10) =
    // -50j/(1 − 5j) has magnitude 50/√26 ≈ 9.81, which is 19.83 dB and gives the 0.17 dB drop.
    const double high = Db(PerVolt(c, MagAt(out, 768)));
    EXPECT_NEAR(low, 20.0, 0.002);
    EXPECT_NEAR(low - high, 0.17, 0.01);
    // Closed loop A/(1 + A/10) with A = 1e5/(1 + j f/50).
    const std::complex<double> a = 1e5 / std::complex<double>(1.0, 100000.0 / 50.0);
    EXPECT_NEAR(high, Db(std::abs(a / (1.0 + a / 10.0))), 1e-3);
}

// Both polarities are tested. A fourth-order Linkwitz-Riley low pass is exactly half amplitude
// (-6.02 dB) at its corner and lags 180 degrees there; inverting adds another 180. The block's
// OutputR forms a divider with the 8 Ω load, which the expected level includes as load = 8/(8 +
// OutputR).
TEST(CircuitSolve, LinkwitzRileyFourthOrderAtItsCorner) {
    for (bool inverted : {false, true}) {
        Circuit c;
        const int k0 = c.Index(3000.0);
        TPeq& f = c.Block(btFilter, 1, 0, 2, 0);
        f.FilterShape = fsLinkwitzRiley;
        f.FilterKind = fkLowPass;
        f.FilterOrder = 4;
        f.TurnFreq = c.Freq(k0);
        f.Inverted = inverted;
        c.R(2, 0, 8.0);
        CurveRequest& v = c.Curve(pkVoltage, "R1");
        ASSERT_TRUE(c.Solve());
        const double load = 8.0 / (8.0 + f.OutputR);
        EXPECT_NEAR(Db(PerVolt(c, MagAt(v, k0))), Db(0.5 * load), 1e-6);
        EXPECT_NEAR(std::fabs(AngleDiff(PhaseAt(v, k0), inverted ? 0.0 : 180.0)), 0.0, 1e-4)
            << "-180 degrees, or 0 when the block is inverted";
    }
}

// One unbypassed section sits at the grid frequency with Q 1 and gain 6 dB. The test expects
// exactly +6 dB and zero phase there, on top of the OutputR divider into 8 Ω.
TEST(CircuitSolve, PeqBlockPeakAndBypassedDelay) {
    Circuit c;
    const int k0 = c.Index(1000.0);
    TPeq& b = c.Block(btPeq, 1, 0, 2, 0);
    b.NumSections = 1;
    b.BiQuad[0].UnBypassed = true;
    b.BiQuad[0].SectionType = 5;
    b.BiQuad[0].Freq = c.Freq(k0);
    b.BiQuad[0].Q = 1.0;
    b.BiQuad[0].Gain = 6.0;
    c.R(2, 0, 8.0);
    CurveRequest& v = c.Curve(pkVoltage, "R1");
    ASSERT_TRUE(c.Solve());
    const double load = 8.0 / (8.0 + b.OutputR);
    EXPECT_NEAR(Db(PerVolt(c, MagAt(v, k0))), 6.0 + Db(load), 1e-9);
    EXPECT_NEAR(PhaseAt(v, k0), 0.0, 1e-6);

    // The spectrum is kept until the arrays are emptied; with every section bypassed the block
    // is its gain and delays.
    b.BiQuad[0].UnBypassed = false;
    // Bypassing alone changes nothing: the stored spectrum is reused, so the level stays at +6 dB.
    ASSERT_TRUE(c.Solve());
    EXPECT_NEAR(Db(PerVolt(c, MagAt(v, k0))), 6.0 + Db(load), 1e-9) << "not recomputed";
    // Emptying BlockRespRe makes the next solve rebuild the block's spectrum from the new
    // settings.
    b.BlockRespRe.clear();
    b.ScalarGain = 2.0;
    // The total delay is 1e-4 + 5e-5 = 1.5e-4 s, so the phase is -360·f·1.5e-4 degrees, about -27
    // degrees near 500 Hz. The magnitude is the scalar gain 2 times the load divider.
    b.AdjustableDelay = 1e-4;
    b.InherentDelay = 5e-5;
    ASSERT_TRUE(c.Solve());
    const int k = c.Index(500.0);
    EXPECT_NEAR(PerVolt(c, MagAt(v, k)), 2.0 * load, 1e-9);
    EXPECT_NEAR(AngleDiff(PhaseAt(v, k), -360.0 * c.Freq(k) * 1.5e-4), 0.0, 1e-6);
}

// A random network of parts and drivers with frequency-dependent impedance against a dense
// nodal solve built here from the same elements.
TEST(CircuitSolve, AgreesWithDenseNodalSolve) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int trial = 0; trial < 4; ++trial) {
        Circuit c;
        const int nodes = 7;
        // Nodes 1..7 are joined by a chain of six parts whose types cycle with n % 3, each with
        // values drawn from a range chosen per type; the last argument is a small random value up
        // to 0.1.
        for (int n = 1; n < nodes; ++n) // a chain keeps every node driven
            c.Part(uint8_t(n % 3), n, n + 1,
                   n % 3 == 0   ? 1 + 10 * u(rng)
                   : n % 3 == 1 ? 1e-5 * (1 + 10 * u(rng))
                                : 1e-3 * (1 + 5 * u(rng)),
                   0.1 * u(rng));
        for (int e = 0; e < 6; ++e) {
            // Endpoints are random, with a in 0..6 and b in 0..7. A part may therefore go to
            // ground (0) or join a node to itself, which the reference below skips.
            const int a = int(u(rng) * nodes), b = int(u(rng) * (nodes + 1));
            const uint8_t type = uint8_t(e % 3);
            const double v = type == ptResistor    ? 1 + 20 * u(rng)
                             : type == ptCapacitor ? 1e-6 * (1 + 50 * u(rng))
                                                   : 1e-4 * (1 + 50 * u(rng));
            TPart& p = c.Part(type, a, b, v, 0.2 * u(rng));
            // The fifth extra part is forced short and the sixth open; the reference stamps them
            // as 1e6 and 1e-6 S, the values PartAdmittancesFollowValueState checks.
            if (e == 4)
                p.ValueState = vsShort;
            if (e == 5)
                p.ValueState = vsOpen;
        }
        // Three drivers sit at nodes 2, 4 and 6: the last returns to node 3 instead of ground and
        // the middle one is inverted. Each gets admittance 1/z, where z is (6 + s) Ω in series
        // with 5e-4·(s + 1) H, written per grid point.
        for (int s = 0; s < 3; ++s) {
            TDriver& d = c.Driver(2 + 2 * s, s == 2 ? 3 : 0);
            d.Inverted = s == 1;
            for (size_t k = 0; k < c.D.FreqGrid.size(); ++k) {
                const std::complex<double> z(6.0 + s, TwoPi * c.D.FreqGrid[k] * 5e-4 * (s + 1));
                d.ZmaAdmRe[k] = (1.0 / z).real();
                d.ZmaAdmIm[k] = (1.0 / z).imag();
            }
        }
        // A 0.5 Ω source resistance is stamped as a 2 S conductance.
        c.D.Source.SourceR = 0.5;
        ASSERT_TRUE(c.Solve()) << LastSolveStatus().FirstError.Message;

        const Design& d = c.D;
        // Ground is dropped, leaving n unknown node voltages. Each row of a holds n coefficients,
        // with the right-hand side in column n.
        const int n = d.NodeCount - 1;
        for (int k : {0, 200, 400, 600, 768}) {
            const double f = d.FreqGrid[size_t(k)];
            std::vector<std::vector<std::complex<double>>> a(
                n, std::vector<std::complex<double>>(n + 1));
            // Stamps admittance y between nodes p and q: y goes onto both diagonals and -y onto
            // both off-diagonal cells. Node 0 is ground and has no row, so a term touching it only
            // adds to the other node's diagonal.
            auto stamp = [&](int p, int q, std::complex<double> y) {
                if (p > 0)
                    a[p - 1][p - 1] += y;
                if (q > 0)
                    a[q - 1][q - 1] += y;
                if (p > 0 && q > 0) {
                    a[p - 1][q - 1] -= y;
                    a[q - 1][p - 1] -= y;
                }
            };
            // The source is modelled as 1 V behind SourceR: its conductance is stamped and
            // 1/SourceR amperes are injected at Node1 alone, which assumes Node2 is ground.
            stamp(d.Source.Node1, d.Source.Node2, 1.0 / d.Source.SourceR);
            a[d.Source.Node1 - 1][n] += 1.0 / d.Source.SourceR;
            for (const auto& p : d.Parts) {
                if (p->Node1 == p->Node2)
                    continue;
                std::complex<double> y;
                // Shorted and open parts take fixed admittances of 1e6 and 1e-6 S. Other parts use
                // 1/R, 1/(ESR + jωL) or 1/(ESR − j/(ωC)).
                if (p->ValueState == vsShort)
                    y = 1e6;
                else if (p->ValueState == vsOpen)
                    y = 1e-6;
                else if (p->PartType == ptResistor)
                    y = 1.0 / p->Value;
                else if (p->PartType == ptInductor)
                    y = 1.0 / std::complex<double>(p->ESR, TwoPi * f * p->Value);
                else
                    y = 1.0 / std::complex<double>(p->ESR, -1.0 / (TwoPi * f * p->Value));
                stamp(p->Node1, p->Node2, y);
            }
            for (const auto& r : d.Drivers)
                stamp(r->Node1, r->Node2, {r->ZmaAdmRe[size_t(k)], r->ZmaAdmIm[size_t(k)]});
            // Gaussian elimination with partial pivoting.
            for (int i = 0; i < n; ++i) {
                int piv = i;
                for (int r = i + 1; r < n; ++r)
                    if (std::abs(a[r][i]) > std::abs(a[piv][i]))
                        piv = r;
                // Whole rows are swapped, right-hand side column included, so the system stays the
                // same one.
                std::swap(a[i], a[piv]);
                for (int r = i + 1; r < n; ++r) {
                    const auto m = a[r][i] / a[i][i];
                    for (int col = i; col <= n; ++col)
                        a[r][col] -= m * a[i][col];
                }
            }
            // x has n + 1 slots so that x[node] works directly: x[0] stays zero for ground and
            // unknown i lands in x[i + 1].
            std::vector<std::complex<double>> x(n + 1);
            for (int i = n - 1; i >= 0; --i) {
                auto s = a[i][n];
                for (int col = i + 1; col < n; ++col)
                    s -= a[i][col] * x[col + 1];
                x[i + 1] = s / a[i][i];
            }
            for (const auto& r : d.Drivers) {
                // Negative node numbers clamp to slot 0, ground. An inverted driver sees the
                // negated voltage.
                auto v = x[size_t(std::max(r->Node1, 0))] - x[size_t(std::max(r->Node2, 0))];
                if (r->Inverted)
                    v = -v;
                const std::complex<double> got(r->VoltageRe[size_t(k)], r->VoltageIm[size_t(k)]);
                // The tolerance 1e-9·(1 + |v|) is relative for large voltages and absolute for
                // small ones.
                EXPECT_LT(std::abs(got - v), 1e-9 * (1.0 + std::abs(v)))
                    << "trial " << trial << " driver S" << r->RefDes << " at " << f << " Hz";
                const std::complex<double> resp(r->ResponseRe[size_t(k)], r->ResponseIm[size_t(k)]);
                // The response must equal the driver voltage scaled by the real factor FrdRe at
                // that point, and FrdRe also scales the tolerance.
                EXPECT_LT(std::abs(resp - got * r->FrdRe[size_t(k)]), 1e-9 * r->FrdRe[size_t(k)]);
            }
        }
    }
}

// A 10 µF capacitor with 0.05 Ω ESR at 1 kHz has reactance −1/(2π·1000·1e-5) ≈ −15.92 Ω, so y =
// 1/(0.05 − 15.92j). The shorted resistor and the open inductor take exactly 1e6 and 1e-6 S
// whatever their values.
TEST(CircuitSolve, PartAdmittancesFollowValueState) {
    Circuit c;
    TPart& cap = c.C(1, 0, 1e-5, 0.05);
    TPart& shorted = c.R(1, 0, 10.0);
    TPart& open = c.L(1, 0, 1e-3);
    shorted.ValueState = vsShort;
    open.ValueState = vsOpen;
    UpdatePartAdmittances(c.D, 1000.0);
    const std::complex<double> y = 1.0 / std::complex<double>(0.05, -1.0 / (TwoPi * 1000.0 * 1e-5));
    EXPECT_NEAR(cap.Admittance.re, y.real(), 1e-12);
    EXPECT_NEAR(cap.Admittance.im, y.imag(), 1e-12);
    EXPECT_EQ(shorted.Admittance.re, 1e6);
    EXPECT_EQ(open.Admittance.re, 1e-6);
    // Catalogue and block parts are solved with their actual values.
    cap.PartNumber = "X1";
    cap.ActualValue = 2e-5;
    cap.ActualESR = 0.0;
    UpdatePartAdmittances(c.D, 1000.0);
    EXPECT_NEAR(cap.Admittance.im, TwoPi * 1000.0 * 2e-5, 1e-12);
    // No finite impedance: a zero resistor is a short, a capacitor of 0 F open.
    cap.ActualValue = 0.0;
    TPart& zero = c.R(1, 0, 0.0);
    UpdatePartAdmittances(c.D, 1000.0);
    EXPECT_EQ(cap.Admittance.re, 1e-6);
    EXPECT_EQ(zero.Admittance.re, 1e6);
}

// Recalculate refuses a design with neither parts nor drivers, flags EmptyDesign and keeps
// CircuitDirty. With a part but neither CircuitDirty nor GeoDirty set, it has nothing to do, and
// while Busy it refuses and keeps the dirty flag. Only a dirty, idle design is solved; that solve
// clears CircuitDirty and posts no messages.
TEST(CircuitSolve, EmptyDesignAndDirtyFlags) {
    Circuit c;
    std::vector<CurveRequest*> none;
    c.D.CircuitDirty = true;
    EXPECT_FALSE(Recalculate(c.D, none, c.Sink)) << "neither parts nor drivers";
    EXPECT_TRUE(LastSolveStatus().EmptyDesign);
    EXPECT_TRUE(c.D.CircuitDirty);

    c.R(1, 0, 8.0);
    c.D.CircuitDirty = false;
    c.D.GeoDirty = false;
    EXPECT_FALSE(Recalculate(c.D, none, c.Sink)) << "nothing to do";
    c.D.CircuitDirty = true;
    c.D.Busy = true;
    EXPECT_FALSE(Recalculate(c.D, none, c.Sink));
    EXPECT_TRUE(c.D.CircuitDirty);
    c.D.Busy = false;
    EXPECT_TRUE(Recalculate(c.D, none, c.Sink));
    EXPECT_FALSE(c.D.CircuitDirty);
    EXPECT_TRUE(c.Sink.Messages.empty());
}

// Slot 2 of the block's variables holds Rv = 8, and the member resistor's Equation1 "Rv * 2"
// yields 16 Ω. The solve snaps this to the E48 value 16.2 before stamping, and grid point 50 of
// the impedance curve shows the result. A successful evaluation clears NeedsEval.
TEST(CircuitSolve, CircuitBlocksAreEvaluatedBeforeTheSolve) {
    Circuit c;
    TPart& r = c.R(1, 0, 10.0);
    auto block = std::make_unique<TSubCkt>();
    block->VarName[2] = "Rv";
    block->VarValue[2] = 8.0;
    block->Parts.push_back(&r);
    r.SubcktIndex = 0;
    r.Equation1 = "Rv * 2";
    c.D.Blocks.push_back(std::move(block));
    CurveRequest& z = c.Curve(pkImpedance, "System");
    ASSERT_TRUE(c.Solve());
    EXPECT_NEAR(MagAt(z, 50), 16.2, 1e-9) << "16 snapped to E48";
    EXPECT_FALSE(c.D.Blocks[0]->NeedsEval);

    // A failing member expression ends the recalculation: its message is shown, the curves
    // keep their points, and the next recalculation tries again.
    r.Equation1 = "Rv * nope";
    EXPECT_FALSE(c.Solve());
    EXPECT_TRUE(LastSolveStatus().BlockFailed);
    ASSERT_EQ(c.Sink.Messages.size(), 1u);
    EXPECT_EQ(c.Sink.Messages[0], "Variable nope is not found.");
    EXPECT_TRUE(c.D.Blocks[0]->NeedsEval);
    EXPECT_TRUE(c.D.CircuitDirty);
    EXPECT_EQ(z.Mag.size(), c.D.FreqGrid.size());
    // Rv alone evaluates to 8, which snaps to 7.87 in the E48 series.
    r.Equation1 = "Rv";
    ASSERT_TRUE(c.Solve());
    EXPECT_NEAR(MagAt(z, 50), 7.87, 1e-9) << "8 snapped to E48";
}

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

#include "base/MessageSink.h"
#include "base/NumberFormat.h"
#include "core/dsp/DspTestUtil.h"
#include "dsp/DerivedPhase.h"
#include "dsp/DriverLoaders.h"
#include "dsp/Fft.h"
#include "dsp/MinPhase.h"

using namespace vorn;
using vorn::test::AngleDiff;
using vorn::test::LevelDb;
using vorn::test::PhaseDeg;
using vorn::test::ScratchDir;

namespace {

using Response = std::function<std::complex<double>(double f)>;

/// First-order high-pass, fourth-order Linkwitz-Riley low-pass (two cascaded second-order
/// Butterworth sections) and a pure level, as complex responses of frequency in Hz.
std::complex<double> HighPass1(double f, double fc) {
    const std::complex<double> s(0, f / fc);
    return s / (1.0 + s);
}
std::complex<double> LinkwitzRiley4(double f, double fc) {
    const std::complex<double> s(0, f / fc);
    const std::complex<double> bw2 = 1.0 / (s * s + std::sqrt(2.0) * s + 1.0);
    return bw2 * bw2;
}

/// An FRD text of a response at 1/24-octave steps from `from` to `to` Hz (90 dB reference).
std::string FrdText(const Response& h, double from, double to) {
    std::string text = "* synthetic\n";
    for (double f = from; f <= to * 1.0001; f *= std::pow(2.0, 1.0 / 24)) {
        const std::complex<double> v = h(f);
        text += FormatFixed(f, 5) + " " + FormatFixed(90 + 20 * std::log10(std::abs(v)), 5) + " " +
                FormatFixed(std::arg(v) * DegPerRad, 3) + "\n";
    }
    return text;
}

/// Phase in degrees of a grid response at f, interpolated linearly in log frequency.
double PhaseAt(const DataArray& grid, const DataArray& re, const DataArray& im, double f) {
    size_t k = 1;
    while (k + 1 < grid.size() && grid[k] < f)
        ++k;
    const double p0 = PhaseDeg(re, im, k - 1), p1 = PhaseDeg(re, im, k);
    const double t = std::log(f / grid[k - 1]) / std::log(grid[k] / grid[k - 1]);
    return p0 + t * AngleDiff(p1, p0);
}

/// Linear magnitudes of a response at the 131073 bins.
DataArray BinMagnitudes(const Response& h) {
    DataArray m(FftHalfBins);
    for (size_t k = 0; k < m.size(); ++k)
        m[k] = std::abs(h(k * FftBinHz));
    return m;
}

/// Least-squares lead t (seconds) of phase errors e(f) = 360*t*f (degrees), and the largest
/// error left after taking it out.
std::pair<double, double> LinearPhaseFit(const DataArray& f, const DataArray& e) {
    double sfe = 0, sff = 0;
    for (size_t k = 0; k < f.size(); ++k) {
        sfe += f[k] * e[k];
        sff += f[k] * f[k];
    }
    const double lead = sfe / sff / 360;
    double worst = 0;
    for (size_t k = 0; k < f.size(); ++k)
        worst = std::max(worst, std::fabs(e[k] - 360 * lead * f[k]));
    return {lead, worst};
}

struct DerivedTest : ::testing::Test {
    ScratchDir dir;
    CollectingSink sink;
    DataArray grid = StandardFreqGrid();
    TDriver drv;
};

ResponseTails Tails(double lowF, double lowSlope, double highF, double highSlope) {
    ResponseTails t;
    t.LowFreq = lowF;
    t.LowSlope = lowSlope;
    t.HighFreq = highF;
    t.HighSlope = highSlope;
    return t;
}

} // namespace

TEST(MinimumPhase, FlatMagnitudeHasNoPhase) {
    DataArray m(FftHalfBins, 3.5), p;
    MinimumPhase(m, p);
    ASSERT_EQ(p.size(), static_cast<size_t>(FftLength));
    ASSERT_EQ(m.size(), static_cast<size_t>(FftLength));
    for (size_t k = 0; k < p.size(); k += 97)
        ASSERT_NEAR(p[k], 0.0, 1e-12) << k;
    EXPECT_NEAR(m[1000], std::log(3.5), 1e-12);
}

TEST(MinimumPhase, FirstOrderSectionsGiveFortyFiveDegreesAtTheCorner) {
    const size_t at100 = static_cast<size_t>(std::lround(100 / FftBinHz));
    const double f = at100 * FftBinHz;
    DataArray m = BinMagnitudes([](double x) { return HighPass1(x, 100); }), p;
    MinimumPhase(m, p);
    EXPECT_NEAR(p[at100] * DegPerRad, 90 - std::atan(f / 100) * DegPerRad, 0.5);
    EXPECT_NEAR(p[at100] * DegPerRad, 45, 0.5);
    // Well below the corner the phase nears +90 degrees; the lowest bins are bent back since
    // bin 0 takes bin 1's level.
    EXPECT_NEAR(p[10] * DegPerRad, 90 - std::atan(10 * FftBinHz / 100) * DegPerRad, 3);
    EXPECT_GT(p[10] * DegPerRad, 75);

    m = BinMagnitudes([](double x) { return 1.0 / (1.0 + std::complex<double>(0, x / 100)); });
    MinimumPhase(m, p);
    EXPECT_NEAR(p[at100] * DegPerRad, -45, 0.5);
}

TEST(MinimumPhase, MatchesTheCepstrumOnFullComplexTransforms) {
    // The same construction done directly on 2a-point complex transforms.
    for (size_t a : {size_t{2}, size_t{8}, size_t{1024}, size_t{FftLength} / 2}) {
        DataArray m(a + 1);
        for (size_t k = 0; k <= a; ++k)
            m[k] = 1.0 / (1.0 + std::pow(k / 10.0, 2)) + 0.2 + 0.1 * std::sin(0.7 * k);
        const size_t n = 2 * a;
        DataArray x(n), y(n, 0.0);
        x[0] = std::log(m[1]) / n;
        for (size_t k = 1; k < a; ++k)
            x[k] = x[n - k] = std::log(m[k]) / n;
        x[a] = std::log(m[a]) / n;
        FftTransform(x.data(), y.data(), n, true);
        for (size_t k = 1; k < a; ++k) {
            x[k] *= 2;
            y[k] *= 2;
            x[n - k] = y[n - k] = 0;
        }
        FftTransform(x.data(), y.data(), n, false);
        DataArray mm = m, p;
        MinimumPhase(mm, p);
        ASSERT_EQ(p.size(), n);
        for (size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(p[k], y[k], 1e-12) << a << " " << k;
            EXPECT_NEAR(mm[k], x[k], 1e-12) << a << " " << k;
        }
    }
}

TEST(Unwrap, RemovesWholeTurnsOnly) {
    DataArray r = {3.0, -3.0, 3.1, 3.1 + 1e6, -1.0};
    UnwrapRadians(r);
    for (size_t k = 1; k < r.size(); ++k)
        EXPECT_LE(std::fabs(r[k] - r[k - 1]), M_PI + 1e-9);
    EXPECT_NEAR(r[1], -3.0 + 2 * M_PI, 1e-12);
    EXPECT_NEAR(std::remainder(r[3] - (3.1 + 1e6), 2 * M_PI), 0, 1e-6);
    DataArray d = {170, -170, -10, 350, 1e15, std::nan("")};
    UnwrapDegrees(d);
    EXPECT_EQ(d[1], 190);
    EXPECT_EQ(d[2], 350);
    EXPECT_EQ(d[3], 350);
    EXPECT_LE(std::fabs(d[4] - d[3]), 180);
}

TEST_F(DerivedTest, FlatMagnitudeDerivesZeroPhaseEverywhere) {
    const std::string path = dir.Write(
        "flat.frd", FrdText([](double) { return std::complex<double>(1, 0); }, 1, 100000));
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, Tails(1, 0, 100000, 0), sink));
    for (size_t k = 0; k < grid.size(); ++k) {
        ASSERT_NEAR(PhaseDeg(drv.FrdRe, drv.FrdIm, k), 0, 0.01) << grid[k];
        ASSERT_NEAR(LevelDb(drv.FrdRe, drv.FrdIm, k), 90, grid[k] < 1.5 ? 20 : 1e-6) << grid[k];
    }
    DataArray db(grid.size(), 70), deg;
    ASSERT_TRUE(PreviewDerivedPhase(grid, db, deg, Tails(0, 12, 0, 12), sink));
    for (double v : deg)
        ASSERT_NEAR(v, 0, 1e-6);
    DataArray f = {10, 100, 1000, 10000}, flat(4, 80);
    ASSERT_TRUE(DeriveTablePhase(flat, deg, f, false));
    for (double v : deg)
        EXPECT_NEAR(v, 0, 1e-6);
    ASSERT_TRUE(DeriveTablePhase(flat, deg, f, true));
    for (double v : deg)
        EXPECT_NEAR(std::fabs(v), 180, 1e-6);
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(DerivedTest, HighPassAtOneHundredHertzGivesFortyFiveDegrees) {
    const Response hp = [](double f) { return HighPass1(f, 100); };
    const std::string path = dir.Write("hp.frd", FrdText(hp, 5, 40000));
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, Tails(5, 6, 40000, 0), sink));
    EXPECT_NEAR(PhaseAt(grid, drv.FrdRe, drv.FrdIm, 100), 45, 0.5);
}

// The transform ends at 192 kHz, where a response still falling 24 dB per octave is mirrored.
// That costs a lead proportional to frequency, a pure delay of a few microseconds (under half a
// sample per pole at 384 kHz), which the tail delay exists to take out. Apart from it the derived
// phase is the analytic one.
TEST_F(DerivedTest, LinkwitzRileyLowPassFollowsTheAnalyticPhase) {
    const Response lr = [](double f) { return LinkwitzRiley4(f, 2000); };
    const auto want = [&lr](double f) { return std::arg(lr(f)) * DegPerRad; };
    const std::string path = dir.Write("lr4.frd", FrdText(lr, 10, 40000));
    ResponseTails tails = Tails(10, 0, 40000, 24);
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, tails, sink));
    DataArray f, err;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (grid[k] < 20 || grid[k] > 10000)
            continue;
        f.push_back(grid[k]);
        err.push_back(AngleDiff(PhaseDeg(drv.FrdRe, drv.FrdIm, k), want(grid[k])));
        if (grid[k] <= 500) {
            EXPECT_NEAR(err.back(), 0, 1.0) << grid[k];
        }
    }
    const auto [lead, residual] = LinearPhaseFit(f, err);
    EXPECT_GT(lead, 0);
    EXPECT_LT(lead, 2.0 / 384000);
    EXPECT_LT(residual, 0.2);

    // With that lead taken out as a tail delay (inches), within 1 degree from 20 Hz to 10 kHz.
    tails.Delay = lead * SpeedOfSound;
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, tails, sink));
    for (size_t k = 0; k < grid.size(); ++k) {
        if (grid[k] >= 20 && grid[k] <= 10000) {
            ASSERT_NEAR(AngleDiff(PhaseDeg(drv.FrdRe, drv.FrdIm, k), want(grid[k])), 0, 1.0)
                << grid[k];
        }
    }

    // The preview (tails on the grid, flat above 100 kHz) and the editor's table derivation
    // (flat beyond its last point) differ from it by such a lead only.
    DataArray db(grid.size());
    for (size_t k = 0; k < grid.size(); ++k)
        db[k] = 90 + 20 * std::log10(std::abs(lr(grid[k])));
    DataArray preview;
    ASSERT_TRUE(PreviewDerivedPhase(grid, db, preview, Tails(10, 0, 40000, 24), sink));
    DataArray tf, tdb, deg;
    for (double x = 1; x <= 100000; x *= 1.1) {
        tf.push_back(x);
        tdb.push_back(90 + 20 * std::log10(std::abs(lr(x))));
    }
    ASSERT_TRUE(DeriveTablePhase(tdb, deg, tf, false));
    for (const auto& [freqs, phases] :
         {std::pair<const DataArray&, const DataArray&>{grid, preview}, {tf, deg}}) {
        DataArray ff, e;
        for (size_t k = 0; k < freqs.size(); ++k) {
            if (freqs[k] >= 20 && freqs[k] <= 10000) {
                ff.push_back(freqs[k]);
                e.push_back(AngleDiff(phases[k], want(freqs[k])));
            }
        }
        const auto [l, r] = LinearPhaseFit(ff, e);
        EXPECT_GT(l, 0);
        EXPECT_LT(l, 10e-6);
        EXPECT_LT(r, 0.5);
    }
    EXPECT_FALSE(DeriveTablePhase(DataArray(3, 1.0), deg, DataArray{1, 2, 3}, false));
    EXPECT_FALSE(DeriveTablePhase(DataArray(4, 1.0), deg, DataArray{1, 2, 3}, false));
    EXPECT_TRUE(sink.Messages.empty());
}

// The tailed magnitude above 24 kHz follows the upper tail down to 100 kHz: no notch where a
// straight line in linear units would cross zero, and no rise behind it.
TEST_F(DerivedTest, SteepUpperTailFallsSmoothlyAboveTwentyFourKilohertz) {
    const std::string path = dir.Write(
        "flat.frd", FrdText([](double) { return std::complex<double>(1, 0); }, 20, 20000));
    drv.HilbertHighFreq = 0;
    ASSERT_TRUE(LoadDriverFrd(drv, path, grid, sink)); // gives the tail defaults 16 kHz, 42 dB
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, TailsOf(drv), sink));
    const double fH = std::floor(16000 / FftBinHz) * FftBinHz;
    double prev = 1e9;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (grid[k] < 17000)
            continue;
        const double level = LevelDb(drv.FrdRe, drv.FrdIm, k);
        EXPECT_NEAR(level, 90 - 42 * std::log2(grid[k] / fH), 0.2) << grid[k];
        EXPECT_LT(level, prev) << grid[k];
        EXPECT_TRUE(std::isfinite(PhaseDeg(drv.FrdRe, drv.FrdIm, k)));
        prev = level;
    }
    EXPECT_NEAR(LevelDb(drv.FrdRe, drv.FrdIm, grid.size() - 1), 90 - 42 * std::log2(1e5 / fH), 0.2);
}

TEST_F(DerivedTest, InversionDelayAndCornerDefaults) {
    const std::string path =
        dir.Write("lr.frd", FrdText([](double f) { return LinkwitzRiley4(f, 500); }, 20, 20000));
    const ResponseTails base = Tails(0, 12, 0, 24);
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, base, sink));
    const DataArray re0 = drv.FrdRe, im0 = drv.FrdIm;
    ResponseTails t = base;
    t.LowFreq = grid[0];
    t.HighFreq = 20000;
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, t, sink));
    EXPECT_EQ(drv.FrdRe, re0); // corner 0: first grid frequency below, 20 kHz above

    t = base;
    t.Invert = true;
    t.Delay = 1.0;
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, t, sink));
    for (size_t k = 0; k < grid.size(); ++k) {
        const double shift = 180 - grid[k] * 360 / SpeedOfSound;
        const double got = PhaseDeg(drv.FrdRe, drv.FrdIm, k);
        ASSERT_NEAR(AngleDiff(got, PhaseDeg(re0, im0, k) + shift), 0, 1e-6) << grid[k];
        ASSERT_LE(std::fabs(got), 180.0);
        ASSERT_NEAR(LevelDb(drv.FrdRe, drv.FrdIm, k), LevelDb(re0, im0, k), 1e-9);
    }
    EXPECT_NEAR(-1.0 * 1354.328 * 360 / SpeedOfSound, -36, 1e-9);
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(DerivedTest, CornersOutsideTheBinsAbortAndKeepTheDriver) {
    const std::string path = dir.Write("f.frd", FrdText([](double) { return 1.0; }, 20, 20000));
    drv.FrdRe.assign(grid.size(), 7);
    drv.FrdIm.assign(grid.size(), 0);
    for (const ResponseTails& t : {Tails(200000, 12, 0, 12), Tails(0, 12, 2.9, 12),
                                   Tails(0, 12, -5, 12), Tails(std::nan(""), 12, 0, 12)}) {
        sink.Messages.clear();
        EXPECT_FALSE(LoadDriverFrdDerived(drv, path, grid, t, sink));
        EXPECT_EQ(sink.Messages, std::vector<std::string>{"error-phase restore aborted!"});
        EXPECT_EQ(drv.FrdRe, DataArray(grid.size(), 7));
    }
    ASSERT_TRUE(LoadDriverFrdDerived(drv, path, grid, Tails(0, 12, 2 * FftBinHz, 12), sink));

    sink.Messages.clear();
    DataArray db(grid.size(), 80), deg = {1};
    EXPECT_FALSE(PreviewDerivedPhase(grid, db, deg, Tails(200000, 12, 0, 12), sink));
    EXPECT_FALSE(PreviewDerivedPhase(grid, db, deg, Tails(0, 12, 1.01, 12), sink));
    EXPECT_EQ(sink.Messages, std::vector<std::string>(2, "error-phase restore aborted!"));
    EXPECT_EQ(deg, DataArray{1});

    // A refused file: the reader's and the loader's messages, driver unchanged.
    sink.Messages.clear();
    const std::string bad = dir.Write("bad.frd", "1 2\n1 2\n");
    EXPECT_FALSE(LoadDriverFrdDerived(drv, bad, grid, Tails(0, 12, 0, 12), sink));
    EXPECT_EQ(sink.Messages,
              (std::vector<std::string>{"file load error! -- bad", "File Load error: " + bad}));
    EXPECT_FALSE(LoadDriverZmaDerived(drv, bad, grid, sink));
}

TEST_F(DerivedTest, ImpedancePhaseFromTheMagnitudeStaysWithinNinetyDegrees) {
    // A resistor in series with an inductor: minimum phase, +45 degrees where wL = R.
    std::string text;
    const double r = 6, l = 0.5e-3;
    for (double f = 5; f <= 20000; f *= std::pow(2.0, 1.0 / 12)) {
        const std::complex<double> z(r, TwoPi * f * l);
        text += FormatFixed(f, 4) + "\t" + FormatFixed(std::abs(z), 5) + "\t0\n";
    }
    const std::string path = dir.Write("rl.zma", text);
    ASSERT_TRUE(LoadDriverZmaDerived(drv, path, grid, sink));
    for (size_t k = 0; k < grid.size(); ++k) {
        const std::complex<double> y(drv.ZmaAdmRe[k], drv.ZmaAdmIm[k]);
        const double deg = -std::arg(y) * DegPerRad;
        ASSERT_LE(std::fabs(deg), 89.91 + 1e-9);
        const double measured = std::abs(std::complex<double>(r, TwoPi * grid[k] * l));
        if (grid[k] >= 20 && grid[k] <= 20000) { // the measured magnitude is kept
            ASSERT_NEAR(1 / std::abs(y), measured, measured * 0.002) << grid[k];
        }
        // The impedance above the data is continued steeper than this one rises, which adds
        // lag higher up; at low frequencies the derived phase is the analytic one.
        if (grid[k] >= 1 && grid[k] <= 300) {
            EXPECT_NEAR(deg, std::atan(TwoPi * grid[k] * l / r) * DegPerRad, 1) << grid[k];
        }
        if (k > 0) { // rising with frequency up to the clamp
            EXPECT_GE(deg,
                      -std::arg(std::complex<double>(drv.ZmaAdmRe[k - 1], drv.ZmaAdmIm[k - 1])) *
                              DegPerRad -
                          1e-9);
        }
    }
}

/*
 * Tests the geometric stage that turns each driver's solved response into GeoOutput. It covers the
 * piston directivity built on BesselJ1, the PathFactor that scales and delays by distance and
 * angle, conversions between projected and spherical angles, and reflection surfaces loaded from
 * FRD files. StageTest gives two drivers synthetic FRD, voltage and response arrays on the design
 * grid and marks the stage dirty. It then runs RunGeometricStage and compares the outputs with the
 * responses or with hand-computed products. OffAxisSets() is reset around each stage test so that
 * sets loaded by one test are not seen by the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/MessageSink.h"
#include "core/geometry/GeoTestUtil.h"
#include "dsp/FrdZma.h"
#include "geometry/GeoModel.h"
#include "geometry/OffAxis.h"
#include "geometry/SurfaceResponse.h"
#include "model/Design.h"

using namespace vorn;
using vorn::test::AngleDiff;
using vorn::test::FlatFrd;
using vorn::test::Linear;
using vorn::test::ScratchDir;

namespace {

/// J1 from its power series, summed in long double: a slow reference for moderate x.
double SeriesJ1(double x) {
    // Long double limits the rounding error among the alternating terms of the series.
    const long double h = x / 2.0L;
    long double term = h, sum = h;
    for (int m = 0; m < 200 && std::fabs(static_cast<double>(term)) > 1e-30; ++m) {
        // Multiplying by -h²/((m+1)(m+2)) turns term m of Σ(-1)^m h^(2m+1)/(m!(m+1)!) into term
        // m+1. The loop stops after 200 terms or once a term falls below 1e-30.
        term *= -h * h / ((m + 1.0L) * (m + 2.0L));
        sum += term;
    }
    return static_cast<double>(sum);
}

TEST(GeoModel, BesselJ1MatchesPowerSeriesInBothRanges) {
    // Stepping by 0.0137 samples both approximation ranges, up to x = 20. Each sample also checks
    // odd symmetry exactly.
    for (double x = 0.0; x <= 20.0; x += 0.0137) {
        const double err = std::fabs(BesselJ1(x) - SeriesJ1(x));
        // Published bounds: 1.3e-8·x below 3; above, x^-1/2 (4e-8 + 0.8·9e-8).
        if (x <= 3.0) {
            EXPECT_LE(err, 1.3e-8 * x + 1e-16) << x;
        } else {
            EXPECT_LE(err, 1.12e-7 / std::sqrt(x)) << x;
        }
        EXPECT_EQ(BesselJ1(-x), -BesselJ1(x));
    }
    // Both sides of x = 3 agree to the approximations' accuracy.
    EXPECT_NEAR(BesselJ1(3.0), BesselJ1(std::nextafter(3.0, 4.0)), 1e-7);
    // The directivity must be exactly 1 at zero, and it must vanish at the first zero of J1.
    EXPECT_EQ(PistonDirectivity(0.0), 1.0);
    EXPECT_NEAR(PistonDirectivity(3.8317059702), 0.0, 2e-7); // first zero of J1
}

// At the reference distance 39.37 on axis, and at distance 0 with any angles, the factor must be
// exactly 1+0i for every diameter and frequency, diameter 0 included.
TEST(GeoModel, PathFactorIsExactlyOneAtTheReferenceAndForNoPath) {
    for (double D : {0.0, 0.25, 3.0, 10.0, 50.0}) {
        for (double f : {1.0, 20.0, 1000.0, 33333.3, 100000.0}) {
            const Cpx p = PathFactor(39.37, 0.0, 0.0, D, f);
            EXPECT_EQ(p.re, 1.0);
            EXPECT_EQ(p.im, 0.0);
            const Cpx z = PathFactor(0.0, 30.0, -12.0, D, f);
            EXPECT_EQ(z.re, 1.0);
            EXPECT_EQ(z.im, 0.0);
        }
    }
}

TEST(GeoModel, TenInchPistonAtThirtyDegrees) {
    // k = 2π·2000/13543.28 ≈ 0.92787. The argument is sin30°·k·5 for a diameter of 10, which gives
    // 2.3197 and 2J1(x)/x ≈ 0.4624.
    const double k = TwoPi * 2000.0 / 13543.28;
    const double x = 0.5 * k * 5.0;
    EXPECT_NEAR(x, 2.3197, 1e-4);
    const double reference = 2.0 * SeriesJ1(x) / x;
    // Thirty degrees horizontally, vertically or to the other side gives the same polar angle, so
    // all three must give the same real factor with no imaginary part.
    for (auto [a, b] : {std::pair{30.0, 0.0}, {0.0, 30.0}, {-30.0, 0.0}}) {
        const Cpx p = PathFactor(39.37, a, b, 10.0, 2000.0);
        EXPECT_NEAR(p.re, reference, 3e-8);
        EXPECT_NEAR(p.re, 0.4624, 1e-3);
        EXPECT_EQ(p.im, 0.0);
    }
    // Two projected angles of 30 degrees: polar angle arccos(1/sqrt(1 + 2/3)).
    const double s = std::sin(std::acos(1.0 / std::sqrt(1.0 + 2.0 / 3.0)));
    // With tan²30° = 1/3 for each angle, cos θ = 1/√(1+2/3), so sin θ = √0.4 ≈ 0.632 replaces the
    // 0.5 used above.
    const double x2 = s * k * 5.0;
    EXPECT_NEAR(PathFactor(39.37, 30.0, 30.0, 10.0, 2000.0).re, 2.0 * SeriesJ1(x2) / x2, 3e-8);
}

TEST(GeoModel, PathFactorSpreadsAndDelaysBeyondOneMetre) {
    const double f = 1234.5, d = 78.74;
    // At 78.74, twice the reference, the magnitude halves, and the phase lags by
    // 2π·f·(d-39.37)/SpeedOfSound.
    const Cpx p = PathFactor(d, 0.0, 0.0, 6.5, f);
    const double phase = -TwoPi * f / SpeedOfSound * (d - 39.37);
    EXPECT_NEAR(p.re, 0.5 * std::cos(phase), 1e-12);
    EXPECT_NEAR(p.im, 0.5 * std::sin(phase), 1e-12);
    // The unplaced reflection path: 39.37 / 1e12, about 208.1 dB down.
    EXPECT_NEAR(20.0 * std::log10(CpxAbs(PathFactor(EmptyPathDistance, 0, 0, 6.5, f))), -208.1,
                0.01);
}

TEST(GeoModel, AngleRelations) {
    struct Case {
        double H, V, Theta, Phi;
    };
    // The polar angle satisfies cos θ = 1/√(1+tan²H+tan²V), and Phi goes from 0 along +H to 90
    // along +V. For example, 45,45 gives cos θ = 1/√3, so θ ≈ 54.74°, while H = -45 alone gives
    // Phi 180.
    const Case cases[] = {
        {0, 0, 0, 0},
        {30, 0, 30, 0},
        {-45, 0, 45, 180},
        {0, 30, 30, 90},
        {0, -30, 30, 270},
        {45, 45, std::acos(1 / std::sqrt(3.0)) * DegPerRad, 45},
        {-20, -20,
         std::acos(1 / std::sqrt(1 + 2 * std::pow(std::tan(20 * RadPerDeg), 2))) * DegPerRad, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.H << " " << c.V);
        // Each case runs in both directions, so the two conversions must invert each other to
        // within 1e-9.
        const SphericalAngles s = ProjectedToSpherical(c.H, c.V);
        EXPECT_NEAR(s.Theta, c.Theta, 1e-9);
        EXPECT_NEAR(s.Phi, c.Phi, 1e-9);
        const ProjectedAngles p = SphericalToProjected(c.Theta, c.Phi);
        EXPECT_NEAR(p.H, c.H, 1e-9);
        EXPECT_NEAR(p.V, c.V, 1e-9);
    }
    EXPECT_EQ(ProjectedToPolar(0, 0), 0.0);
    // Rounding is to the nearest 2 degrees and wraps around. 359.2 rounds to 360 and becomes 0,
    // -1.2 rounds to -2 and becomes 358, and 24.9 rounds to 24.
    EXPECT_EQ(RoundAzimuth(359.2, 2.0), 0.0);
    EXPECT_EQ(RoundAzimuth(-1.2, 2.0), 358.0);
    EXPECT_EQ(RoundAzimuth(24.9, 2.0), 24.0);
    // Model angles are limited to ±89 degrees and the azimuth rounded to 2 degrees.
    TDriver d;
    // An angle of 120 is beyond the limit, so the polar angle clamps to 89.
    d.ModelAngleA = 120.0;
    d.ModelAngleB = 0.0;
    EXPECT_NEAR(ModelDirection(d).Theta, 89.0, 1e-9);
    // The azimuth atan2(tan15°, tan30°) ≈ 24.9° rounds to 24.
    d.ModelAngleA = 30.0;
    d.ModelAngleB = 15.0;
    EXPECT_EQ(ModelDirection(d).Phi, 24.0);
}

/// A design with two drivers whose solve results vary over the grid.
struct StageTest : ::testing::Test {
    Design design;
    CollectingSink sink;
    ScratchDir dir;

    void SetUp() override {
        // Clearing the set registry keeps a set from an earlier test from affecting
        // DriverUsesOffAxisSet here.
        OffAxisSets().Reset();
        const size_t n = design.FreqGrid.size();
        // Each driver's FRD follows cosines and sines of the grid position, with different rates
        // and a shift by k, so any mix-up between drivers or bins would show. The response is the
        // product of FRD and voltage.
        for (int k = 0; k < 2; ++k) {
            TDriver& d = design.CreateDriver();
            d.FrdRe.resize(n);
            d.FrdIm.resize(n);
            d.VoltageRe.resize(n);
            d.VoltageIm.resize(n);
            d.ResponseRe.resize(n);
            d.ResponseIm.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / n;
                d.FrdRe[i] = 5000.0 * std::cos(7.0 * t + k);
                d.FrdIm[i] = 3000.0 * std::sin(11.0 * t - k);
                d.VoltageRe[i] = 0.9 - 0.5 * t;
                d.VoltageIm[i] = 0.3 * std::sin(5.0 * t + k);
                const Cpx r =
                    CpxMul(Cpx{d.FrdRe[i], d.FrdIm[i]}, Cpx{d.VoltageRe[i], d.VoltageIm[i]});
                d.ResponseRe[i] = r.re;
                d.ResponseIm[i] = r.im;
            }
        }
        // Turning UseGeoModel on and setting GeoDirty makes the first run compute. With LockDelay
        // off, the microphone distance does not turn the phase.
        design.UseGeoModel = true;
        design.GeoDirty = true;
        design.Baffle.LockDelay = false;
    }
    void TearDown() override { OffAxisSets().Reset(); }

    TDriver& Drv(int i) { return *design.Drivers[i]; }

    /// Gives driver 1 an off-axis set and chooses it.
    void UseSetForSecondDriver() {
        // WOOFER.frd together with its @30H and @-30H files forms a set. The members differ in
        // level and phase (80, 70 at 20°, 50), so the output shows which member was used.
        const std::string path = dir.Write("WOOFER.frd", FlatFrd(80, 0));
        dir.Write("WOOFER@30H.frd", FlatFrd(70, 20));
        dir.Write("WOOFER@-30H.frd", FlatFrd(50, 0));
        Drv(1).FrdFile = path;
        Drv(1).OffAxisFromFile = true;
        // The assert stops the test if the set was not recognised after the FRD load.
        ApplyOffAxisAfterFrdLoad(Drv(1), design.FreqGrid, sink);
        ASSERT_TRUE(DriverUsesOffAxisSet(Drv(1)));
    }

    // The comparison is exact rather than within a tolerance: where the geometry changes nothing,
    // the output must reproduce the responses bit for bit.
    void ExpectOutputsEqualResponses() {
        for (auto& d : design.Drivers) {
            ASSERT_EQ(d->GeoOutput.size(), d->ResponseRe.size());
            for (size_t i = 0; i < d->GeoOutput.size(); ++i) {
                ASSERT_EQ(d->GeoOutput[i].re, d->ResponseRe[i]) << i;
                ASSERT_EQ(d->GeoOutput[i].im, d->ResponseIm[i]) << i;
            }
        }
    }
};

// With default model values the stage must equal the plain copy, even while driver 1 uses its
// off-axis set.
TEST_F(StageTest, ModelWithDefaultValuesEqualsThePlainCopy) {
    UseSetForSecondDriver();
    ASSERT_TRUE(RunGeometricStage(design));
    // A successful run clears GeoDirty.
    EXPECT_FALSE(design.GeoDirty);
    ExpectOutputsEqualResponses();

    // LockDelay on at the reference microphone distance changes nothing either.
    design.Baffle.LockDelay = true;
    design.GeoDirty = true;
    ASSERT_TRUE(RunGeometricStage(design));
    ExpectOutputsEqualResponses();

    // And the plain stage with the model off.
    for (auto& d : design.Drivers)
        d->GeoOutput.clear();
    design.UseGeoModel = false;
    ASSERT_TRUE(RunGeometricStage(design));
    ExpectOutputsEqualResponses();
}

TEST_F(StageTest, MicrophoneDistanceTurnsThePhaseOnlyWhileLocked) {
    // 78.74 is twice the reference distance 39.37.
    design.Geometry.MicDistance = 78.74;
    ASSERT_TRUE(RunGeometricStage(design));
    ExpectOutputsEqualResponses(); // LockDelay off: no effect

    design.Baffle.LockDelay = true;
    design.GeoDirty = true;
    // When locked, each output keeps its magnitude and gains f·0.02658145·39.37 degrees of phase,
    // wrapped into ±180. Note that 0.02658145 equals 360/13543.28.
    ASSERT_TRUE(RunGeometricStage(design));
    for (auto& d : design.Drivers) {
        for (size_t i = 0; i < design.FreqGrid.size(); i += 7) {
            const double f = design.FreqGrid[i];
            const Polar before = CpxToPolar(Cpx{d->ResponseRe[i], d->ResponseIm[i]});
            const Polar after = CpxToPolar(d->GeoOutput[i]);
            EXPECT_NEAR(after.mag, before.mag, 1e-12 * before.mag);
            EXPECT_NEAR(AngleDiff(after.angle, before.angle + f * 0.02658145 * 39.37), 0.0, 1e-6)
                << f;
            EXPECT_GE(after.angle, -180.0);
            EXPECT_LE(after.angle, 180.0);
        }
    }

    // At exactly 1 kHz the rise is 1046.5 degrees before wrapping.
    TDriver one;
    one.ResponseRe = {std::cos(10.0 * RadPerDeg)};
    one.ResponseIm = {std::sin(10.0 * RadPerDeg)};
    // A single bin at 1 kHz with phase 10°: 10 + 1046.5117 = 1056.5117, and subtracting 3·360
    // gives -23.488, which lies inside ±180.
    ComputeGeoOutput(one, design.Baffle, design.Geometry, DataArray{1000.0});
    const Polar p = CpxToPolar(one.GeoOutput[0]);
    EXPECT_NEAR(1000.0 * MicDistancePhaseSlope * 39.37, 1046.5, 0.05);
    EXPECT_NEAR(p.angle, 10.0 + 1046.5116865 - 3 * 360.0, 1e-6);
    EXPECT_NEAR(p.mag, 1.0, 1e-12);
}

// With the direct sound suppressed and no surface switched on, every bin must be exactly zero,
// even with LockDelay on and a set in use.
TEST_F(StageTest, SuppressedDirectSoundWithoutReflectionsIsSilent) {
    UseSetForSecondDriver();
    design.Geometry.SuppressDirect = true;
    design.Baffle.LockDelay = true;
    design.Geometry.MicDistance = 100.0;
    ASSERT_TRUE(RunGeometricStage(design));
    for (auto& d : design.Drivers) {
        ASSERT_EQ(d->GeoOutput.size(), design.FreqGrid.size());
        for (const Cpx& c : d->GeoOutput) {
            ASSERT_EQ(c.re, 0.0);
            ASSERT_EQ(c.im, 0.0);
        }
    }
}

// With the direct sound suppressed, only the floor term remains. Without a floor file, each bin
// equals the source times PathFactor at distance 1e12.
TEST_F(StageTest, ReflectionsLieAbout208DbBelowTheirSource) {
    UseSetForSecondDriver();
    design.Geometry.SuppressDirect = true;
    design.Baffle.FloorOn = true;
    ASSERT_TRUE(RunGeometricStage(design));
    const DataArray& grid = design.FreqGrid;
    for (auto& d : design.Drivers) {
        for (size_t i = 0; i < grid.size(); i += 11) {
            const Cpx source{d->ResponseRe[i], d->ResponseIm[i]};
            const Cpx expected = CpxMul(source, PathFactor(1e12, 0, 0, d->Diameter, grid[i]));
            const double mag = CpxAbs(source);
            EXPECT_NEAR(d->GeoOutput[i].re, expected.re, 1e-9 * 39.37e-12 * mag);
            EXPECT_NEAR(d->GeoOutput[i].im, expected.im, 1e-9 * 39.37e-12 * mag);
            EXPECT_NEAR(20 * std::log10(CpxAbs(d->GeoOutput[i]) / mag), -208.1, 0.01);
        }
    }

    // Four surfaces add four equal terms (+12.04 dB); a floor response of -6 dB scales its own.
    design.Baffle.CeilingOn = design.Baffle.LeftWallOn = design.Baffle.RightWallOn = true;
    ASSERT_TRUE(LoadSurfaceResponse(design.Baffle, sfFloor, dir.Write("floor.frd", FlatFrd(-6, 0)),
                                    design.FreqGrid, sink));
    design.GeoDirty = true;
    ASSERT_TRUE(RunGeometricStage(design));
    const double floorLin = Linear(-6);
    const size_t i = 500;
    const double ratio =
        CpxAbs(Drv(0).GeoOutput[i]) / CpxAbs(Cpx{Drv(0).ResponseRe[i], Drv(0).ResponseIm[i]});
    // The ceiling and both walls give 3 unit terms and the floor gives Linear(-6) ≈ 0.501, so the
    // ratio is 39.37e-12·3.501.
    EXPECT_NEAR(ratio / (39.37e-12 * (3.0 + floorLin)), 1.0, 1e-9);

    // With the direct sound on, the reflections add next to nothing; suppressed, nothing at all.
    design.Geometry.SuppressDirect = false;
    design.GeoDirty = true;
    ASSERT_TRUE(RunGeometricStage(design));
    // Reflections about 1e-10 relative to the direct sound keep the real part within 1e-9, but not
    // bit-equal.
    EXPECT_NEAR(Drv(0).GeoOutput[i].re, Drv(0).ResponseRe[i], 1e-9 * CpxAbs(Drv(0).GeoOutput[i]));
    EXPECT_NE(Drv(0).GeoOutput[i].re, Drv(0).ResponseRe[i]);
    design.Geometry.SuppressReflections = true;
    design.GeoDirty = true;
    ASSERT_TRUE(RunGeometricStage(design));
    ExpectOutputsEqualResponses();
}

// Clearing the name while keeping the arrays must make the stage ignore them. The floor then
// counts as a unit term with ratio 39.37e-12, not 3.937e-12 from the -20 dB file.
TEST_F(StageTest, SurfaceNameClearedBySavingLeavesTheSurfaceWithoutResponse) {
    design.Geometry.SuppressDirect = true;
    design.Baffle.FloorOn = true;
    ASSERT_TRUE(LoadSurfaceResponse(design.Baffle, sfFloor, dir.Write("floor.frd", FlatFrd(-20, 0)),
                                    design.FreqGrid, sink));
    design.Baffle.ReflFile[sfFloor].clear(); // arrays stay, as after a design save
    ASSERT_TRUE(RunGeometricStage(design));
    const size_t i = 300;
    EXPECT_NEAR(CpxAbs(Drv(0).GeoOutput[i]) /
                    CpxAbs(Cpx{Drv(0).ResponseRe[i], Drv(0).ResponseIm[i]}),
                39.37e-12, 1e-21);
}

TEST_F(StageTest, OffAxisSetFeedsTheDirectTermFromTheModelDirection) {
    UseSetForSecondDriver();
    // The listening direction at horizontal angle -30 meets the member "@30H".
    Drv(1).ModelAngleA = -30.0;
    ASSERT_TRUE(RunGeometricStage(design));
    for (size_t i = 0; i < design.FreqGrid.size(); i += 13) {
        // The direct term uses the member's 70 dB at 20° times the driver's voltage, not the
        // solved response.
        const Cpx member = CpxFromPolar(Polar{Linear(70), 20.0});
        const Cpx expected = CpxMul(member, Cpx{Drv(1).VoltageRe[i], Drv(1).VoltageIm[i]});
        EXPECT_NEAR(Drv(1).GeoOutput[i].re, expected.re, 1e-9 * Linear(70));
        EXPECT_NEAR(Drv(1).GeoOutput[i].im, expected.im, 1e-9 * Linear(70));
    }
    // Without the set chosen the piston model applies to the solve output instead.
    Drv(1).OffAxisFromFile = false;
    design.GeoDirty = true;
    ASSERT_TRUE(RunGeometricStage(design));
    const size_t i = 600;
    // Without the set, the expected value is the response times the piston factor at the reference
    // distance and a -30 degree angle.
    const Cpx expected = CpxMul(Cpx{Drv(1).ResponseRe[i], Drv(1).ResponseIm[i]},
                                PathFactor(39.37, 0.0, -30.0, Drv(1).Diameter, design.FreqGrid[i]));
    EXPECT_NEAR(Drv(1).GeoOutput[i].re, expected.re, 1e-9 * CpxAbs(expected));
    EXPECT_NEAR(Drv(1).GeoOutput[i].im, expected.im, 1e-9 * CpxAbs(expected));
}

TEST_F(StageTest, RedrawRequestBusyFlagAndCleanState) {
    int asked = 0;
    bool allow = false;
    // The request counts its calls and returns allow, which lets the test refuse or grant the
    // redraw.
    const GeoRedrawRequest redraw = [&] {
        ++asked;
        return allow;
    };
    // When refused, the stage returns false, stays dirty and writes no output.
    EXPECT_FALSE(RunGeometricStage(design, redraw));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(design.GeoDirty);
    EXPECT_TRUE(Drv(0).GeoOutput.empty());

    allow = true;
    // A busy design makes the stage return false before it asks the view.
    design.Busy = true;
    EXPECT_FALSE(RunGeometricStage(design, redraw));
    EXPECT_EQ(asked, 1);
    design.Busy = false;

    EXPECT_TRUE(RunGeometricStage(design, redraw));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(design.GeoDirty);
    ExpectOutputsEqualResponses();

    // Nothing dirty: outputs are current, the view is not asked.
    Drv(0).ResponseRe[0] += 1.0;
    EXPECT_TRUE(RunGeometricStage(design, redraw));
    EXPECT_EQ(asked, 2);
    EXPECT_NE(Drv(0).GeoOutput[0].re, Drv(0).ResponseRe[0]);

    // The plain copy never asks the view.
    design.UseGeoModel = false;
    EXPECT_TRUE(RunGeometricStage(design, redraw));
    EXPECT_EQ(asked, 2);
    ExpectOutputsEqualResponses();
}

// Response arrays shorter than the grid read as zeros past their end. An empty ResponseRe gives
// zero real parts, and the 10-entry ResponseIm supplies its value at index 5 and zero at index
// 100.
TEST_F(StageTest, MissingSolveValuesCountAsZero) {
    Drv(0).ResponseRe.clear();
    Drv(0).ResponseIm.resize(10);
    ASSERT_TRUE(RunGeometricStage(design));
    ASSERT_EQ(Drv(0).GeoOutput.size(), design.FreqGrid.size());
    EXPECT_EQ(Drv(0).GeoOutput[5].re, 0.0);
    EXPECT_EQ(Drv(0).GeoOutput[5].im, Drv(0).ResponseIm[5]);
    EXPECT_EQ(Drv(0).GeoOutput[100].im, 0.0);
    design.UseGeoModel = false;
    ASSERT_TRUE(RunGeometricStage(design));
    // With the model off and no ResponseRe, the plain copy leaves GeoOutput empty.
    EXPECT_TRUE(Drv(0).GeoOutput.empty());
}

struct SurfaceTest : ::testing::Test {
    ScratchDir dir;
    CollectingSink sink;
    TBaffle baffle;
    // The grid starts empty, and LoadSurfaceResponse fills it.
    DataArray grid;
};

TEST_F(SurfaceTest, LoadedFileBecomesTheSurfaceResponse) {
    const std::string path = dir.Write("wall.frd", FlatFrd(-3, 45));
    ASSERT_TRUE(LoadSurfaceResponse(baffle, sfLeftWall, path, grid, sink));
    EXPECT_TRUE(sink.Messages.empty());
    // The load built a 769-point grid from nothing.
    EXPECT_EQ(grid.size(), 769u);
    EXPECT_EQ(baffle.ReflFile[sfLeftWall], path);
    ASSERT_TRUE(SurfaceHasResponse(baffle, sfLeftWall, grid.size()));
    const Polar p = CpxToPolar(Cpx{baffle.ReflRe[sfLeftWall][400], baffle.ReflIm[sfLeftWall][400]});
    EXPECT_NEAR(p.mag, Linear(-3), 1e-9);
    EXPECT_NEAR(p.angle, 45.0, 1e-9);
    // Below the first point the response is extended downwards (36 dB down at 1 Hz).
    EXPECT_NEAR(CpxAbs(Cpx{baffle.ReflRe[sfLeftWall][0], baffle.ReflIm[sfLeftWall][0]}),
                Linear(-39), 1e-9);
    // Only the loaded surface has a response, and surface index 7 is refused.
    EXPECT_FALSE(SurfaceHasResponse(baffle, sfFloor, grid.size()));
    EXPECT_FALSE(LoadSurfaceResponse(baffle, 7, path, grid, sink));
}

TEST_F(SurfaceTest, FailedLoadClearsTheSurfaceWithOneFileLoadMessage) {
    ASSERT_TRUE(
        LoadSurfaceResponse(baffle, sfFloor, dir.Write("a.frd", FlatFrd(0, 0)), grid, sink));

    const std::string missing = dir.Path("nothere.frd");
    EXPECT_FALSE(LoadSurfaceResponse(baffle, sfFloor, missing, grid, sink));
    ASSERT_EQ(sink.Messages.size(), 2u);
    // A missing file yields two messages: the loader's, naming the file stem, then the surface's,
    // with the full path. The surface's name and arrays are cleared, which drops the earlier good
    // load.
    EXPECT_EQ(sink.Messages[0], "file load error! -- nothere");
    EXPECT_EQ(sink.Messages[1], "File Load error: " + missing);
    EXPECT_TRUE(baffle.ReflFile[sfFloor].empty());
    EXPECT_TRUE(baffle.ReflRe[sfFloor].empty());
    EXPECT_TRUE(baffle.ReflIm[sfFloor].empty());

    // A file that reads but holds no usable point: the loader's own message, not twice.
    sink.Messages.clear();
    // Both points sit at 0 Hz, so nothing is usable. The surface message must come last and appear
    // exactly once, after the loader's own message.
    const std::string zero = dir.Write("zero.frd", "* only 0 Hz\n0 80 0\n0 80 0\n");
    EXPECT_FALSE(LoadSurfaceResponse(baffle, sfCeiling, zero, grid, sink));
    ASSERT_FALSE(sink.Messages.empty());
    EXPECT_EQ(sink.Messages.back(), "File Load error: " + zero);
    EXPECT_EQ(std::count(sink.Messages.begin(), sink.Messages.end(), "File Load error: " + zero),
              1);
}

} // namespace

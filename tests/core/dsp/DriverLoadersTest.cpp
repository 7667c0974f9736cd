/*
 * Tests the loaders that read FRD and ZMA text files onto a frequency grid. LoadDriverFrd and
 * LoadDriverZma fill a TDriver's complex response and its admittance, 1/Z. The polar, rectangular,
 * surface and raw loaders return their own arrays instead. The fixture provides a scratch folder
 * for written files, a CollectingSink that keeps every message, a grid that starts empty, and a
 * TDriver. The cases cover extrapolation below and above the data, the Hilbert tail defaults,
 * refused files and their messages, and real measurement files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/MessageSink.h"
#include "core/dsp/DspTestUtil.h"
#include "dsp/DerivedPhase.h"
#include "dsp/DriverLoaders.h"
#include "dsp/Resample.h"

using namespace vorn;
using vorn::test::LevelDb;
using vorn::test::PhaseDeg;
using vorn::test::ScratchDir;

namespace {

/// Index of the grid point nearest f.
size_t Near(const DataArray& grid, double f) {
    // Distance is measured as |log(grid[i]/f)|, so nearest means the smallest frequency ratio;
    // grid values and f must be positive for the logarithm to be finite.
    size_t best = 0;
    for (size_t i = 1; i < grid.size(); ++i)
        if (std::fabs(std::log(grid[i] / f)) < std::fabs(std::log(grid[best] / f)))
            best = i;
    return best;
}

bool AllFinite(const DataArray& a) {
    for (double v : a)
        if (!std::isfinite(v))
            return false;
    return true;
}

struct LoaderTest : ::testing::Test {
    ScratchDir dir;
    CollectingSink sink;
    DataArray grid;
    TDriver drv;
};

} // namespace

TEST_F(LoaderTest, DefaultsCreateTheGridAndFillIt) {
    SetDefaultResponse(drv, grid);
    SetDefaultImpedance(drv, grid);
    // Both setters share the empty grid and leave it with 769 points. The response defaults to
    // 10000 with zero phase, and the admittance defaults to 0.125, which is 8 ohm.
    ASSERT_EQ(grid.size(), 769u);
    EXPECT_EQ(drv.FrdRe, DataArray(769, 10000.0));
    EXPECT_EQ(drv.FrdIm, DataArray(769, 0.0));
    EXPECT_EQ(drv.ZmaAdmRe, DataArray(769, 0.125));
    EXPECT_EQ(drv.ZmaAdmIm, DataArray(769, 0.0));
}

TEST_F(LoaderTest, SinglePointFrdIsExtendedBelowAndContinuedAbove) {
    ASSERT_TRUE(LoadDriverFrd(drv, dir.Write("one.frd", "* one point\n100 80 0\n"), grid, sink));
    EXPECT_TRUE(sink.Messages.empty());
    // Through (0.5, 12.5, 25, 50, 100) Hz: -36 dB up to 25 Hz, -12 dB at 50 Hz.
    const DataArray f = {10, 25, 50, 200, 100};
    DataArray re, im;
    ASSERT_TRUE(SplineResample(grid, drv.FrdRe, f, re));
    ASSERT_TRUE(SplineResample(grid, drv.FrdIm, f, im));
    // Levels are read after spline resampling onto f, whose last entry is the data point at 80 dB
    // and 100 Hz. At 10 and 25 Hz the level is 36 dB lower, and at 50 Hz it is 12 dB lower.
    EXPECT_NEAR(LevelDb(re, im, 0), 44, 0.05);
    EXPECT_NEAR(LevelDb(re, im, 1), 44, 0.05);
    EXPECT_NEAR(LevelDb(re, im, 2), 68, 0.05);
    EXPECT_NEAR(LevelDb(re, im, 3), 80 + 20 * std::log10(1 + 2 * (1 - std::pow(10, -0.6))), 0.05);
    EXPECT_NEAR(LevelDb(re, im, 4), 80, 0.01);
    EXPECT_EQ(drv.HilbertHighFreq, 100000); // tail settings present: left alone
}

TEST_F(LoaderTest, TailDefaultsOnlyWhenTheUpperCornerIsZero) {
    // With HilbertHighFreq at 0, the loader replaces every tail setting: phase off, corners at 100
    // Hz and 16 kHz, slopes of 24 and 42, and delay 0. A second load with a nonzero corner keeps
    // 9000.
    drv.HilbertPhase = true;
    drv.HilbertHighFreq = 0;
    drv.HilbertDelay = 3;
    ASSERT_TRUE(LoadDriverFrd(drv, dir.Write("a.frd", "20 80\n20000 80\n"), grid, sink));
    EXPECT_FALSE(drv.HilbertPhase);
    EXPECT_EQ(drv.HilbertLowFreq, 100);
    EXPECT_EQ(drv.HilbertHighFreq, 16000);
    EXPECT_EQ(drv.HilbertLowSlope, 24);
    EXPECT_EQ(drv.HilbertHighSlope, 42);
    EXPECT_EQ(drv.HilbertDelay, 0);
    drv.HilbertHighFreq = 9000;
    ASSERT_TRUE(LoadDriverFrd(drv, dir.Path("a.frd"), grid, sink));
    EXPECT_EQ(drv.HilbertHighFreq, 9000);
}

TEST_F(LoaderTest, FrdFromTwentyHertzFallsBelowAndRunsStraightAbove) {
    ASSERT_TRUE(
        LoadDriverFrd(drv, dir.Write("w.frd", "20 90 0\n1000 90 0\n20000 90 0\n"), grid, sink));
    const DataArray f = {5, 10, 20, 50000, 100000};
    DataArray re, im;
    ASSERT_TRUE(SplineResample(grid, drv.FrdRe, f, re));
    ASSERT_TRUE(SplineResample(grid, drv.FrdIm, f, im));
    // The data start at 20 Hz. At 10 Hz the level is 12 dB lower and at 5 Hz it is 36 dB lower,
    // while above 20 kHz the flat 90 dB carries on.
    EXPECT_NEAR(LevelDb(re, im, 0), 54, 0.05);
    EXPECT_NEAR(LevelDb(re, im, 1), 78, 0.05);
    EXPECT_NEAR(LevelDb(re, im, 2), 90, 0.05);
    EXPECT_NEAR(LevelDb(re, im, 3), 90, 0.05); // flat data continue flat to 100 kHz
    EXPECT_NEAR(LevelDb(re, im, 4), 90, 0.05);
}

TEST_F(LoaderTest, FilesRunningDownwardsLoadLikeRisingOnes) {
    ASSERT_TRUE(
        LoadDriverFrd(drv, dir.Write("up.frd", "20 80 10\n200 90 -20\n2000 85 -60\n"), grid, sink));
    const DataArray up = drv.FrdRe;
    ASSERT_TRUE(
        LoadDriverFrd(drv, dir.Write("dn.frd", "2000 85 -60\n200 90 -20\n20 80 10\n"), grid, sink));
    // The same points in reverse order must give an identical FrdRe.
    EXPECT_EQ(drv.FrdRe, up);
}

TEST_F(LoaderTest, ConstantZmaGivesConstantAdmittance) {
    // ZmaFile is set before loading only to show that the loader leaves it alone. A constant 6 ohm
    // must give an admittance of 1/6 with no imaginary part at every grid point.
    drv.ZmaFile = "z";
    ASSERT_TRUE(
        LoadDriverZma(drv, dir.Write("six.zma", "10 6 0\n1000 6 0\n20000 6 0\n"), grid, sink));
    for (size_t k = 0; k < grid.size(); ++k) {
        ASSERT_NEAR(drv.ZmaAdmRe[k], 1.0 / 6.0, 1e-12);
        ASSERT_NEAR(drv.ZmaAdmIm[k], 0.0, 1e-12);
    }
    EXPECT_EQ(drv.ZmaFile, "z"); // the dialog names the file; the loader does not
}

TEST_F(LoaderTest, RefusedFilesGiveDefaultsOrKeepWhatWasThere) {
    // A refused FRD: two messages, default response, file name and off-axis use cleared.
    drv.FrdFile = "old.frd";
    drv.OffAxisFromFile = true;
    drv.FrdRe.assign(769, 5.0);
    // Duplicate 100 Hz points are refused. The reader's short message comes first, then the
    // loader's message with the full path, and the response falls back to the 10000 default.
    const std::string bad = dir.Write("bad.frd", "100 80\n100 81\n");
    EXPECT_FALSE(LoadDriverFrd(drv, bad, grid, sink));
    EXPECT_EQ(sink.Messages,
              (std::vector<std::string>{"file load error! -- bad", "File Load error: " + bad}));
    EXPECT_EQ(drv.FrdRe, DataArray(769, 10000.0));
    EXPECT_TRUE(drv.FrdFile.empty());
    EXPECT_FALSE(drv.OffAxisFromFile);

    // A file with only 0 Hz data reads but cannot be resampled: previous response kept.
    sink.Messages.clear();
    drv.FrdRe.assign(769, 5.0);
    drv.FrdFile = "old.frd";
    // A lone 0 Hz point passes the reader, so only the loader's message appears. FrdRe keeps the
    // earlier 5.0 values, but FrdFile is still cleared.
    const std::string zero = dir.Write("zero.frd", "* x\n0 80\n");
    EXPECT_FALSE(LoadDriverFrd(drv, zero, grid, sink));
    EXPECT_EQ(sink.Messages, std::vector<std::string>{"File Load error: " + zero});
    EXPECT_EQ(drv.FrdRe, DataArray(769, 5.0));
    EXPECT_TRUE(drv.FrdFile.empty());

    // A refused or unusable ZMA gives 8 ohm: a missing file, a 0 ohm file (1/Z not finite).
    for (const std::string& path : {dir.Path("none.zma"), dir.Write("short.zma", "* x\n0 8\n"),
                                    dir.Write("zero.zma", "10 0 0\n100 0 0\n")}) {
        // Each case starts from a named file and a non-default admittance, so the checks show both
        // the reset to 0.125 and the cleared name.
        drv.ZmaFile = "x.zma";
        drv.ZmaAdmRe.assign(769, 3.0);
        EXPECT_FALSE(LoadDriverZma(drv, path, grid, sink)) << path;
        EXPECT_EQ(drv.ZmaAdmRe, DataArray(769, 0.125));
        EXPECT_TRUE(drv.ZmaFile.empty());
        EXPECT_EQ(sink.Messages.back(), "File Load error: " + path);
    }

    // A refused acoustic effect keeps the previous factor.
    drv.AcouRe = {1, 2};
    EXPECT_FALSE(LoadAcousticEffect(drv, dir.Path("none.frd"), sink));
    EXPECT_EQ(drv.AcouRe, (DataArray{1, 2}));
    EXPECT_EQ(sink.Messages.back(), "File Load error: " + dir.Path("none.frd"));
}

TEST_F(LoaderTest, PrivateGridLoaders) {
    const std::string frd = dir.Write("r.frd", "20 80 -30\n1000 86 -60\n20000 70 -170\n");
    DataArray g, db, deg;
    // LoadFrdPolar builds its own grid, which must equal StandardFreqGrid, and returns level in dB
    // and phase in degrees. The nearest-point checks allow some slack for interpolation.
    ASSERT_TRUE(LoadFrdPolar(frd, g, db, deg, sink));
    ASSERT_EQ(g, StandardFreqGrid());
    EXPECT_NEAR(db[Near(g, 20)], 80, 0.3);
    EXPECT_NEAR(deg[Near(g, 1000)], -60, 1.0);

    DataArray re, im;
    // On the fixture grid, LoadSurfaceFrd must agree with the polar result point for point, with
    // the phase compared modulo 360 through AngleDiff.
    ASSERT_TRUE(LoadSurfaceFrd(frd, grid, re, im, sink));
    ASSERT_EQ(re.size(), 769u);
    for (size_t k = 0; k < grid.size(); ++k) {
        EXPECT_NEAR(LevelDb(re, im, k), db[k], 1e-9);
        EXPECT_NEAR(vorn::test::AngleDiff(PhaseDeg(re, im, k), deg[k]), 0, 1e-9);
    }
    // Off-axis members are not extended below: below 20 Hz the first segment continues.
    ASSERT_TRUE(LoadFrdRect(frd, g, re, im, sink));
    EXPECT_GT(LevelDb(re, im, Near(g, 10)), 79);

    // LoadAcousticEffect stores a -3 dB factor in AcouRe and AcouIm. Unlike LoadDriverFrd, it
    // leaves the Hilbert settings at TDriver's defaults.
    ASSERT_TRUE(LoadAcousticEffect(drv, dir.Write("ae.frd", "10 -3 0\n30000 -3 0\n"), sink));
    EXPECT_NEAR(LevelDb(drv.AcouRe, drv.AcouIm, Near(g, 1000)), -3, 1e-9);
    EXPECT_EQ(drv.HilbertHighFreq, TDriver{}.HilbertHighFreq);

    DataArray ohms;
    ASSERT_TRUE(
        LoadZmaPolar(dir.Write("z.zma", "10 8 45\n100 8 45\n10000 8 45\n"), g, ohms, deg, sink));
    EXPECT_NEAR(ohms[Near(g, 1000)], 8, 1e-9);
    EXPECT_NEAR(deg[Near(g, 1000)], 45, 1e-9);

    PointTable raw;
    ASSERT_TRUE(RawZma(dir.Path("z.zma"), raw, sink));
    EXPECT_EQ(raw.Freq, (DataArray{10, 100, 10000}));
    EXPECT_TRUE(sink.Messages.empty());

    // Surface files refused by the reader carry only the reader's message.
    DataArray keep = {1};
    // keep is passed as both re and im, and a refusal must leave it untouched. LoadFrdPolar, by
    // contrast, empties db and deg when it refuses a file.
    EXPECT_FALSE(LoadSurfaceFrd(dir.Path("none.frd"), grid, keep, keep, sink));
    EXPECT_EQ(sink.Messages, std::vector<std::string>{"file load error! -- none"});
    EXPECT_EQ(keep, DataArray{1});
    EXPECT_FALSE(LoadFrdPolar(dir.Path("none.frd"), g, db, deg, sink));
    EXPECT_TRUE(db.empty() && deg.empty());
}

// Every real measurement file loads through every loader that takes its kind, with finite
// arrays on the whole grid.
TEST_F(LoaderTest, RealMeasurementFilesLoad) {
    // Each regular file under the real-data folder, except .md notes, is read by both readers and
    // then, chosen by its extension, by every loader of its kind. Sixteen files are expected, and
    // none may produce a message.
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(VORN_REALDATA_DIR)) {
        if (!e.is_regular_file() || e.path().extension() == ".md")
            continue;
        ++files;
        const std::string path = e.path().string();
        SCOPED_TRACE(path);
        PointTable t;
        ASSERT_TRUE(ReadDataFile(path, t, sink));
        EXPECT_GT(t.size(), 100u);
        // The strict reader must accept the same files; nullptr is passed for its third argument.
        ASSERT_TRUE(ReadDataFileStrict(path, t, nullptr, sink));
        TDriver d;
        if (e.path().extension() == ".zma") {
            ASSERT_TRUE(LoadDriverZma(d, path, grid, sink));
            ASSERT_TRUE(LoadDriverZmaDerived(d, path, grid, sink));
            EXPECT_TRUE(AllFinite(d.ZmaAdmRe) && AllFinite(d.ZmaAdmIm));
            for (size_t k = 0; k < grid.size(); ++k) {
                const double deg = PhaseDeg(d.ZmaAdmRe, d.ZmaAdmIm, k);
                ASSERT_LE(std::fabs(deg), 89.91 + 1e-6); // admittance angle = -impedance angle
            }
        } else {
            ASSERT_TRUE(LoadDriverFrd(d, path, grid, sink));
            // LoadDriverFrdDerived takes its tail settings through TailsOf(d), from the driver
            // just loaded.
            ASSERT_TRUE(LoadDriverFrdDerived(d, path, grid, TailsOf(d), sink));
            EXPECT_TRUE(AllFinite(d.FrdRe) && AllFinite(d.FrdIm));
            DataArray g, db, deg, re, im;
            ASSERT_TRUE(LoadFrdPolar(path, g, db, deg, sink));
            ASSERT_TRUE(LoadFrdRect(path, g, re, im, sink));
            ASSERT_TRUE(LoadSurfaceFrd(path, grid, re, im, sink));
            ASSERT_TRUE(LoadAcousticEffect(d, path, sink));
        }
        // A fresh TDriver has only one kind loaded, so the two grid-length arrays together hold
        // exactly one 769-point array.
        EXPECT_EQ(d.FrdRe.size() + d.ZmaAdmRe.size(), 769u);
    }
    EXPECT_EQ(files, 16);
    EXPECT_TRUE(sink.Messages.empty()) << sink.Messages.front();
}

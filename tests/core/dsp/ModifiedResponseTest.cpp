/*
 * Checks that ModifiedDriverResponse combines a driver's own response, its acoustic effect, gain,
 * polarity and delay into dB and degree arrays on the standard grid. It also checks that
 * SaveModifiedDriverResponse writes a header plus one text line per grid point, and that companion
 * impedance files are named and found without regard to case. KnownResponse builds spectra whose
 * level and phase are simple functions of log10(f), so each expected value can be written directly
 * in closed form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/dsp/DspTestUtil.h"
#include "dsp/CompanionZma.h"
#include "dsp/FrdZma.h"
#include "dsp/ModifiedResponse.h"

using namespace vorn;
using vorn::test::AngleDiff;
using vorn::test::ReadAll;
using vorn::test::ScratchDir;

namespace {

/// A response of known level and phase at every grid point: 85 dB falling 1 dB per decade,
/// phase rising 10 degrees per decade from -170.
void KnownResponse(const DataArray& grid, DataArray& re, DataArray& im, double baseDb) {
    re.resize(grid.size());
    im.resize(grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        // Level falls 1 dB per decade from baseDb; e.g. with baseDb 85 at 100 Hz, db = 85 - 2 =
        // 83, and the phase below is -170 + 20 = -150 degrees.
        const double db = baseDb - std::log10(grid[k]);
        const double deg = -170.0 + 10.0 * std::log10(grid[k]);
        // Decibels back to linear magnitude (20 log10 convention), so 83 dB gives a magnitude of
        // about 14125.
        const double mag = std::pow(10.0, db / 20.0);
        re[k] = mag * std::cos(deg * RadPerDeg);
        im[k] = mag * std::sin(deg * RadPerDeg);
    }
}

} // namespace

// Multiplying complex responses adds their levels in dB and their phases in degrees, so each
// case's expectation is a plain sum of the enabled terms.
TEST(ModifiedResponse, EachModificationAddsToLevelAndPhase) {
    const DataArray grid = StandardFreqGrid();
    struct Case {
        const char* name;
        bool ownResponse, effect, inverted;
        double gain, delay;
    } cases[] = {
        {"default response as it is", false, false, false, 1.0, 0.0},
        {"measured response", true, false, false, 1.0, 0.0},
        {"gain of 6 dB", true, false, false, std::pow(10.0, 6.0 / 20.0), 0.0},
        {"inverted", true, false, true, 1.0, 0.0},
        {"1 ms delay", true, false, false, 1.0, 0.001},
        {"acoustic effect", true, true, false, 1.0, 0.0},
        {"everything at once", true, true, true, 0.5, -0.0002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDriver drv;
        if (c.ownResponse)
            KnownResponse(grid, drv.FrdRe, drv.FrdIm, 85.0);
        if (c.effect)
            KnownResponse(grid, drv.AcouRe, drv.AcouIm, 3.0);
        drv.Inverted = c.inverted;
        drv.Gain = c.gain;
        drv.Delay = c.delay;
        DataArray db, deg;
        ModifiedDriverResponse(drv, grid, db, deg);
        ASSERT_EQ(db.size(), grid.size());
        ASSERT_EQ(deg.size(), grid.size());
        // Every 16th grid point is checked, which is enough to cover the whole frequency range.
        for (size_t k = 0; k < grid.size(); k += 16) {
            const double f = grid[k];
            // With no own response the flat default of 80 dB and 0 degrees is the starting point.
            double wantDb = c.ownResponse ? 85.0 - std::log10(f) : 80.0;
            double wantDeg = c.ownResponse ? -170.0 + 10.0 * std::log10(f) : 0.0;
            if (c.effect) {
                wantDb += 3.0 - std::log10(f);
                wantDeg += -170.0 + 10.0 * std::log10(f);
            }
            // Gain is linear: 10^(6/20) returns exactly +6 dB, and 0.5 gives about -6.02 dB.
            wantDb += 20.0 * std::log10(c.gain);
            // Inversion adds 180 degrees; a delay of 1 ms subtracts 360 degrees at 1 kHz, and the
            // negative delay of the last case adds phase instead.
            wantDeg += (c.inverted ? 180.0 : 0.0) - 360.0 * f * c.delay;
            EXPECT_NEAR(db[k], wantDb, 1e-9) << f;
            // The output is wrapped into -180..180, so phases are compared modulo 360 rather than
            // directly.
            EXPECT_NEAR(AngleDiff(deg[k], wantDeg), 0.0, 1e-6) << f;
            EXPECT_GE(deg[k], -180.0);
            EXPECT_LE(deg[k], 180.0);
        }
    }
}

TEST(ModifiedResponse, ArraysOffTheGridCountAsNone) {
    const DataArray grid = StandardFreqGrid();
    TDriver drv;
    // Lengths 10 and 5 do not match the grid, so both arrays are ignored; had the acoustic array
    // counted, its magnitude of 100 would add 40 dB.
    drv.FrdRe.assign(10, 1.0); // not a grid spectrum: the flat default is written
    drv.FrdIm.assign(10, 0.0);
    drv.AcouRe.assign(5, 100.0);
    drv.AcouIm.assign(5, 0.0);
    DataArray db, deg;
    ModifiedDriverResponse(drv, grid, db, deg);
    ASSERT_EQ(db.size(), grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        EXPECT_DOUBLE_EQ(db[k], 80.0);
        EXPECT_DOUBLE_EQ(deg[k], 0.0);
    }
}

TEST(ModifiedResponse, FileHasTheHeaderAndOneLinePerGridPoint) {
    ScratchDir dir;
    const DataArray grid = StandardFreqGrid();
    TDriver drv;
    drv.FrdFile = "/data/speakers/woofer.frd";
    // A magnitude of 10000 is 20*log10(10000) = 80 dB at 0 degrees, so each written line carries
    // 80 and 0.
    drv.FrdRe.assign(grid.size(), 10000.0);
    drv.FrdIm.assign(grid.size(), 0.0);
    const std::string path = dir.Path("mod.frd");
    ASSERT_TRUE(SaveModifiedDriverResponse(drv, grid, path));
    const std::string text = ReadAll(path);
    // Only the file's base name appears in the header, not its folder.
    const std::string header = "*** created from modification of data in file \"woofer.frd\"\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    EXPECT_EQ(text.substr(header.size(), 13), "1 80 0\n1.0151");
    size_t lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    // One line for the header plus one per grid frequency.
    EXPECT_EQ(lines, grid.size() + 1);
    // A folder cannot be written over: false, nothing left behind.
    EXPECT_FALSE(SaveModifiedDriverResponse(drv, grid, dir.Folder().string()));
}

TEST(CompanionZma, NameAndCaseInsensitiveLookup) {
    // The base name is upper-cased, everything from the first ".FRD" onward is dropped without
    // regard to case, and a lower-case ".zma" is appended; other extensions are kept.
    EXPECT_EQ(CompanionZmaName("/a/b/woofer.frd"), "WOOFER.zma");
    EXPECT_EQ(CompanionZmaName("/a/b/Woofer.Frd"), "WOOFER.zma");
    EXPECT_EQ(CompanionZmaName("/a/b/woofer.txt"), "WOOFER.TXT.zma");
    // Cut before the first ".FRD", wherever it is in the name.
    EXPECT_EQ(CompanionZmaName("/a/b.frd/x.frd.old.frd"), "X.zma");

    ScratchDir dir;
    const std::string frd = dir.Write("woofer.frd", "100 80 0\n200 80 0\n");
    EXPECT_EQ(FindCompanionZma(frd), "");
    const std::string zma = dir.Write("WOOFER.Zma", "100 8 0\n200 8 0\n");
    // Found although the case on disk differs from the generated name.
    EXPECT_EQ(FindCompanionZma(frd), zma);
    dir.Write("tweeter.txt.ZMA", "100 8 0\n200 8 0\n");
    // The lookup ignores case on both sides and returns the file's name as it is actually stored.
    EXPECT_EQ(FindCompanionZma(dir.Path("TWEETER.TXT")), dir.Path("tweeter.txt.ZMA"));
    // A folder of that name is no companion.
    std::filesystem::create_directory(dir.Folder() / "mid.zma");
    EXPECT_EQ(FindCompanionZma(dir.Path("mid.frd")), "");
    EXPECT_EQ(FindCompanionZma(dir.Path("nosuchfolder/woofer.frd")), "");
}

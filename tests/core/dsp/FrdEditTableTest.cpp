/*
 * Tests the frequency-response edit table against hand-worked values. Tables are built with
 * TableOf and then changed through Insert, AddGain, AddDelay, InvertPolarity, DeleteRange,
 * ApplyDerivedPhase and LoadOntoGrid, and each result is read back through Rows(). The free
 * functions on top of the table are checked too: ComputeEditorCurves turns a table into grid
 * curves, SaveEditorCurves writes them and ReadDataFileStrict reads them back, and RangeLimitText
 * formats a frequency limit. Failing calls are expected to report through the sink and leave the
 * table or file as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/MessageSink.h"
#include "core/dsp/DspTestUtil.h"
#include "dsp/FrdEditTable.h"
#include "dsp/FrdZma.h"

namespace vorn {
namespace {

using test::AngleDiff;

// Builds each table through Insert, so the rising order and the rule that replaces an equal
// frequency hold here just as they do in the editor.
FrdEditTable TableOf(std::initializer_list<EditorPoint> points) {
    FrdEditTable t;
    for (const EditorPoint& p : points)
        t.Insert(p.Freq, p.Mag, p.Phase);
    return t;
}

TEST(FrdEditTableTest, InsertKeepsRisingOrderAndReplacesAnEqualFrequency) {
    FrdEditTable t = TableOf({{2000, 80, 10}, {500, 90, 20}});
    EXPECT_EQ(t.Insert(1000, 85, 30), 1u);
    // This frequency rounds to the same 8-digit cell text as 1000, so row 1 is overwritten and the
    // size stays 3; the inserts of 5000 and 20 then bring it to 5.
    EXPECT_EQ(t.Insert(1000.000000001, 70, -40), 1u); // the same cell text: replaced
    EXPECT_EQ(t.Insert(5000, 60, 0), 3u);
    EXPECT_EQ(t.Insert(20, 60, 0), 0u);
    ASSERT_EQ(t.size(), 5u);
    const double freqs[] = {20, 500, 1000, 2000, 5000};
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t.Rows()[i].Freq, freqs[i]);
    EXPECT_EQ(t.Rows()[2].Mag, 70);
    EXPECT_EQ(t.Rows()[2].Phase, -40);
    // Cells hold 8 significant digits at most.
    t.Insert(123.456789123, 1.23456789123, 0);
    // The new row falls between 20 and 500, at index 1. Its frequency and magnitude are cut to 8
    // significant digits.
    EXPECT_EQ(EditorCellText(t.Rows()[1].Freq), "123.45679");
    EXPECT_EQ(EditorCellText(t.Rows()[1].Mag), "1.2345679");
}

TEST(FrdEditTableTest, GainDelayAndPolarityAgainstHandValues) {
    FrdEditTable t = TableOf({{100, 90, 0}, {1000, 80, -170}, {2500, 70, 100}});
    t.AddGain(3);
    // Gain steps add up: +3 then -2 gives +1 dB, so 90 becomes 91 and 70 becomes 71.
    t.AddGain(-2); // 0 -> 3 -> 1 dB on the spinner
    EXPECT_EQ(t.Rows()[0].Mag, 91);
    EXPECT_EQ(t.Rows()[2].Mag, 71);

    // The shift is -360*f*t degrees. At 1 kHz that is -36, so -170 becomes -206, which wraps to
    // 154; at 2.5 kHz, 100 - 90 = 10.
    t.AddDelay(0.0001); // 3.6 deg at 100 Hz, 36 at 1 kHz, 90 at 2.5 kHz
    EXPECT_NEAR(t.Rows()[0].Phase, -3.6, 1e-9);
    EXPECT_NEAR(t.Rows()[1].Phase, 154, 1e-9); // -206 wrapped
    EXPECT_NEAR(t.Rows()[2].Phase, 10, 1e-9);

    // Adds 180 and wraps: -3.6 gives 176.4, 154 gives 334 and so -26, and 10 gives 190 and so
    // -170.
    t.InvertPolarity();
    EXPECT_NEAR(t.Rows()[0].Phase, 176.4, 1e-9);
    EXPECT_NEAR(t.Rows()[1].Phase, -26, 1e-9);
    EXPECT_NEAR(t.Rows()[2].Phase, -170, 1e-9);
}

TEST(FrdEditTableTest, DeleteRangeIsInclusiveInEitherOrder) {
    FrdEditTable t = TableOf({{100, 1, 0}, {200, 2, 0}, {300, 3, 0}, {400, 4, 0}});
    // The bounds are given high first and both ends count, so 200 and 300 go and the call returns
    // 2.
    EXPECT_EQ(t.DeleteRange(300, 200), 2u);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.Rows()[0].Freq, 100);
    EXPECT_EQ(t.Rows()[1].Freq, 400);
    // No row lies strictly between 100 and 400, so nothing is deleted.
    EXPECT_EQ(t.DeleteRange(101, 399), 0u);
    EXPECT_EQ(t.DeleteRange(1, 100000), 2u);
    EXPECT_TRUE(t.empty());
}

// A first-order high-pass at 100 Hz is minimum phase: 90 - atan(f/100) degrees. As impedance,
// 6 ohms in series with 1 mH is minimum phase too: atan(2*pi*f*0.001/6).
TEST(FrdEditTableTest, DerivedPhaseFollowsMinimumPhaseSystems) {
    FrdEditTable hp, zma;
    for (double f = 1; f <= 100000; f *= 1.1) {
        // The magnitude is 90 dB plus the high-pass level. The phase column is filled with 33,
        // which the derivation must overwrite.
        hp.Insert(f, 90 + 20 * std::log10((f / 100) / std::hypot(1, f / 100)), 33);
        zma.Insert(f, std::hypot(6, TwoPi * f * 0.001), 33);
    }
    FrdEditTable plain = hp, inverted = hp, delayed = hp, zmaInverted = zma;
    // The first flag selects impedance mode, the second inverts and the last is the delay in
    // seconds. The test expects impedance mode to ignore both the invert and the delay.
    ASSERT_TRUE(plain.ApplyDerivedPhase(false, false, 0));
    ASSERT_TRUE(inverted.ApplyDerivedPhase(false, true, 0));
    ASSERT_TRUE(delayed.ApplyDerivedPhase(false, false, 0.0001));
    ASSERT_TRUE(zma.ApplyDerivedPhase(true, false, 0.0001));
    ASSERT_TRUE(zmaInverted.ApplyDerivedPhase(true, true, 0));
    for (size_t i = 0; i < hp.size(); ++i) {
        const double f = hp.Rows()[i].Freq;
        const double p = plain.Rows()[i].Phase;
        EXPECT_EQ(plain.Rows()[i].Mag, hp.Rows()[i].Mag);
        // The table's magnitude is continued flat outside 1 Hz..100 kHz, which bends the phase
        // near those ends; between them the phase is the analytic one.
        if (f >= 100 && f <= 20000) {
            EXPECT_NEAR(p, 90 - std::atan(f / 100) * DegPerRad, 1.0) << f;
        }
        if (f >= 20 && f <= 2000) {
            EXPECT_NEAR(zma.Rows()[i].Phase, std::atan(TwoPi * f * 0.001 / 6) * DegPerRad, 1.5)
                << f;
        }
        EXPECT_NEAR(std::fabs(AngleDiff(inverted.Rows()[i].Phase, p)), 180, 1e-4) << f;
        // A 0.0001 s delay is 360*0.0001 = 0.036 degrees of lag per hertz.
        EXPECT_NEAR(AngleDiff(delayed.Rows()[i].Phase - p, -0.036 * f), 0, 1e-4) << f;
        EXPECT_EQ(zmaInverted.Rows()[i].Phase, zma.Rows()[i].Phase) << f; // no invert, no delay
    }
    // Two rows are too few to derive a phase, so the call fails and the old phases of 5 stay.
    FrdEditTable two = TableOf({{100, 90, 5}, {200, 90, 5}});
    EXPECT_FALSE(two.ApplyDerivedPhase(false, false, 0));
    EXPECT_EQ(two.Rows()[0].Phase, 5);
}

TEST(FrdEditTableTest, LoadOntoGridSplinesUnwrappedPhaseAndKeepsTheTableOnFailure) {
    const DataArray grid = StandardFreqGrid();
    // The phase is wrapped to +-180 here, so the loader has to unwrap it before splining, or the
    // fit would jump at each wrap.
    PointTable file; // a straight magnitude and a phase falling 1.2 deg/Hz, given wrapped
    for (double f : {100.0, 200.0, 300.0, 400.0}) {
        file.Freq.push_back(f);
        file.Mag.push_back(80 + 0.01 * f);
        file.Phase.push_back(WrapTo(180, -1.2 * (f - 100)));
    }
    // The row already in the table is replaced by one row for each grid point.
    FrdEditTable t = TableOf({{1000, 1, 1}});
    CollectingSink sink;
    ASSERT_TRUE(t.LoadOntoGrid(file, grid, sink));
    ASSERT_EQ(t.size(), grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        const EditorPoint& r = t.Rows()[k];
        // Frequencies are stored as cell values, that is, rounded to the cell precision, not as
        // the raw grid values.
        ASSERT_EQ(r.Freq, EditorCellValue(grid[k]));
        ASSERT_NEAR(r.Mag, 80 + 0.01 * grid[k], 1e-6 * std::max(1.0, r.Mag)) << grid[k];
        ASSERT_NEAR(AngleDiff(r.Phase, -1.2 * (grid[k] - 100)), 0, 1e-4) << grid[k];
    }
    EXPECT_TRUE(sink.Messages.empty());

    FrdEditTable kept = TableOf({{1000, 1, 1}, {2000, 2, 2}});
    // An empty file cannot be fitted. The call reports a message and the two-row table stays as it
    // was.
    EXPECT_FALSE(kept.LoadOntoGrid(PointTable{}, grid, sink));
    EXPECT_EQ(sink.Messages, std::vector<std::string>{"Math error during curve fitting!"});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.Rows()[1].Mag, 2);
}

TEST(FrdEditTableTest, CurvesNeedThreeRowsAndShowPointsOutsideTheGrid) {
    const DataArray grid = StandardFreqGrid();
    CollectingSink sink;
    EditorCurves c;
    // Only two rows, and three are needed, so the call fails and the curves stay empty.
    FrdEditTable t = TableOf({{0.5, 70, 170}, {1000, 80, -170}});
    EXPECT_FALSE(ComputeEditorCurves(t, grid, c, sink));
    EXPECT_TRUE(c.empty());

    // 0.5 Hz is below the grid and 200 kHz is above it, so Below and Above each get the grid
    // endpoint plus one table point.
    t.Insert(200000, 90, 150);
    ASSERT_TRUE(ComputeEditorCurves(t, grid, c, sink));
    ASSERT_EQ(c.Mag.size(), grid.size());
    ASSERT_EQ(c.Phase.size(), grid.size());
    // Below: the table's unwrapped phase up to the grid's first point.
    ASSERT_EQ(c.Below.size(), 2u);
    EXPECT_EQ(c.Below.Freq[0], 0.5);
    EXPECT_EQ(c.Below.Phase[0], 170);
    EXPECT_EQ(c.Below.Freq[1], grid.front());
    EXPECT_EQ(c.Below.Mag[1], c.Mag.front());
    // Above: from the grid's last point, phases wrapped (150 unwrapped is -210, wrapped 150).
    ASSERT_EQ(c.Above.size(), 2u);
    EXPECT_EQ(c.Above.Freq[0], grid.back());
    EXPECT_EQ(c.Above.Phase[0], c.Phase.back());
    EXPECT_EQ(c.Above.Freq[1], 200000);
    // The unwrapped -210 is wrapped back to 150 here.
    EXPECT_NEAR(c.Above.Phase[1], 150, 1e-9);
    // Up to 1 kHz the spline runs from 170 to 190 degrees (the unwrapped -170) without
    // overshoot, and the magnitude from 70 to 80 dB; splining the wrapped phase would pass 0.
    for (size_t k = 0; k < grid.size() && grid[k] <= 1000; ++k) {
        EXPECT_GE(std::fabs(c.Phase[k]), 170 - 1e-9) << grid[k];
        EXPECT_GE(c.Mag[k], 70 - 1e-9) << grid[k];
        EXPECT_LE(c.Mag[k], 80 + 1e-9) << grid[k];
    }
    EXPECT_TRUE(sink.Messages.empty());
}

TEST(FrdEditTableTest, SavedCurvesReadBackAndAFailedSaveKeepsTheOldFile) {
    test::ScratchDir dir;
    const DataArray grid = StandardFreqGrid();
    FrdEditTable t = TableOf({{10, 6, 0}, {1000, 8, 45}, {20000, 30, 80}});
    CollectingSink sink;
    EditorCurves c;
    ASSERT_TRUE(ComputeEditorCurves(t, grid, c, sink));
    const std::string path = dir.Path("made.zma");
    // The same flag chooses the header that EditorFileHeader(true) gives back when the file is
    // read.
    ASSERT_TRUE(SaveEditorCurves(c, grid, true, path));
    PointTable back;
    std::vector<std::string> header;
    ASSERT_TRUE(ReadDataFileStrict(path, back, &header, sink));
    EXPECT_EQ(header, EditorFileHeader(true));
    ASSERT_EQ(back.size(), grid.size());
    for (size_t k = 0; k < grid.size(); k += 50) {
        EXPECT_NEAR(back.Freq[k], grid[k], 1e-5 + 1e-7 * grid[k]); // 5 decimals, 8 digits
        EXPECT_NEAR(back.Mag[k], c.Mag[k], 1e-3);
        EXPECT_NEAR(back.Phase[k], c.Phase[k], 1e-2);
    }
    const std::string before = test::ReadAll(path);
    EditorCurves none;
    // Empty curves and a missing folder must both fail, and the file saved earlier must stay byte
    // for byte the same.
    EXPECT_FALSE(SaveEditorCurves(none, grid, true, path));
    EXPECT_FALSE(SaveEditorCurves(c, grid, false, dir.Path("no/such/folder/x.frd")));
    EXPECT_EQ(test::ReadAll(path), before);
}

TEST(FrdEditTableTest, RangeLimitTextUsesPrefixLetters) {
    // Values of 1000 and up are divided by 1000 and marked " k"; smaller ones keep a trailing
    // space and no letter.
    EXPECT_EQ(RangeLimitText(1500), "1.5 k");
    EXPECT_EQ(RangeLimitText(100), "100 ");
    EXPECT_EQ(RangeLimitText(12345.678), "12.345678 k");
    EXPECT_EQ(RangeLimitText(100000), "100 k");
}

} // namespace
} // namespace vorn

/*
 * Builds a notch block from a header with six variable slots and a sheet holding a resistor,
 * capacitor, inductor, ground, two wires and a label, then writes it as a block file relative to a
 * centre point. Reading the file back must give the same header, positions shifted by that centre
 * and the part fields, and placing the read block on a new design and writing it again must
 * reproduce the file byte for byte. Other tests read an older layout without a revision line, feed
 * truncated and edited texts that must fail with an error text, check the font-free label
 * estimate, and evaluate a placed block before a design-file round trip.
 */
#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "files/BlockFile.h"
#include "files/DesignFile.h"
#include "files/LabelSizeEstimate.h"
#include "model/BlockEdit.h"
#include "model/BlockEval.h"

namespace vorn::test {
namespace {

/// A block being designed: header plus a sheet with a part of each type, a ground, two wires
/// and a label.
struct BlockSheet {
    // Slots 1 and 5 stay unnamed; slot 3 alone uses sm12345, which the read-back checks through
    // VarStepMode[3].
    TSubCkt Header;
    Design Sheet;
    BlockSheet() {
        Header.Title = "Notch";
        Header.Expression[0] = "1/(2*pi*F0*sqrt(L*C))";
        Header.VarName = {"K", "", "F0", "Q", "Depth", ""};
        Header.VarHint = {"", "", "centre frequency", "quality", "depth in dB", ""};
        Header.VarValue = {1, 0, 2500, 2, 6, 0};
        Header.VarStepMode = {smLog, smLog, smLog, sm12345, smLog, smLog};
        // Parts are created as resistor, capacitor, inductor, and the reader returns them in that
        // order as Parts[0..2]. With centre (100, 52) the resistor at (100, 50) is written as (0,
        // -2).
        TPart& r = Sheet.CreatePart(ptResistor);
        Sheet.SetPosition(r, {100, 50});
        SetPartValue(r, 4.7);
        r.Equation1 = "Depth*0.5";
        r.Equation2 = "10";
        TPart& c = Sheet.CreatePart(ptCapacitor);
        c.IsHorizontal = false;
        Sheet.SetPosition(c, {106, 53});
        // The leading blank is written trimmed, so the read-back compares against "F0*Q".
        c.Equation1 = " F0*Q"; // trimmed on saving
        c.PartNumber = "MKP-22";
        TPart& l = Sheet.CreatePart(ptInductor);
        Sheet.SetPosition(l, {94, 53});
        l.ValueState = vsShort;
        l.StepMode = smmPC1;
        Sheet.CreateGround();
        Sheet.SetPosition(*Sheet.Grounds.back(), {100, 58});
        Sheet.CreateWire({97, 50}, {94, 50});
        Sheet.CreateWire({103, 50}, {106, 50});
        TStext& t = Sheet.CreateText("notch");
        t.FontSize = 10;
        t.Color = 42;
        // The 30 by 10 size given here equals what FixedMeasure reports for "notch", so the label
        // written again after placing matches the first file.
        Sheet.SetPosition(t, {100, 45}, 30, 10);
    }
};

// Six pixels per character and a fixed height of 10, ignoring the zoom, so label sizes do not
// depend on installed fonts.
TextSize FixedMeasure(const TStext& t, int) {
    return TextSize{int(t.Text.size()) * 6, 10};
}

TEST(BlockFile, WrittenBlockReadsBackAroundItsCentre) {
    FileScratch s;
    BlockSheet b;
    const TPoint centre{100, 52};
    const std::string path = s.Path("blk/notch.vcb");
    CollectingSink sink;
    ASSERT_TRUE(WriteBlockFile(path, b.Header, b.Sheet, centre, sink));
    const std::string text = ReadAll(path);
    const std::vector<std::string_view> lines = SplitLines(text);
    ASSERT_GT(lines.size(), 28u);
    // The header lines come first, then the "rev 1" line, step-mode lines, and the parts section
    // with its count and 12 lines per part.
    EXPECT_EQ(lines[3], "  K //Variable #0");
    EXPECT_EQ(lines[5], "  1 //VarValue #0");
    EXPECT_EQ(lines[21], "rev 1");
    EXPECT_EQ(lines[22], "  0    //step mpde (0=Log)");
    EXPECT_EQ(lines[25], "  1    //step mpde (0=Log)");
    EXPECT_EQ(lines[28], "3 //Passives");
    EXPECT_EQ(lines[29], "12 //Lines Per Passive");
    EXPECT_EQ(lines[30], " 0 //PartType");
    // Positions are relative to the centre: X 100 - 100 = 0, Y 50 - 52 = -2.
    EXPECT_EQ(lines[35], "  0 //position X");
    EXPECT_EQ(lines[36], "  -2 //position Y");

    TSubCkt r;
    // The record starts with one part so the test can show that reading replaces earlier members:
    // afterwards both lists hold exactly the three read parts.
    r.OwnedParts.push_back(std::make_unique<TPart>()); // previous members are freed
    r.Parts.push_back(r.OwnedParts.back().get());
    // Index 3 is stamped on each read part and ground as its SubcktIndex; FixedMeasure and zoom 10
    // size the label.
    ASSERT_TRUE(ReadBlockFile(path, r, 3, sink, FixedMeasure, 10));
    EXPECT_TRUE(sink.Messages.empty());
    EXPECT_EQ(r.Title, "Notch");
    EXPECT_EQ(r.Expression[0], b.Header.Expression[0]);
    EXPECT_EQ(r.VarName, b.Header.VarName);
    EXPECT_EQ(r.VarHint, b.Header.VarHint);
    EXPECT_EQ(r.VarValue, b.Header.VarValue);
    EXPECT_EQ(r.VarStepMode[3], sm12345);
    EXPECT_EQ(r.VarStepMode[2], smLog);
    ASSERT_EQ(r.Parts.size(), 3u);
    ASSERT_EQ(r.OwnedParts.size(), 3u);
    EXPECT_EQ(r.Parts[0], r.OwnedParts[0].get());
    const TPart& rr = *r.Parts[0];
    EXPECT_EQ(rr.Pos, (TPoint{0, -2}));
    // Pins follow from the shifted position: the horizontal resistor at (0, -2) has Pin1 three
    // units to its left.
    EXPECT_EQ(rr.Pin1, (TPoint{-3, -2}));
    EXPECT_EQ(rr.SubcktIndex, 3);
    EXPECT_EQ(rr.RefDes, 0);
    EXPECT_DOUBLE_EQ(rr.Value, 4.7);
    EXPECT_DOUBLE_EQ(rr.ActualValue, 4.7);
    // The admittance is computed from the value while reading: 1 / 4.7.
    EXPECT_NEAR(rr.Admittance.re, 1 / 4.7, 1e-15);
    EXPECT_EQ(rr.Equation1, "Depth*0.5");
    EXPECT_EQ(rr.Equation2, "10");
    const TPart& rc = *r.Parts[1];
    EXPECT_FALSE(rc.IsHorizontal);
    // The vertical capacitor at (106, 53) lands at (6, 1), and its second pin is three units
    // below, at (6, 4).
    EXPECT_EQ(rc.Pin2, (TPoint{6, 4}));
    EXPECT_EQ(rc.PartNumber, "MKP-22");
    EXPECT_EQ(rc.Equation1, "F0*Q");
    // ESR and tolerance were never set on the sheet, yet both read back as 0.05.
    EXPECT_DOUBLE_EQ(rc.ESR, 0.05);
    EXPECT_DOUBLE_EQ(rc.ManufTolerance, 0.05);
    EXPECT_EQ(r.Parts[2]->ValueState, vsShort);
    EXPECT_EQ(r.Parts[2]->StepMode, smmPC1);
    ASSERT_EQ(r.Grounds.size(), 1u);
    EXPECT_EQ(r.Grounds[0]->Pos, (TPoint{0, 6}));
    EXPECT_EQ(r.Grounds[0]->SubcktIndex, 3);
    ASSERT_EQ(r.Wires.size(), 2u);
    EXPECT_EQ(r.Wires[1]->End2, (TPoint{6, -2}));
    ASSERT_EQ(r.Texts.size(), 1u);
    const TStext& t = *r.Texts[0];
    EXPECT_EQ(t.Text, "notch");
    EXPECT_EQ(t.Color, 42);
    EXPECT_EQ(t.FontSize, 10);
    // Bounds from the measured 30 by 10 pixels at zoom 10 around (0, -7).
    EXPECT_EQ(t.Bounds, (TRect{-1, -7, 2, -6}));

    // Placed and written again from the sheet, the block gives the same file.
    Design placed;
    // Bounds must be computed before placing, and adding RefPoint to the centre puts the parts
    // back where they were on the sheet.
    ComputeBlockBounds(r);
    PlaceBlock(placed, r, -1, {centre.X + r.RefPoint.X, centre.Y + r.RefPoint.Y}, false,
               FixedMeasure);
    const std::string again = s.Path("blk/again.vcb");
    ASSERT_TRUE(WriteBlockFile(again, b.Header, placed, centre, sink));
    // The whole text must match, not just the parsed fields.
    EXPECT_EQ(ReadAll(again), text);
}

TEST(BlockFile, OldFileWithoutRevisionLine) {
    // A title line and two more lines, then six variables of three lines each (name, hint, value),
    // with no revision line and no step-mode lines.
    std::string text = "Old\r\n\r\n\r\n";
    for (int k = 0; k < 6; ++k)
        text += "  V" + std::to_string(k) + " //Variable #\r\nhint\r\n  " + std::to_string(k) +
                ".5 //VarValue #\r\n";
    text += "1 //Passives\r\n12 //L\r\n 1 //PartType\r\n   //Part#\r\n  1E-5 //Value\r\n"
            "  0.1 //ESR\r\n  100 //Rating\r\n  -2 //X\r\n  1 //Y\r\n  T  //H\r\n  3 //S\r\n"
            "  1 //V\r\n   V2*1E-6\r\n\r\n"
            "0 //Grounds\r\n2 //L\r\n1 //Wires\r\n4 //L\r\n 0 //\r\n 0 //\r\n 4 //\r\n 0 //\r\n"
            "0 //Texts\r\n5 //L\r\n";
    TSubCkt r;
    std::string error;
    // Index -1 marks the parts as belonging to no block; no measure function is given, and the
    // error text is returned for the failure message.
    ASSERT_TRUE(ReadBlockText(text, r, -1, {}, 10, &error)) << error;
    // Without the revision line every variable's step mode falls back to smLog.
    for (uint8_t m : r.VarStepMode)
        EXPECT_EQ(m, smLog);
    EXPECT_DOUBLE_EQ(r.VarValue[4], 4.5);
    EXPECT_EQ(r.VarName[5], "V5");
    ASSERT_EQ(r.Parts.size(), 1u);
    // In this layout part type 1 reads as a capacitor.
    EXPECT_EQ(r.Parts[0]->PartType, ptCapacitor);
    EXPECT_DOUBLE_EQ(r.Parts[0]->Value, 1e-5);
    EXPECT_EQ(r.Parts[0]->Equation1, ""); // began with a blank: the stored number stands
    EXPECT_EQ(r.Parts[0]->SubcktIndex, -1);
    ASSERT_EQ(r.Wires.size(), 1u);
    EXPECT_EQ(r.Wires[0]->End2, (TPoint{4, 0}));
}

TEST(BlockFile, BrokenFilesFail) {
    BlockSheet b;
    const std::string good = BlockFileText(b.Header, b.Sheet, {100, 52});
    const std::vector<std::string_view> lines = SplitLines(good);
    // Every truncation that loses a line the reader needs fails; none crashes.
    int accepted = 0;
    // Cutting at the start of line n drops that line and everything after it. Since the cut for n
    // = 0 is empty and the longest cut still loses the last line, no prefix may be accepted.
    for (size_t n = 0; n < lines.size(); ++n) {
        // SplitLines returns views into good, so pointer differences give byte offsets.
        const size_t end = size_t(lines[n].data() - good.data());
        TSubCkt r;
        if (ReadBlockText(good.substr(0, end), r, 0))
            ++accepted;
    }
    EXPECT_EQ(accepted, 0);
    auto broken = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        return t;
    };
    // Each case changes a single spot in the good text; the binary case is 11 bytes long and
    // starts with a NUL.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"value not a number", broken("  4.7 //Value", "  4,7 //Value")},
        {"variable value not a number", broken("  2500 //VarValue", "  x //VarValue")},
        {"step mode not a number", broken("  1    //step mpde", "  one //step mpde")},
        {"part type out of range", broken(" 0 //PartType", " 5 //PartType")},
        {"position without tag", broken("  0 //position X", "  0")},
        {"negative count", broken("1 //Grounds", "-1 //Grounds")},
        {"huge count", broken("3 //Passives", "2000000000 //Passives")},
        {"zero record length", broken("12 //Lines Per Passive", "0 //Lines Per Passive")},
        {"binary", std::string("\0\xff\x01rev 1\n\n\n", 11)},
    };
    for (const auto& [name, text] : cases) {
        TSubCkt r;
        std::string error;
        EXPECT_FALSE(ReadBlockText(text, r, 0, {}, 10, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    TSubCkt r;
    NullSink sink;
    // A missing file fails and reports through the sink instead of through an error string.
    EXPECT_FALSE(ReadBlockFile("/nonexistent/x.vcb", r, -1, sink));
}

TEST(BlockFile, LabelsAreMeasuredWithoutFontsByDefault) {
    TStext t;
    t.Text = "abcdefghij";
    t.FontSize = 10;
    // With ten characters at font size 10 and zoom 10, the estimate is 60 wide and 15 high.
    const TextSize a = EstimateLabelSize(t, 10);
    EXPECT_EQ(a.Width, 60);
    EXPECT_EQ(a.Height, 15);
    // Extreme font size and text length must still give positive sizes without overflowing.
    t.FontSize = 2000000000; // limited, never overflowing
    t.Text.assign(100000, 'x');
    const TextSize b = EstimateLabelSize(t, 1000);
    EXPECT_GT(b.Width, 0);
    EXPECT_GT(b.Height, 0);
}

} // namespace
} // namespace vorn::test

namespace vorn::test {
namespace {

TEST(BlockFile, PlacedBlockEvaluatesAndItsValuesSurviveTheDesignFile) {
    // A value expression giving 4.7 yields the E48 value 4.64; a rating expression is not
    // snapped. The design file keeps the evaluated numbers with the equations.
    TSubCkt header;
    header.Title = "Fixed";
    // Slot 2 is named K with value 2, so the resistor's "K*2.35" evaluates to 4.7.
    header.VarName[2] = "K";
    header.VarValue[2] = 2;
    Design sheet;
    TPart& r = sheet.CreatePart(ptResistor);
    r.Equation1 = "K*2.35";
    r.Equation2 = "4.7";
    // Centre (0, 0) leaves the positions unshifted.
    const std::string text = BlockFileText(header, sheet, {0, 0});

    FileScratch s;
    Design d;
    auto block = std::make_unique<TSubCkt>();
    ASSERT_TRUE(ReadBlockText(text, *block, 0));
    ComputeBlockBounds(*block);
    PlaceBlock(d, *block, 0, {100, 60}, false, FixedMeasure);
    // EvaluateBlock only works on a block flagged as needing evaluation.
    block->NeedsEval = true;
    CollectingSink sink;
    ASSERT_TRUE(EvaluateBlock(*block, SharedBlockParser(), sink));
    // The design takes ownership only after evaluation, while the parts PlaceBlock added are
    // already in d.Parts.
    d.Blocks.push_back(std::move(block));
    ASSERT_EQ(d.Parts.size(), 1u);
    EXPECT_DOUBLE_EQ(d.Parts[0]->ActualValue, 4.64);
    EXPECT_DOUBLE_EQ(d.Parts[0]->Value, 4.64);
    EXPECT_DOUBLE_EQ(d.Parts[0]->ActualRating, 4.7);

    // The saved design must keep both the snapped value and the unsnapped rating, along with the
    // equations and the block's variable values.
    SaveOk(d, s.Path("eval.dxo"));
    Design r2;
    OpenOk(r2, s.Path("eval.dxo"));
    ASSERT_EQ(r2.Parts.size(), 1u);
    EXPECT_DOUBLE_EQ(r2.Parts[0]->Value, 4.64);
    EXPECT_DOUBLE_EQ(r2.Parts[0]->ActualValue, 4.64);
    EXPECT_DOUBLE_EQ(r2.Parts[0]->Rating, 4.7);
    EXPECT_EQ(r2.Parts[0]->Equation1, "K*2.35");
    EXPECT_EQ(r2.Parts[0]->Equation2, "4.7");
    ASSERT_EQ(r2.Blocks.size(), 1u);
    EXPECT_EQ(r2.Blocks[0]->Parts.size(), 1u);
    EXPECT_DOUBLE_EQ(r2.Blocks[0]->VarValue[2], 2.0);
}

} // namespace
} // namespace vorn::test

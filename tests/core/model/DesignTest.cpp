/*
 * Checks the Design model on its own. Each Create call copies defaults from its type's template,
 * and reference numbers are chosen per family. Setting a position or rotating derives pins, bounds
 * and screen coordinates, ten times the grid units in a new design. The tests also cover copy
 * helpers that keep the target's identity, renumbering when a block is removed, and what
 * ResetForNew clears and keeps.
 */
#include <gtest/gtest.h>

#include "model/Design.h"

using namespace vorn;

TEST(Design, NewObjectsTakeTheirTemplatesAndDefaults) {
    Design d;
    const TPart& r = d.CreatePart(ptResistor);
    EXPECT_EQ(r.Value, 10.0);
    EXPECT_EQ(r.ESR, -1.0);
    EXPECT_EQ(r.Rating, 10.0);
    EXPECT_EQ(r.StepMode, smmPC5);
    EXPECT_EQ(r.ValueState, vsValue);
    EXPECT_TRUE(r.IsHorizontal);
    // The admittance is derived at creation: 1 / 10 ohm = 0.1.
    EXPECT_DOUBLE_EQ(r.Admittance.re, 0.1);
    const TPart& c = d.CreatePart(ptCapacitor);
    EXPECT_EQ(c.Value, 1e-5);
    EXPECT_EQ(c.ESR, 0.05);
    EXPECT_EQ(c.Rating, 250.0);
    const TPart& l = d.CreatePart(ptInductor);
    EXPECT_EQ(l.Value, 0.001);
    EXPECT_EQ(l.ESR, 0.35);
    EXPECT_EQ(l.Rating, 300.0);
    EXPECT_EQ(l.SubcktIndex, -1);
    EXPECT_EQ(l.ChosenTolerance, -1.0);
    EXPECT_EQ(l.ManufTolerance, 0.05);
    EXPECT_EQ(l.ESRTolerance, 0.1);

    const TDriver& drv = d.CreateDriver();
    EXPECT_EQ(drv.Gain, 1.0);
    EXPECT_EQ(drv.Diameter, 3.0);
    EXPECT_EQ(drv.ModelDistance, 39.37);
    EXPECT_EQ(drv.OffAxisIndex, NoOffAxisSet);
    EXPECT_EQ(drv.SpareDouble, 6.5);
    EXPECT_EQ(drv.HilbertHighFreq, 100000.0);
    // The response arrays are sized at creation, while the acoustic data starts empty.
    EXPECT_EQ(drv.ResponseRe.size(), 769u);
    EXPECT_TRUE(drv.AcouRe.empty());

    const TPeq& b = d.CreateActiveBlock(btFilter);
    EXPECT_EQ(b.InputR, 1e9);
    EXPECT_EQ(b.OutputR, 0.001);
    EXPECT_EQ(b.SampleRate, 48000);
    EXPECT_EQ(b.NumSections, 10);
    EXPECT_EQ(b.BiQuad[9].Freq, 1000.0);

    EXPECT_EQ(d.Source.Pos, (TPoint{118, 64}));
    // Vrms is derived from the power and its reference resistance.
    EXPECT_DOUBLE_EQ(d.Source.Vrms, std::sqrt(d.Source.Power * d.Source.PowerOhms));
    EXPECT_EQ(d.Baffle.CeilingHeight, 108.0);
    EXPECT_TRUE(d.Baffle.LockDelay);
}

TEST(Design, RefDesIsTheSmallestFreeNumberOfItsFamily) {
    Design d;
    for (int i = 0; i < 3; ++i)
        d.CreatePart(ptResistor);
    d.CreatePart(ptCapacitor);
    // Erasing R2 straight from the list is enough to free its number, so numbers come from the
    // live objects.
    d.Parts.erase(d.Parts.begin() + 1); // R1, R3, C1 remain
    // The gap at 2 is reused; capacitors and inductors are counted on their own, so C2 and L1
    // follow.
    EXPECT_EQ(d.CreatePart(ptResistor).RefDes, 2);
    EXPECT_EQ(d.CreatePart(ptCapacitor).RefDes, 2);
    EXPECT_EQ(d.CreatePart(ptInductor).RefDes, 1);
    d.CreateDriver();
    d.CreateDriver().RefDes = 5;
    // With drivers 1 and 5 present, the smallest free number is 2.
    EXPECT_EQ(d.NextDriverRefDes(), 2);
    d.CreateActiveBlock(btPeq);
    // The btPeq block and the btOpAmp block share one numbering, so the second of them gets 2.
    EXPECT_EQ(d.CreateActiveBlock(btOpAmp).RefDes, 2);
}

TEST(Design, ResistorAdmittanceFollowsItsValue) {
    Design d;
    TPart& r = d.CreatePart(ptResistor);
    SetPartValue(r, 8.0);
    EXPECT_DOUBLE_EQ(r.Admittance.re, 0.125);
    EXPECT_EQ(r.Admittance.im, 0.0);
}

TEST(Design, PositionAndRotationRecomputePinsBoundsAndScreenPos) {
    Design d;
    TPart& p = d.CreatePart(ptCapacitor);
    p.Selected = true;
    d.Modified = false;
    // SetPosition also clears the selection, records LastPos and marks the design modified, as
    // checked below.
    d.SetPosition(p, {10, 20});
    // A horizontal capacitor's pins sit three units either side of its position; its bounds end
    // one unit short of each pin and reach one unit above and below.
    EXPECT_EQ(p.Pin1, (TPoint{7, 20}));
    EXPECT_EQ(p.Pin2, (TPoint{13, 20}));
    EXPECT_EQ(p.Bounds, (TRect{8, 19, 12, 21}));
    EXPECT_EQ(p.ScreenPos, (TPoint{100, 200}));
    EXPECT_EQ(p.LastPos, (TPoint{10, 20}));
    EXPECT_FALSE(p.Selected);
    EXPECT_TRUE(d.Modified);
    // Rotating turns the same offsets onto the Y axis.
    d.RotatePart(p);
    EXPECT_EQ(p.Pin1, (TPoint{10, 17}));
    EXPECT_EQ(p.Pin2, (TPoint{10, 23}));
    EXPECT_EQ(p.Bounds, (TRect{9, 18, 11, 22}));

    TDriver& drv = d.CreateDriver();
    d.SetPosition(drv, {50, 30});
    EXPECT_EQ(drv.Pin1, (TPoint{49, 29}));
    EXPECT_EQ(drv.Pin2, (TPoint{49, 31}));
    EXPECT_EQ(drv.Bounds, (TRect{50, 28, 53, 32}));
    d.SetPosition(d.Source, {118, 64});
    EXPECT_TRUE(d.Source.Placed);
    EXPECT_EQ(d.Source.Pin1, (TPoint{121, 62}));
    EXPECT_EQ(d.Source.Pin2, (TPoint{121, 66}));
    TPeq& b = d.CreateActiveBlock(btFilter);
    d.SetPosition(b, {0, 0});
    EXPECT_EQ(b.OutPlusPin, (TPoint{4, -2}));
    EXPECT_EQ(b.InMinusPin, (TPoint{-3, 2}));
    TGround& g = d.CreateGround();
    d.SetPosition(g, {5, 5});
    EXPECT_EQ(g.Bounds, (TRect{4, 7, 6, 8}));
    // Far outside the sheet positions are limited so pins and pixels cannot overflow.
    d.SetPosition(p, {INT32_MAX, INT32_MIN});
    EXPECT_EQ(p.Pos, (TPoint{MaxGridCoord, -MaxGridCoord}));
    EXPECT_EQ(p.Pin2.Y, -MaxGridCoord + 3);
    EXPECT_EQ(p.ScreenPos.X, INT32_MAX);
    EXPECT_EQ(p.ScreenPos.Y, INT32_MIN);
}

TEST(Design, LabelBoundsComeFromTheMeasuredText) {
    Design d;
    TStext& t = d.CreateText("Tweeter");
    // A 45 by 9 pixel text centred on (200, 100) gives bounds from column 17 to 22 and row 9 to
    // 10.
    d.SetPosition(t, {20, 10}, 45, 9); // at zoom 10: x 177.5..222.5, y 95.5..104.5
    EXPECT_EQ(t.Bounds, (TRect{17, 9, 22, 10}));
    d.SetPosition(t, {20, 10}, 4, 2);  // a tiny text still spans one row
    EXPECT_EQ(t.Bounds.Bottom, t.Bounds.Top + 1);
}

TEST(Design, CopyRulesKeepIdentityFields) {
    Design d;
    TPart& a = d.CreatePart(ptInductor);
    TPart& b = d.CreatePart(ptInductor);
    SetPartValue(a, 0.0033);
    a.Node1 = 4;
    a.Vendor = "Acme";
    b.Node1 = 7;
    // CopyPart copies the value and vendor but leaves the target's RefDes and node numbers.
    CopyPart(a, b);
    EXPECT_EQ(b.Value, 0.0033);
    EXPECT_EQ(b.Vendor, "Acme");
    EXPECT_EQ(b.RefDes, 2);
    EXPECT_EQ(b.Node1, 7);

    TDriver& x = d.CreateDriver();
    TDriver& y = d.CreateDriver();
    x.FrdRe.assign(769, 3.0);
    x.DriverName = "Woofer";
    // Driver copies carry the name and the response data but keep the target's RefDes.
    CopyDriver(x, y);
    EXPECT_EQ(y.DriverName, "Woofer");
    EXPECT_EQ(y.FrdRe.size(), 769u);
    EXPECT_EQ(y.RefDes, 2);

    TStext src, dst;
    src.Text = std::string(300, 'x');
    // Label text is cut to 128 characters when copied.
    CopyLabel(src, dst);
    EXPECT_EQ(dst.Text.size(), 128u);
}

TEST(Design, RemovingABlockRenumbersTheMembersOfLaterBlocks) {
    Design d;
    for (int i = 0; i < 3; ++i)
        d.Blocks.push_back(std::make_unique<TSubCkt>());
    for (int b = 0; b < 3; ++b) {
        d.CreatePart(ptResistor).SubcktIndex = b;
        d.CreateWire({0, b}, {5, b}).SubcktIndex = b;
        d.CreateGround().SubcktIndex = b;
        d.CreateText("t").SubcktIndex = b;
    }
    d.CreatePart(ptResistor); // not in a block
    // Removing block 0 lowers the SubcktIndex of the members of blocks 1 and 2 by one; members of
    // the removed block and loose parts are not touched.
    d.RemoveBlockAt(0);
    ASSERT_EQ(d.Blocks.size(), 2u);
    EXPECT_EQ(d.Parts[0]->SubcktIndex, 0); // the removed block's member, left to the caller
    EXPECT_EQ(d.Parts[1]->SubcktIndex, 0);
    EXPECT_EQ(d.Parts[2]->SubcktIndex, 1);
    EXPECT_EQ(d.Parts[3]->SubcktIndex, -1);
    EXPECT_EQ(d.Wires[2]->SubcktIndex, 1);
    EXPECT_EQ(d.Grounds[1]->SubcktIndex, 0);
    EXPECT_EQ(d.Texts[2]->SubcktIndex, 1);
}

TEST(Design, ClearFreesEveryObjectAndNewResetsTheSource) {
    Design d;
    d.CreatePart(ptResistor);
    d.CreateDriver();
    d.CreateWire({0, 0}, {1, 0});
    d.Blocks.push_back(std::make_unique<TSubCkt>());
    d.Source.Vrms = 10;
    d.Source.Inverted = true;
    d.OverallDelay = 0.001;
    d.DesignFileName = "x.dxo";
    d.SetPosition(d.Source, {30, 30});
    // ResetForNew empties every object list and resets the source settings, the overall delay and
    // the file name, but leaves the source where it was placed.
    d.ResetForNew();
    EXPECT_TRUE(d.Parts.empty() && d.Drivers.empty() && d.Wires.empty() && d.Blocks.empty());
    EXPECT_EQ(d.Source.Vrms, DefaultVrms);
    EXPECT_FALSE(d.Source.Inverted);
    EXPECT_EQ(d.OverallDelay, 0.0);
    EXPECT_EQ(d.Source.Pos, (TPoint{30, 30})); // the source stays where it is
    EXPECT_TRUE(d.DesignFileName.empty());
}

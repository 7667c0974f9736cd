/*
 * Checks the helpers that write the labels on schematic symbols: reference designators, values
 * scaled with a unit letter, part-number tags, and the marks for drivers, sources and active
 * blocks. Each test builds plain objects, sets fields, and compares the returned strings. This
 * fixes the rules for scaling, rounding, and which states blank a label.
 */
#include <gtest/gtest.h>

#include "model/Design.h"
#include "model/SchemLabels.h"

using namespace vorn;

TEST(SchemLabels, PartLabelsCarryTheirUnitLetter) {
    Design d;
    TPart& r = d.CreatePart(ptResistor);
    // The resistor's expected text "6.8k" carries no unit letter, while the capacitor and inductor
    // texts end in F and H.
    SetPartValue(r, 6800);
    TPart& c = d.CreatePart(ptCapacitor);
    c.Value = 4.7e-6;
    TPart& l = d.CreatePart(ptInductor);
    l.Value = 0.33e-3;
    EXPECT_EQ(PartRefText(r), "R1");
    EXPECT_EQ(PartRefText(c), "C1");
    EXPECT_EQ(PartRefText(l), "L1");
    EXPECT_EQ(PartValueText(r), "6.8k");
    EXPECT_EQ(PartValueText(c), "4.7uF");
    // 0.33e-3 H is scaled to the micro prefix and shown as 330uH rather than 0.33mH.
    EXPECT_EQ(PartValueText(l), "330uH");
    EXPECT_EQ(PartNumberText(r), "");
}

TEST(SchemLabels, CatalogueAndBlockPartsShowTheirActualValue) {
    Design d;
    TPart& c = d.CreatePart(ptCapacitor);
    c.Value = 10e-6;
    c.ActualValue = 9.1e-6;
    EXPECT_EQ(PartValueText(c), "10uF");
    // A part number switches the shown value from Value to ActualValue. Further down, block
    // membership (SubcktIndex 0) does the same without a part number.
    c.PartNumber = "MKP-91";
    EXPECT_EQ(PartValueText(c), "9.1uF");
    EXPECT_EQ(PartNumberText(c), "#MKP-91");
    c.PartNumber.clear();
    c.SubcktIndex = 0;
    EXPECT_EQ(PartValueText(c), "9.1uF");
}

TEST(SchemLabels, ShortAndOpenPartsShowNeitherValueNorPartNumber) {
    Design d;
    TPart& r = d.CreatePart(ptResistor);
    r.PartNumber = "MOX-10";
    // Both states blank the value and the part number, but the reference text stays.
    for (int32_t state : {vsShort, vsOpen}) {
        r.ValueState = state;
        EXPECT_EQ(PartValueText(r), "") << state;
        EXPECT_EQ(PartNumberText(r), "") << state;
        EXPECT_EQ(PartRefText(r), "R1");
    }
}

TEST(SchemLabels, DriverIsModifiedBeyondTheGainAndDelayTolerances) {
    struct Case {
        double gain, delay;
        bool modified;
    } cases[] = {
        {1.0, 0.0, false},    {1.00005, 0.0, false}, {0.99995, 0.0, false},
        {0.5, 0.0, true},     {1.0002, 0.0, true},   {0.9998, 0.0, true},
        {1.0, 0.5e-7, false}, {1.0, 2e-7, true},     {1.0, -2e-7, true},
    };
    // The cases bracket the tolerances. A gain off by 0.00005 or a delay of 0.5e-7 still counts as
    // unmodified. Gains off by 0.0002 and delays of ±2e-7 count as modified, which appends an m to
    // the reference.
    TDriver drv;
    drv.RefDes = 2;
    for (const auto& c : cases) {
        drv.Gain = c.gain;
        drv.Delay = c.delay;
        EXPECT_EQ(IsDriverModified(drv), c.modified) << c.gain << " " << c.delay;
        EXPECT_EQ(DriverRefText(drv), c.modified ? "S2m" : "S2");
    }
    EXPECT_EQ(DriverPartNumberText(drv), "");
    drv.PartNumber = "ND25FA-4";
    EXPECT_EQ(DriverPartNumberText(drv), "#ND25FA-4");
    EXPECT_FALSE(HasAcousticMark(drv));
    drv.UseAcouModel = true;
    EXPECT_TRUE(HasAcousticMark(drv));
    drv.UseAcouModel = false;
    drv.AcouFile = "/data/room.frd";
    EXPECT_TRUE(HasAcousticMark(drv));
}

TEST(SchemLabels, SourceAndActiveBlockTexts) {
    TSource s;
    // The default source is 1 W into 8 ohm, and 2.828 is the square root of 1 × 8. At 0.5 W the
    // text switches to milliwatts, and the ohms are rounded to four decimals.
    EXPECT_EQ(SourceVrmsText(s), "2.828Vrms");
    EXPECT_EQ(SourcePowerText(s), "1W (8 ohm)");
    s.Power = 0.5;
    s.PowerOhms = 4.123456;
    EXPECT_EQ(SourcePowerText(s), "500mW (4.1235 ohm)");
    TPeq b;
    b.RefDes = 3;
    EXPECT_EQ(ActiveBlockRefText(b), "A3");
    const char* inner[] = {"PEQ", " Op ", "H(f)"};
    for (uint8_t t = 0; t < 3; ++t) {
        b.BlockType = t;
        EXPECT_EQ(ActiveBlockInnerText(b), inner[t]);
    }
}

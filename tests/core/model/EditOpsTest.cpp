/*
 * Tests the single-object editing commands. They address an object by kind and index through
 * ObjectRef and return false when the kind does not support the command or the index is out of
 * range. The tests cover deletion, group deletion, value state, polarity, muting and moving. The
 * source can neither be deleted on its own nor be removed by a group delete.
 */
#include <gtest/gtest.h>

#include "EditTestDesigns.h"
#include "model/EditOps.h"

using namespace vorn;
using namespace vorn::test;

TEST(EditOps, RotationTurnsThePinsAroundTheCentre) {
    Design d;
    PlacePart(d, ptResistor, {10, 20});
    // Rotating a horizontal resistor moves its pins from three units left and right to three units
    // above and below.
    ASSERT_TRUE(RotateObject(d, {okResistor, 0}));
    EXPECT_EQ(d.Parts[0]->Pin1, (TPoint{10, 17}));
    EXPECT_EQ(d.Parts[0]->Pin2, (TPoint{10, 23}));
    EXPECT_EQ(d.Parts[0]->Bounds, (TRect{9, 18, 11, 22}));
    PlaceDriver(d, {40, 40});
    // Drivers cannot be rotated, and an index past the end is refused.
    EXPECT_FALSE(RotateObject(d, {okDriver, 0}));
    EXPECT_FALSE(RotateObject(d, {okResistor, 5}));
}

TEST(EditOps, DeletionClosesTheGapAndNeverTakesTheSource) {
    Design d;
    d.SetPosition(d.Source, {10, 10});
    for (int i = 0; i < 3; ++i)
        PlacePart(d, ptCapacitor, {20 + 10 * i, 10});
    PlaceDriver(d, {60, 10});
    PlaceGround(d, {70, 10});
    d.CreateWire({0, 30}, {10, 30});
    PlaceLabel(d, "a", {5, 40});
    PlaceActive(d, {90, 10});
    d.Modified = false;

    // The refused deletion leaves Modified unset.
    EXPECT_FALSE(DeleteObject(d, {okSource, 0}));
    EXPECT_TRUE(d.Source.Placed);
    EXPECT_FALSE(d.Modified);
    EXPECT_TRUE(DeleteObject(d, {okCapacitor, 0}));
    ASSERT_EQ(d.Parts.size(), 2u);
    // The remaining capacitors keep their numbers, so C2 is now first.
    EXPECT_EQ(d.Parts[0]->RefDes, 2);
    EXPECT_TRUE(d.Modified);
    for (ObjectRef ref : {ObjectRef{okDriver, 0}, ObjectRef{okGround, 0}, ObjectRef{okWire, 0},
                          ObjectRef{okLabel, 0}, ObjectRef{okActive, 0}})
        EXPECT_TRUE(DeleteObject(d, ref)) << ref.Kind;
    EXPECT_TRUE(d.Drivers.empty() && d.Grounds.empty() && d.Wires.empty() && d.Texts.empty() &&
                d.ActiveBlocks.empty());
    // A delete on the now empty wire list fails, and so does a reference to no kind.
    EXPECT_FALSE(DeleteObject(d, {okWire, 0}));
    EXPECT_FALSE(DeleteObject(d, {okNone, 0}));
}

TEST(EditOps, GroupDeletionSparesTheSource) {
    Design d;
    d.SetPosition(d.Source, {10, 10});
    PlacePart(d, ptResistor, {20, 10}).Selected = true;
    PlacePart(d, ptResistor, {40, 10});
    d.CreateWire({0, 30}, {10, 30}).Selected = true;
    d.Source.Selected = true;
    // Only the resistor and the wire count; the selected source is kept and deselected.
    EXPECT_EQ(DeleteSelected(d), 2);
    ASSERT_EQ(d.Parts.size(), 1u);
    EXPECT_EQ(d.Parts[0]->Pos, (TPoint{40, 10}));
    EXPECT_TRUE(d.Wires.empty());
    EXPECT_TRUE(d.Source.Placed);
    EXPECT_FALSE(d.Source.Selected);
}

TEST(EditOps, ValueStatePolarityAndMute) {
    Design d;
    TPart& r = PlacePart(d, ptResistor, {20, 10});
    r.Admittance = {0, 0};
    EXPECT_TRUE(SetValueState(d, {okResistor, 0}, vsShort));
    EXPECT_EQ(r.ValueState, vsShort);
    EXPECT_TRUE(SetValueState(d, {okResistor, 0}, vsValue));
    // Returning to vsValue recomputes the admittance that was zeroed above.
    EXPECT_DOUBLE_EQ(r.Admittance.re, 0.1); // refreshed from the 10 ohm value
    // 3 is not an accepted state, and drivers have no value state.
    EXPECT_FALSE(SetValueState(d, {okResistor, 0}, 3));
    EXPECT_FALSE(SetValueState(d, {okDriver, 0}, vsOpen));

    TDriver& drv = PlaceDriver(d, {40, 10});
    TPeq& b = PlaceActive(d, {60, 10});
    d.SetPosition(d.Source, {5, 5});
    EXPECT_TRUE(ToggleInverted(d, {okDriver, 0}));
    EXPECT_TRUE(drv.Inverted);
    EXPECT_TRUE(ToggleInverted(d, {okActive, 0}));
    EXPECT_TRUE(b.Inverted);
    // SetInverted succeeds even when the flag is already set.
    EXPECT_TRUE(SetInverted(d, {okSource, 0}, true));
    EXPECT_TRUE(SetInverted(d, {okSource, 0}, true));
    EXPECT_TRUE(d.Source.Inverted);
    EXPECT_TRUE(SetInverted(d, {okDriver, 0}, false));
    EXPECT_FALSE(drv.Inverted);
    EXPECT_FALSE(ToggleInverted(d, {okResistor, 0}));
    EXPECT_TRUE(ToggleMuted(d, {okDriver, 0}));
    EXPECT_TRUE(drv.Muted);
    // Only drivers can be muted; active blocks refuse.
    EXPECT_FALSE(ToggleMuted(d, {okActive, 0}));
}

TEST(EditOps, MovingAWireOrALabel) {
    Design d;
    d.CreateWire({10, 10}, {20, 10});
    // The wire moves so that End1 lands on (12, 15), End2 shifts by the same (2, 5), and its
    // screen end follows at ten pixels per unit.
    EXPECT_TRUE(MoveObject(d, {okWire, 0}, {12, 15}, FixedMeasure));
    EXPECT_EQ(d.Wires[0]->End2, (TPoint{22, 15}));
    EXPECT_EQ(d.Wires[0]->ScreenEnd2, (TPoint{220, 150}));
    PlaceLabel(d, "ab", {0, 0});
    // 12 by 10 pixels centred on (300, 300) at zoom 10.
    EXPECT_TRUE(MoveObject(d, {okLabel, 0}, {30, 30}, FixedMeasure));
    EXPECT_EQ(d.Texts[0]->Bounds, (TRect{29, 29, 31, 30}));
}

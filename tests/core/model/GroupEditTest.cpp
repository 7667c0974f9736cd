/*
 * Tests group editing: box selection, moving the selection, and copying to and pasting from the
 * clip buffer held in the design. BoxSelect marks the caught objects and returns a BoxCatch, and
 * MoveSelected, CopySelectionToClip and CountSelected work from that selection. So each group flow
 * starts with a box. Copies live in the buffer and take fresh reference numbers when pasted. A
 * group keeps its offsets from the reference point given when copying.
 */
#include <gtest/gtest.h>

#include "EditTestDesigns.h"
#include "model/GroupEdit.h"

using namespace vorn;
using namespace vorn::test;

TEST(GroupEdit, BoxSelectsByReferencePoints) {
    Design d;
    d.SetPosition(d.Source, {10, 10});   // pins (13, 8), (13, 12)
    PlacePart(d, ptResistor, {20, 10});  // pins (17, 10), (23, 10)
    PlacePart(d, ptCapacitor, {40, 10}); // pins (37, 10), (43, 10)
    PlaceGround(d, {20, 20});
    d.CreateWire({15, 15}, {25, 15});
    PlaceDriver(d, {30, 20}); // pins (29, 19), (29, 21)
    PlaceActive(d, {50, 20}); // pins (47, 18..22), (54, 18..22)
    PlaceLabel(d, "title", {20, 2});

    // One part caught, edges included.
    BoxCatch c = BoxSelect(d, {17, 9, 23, 11});
    // An object is caught only if all its pins lie inside the box. Count is the total, Parts is
    // how many of them are parts, and Single names the object when it is the only one.
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(c.Parts, 1);
    EXPECT_EQ(c.Single, (ObjectRef{okResistor, 0}));
    EXPECT_TRUE(d.Parts[0]->Selected);
    // One pin outside: nothing; the box clears the earlier selection.
    c = BoxSelect(d, {18, 9, 23, 11});
    EXPECT_EQ(c.Count, 0);
    EXPECT_FALSE(d.Parts[0]->Selected);
    // Everything but the capacitor and the active block.
    c = BoxSelect(d, {0, 0, 36, 30});
    // The capacitor (pin X 43) and the active block (pins at X 54) reach past X 36, while the
    // other six fit.
    EXPECT_EQ(c.Count, 6);
    EXPECT_EQ(c.Parts, 1);
    // Single stays empty when more than one object is caught.
    EXPECT_EQ(c.Single, ObjectRef{});
    EXPECT_TRUE(d.Source.Selected && d.Grounds[0]->Selected && d.Wires[0]->Selected &&
                d.Drivers[0]->Selected && d.Texts[0]->Selected);
    EXPECT_FALSE(d.Parts[1]->Selected || d.ActiveBlocks[0]->Selected);
    // CountSelected reports the same figures from the current selection.
    const BoxCatch counted = CountSelected(d);
    EXPECT_EQ(counted.Count, 6);
    EXPECT_EQ(counted.Parts, 1);
    c = BoxSelect(d, {47, 18, 54, 22});
    // Single is filled for an active block too, not only for parts.
    EXPECT_EQ(c.Single, (ObjectRef{okActive, 0}));
    EXPECT_EQ(CountSelected(d).Single, (ObjectRef{okActive, 0}));

    // Block members are never caught.
    d.Parts[0]->SubcktIndex = 0;
    // The box that caught the resistor catches nothing once the resistor belongs to block 0.
    EXPECT_EQ(BoxSelect(d, {17, 9, 23, 11}).Count, 0);
}

TEST(GroupEdit, MovingTheSelectionShiftsEveryKindAndDeselects) {
    Design d;
    d.SetPosition(d.Source, {10, 10});
    PlacePart(d, ptResistor, {20, 10});
    d.CreateWire({15, 15}, {25, 15});
    PlaceLabel(d, "title", {20, 2});
    PlaceGround(d, {40, 40});
    BoxSelect(d, {0, 0, 30, 30});
    // Every selected object moves by (5, -1): the source to (15, 9), the resistor's pin from (17,
    // 10) to (22, 9), and the wire end from (25, 15) to (30, 14). The ground at (40, 40) was
    // outside the box.
    MoveSelected(d, {5, -1}, FixedMeasure);
    EXPECT_EQ(d.Source.Pos, (TPoint{15, 9}));
    EXPECT_EQ(d.Parts[0]->Pin1, (TPoint{22, 9}));
    EXPECT_EQ(d.Wires[0]->End2, (TPoint{30, 14}));
    EXPECT_EQ(d.Texts[0]->Pos, (TPoint{25, 1}));
    EXPECT_EQ(d.Grounds[0]->Pos, (TPoint{40, 40}));
    EXPECT_FALSE(AnySelected(d));
}

TEST(GroupEdit, PasteCreatesCopiesWithFreshReferenceNumbers) {
    Design d;
    TPart& r = PlacePart(d, ptResistor, {20, 10});
    SetPartValue(r, 6.8);
    r.PartNumber = "MOX-6R8";
    TDriver& drv = PlaceDriver(d, {40, 10});
    drv.DriverName = "woofer";
    drv.FrdRe.assign(769, 0.5);
    TPeq& peq = PlaceActive(d, {60, 10}, btFilter);
    peq.FilterOrder = 4;

    ASSERT_TRUE(CopyObjectToClip(d, {okResistor, 0}));
    EXPECT_EQ(ClipSinglePart(d), d.ClipGroup.Parts.front());
    // A single copy lands with its position on the paste point and takes the next free number, R2.
    EXPECT_EQ(PasteClip(d, {20, 30}, FixedMeasure), 1);
    ASSERT_EQ(d.Parts.size(), 2u);
    const TPart& copy = *d.Parts[1];
    EXPECT_EQ(copy.RefDes, 2);
    EXPECT_EQ(copy.Value, 6.8);
    EXPECT_EQ(copy.PartNumber, "MOX-6R8");
    EXPECT_EQ(copy.Pos, (TPoint{20, 30}));
    EXPECT_EQ(copy.Pin1, (TPoint{17, 30}));
    EXPECT_FALSE(ClipHasObjects(d)); // the buffer is emptied by the paste

    // A group keeps its layout around the reference point.
    BoxSelect(d, {0, 0, 70, 20});
    // The box catches the original resistor, the driver and the active block but not the copy at Y
    // 30; the reference point is (20, 10).
    EXPECT_EQ(CopySelectionToClip(d, {20, 10}), 3);
    EXPECT_EQ(ClipSinglePart(d), nullptr);
    // Pasting at (25, 50) shifts by (5, 40): the resistor goes to (25, 50) and the driver from
    // (40, 10) to (45, 50). Each copy takes the next number of its family: R3, driver 2 and active
    // block 2.
    EXPECT_EQ(PasteClip(d, {25, 50}, FixedMeasure), 3);
    ASSERT_EQ(d.Parts.size(), 3u);
    EXPECT_EQ(d.Parts[2]->RefDes, 3);
    EXPECT_EQ(d.Parts[2]->Pos, (TPoint{25, 50}));
    ASSERT_EQ(d.Drivers.size(), 2u);
    EXPECT_EQ(d.Drivers[1]->RefDes, 2);
    EXPECT_EQ(d.Drivers[1]->DriverName, "woofer");
    EXPECT_EQ(d.Drivers[1]->FrdRe, drv.FrdRe);
    EXPECT_EQ(d.Drivers[1]->Pos, (TPoint{45, 50}));
    ASSERT_EQ(d.ActiveBlocks.size(), 2u);
    EXPECT_EQ(d.ActiveBlocks[1]->RefDes, 2);
    EXPECT_EQ(d.ActiveBlocks[1]->BlockType, btFilter);
    EXPECT_EQ(d.ActiveBlocks[1]->FilterOrder, 4);
}

TEST(GroupEdit, CopiesBelongToTheBufferAndSurviveTheOriginals) {
    Design d;
    PlaceLabel(d, std::string(200, 'x'), {10, 10});
    d.CreateWire({0, 20}, {10, 20});
    PlaceGround(d, {30, 30});
    BoxSelect(d, {0, 0, 40, 40});
    ASSERT_EQ(CopySelectionToClip(d, {0, 0}), 3);
    // Clearing the design leaves the buffer's copies intact.
    d.Clear();
    EXPECT_EQ(PasteClip(d, {100, 100}, FixedMeasure), 3);
    ASSERT_EQ(d.Texts.size(), 1u);
    // The 200-character label is cut to MaxCopiedLabelLength when copied.
    EXPECT_EQ(d.Texts[0]->Text.size(), MaxCopiedLabelLength);
    // Copied from (0, 0) and pasted at (100, 100), every object shifts by (100, 100).
    EXPECT_EQ(d.Texts[0]->Pos, (TPoint{110, 110}));
    EXPECT_EQ(d.Wires[0]->End1, (TPoint{100, 120}));
    EXPECT_EQ(d.Grounds[0]->Pos, (TPoint{130, 130}));
    // The source and blocks are not copied on their own.
    EXPECT_FALSE(CopyObjectToClip(d, {okSource, 0}));
    // No driver has index 3, so nothing is copied and the buffer stays empty after the earlier
    // paste.
    EXPECT_FALSE(CopyObjectToClip(d, {okDriver, 3}));
    EXPECT_FALSE(ClipHasObjects(d));
}

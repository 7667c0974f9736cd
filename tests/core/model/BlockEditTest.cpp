/*
 * Tests how a circuit block read from a file becomes part of a design. At first the block owns its
 * members through its Owned lists, while its Parts, Wires and Grounds lists hold raw pointers.
 * PlaceBlock then hands the members to the design, numbers them and tags them with the block's
 * index. It also shifts them by the target point minus the block's RefPoint. Later tests delete a
 * whole block, dissolve one or delete a single member, and check that the other blocks' indices
 * and lists stay consistent.
 */
#include <gtest/gtest.h>

#include "EditTestDesigns.h"
#include "model/BlockEdit.h"
#include "model/EditOps.h"

using namespace vorn;
using namespace vorn::test;

namespace {

/// A block as read from a file: a horizontal resistor at (-3, 0), a vertical capacitor at (3, 3),
/// a wire and a ground, all owned by the block with positions around its centre.
std::unique_ptr<TSubCkt> FileBlock(const Design& d) {
    auto b = std::make_unique<TSubCkt>();
    b->Title = "Zobel";
    // Each member is built from the design's template for its type, and UpdatePartGeometry derives
    // its pins at the design's zoom; the comments on the two calls below list the resulting pins.
    auto part = [&](uint8_t type, TPoint pos, bool horizontal) {
        auto p = std::make_unique<TPart>(d.PartTemplates[type]);
        p->IsHorizontal = horizontal;
        p->Pos = pos;
        UpdatePartGeometry(*p, d.Zoom);
        // The raw pointer must be taken before the move, since p is null once its ownership passes
        // to OwnedParts.
        b->Parts.push_back(p.get());
        b->OwnedParts.push_back(std::move(p));
    };
    part(ptResistor, {-3, 0}, true);  // pins (-6, 0), (0, 0)
    part(ptCapacitor, {3, 3}, false); // pins (3, 0), (3, 6)
    auto w = std::make_unique<TWire>();
    w->End1 = {0, 0};
    w->End2 = {3, 0};
    b->Wires.push_back(w.get());
    b->OwnedWires.push_back(std::move(w));
    auto g = std::make_unique<TGround>();
    g->Pos = {3, 6};
    UpdateGroundGeometry(*g, d.Zoom); // bounds 2..4, 8..9
    b->Grounds.push_back(g.get());
    b->OwnedGrounds.push_back(std::move(g));
    // Derives RefPoint and Bounds from the members, which the first test checks.
    ComputeBlockBounds(*b);
    return b;
}

/// Appends a block read from a file and places it at `at`.
TSubCkt& InsertBlock(Design& d, TPoint at) {
    // Blocks are held by unique_ptr, so the returned reference stays valid when later blocks are
    // appended.
    d.Blocks.push_back(FileBlock(d));
    TSubCkt& b = *d.Blocks.back();
    // The index is the new block's slot in d.Blocks; false places a fresh block, whereas the move
    // in the next test passes true for a block already placed.
    PlaceBlock(d, b, static_cast<int>(d.Blocks.size()) - 1, at, false, FixedMeasure);
    return b;
}

} // namespace

TEST(BlockEdit, BoundsSpanTheMembersWithOneUnitAround) {
    Design d;
    const auto b = FileBlock(d);
    // X from -6 to 4, Y from -1 (the resistor's pins' Y - 1) to 9 (the ground's bounds).
    EXPECT_EQ(b->RefPoint, (TPoint{-1, 4}));
    // Bounds widen the spans -6..4 and -1..9 by one unit on each side; RefPoint (-1, 4) is the
    // middle of those spans.
    EXPECT_EQ(b->Bounds, (TRect{-7, -2, 5, 10}));
}

TEST(BlockEdit, PlacingHandsTheMembersToTheDesignAndShiftsThem) {
    Design d;
    PlacePart(d, ptResistor, {100, 100});
    TSubCkt& b = InsertBlock(d, {50, 40});
    ASSERT_EQ(d.Parts.size(), 3u);
    EXPECT_TRUE(b.OwnedParts.empty());
    EXPECT_EQ(d.Parts[1].get(), b.Parts[0]);
    // R1 is already taken by the loose resistor, so the block's resistor becomes 2.
    EXPECT_EQ(d.Parts[1]->RefDes, 2);
    EXPECT_EQ(d.Parts[1]->SubcktIndex, 0);
    EXPECT_EQ(d.Parts[1]->Pos, (TPoint{48, 36})); // (-3, 0) + (50, 40) - (-1, 4)
    EXPECT_EQ(d.Parts[2]->RefDes, 1);             // first capacitor
    EXPECT_EQ(d.Wires[0]->End2, (TPoint{54, 36}));
    // Screen coordinates are the grid ones at ten pixels per unit: (54, 36) gives (540, 360).
    EXPECT_EQ(d.Wires[0]->ScreenEnd2, (TPoint{540, 360}));
    // The shift is (50, 40) - (-1, 4) = (51, 36), so the ground's bounds 2..4, 8..9 become 53..55,
    // 44..45.
    EXPECT_EQ(d.Grounds[0]->Bounds, (TRect{53, 44, 55, 45}));
    EXPECT_EQ(b.RefPoint, (TPoint{50, 40}));
    EXPECT_EQ(b.Bounds, (TRect{44, 34, 56, 46}));

    // Moving a placed block only shifts its members.
    PlaceBlock(d, b, 0, {60, 40}, true, FixedMeasure);
    EXPECT_EQ(d.Parts.size(), 3u);
    // Moving by ten units in X shifts the member without renumbering it or adding parts.
    EXPECT_EQ(d.Parts[1]->Pos, (TPoint{58, 36}));
    EXPECT_EQ(d.Parts[1]->RefDes, 2);
    EXPECT_EQ(b.Bounds, (TRect{54, 34, 66, 46}));

    // The same file inserted again gives parts with other numbers.
    InsertBlock(d, {50, 80});
    // R1 and R2 are taken, so this copy's resistor is 3 and its capacitor, after C1, is 2.
    EXPECT_EQ(d.Parts[3]->RefDes, 3);
    EXPECT_EQ(d.Parts[4]->RefDes, 2);
    EXPECT_EQ(d.Parts[4]->SubcktIndex, 1);
}

TEST(BlockEdit, DeletingTheFirstOfThreeBlocksRenumbersTheRest) {
    Design d;
    for (int i = 0; i < 3; ++i)
        InsertBlock(d, {30 + 20 * i, 30});
    PlacePart(d, ptInductor, {10, 80});
    ASSERT_EQ(d.Parts.size(), 7u);
    // Three blocks at X 30, 50 and 70 each bring two parts, a wire and a ground, and with the
    // loose inductor that makes 7 parts. Deleting block 0 removes four objects and lowers the
    // later blocks' indices by one.
    EXPECT_TRUE(DeleteObject(d, {okBlock, 0}));
    ASSERT_EQ(d.Blocks.size(), 2u);
    ASSERT_EQ(d.Parts.size(), 5u);
    EXPECT_EQ(d.Wires.size(), 2u);
    EXPECT_EQ(d.Grounds.size(), 2u);
    for (int b = 0; b < 2; ++b) {
        for (const TPart* p : d.Blocks[b]->Parts)
            EXPECT_EQ(p->SubcktIndex, b);
        for (const TWire* w : d.Blocks[b]->Wires)
            EXPECT_EQ(w->SubcktIndex, b);
        for (const TGround* g : d.Blocks[b]->Grounds)
            EXPECT_EQ(g->SubcktIndex, b);
    }
    // The loose inductor, now last, keeps -1.
    EXPECT_EQ(d.Parts[4]->SubcktIndex, -1);
    // This is the former second block's resistor: (-3, 0) + (50, 30) - (-1, 4).
    EXPECT_EQ(d.Parts[0]->Pos, (TPoint{48, 26}));
}

TEST(BlockEdit, DissolvingKeepsTheMembersAsSeparateParts) {
    Design d;
    InsertBlock(d, {30, 30});
    InsertBlock(d, {60, 30});
    d.Parts[0]->Equation1 = "R1*2";
    SetPartValue(*d.Parts[0], 4.64);
    // Dissolving block 0 clears its members' SubcktIndex but keeps their values and expressions;
    // block 1 becomes block 0 and its members follow.
    EXPECT_TRUE(DissolveBlock(d, 0));
    ASSERT_EQ(d.Blocks.size(), 1u);
    EXPECT_EQ(d.Parts.size(), 4u);
    EXPECT_EQ(d.Parts[0]->SubcktIndex, -1);
    EXPECT_EQ(d.Parts[0]->Value, 4.64);
    EXPECT_EQ(d.Parts[0]->Equation1, "R1*2");
    EXPECT_EQ(d.Wires[0]->SubcktIndex, -1);
    EXPECT_EQ(d.Parts[2]->SubcktIndex, 0);
    EXPECT_EQ(d.Blocks[0]->Parts[0], d.Parts[2].get());
    // Only one block is left, so index 1 no longer exists.
    EXPECT_FALSE(DissolveBlock(d, 1));
}

TEST(BlockEdit, AMemberDeletedAloneLeavesItsBlock) {
    Design d;
    TSubCkt& b = InsertBlock(d, {30, 30});
    // Deleting a member alone also takes it out of its block's lists; the capacitor, now the
    // design's first part, stays in the block.
    EXPECT_TRUE(DeleteObject(d, {okGround, 0}));
    EXPECT_TRUE(b.Grounds.empty());
    EXPECT_TRUE(DeleteObject(d, {okResistor, 0}));
    EXPECT_EQ(b.Parts.size(), 1u);
    EXPECT_EQ(b.Parts[0], d.Parts[0].get());
}

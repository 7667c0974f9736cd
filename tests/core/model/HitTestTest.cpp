#include <gtest/gtest.h>

#include "EditTestDesigns.h"
#include "model/BlockEdit.h"
#include "model/HitTest.h"

using namespace vorn;
using namespace vorn::test;

namespace {

struct HitTestFixture : ::testing::Test {
    Design d;
};

} // namespace

TEST_F(HitTestFixture, KindsAreTriedInTheirOrderAndLaterObjectsFirst) {
    d.SetPosition(d.Source, {10, 10});
    PlacePart(d, ptResistor, {30, 10});  // bounds 28..32, 9..11
    PlacePart(d, ptCapacitor, {31, 10}); // overlaps: the later part wins
    d.CreateWire({25, 10}, {40, 10});    // a wire beats the parts
    PlaceGround(d, {50, 10});            // bounds 49..51, 12..13
    PlaceDriver(d, {60, 10});            // bounds 60..63, 8..12
    PlaceActive(d, {70, 10});            // bounds 68..73, 7..13
    PlaceLabel(d, "note", {80, 10});

    EXPECT_EQ(HitTest(d, {30, 10}), (ObjectRef{okWire, 0}));
    EXPECT_EQ(HitTest(d, {30, 11}), (ObjectRef{okCapacitor, 1}));
    EXPECT_EQ(HitTest(d, {28, 11}), (ObjectRef{okResistor, 0}));
    EXPECT_EQ(HitTest(d, {50, 13}), (ObjectRef{okGround, 0}));
    EXPECT_EQ(HitTest(d, {50, 10}), ObjectRef{}); // the connection point lies above the bounds
    EXPECT_EQ(HitTest(d, {63, 12}), (ObjectRef{okDriver, 0}));
    EXPECT_EQ(HitTest(d, {68, 7}), (ObjectRef{okActive, 0}));
    EXPECT_EQ(HitTest(d, {6, 13}), (ObjectRef{okSource, 0}));
    EXPECT_EQ(HitTest(d, {80, 10}), (ObjectRef{okLabel, 0}));
    EXPECT_EQ(HitTest(d, {100, 100}), ObjectRef{});

    // An unplaced source is not there.
    d.Source.Placed = false;
    EXPECT_EQ(HitTest(d, {6, 13}), ObjectRef{});
}

TEST_F(HitTestFixture, BlockMembersAreHitAsTheirBlock) {
    auto block = std::make_unique<TSubCkt>();
    TPart& r = PlacePart(d, ptResistor, {20, 20});
    TGround& g = PlaceGround(d, {23, 20});
    TWire& w = d.CreateWire({17, 20}, {17, 25});
    r.SubcktIndex = g.SubcktIndex = w.SubcktIndex = 0;
    block->Parts.push_back(&r);
    block->Grounds.push_back(&g);
    block->Wires.push_back(&w);
    ComputeBlockBounds(*block);
    d.Blocks.push_back(std::move(block));

    EXPECT_EQ(HitTest(d, {20, 20}), (ObjectRef{okBlock, 0}));
    EXPECT_EQ(HitTest(d, {17, 22}), (ObjectRef{okBlock, 0}));
    EXPECT_EQ(HitTest(d, {23, 23}), (ObjectRef{okBlock, 0})); // the ground stands for its block
    // A free object inside the block's area is found before the block.
    PlaceLabel(d, "x", {18, 22});
    EXPECT_EQ(HitTest(d, {18, 22}), (ObjectRef{okLabel, 0}));
}

TEST_F(HitTestFixture, TerminalsArePinsGroundPointsAndWireEnds) {
    d.SetPosition(d.Source, {10, 10}); // pins (13, 8), (13, 12)
    PlacePart(d, ptInductor, {30, 30}, false);
    PlaceDriver(d, {50, 50});
    PlaceActive(d, {70, 70});
    PlaceGround(d, {5, 40});
    d.CreateWire({90, 5}, {90, 9});
    for (TPoint t : {TPoint{13, 8}, TPoint{13, 12}, TPoint{30, 27}, TPoint{30, 33}, TPoint{49, 49},
                     TPoint{49, 51}, TPoint{67, 68}, TPoint{67, 72}, TPoint{74, 68}, TPoint{74, 72},
                     TPoint{5, 40}, TPoint{90, 5}, TPoint{90, 9}})
        EXPECT_TRUE(IsTerminal(d, t)) << t.X << "," << t.Y;
    for (TPoint t : {TPoint{30, 30}, TPoint{90, 7}, TPoint{10, 10}, TPoint{50, 50}})
        EXPECT_FALSE(IsTerminal(d, t)) << t.X << "," << t.Y;

    // The pointer must come within 3.1 pixels of the pin at zoom 10.
    EXPECT_EQ(TerminalAt(d, {302, 268}, 10), (TPoint{30, 27}));
    EXPECT_FALSE(TerminalAt(d, {305, 270}, 10));
    EXPECT_FALSE(TerminalAt(d, {300, 300}, 10)); // near a grid point that is no terminal
}

#include <gtest/gtest.h>

#include "EditTestDesigns.h"
#include "model/EditOps.h"
#include "model/Placement.h"

using namespace vorn;
using namespace vorn::test;

namespace {

bool Refused(const Design& d, ObjectRef ref, TPoint pos) {
    const std::optional<ObjectShape> s = ShapeAt(d, ref, pos);
    return !s || PlacementConflicts(d, *s, ObjectAddress(d, ref));
}

} // namespace

TEST(Placement, PinsMayMeetPinsButNotBodies) {
    Design d;
    PlacePart(d, ptCapacitor, {40, 20}); // pins (37, 20), (43, 20); bounds 38..42, 19..21
    PlacePart(d, ptResistor, {0, 0});
    const ObjectRef r{okResistor, 1};
    // The resistor's right pin on the capacitor's left pin: accepted.
    EXPECT_FALSE(Refused(d, r, {34, 20}));
    // Its pin on the capacitor's body, or its body over the capacitor's pin: refused.
    EXPECT_TRUE(Refused(d, r, {35, 20}));
    EXPECT_TRUE(Refused(d, r, {38, 20}));
    EXPECT_TRUE(Refused(d, r, {37, 21}));
    // Crossing at right angles with the pins clear of each other's body is accepted.
    EXPECT_FALSE(Refused(d, r, {50, 20}));

    // A refused move leaves the part where it was; an accepted one moves it.
    EXPECT_FALSE(MoveObject(d, r, {38, 20}, FixedMeasure));
    EXPECT_EQ(d.Parts[1]->Pos, (TPoint{0, 0}));
    EXPECT_TRUE(MoveObject(d, r, {34, 20}, FixedMeasure));
    EXPECT_EQ(d.Parts[1]->Pin2, (TPoint{37, 20}));
    // An object never conflicts with itself: one unit left, its new pin lies in its old body.
    EXPECT_TRUE(MoveObject(d, r, {33, 20}, FixedMeasure));
    EXPECT_EQ(d.Parts[1]->Pos, (TPoint{33, 20}));
}

TEST(Placement, EveryKindTakesPartInTheTest) {
    Design d;
    d.SetPosition(d.Source, {10, 10}); // bounds 6..12, 7..13; pins (13, 8), (13, 12)
    PlaceGround(d, {30, 10});          // point (30, 10), bounds 29..31, 12..13
    PlaceDriver(d, {50, 10});          // pins (49, 9), (49, 11), bounds 50..53, 8..12
    PlaceActive(d, {70, 10});          // pins (67, 8..12), (74, 8..12), bounds 68..73, 7..13
    const ObjectRef g{okGround, 0};
    PlaceGround(d, {0, 0});
    const ObjectRef g2{okGround, 1};
    EXPECT_TRUE(Refused(d, g2, {10, 10}));  // its point inside the source
    EXPECT_TRUE(Refused(d, g2, {13, 6}));   // its bounds over the source's plus pin
    EXPECT_FALSE(Refused(d, g2, {13, 8}));  // its point on the source pin
    EXPECT_TRUE(Refused(d, g2, {30, 12}));  // on the other ground's bounds
    EXPECT_TRUE(Refused(d, g2, {49, 8}));   // its bounds over the driver's pin
    EXPECT_FALSE(Refused(d, g2, {49, 11})); // on the driver's lower pin
    EXPECT_TRUE(Refused(d, g2, {70, 10}));  // inside the active block
    EXPECT_FALSE(Refused(d, g, {30, 10}));  // where it already is
    // The source is tested when moved, and only when placed.
    EXPECT_TRUE(Refused(d, {okSource, 0}, {33, 9}));
    d.Source.Placed = false;
    EXPECT_FALSE(Refused(d, g2, {10, 10}));
}

TEST(Placement, WireEndsAreRefusedInsideSymbols) {
    Design d;
    d.SetPosition(d.Source, {10, 10});         // pins (13, 8), (13, 12)
    PlacePart(d, ptResistor, {30, 10});        // pins (27, 10), (33, 10)
    PlacePart(d, ptInductor, {40, 10}, false); // pins (40, 7), (40, 13)
    PlaceDriver(d, {50, 10});                  // pins (49, 9), (49, 11)
    PlaceActive(d, {70, 10});                  // pins (67, 8), (67, 12), (74, 8), (74, 12)
    for (TPoint p : {TPoint{28, 10}, TPoint{30, 10}, TPoint{32, 10}, TPoint{40, 8}, TPoint{40, 12},
                     TPoint{50, 9}, TPoint{50, 11}, TPoint{12, 8}, TPoint{12, 12}, TPoint{68, 8},
                     TPoint{68, 12}, TPoint{73, 8}, TPoint{73, 12}})
        EXPECT_TRUE(WireEndRefused(d, p)) << p.X << "," << p.Y;
    for (TPoint p : {TPoint{27, 10}, TPoint{33, 10}, TPoint{30, 11}, TPoint{40, 7}, TPoint{49, 9},
                     TPoint{13, 8}, TPoint{67, 8}, TPoint{74, 12}, TPoint{60, 60}})
        EXPECT_FALSE(WireEndRefused(d, p)) << p.X << "," << p.Y;
}

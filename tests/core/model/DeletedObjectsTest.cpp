// The objects a delete command frees are named before they go, so graph curves can drop them.
#include <gtest/gtest.h>

#include "model/DeletedObjects.h"
#include "model/EditOps.h"

using namespace vorn;

namespace {

TEST(DeletedObjects, EachDeleteNamesExactlyTheObjectsItFrees) {
    Design d;
    TPart& r = d.CreatePart(ptResistor);
    TPart& c = d.CreatePart(ptCapacitor);
    TDriver& drv = d.CreateDriver();
    TPeq& peq = d.CreateActiveBlock(btPeq);
    d.CreateGround();
    // The capacitor is made the only member of block 0, so deleting the block frees exactly that
    // capacitor.
    auto block = std::make_unique<TSubCkt>();
    block->Parts = {&c};
    c.SubcktIndex = 0;
    d.Blocks.push_back(std::move(block));

    using V = std::vector<const void*>;
    EXPECT_EQ(ObjectsFreedByDelete(d, {okResistor, 0}), V{&r});
    EXPECT_EQ(ObjectsFreedByDelete(d, {okDriver, 0}), V{&drv});
    EXPECT_EQ(ObjectsFreedByDelete(d, {okActive, 0}), V{&peq});
    EXPECT_EQ(ObjectsFreedByDelete(d, {okBlock, 0}), V{&c});
    // A ground is not reported, nor is an index past the end or the source.
    EXPECT_TRUE(ObjectsFreedByDelete(d, {okGround, 0}).empty());
    EXPECT_TRUE(ObjectsFreedByDelete(d, {okDriver, 5}).empty());
    EXPECT_TRUE(ObjectsFreedByDelete(d, {okSource, 0}).empty());

    r.Selected = true;
    drv.Selected = true;
    EXPECT_EQ(ObjectsFreedBySelectionDelete(d), (V{&r, &drv}));
    // Every curve object in list order: parts, then drivers, then active blocks, with no grounds.
    EXPECT_EQ(AllCurveObjects(d), (V{&r, &c, &drv, &peq}));
}

} // namespace

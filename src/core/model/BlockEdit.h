// Circuit Blocks on the sheet: their bounding rectangle, placing and moving them, deleting them
// with their members and dissolving them into separate parts.
#pragma once

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// Sets the block's RefPoint and Bounds from its members: a horizontal part spans its pins' X
/// and its pins' Y +-1, a vertical part its pins' X +-1 and its pins' Y, a wire both ends, a
/// ground or label its Bounds. RefPoint is the middle of that span (halves truncated toward
/// zero); Bounds is the span widened by one grid unit on every side.
void ComputeBlockBounds(TSubCkt& block);

/// Moves the block so that its RefPoint lands on `g`. When `membersInDesign` is false (a block
/// read from a file or the copy of one) the members it owns are first handed to the design's
/// arrays, each getting SubcktIndex `memberIndex`, Selected false and, for parts, the next free
/// RefDes of its type; when true (moving a placed block) they are only shifted. Bounds are
/// recomputed afterwards. No placement conflict test is made for blocks.
void PlaceBlock(Design& d, TSubCkt& block, int memberIndex, TPoint g, bool membersInDesign,
                const LabelMeasure& measure);

/// Deletes block `index`: its members are removed from the design's arrays (found by identity)
/// and destroyed, then the block goes and the members of later blocks are renumbered. False for
/// a bad index.
bool DeleteBlock(Design& d, int index);

/// Turns the members of block `index` into ordinary objects (SubcktIndex -1, values and
/// equations kept) and removes the block. False for a bad index.
bool DissolveBlock(Design& d, int index);

} // namespace vorn

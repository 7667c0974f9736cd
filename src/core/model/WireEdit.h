// Adding wires to the sheet: end ordering and merging with the collinear wires they overlap.
#pragma once

#include "model/Design.h"

namespace vorn {

/// Orders the ends so that End1 lies left of (horizontal) or above (vertical) End2.
void OrderWireEnds(TWire& w);

/// Merges `w` (ends ordered, not in a block) with the wires on its row or column that are not in
/// a block: of each pair, taken in order of their first ends, when the second wire's first end
/// lies within the first wire's span (ends included) the first wire is extended to the second's
/// far end and the second is deleted; this repeats until nothing overlaps. Two wires that only
/// meet end to end stay apart when the other wires have more than one end with the junction's
/// coordinate (X for a horizontal pair, Y for a vertical one), so a branch there keeps its
/// junction. Returns the wire that holds the merged span.
TWire* MergeWire(Design& d, TWire& w);

/// Creates a wire between two grid points with ordered ends and merges it (MergeWire). Returns
/// the wire that holds it afterwards.
TWire* AddWire(Design& d, TPoint a, TPoint b);

} // namespace vorn

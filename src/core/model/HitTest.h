// Which object of the sheet lies under a grid point, and which grid points are terminals.
#pragma once

#include <optional>

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// The object under grid point `g`, tried in this order and within each kind from the last
/// object to the first: wires not in a block (the point on the segment), grounds, parts not in
/// a block, drivers, active blocks, the placed source, labels not in a block (all by their
/// Bounds, edges included), Circuit Blocks (their bounding rectangle). A ground that belongs to
/// a block stands for its block, since block members are never edited on their own. Returns a
/// none reference when nothing is there.
ObjectRef HitTest(const Design& d, TPoint g);

/// True when `g` is a ground's connection point, a pin of a part, driver, active block or the
/// placed source, or an end of a wire.
bool IsTerminal(const Design& d, TPoint g);

/// The terminal the pixel point catches (CatchGridPoint, then IsTerminal), or nullopt.
std::optional<TPoint> TerminalAt(const Design& d, TPoint pixel, int zoom);

} // namespace vorn

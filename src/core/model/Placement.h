// Where an object may go: the pins and bounds it would have at a position, the placement
// conflict test, and the points where a wire may not end.
#pragma once

#include <optional>
#include <vector>

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// Terminals and hit rectangle of an object (grid units). Wires have no bounds; labels and
/// blocks take no part in the conflict test and have neither.
struct ObjectShape {
    std::vector<TPoint> Pins;
    std::optional<TRect> Bounds;
};

ObjectShape ShapeOf(const TPart& p);
ObjectShape ShapeOf(const TDriver& d);
ObjectShape ShapeOf(const TPeq& b);
ObjectShape ShapeOf(const TGround& g);
ObjectShape ShapeOf(const TSource& s);
ObjectShape ShapeOf(const TWire& w);

/// The shape object `ref` would have with its position at `pos` (for a wire: its first end at
/// `pos`, the second end moved by the same offset). nullopt for labels, blocks and bad refs.
std::optional<ObjectShape> ShapeAt(const Design& d, const ObjectRef& ref, TPoint pos);

/// True when a pin of `shape` lies inside (edges included) the Bounds of a ground, part, driver,
/// active block or the placed source, or when the shape's Bounds contain a pin of one of them
/// (a ground's connection point, part, driver, active-block or source pins). The object at
/// address `self` (the one being moved) is left out. Pins meeting pins are allowed.
bool PlacementConflicts(const Design& d, const ObjectShape& shape, const void* self);

/// Address of the object a reference names (for PlacementConflicts), or null.
const void* ObjectAddress(const Design& d, const ObjectRef& ref);

/// True when a wire may not end at `g`: strictly between a part's two pins, on the stub one grid
/// unit inside a driver's or the source's pins, or on the stub one unit inside any of an active
/// block's four pins.
bool WireEndRefused(const Design& d, TPoint g);

} // namespace vorn

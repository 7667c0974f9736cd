/*
 * Computes the pins and bounds of sheet objects, tests a proposed position against the objects
 * already placed, and names the grid points where a wire end is refused. A caller moving an object
 * takes the trial shape from ShapeAt and the object's own address from ObjectAddress, then passes
 * both to PlacementConflicts so that the object is not tested against itself. ShapeAt builds a
 * trial object and reruns that kind's geometry update at the design's zoom, so its pins and bounds
 * follow the same rules as placed objects. WireEndRefused works on grid points alone and needs no
 * trial shape.
 */
#include "Placement.h"

#include <algorithm>

namespace vorn {

ObjectShape ShapeOf(const TPart& p) {
    return {{p.Pin1, p.Pin2}, p.Bounds};
}

ObjectShape ShapeOf(const TDriver& d) {
    return {{d.Pin1, d.Pin2}, d.Bounds};
}

ObjectShape ShapeOf(const TPeq& b) {
    // The pins are listed in the order plus input, minus input, minus output, plus output.
    return {{b.InPlusPin, b.InMinusPin, b.OutMinusPin, b.OutPlusPin}, b.Bounds};
}

ObjectShape ShapeOf(const TGround& g) {
    // A ground has one connection point, at its position.
    return {{g.Pos}, g.Bounds};
}

ObjectShape ShapeOf(const TSource& s) {
    return {{s.Pin1, s.Pin2}, s.Bounds};
}

ObjectShape ShapeOf(const TWire& w) {
    // A wire has no bounds, so it can clash only when one of its ends lies inside another object's
    // bounds.
    return {{w.End1, w.End2}, std::nullopt};
}

namespace {

// Returns null for a negative or past-the-end index, so callers can treat a bad reference like a
// missing object.
template <class T> const T* At(const OwnedArray<T>& arr, int index) {
    if (index < 0 || index >= static_cast<int>(arr.size()))
        return nullptr;
    return arr[index].get();
}

} // namespace

// Moves a temporary copy of the object and leaves the design untouched; the result is what the
// object would occupy at pos.
std::optional<ObjectShape> ShapeAt(const Design& d, const ObjectRef& ref, TPoint pos) {
    if (IsPartKind(ref.Kind)) {
        const TPart* p = At(d.Parts, ref.Index);
        if (!p)
            return std::nullopt;
        // The copy keeps every other field of the part, so the geometry update sees its stored
        // type and layout with only the position changed.
        TPart moved = *p;
        moved.Pos = pos;
        UpdatePartGeometry(moved, d.Zoom);
        return ShapeOf(moved);
    }
    switch (ref.Kind) {
    case okDriver:
        if (At(d.Drivers, ref.Index)) {
            TDriver moved;
            moved.Pos = pos;
            UpdateDriverGeometry(moved, d.Zoom);
            return ShapeOf(moved);
        }
        break;
    case okActive:
        if (At(d.ActiveBlocks, ref.Index)) {
            TPeq moved;
            moved.Pos = pos;
            UpdateActiveBlockGeometry(moved, d.Zoom);
            return ShapeOf(moved);
        }
        break;
    case okGround:
        if (At(d.Grounds, ref.Index)) {
            TGround moved;
            moved.Pos = pos;
            UpdateGroundGeometry(moved, d.Zoom);
            return ShapeOf(moved);
        }
        break;
    // There is one source per design, so no index is checked and a shape is returned whatever
    // ref.Index holds.
    case okSource: {
        TSource moved;
        moved.Pos = pos;
        UpdateSourceGeometry(moved, d.Zoom);
        return ShapeOf(moved);
    }
    case okWire:
        if (const TWire* w = At(d.Wires, ref.Index)) {
            TWire moved = *w;
            // Both ends shift by the same offset, so the wire keeps its length and direction.
            // Example: a wire from (2,3) to (7,3) with pos (10,5) gives dx 8 and dy 2, and the
            // ends become (10,5) and (15,5).
            const int32_t dx = pos.X - w->End1.X, dy = pos.Y - w->End1.Y;
            moved.End1 = pos;
            moved.End2 = {w->End2.X + dx, w->End2.Y + dy};
            return ShapeOf(moved);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool PlacementConflicts(const Design& d, const ObjectShape& shape, const void* self) {
    // The test runs both ways: a pin of the new shape inside the other's bounds, or a pin of the
    // other inside the new shape's bounds. Pins are never compared with pins, so terminals may
    // touch.
    auto clash = [&](const ObjectShape& other) {
        if (other.Bounds)
            for (const TPoint& pin : shape.Pins)
                if (other.Bounds->Contains(pin))
                    return true;
        if (shape.Bounds)
            for (const TPoint& pin : other.Pins)
                if (shape.Bounds->Contains(pin))
                    return true;
        return false;
    };
    // Objects are skipped by address alone, so self must be the pointer ObjectAddress returns for
    // the same reference. Wires, labels and blocks are not iterated, so they never cause a
    // conflict.
    for (const auto& g : d.Grounds)
        if (g.get() != self && clash(ShapeOf(*g)))
            return true;
    for (const auto& p : d.Parts)
        if (p.get() != self && clash(ShapeOf(*p)))
            return true;
    for (const auto& drv : d.Drivers)
        if (drv.get() != self && clash(ShapeOf(*drv)))
            return true;
    for (const auto& b : d.ActiveBlocks)
        if (b.get() != self && clash(ShapeOf(*b)))
            return true;
    // A source that is not placed is ignored, even though it still has a position.
    if (d.Source.Placed && &d.Source != self && clash(ShapeOf(d.Source)))
        return true;
    return false;
}

const void* ObjectAddress(const Design& d, const ObjectRef& ref) {
    if (IsPartKind(ref.Kind))
        return At(d.Parts, ref.Index);
    switch (ref.Kind) {
    case okDriver:
        return At(d.Drivers, ref.Index);
    case okActive:
        return At(d.ActiveBlocks, ref.Index);
    case okGround:
        return At(d.Grounds, ref.Index);
    case okWire:
        return At(d.Wires, ref.Index);
    case okLabel:
        return At(d.Texts, ref.Index);
    case okBlock:
        return At(d.Blocks, ref.Index);
    case okSource:
        return &d.Source;
    default:
        return nullptr;
    }
}

namespace {

/// The point lies on the open segment between two pins of one row or column.
bool StrictlyBetween(TPoint a, TPoint b, TPoint g) {
    // Example: pins (2,5) and (6,5) refuse (4,5), but not (2,5) or (6,5), because the ends are
    // excluded and a wire may still end on a pin. Pins that share neither row nor column refuse no
    // point.
    if (a.Y == b.Y && g.Y == a.Y)
        return g.X > std::min(a.X, b.X) && g.X < std::max(a.X, b.X);
    if (a.X == b.X && g.X == a.X)
        return g.Y > std::min(a.Y, b.Y) && g.Y < std::max(a.Y, b.Y);
    return false;
}

TPoint Offset(TPoint p, int dx, int dy) {
    return TPoint{p.X + dx, p.Y + dy};
}

} // namespace

// Each check compares g with exact grid points, so a point refused here depends only on the pin
// positions stored at the time of the call.
bool WireEndRefused(const Design& d, TPoint g) {
    for (const auto& p : d.Parts)
        if (StrictlyBetween(p->Pin1, p->Pin2, g))
            return true;
    // Driver pins sit left of the body; their stubs run one unit to the right.
    for (const auto& drv : d.Drivers)
        if (Offset(drv->Pin1, 1, 0) == g || Offset(drv->Pin2, 1, 0) == g)
            return true;
    // Source pins sit right of the box; their stubs run one unit to the left.
    if (d.Source.Placed && (Offset(d.Source.Pin1, -1, 0) == g || Offset(d.Source.Pin2, -1, 0) == g))
        return true;
    // Active blocks: inputs on the left, outputs on the right of the box.
    for (const auto& b : d.ActiveBlocks)
        if (Offset(b->InPlusPin, 1, 0) == g || Offset(b->InMinusPin, 1, 0) == g ||
            Offset(b->OutPlusPin, -1, 0) == g || Offset(b->OutMinusPin, -1, 0) == g)
            return true;
    return false;
}

} // namespace vorn

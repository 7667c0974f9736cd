#include "WireEdit.h"

#include <algorithm>
#include <utility>

namespace vorn {

void OrderWireEnds(TWire& w) {
    const bool swap = w.End1.Y == w.End2.Y ? w.End1.X > w.End2.X : w.End1.Y > w.End2.Y;
    if (swap)
        std::swap(w.End1, w.End2);
}

namespace {

/// Coordinate along the wire's axis and across it.
int32_t Along(const TPoint& p, bool horizontal) {
    return horizontal ? p.X : p.Y;
}
int32_t Across(const TPoint& p, bool horizontal) {
    return horizontal ? p.Y : p.X;
}

bool Collinear(const TWire& a, const TWire& b, bool horizontal) {
    const int32_t line = Across(a.End1, horizontal);
    return Across(b.End1, horizontal) == line && Across(b.End2, horizontal) == line;
}

/// Ends of wires other than `a` and `b` whose coordinate along the axis equals `junction`.
int EndsAtCoordinate(const Design& d, const TWire* a, const TWire* b, int32_t junction,
                     bool horizontal) {
    int n = 0;
    for (const auto& w : d.Wires) {
        if (w.get() == a || w.get() == b)
            continue;
        n += Along(w->End1, horizontal) == junction;
        n += Along(w->End2, horizontal) == junction;
    }
    return n;
}

} // namespace

TWire* MergeWire(Design& d, TWire& w) {
    TWire* merged = &w;
    // A zero-length wire counts as horizontal, which is as good as any axis for a point.
    const bool horizontal = w.IsHorizontal();
    bool again = true;
    while (again) {
        again = false;
        for (size_t i = 0; i < d.Wires.size(); ++i) {
            TWire* other = d.Wires[i].get();
            if (other == merged || other->SubcktIndex >= 0 ||
                !Collinear(*merged, *other, horizontal))
                continue;
            OrderWireEnds(*other);
            TWire* first = merged;
            TWire* second = other;
            if (Along(other->End1, horizontal) < Along(merged->End1, horizontal))
                std::swap(first, second);
            const int32_t firstStart = Along(first->End1, horizontal);
            const int32_t firstEnd = Along(first->End2, horizontal);
            const int32_t secondStart = Along(second->End1, horizontal);
            if (secondStart < firstStart || secondStart > firstEnd)
                continue;
            if (secondStart == firstEnd &&
                EndsAtCoordinate(d, first, second, secondStart, horizontal) > 1)
                continue;
            if (Along(second->End2, horizontal) > firstEnd) {
                first->End2 = second->End2;
                UpdateWireGeometry(*first, d.Zoom);
            }
            // The second wire goes; the first (perhaps the old one) carries the merged span.
            const int index = IndexOf(d.Wires, second);
            merged = first;
            d.Wires.erase(d.Wires.begin() + index);
            again = true;
            break;
        }
    }
    d.Modified = true;
    return merged;
}

TWire* AddWire(Design& d, TPoint a, TPoint b) {
    TWire& w = d.CreateWire(a, b);
    OrderWireEnds(w);
    UpdateWireGeometry(w, d.Zoom);
    return MergeWire(d, w);
}

} // namespace vorn

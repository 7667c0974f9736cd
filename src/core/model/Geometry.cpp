/*
 * Limits grid points to the allowed range and converts them to pixels.
 */
#include "Geometry.h"

#include <algorithm>
#include <limits>

namespace vorn {

namespace {
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

TPoint ClampGridPoint(const TPoint& p) {
    return TPoint{std::clamp(p.X, -MaxGridCoord, MaxGridCoord),
                  std::clamp(p.Y, -MaxGridCoord, MaxGridCoord)};
}

TPoint GridToPixel(const TPoint& g, int zoom) {
    // The product is taken in 64 bits and then saturated by Clamp32, so a far point at a large
    // zoom lands on the int32 edge.
    return TPoint{Clamp32(int64_t{g.X} * zoom), Clamp32(int64_t{g.Y} * zoom)};
}

} // namespace vorn

/*
 * Converts sheet pixels to grid units with round-half-to-even snapping, decides terminal catching,
 * steps the zoom and keeps drawn wires on one axis.
 */
#include "SheetMath.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vorn {

int32_t SnapCoord(int32_t pixel, int zoom) {
    const int64_t z = zoom < 1 ? 1 : zoom;
    const int64_t p = pixel;
    // Floor division, then the remainder decides: above half rounds up, exactly half to even.
    int64_t q = p / z;
    // C++ division truncates toward zero, so a negative remainder is moved into 0 to z-1. Example:
    // -7 at zoom 10 gives q 0 and r -7, corrected to q -1 and r 3.
    int64_t r = p % z;
    if (r < 0) {
        r += z;
        --q;
    }
    // Example at zoom 10: pixel 15 gives q 1 and r 5, an exact half with odd q, so it becomes 2.
    // Pixel 25 gives q 2, which is even and stays 2.
    if (2 * r > z || (2 * r == z && (q & 1) != 0))
        ++q;
    return static_cast<int32_t>(q);
}

TPoint SnapPixel(TPoint pixel, int zoom) {
    return TPoint{SnapCoord(pixel.X, zoom), SnapCoord(pixel.Y, zoom)};
}

std::optional<TPoint> CatchGridPoint(TPoint pixel, int zoom) {
    const int z = zoom < 1 ? 1 : zoom;
    const TPoint g = SnapPixel(pixel, z);
    // Example at zoom 10: the tolerance is 3.1, so pixel 33 catches grid 3 at distance 3, while
    // pixel 34 snaps to 3 at distance 4 and catches nothing.
    const double tolerance = 0.31 * z;
    const double dx = std::fabs(double(pixel.X) - double(g.X) * z);
    const double dy = std::fabs(double(pixel.Y) - double(g.Y) * z);
    if (dx <= tolerance && dy <= tolerance)
        return g;
    return std::nullopt;
}

int WheelZoomStep(int zoom, bool zoomIn) {
    // Example: zoom 13 zooming in gives 15, which is odd and becomes 16. Zoom 5 zooming out gives
    // 3, which is below the minimum, so 5 is returned.
    const int step = zoom < 15 ? 2 : zoom < 25 ? 4 : 8;
    int next = zoomIn ? zoom + step : zoom - step;
    if (next < WheelZoomMin || next > WheelZoomMax)
        return zoom;
    if (next % 2 != 0)
        ++next;
    return next;
}

TPoint ConstrainWireEnd(TPoint start, TPoint pointer) {
    const int64_t dx = std::llabs(int64_t{pointer.X} - start.X);
    const int64_t dy = std::llabs(int64_t{pointer.Y} - start.Y);
    // When dx equals dy, the wire goes vertical.
    if (dx > dy)
        return TPoint{pointer.X, start.Y};
    return TPoint{start.X, pointer.Y};
}

} // namespace vorn

/*
 * Computes the "Fit all" zoom and centre from the design's extents and the view size in pixels.
 */
#include "FitAll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn {

FitAllView ComputeFitAll(const TRect& extents, int viewWidth, int viewHeight) {
    // 64-bit differences: extents read from a file may span the whole 32-bit range.
    const int64_t w = std::max<int64_t>(0, int64_t{extents.Right} - extents.Left);
    const int64_t h = std::max<int64_t>(0, int64_t{extents.Bottom} - extents.Top);
    // Example: extents 98 by 98 units in a 500 by 500 view give 500/100 = 5, which lies inside
    // 4..28 and is then lowered to the even 4.
    const double fit =
        std::min(std::max(0, viewWidth) / double(w + 2), std::max(0, viewHeight) / double(h + 2));
    int zoom =
        static_cast<int>(std::clamp(std::floor(fit), double(FitAllMinZoom), double(FitAllMaxZoom)));
    if (zoom % 2 != 0)
        --zoom;
    FitAllView view;
    view.Zoom = zoom;
    view.Centre.X = static_cast<int32_t>((int64_t{extents.Left} + extents.Right) / 2);
    view.Centre.Y = static_cast<int32_t>((int64_t{extents.Top} + extents.Bottom) / 2);
    return view;
}

} // namespace vorn

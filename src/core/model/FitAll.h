// "Fit all": the zoom and view centre that show the whole design in the visible view.
#pragma once

#include "model/Geometry.h"

namespace vorn {

/// Zoom limits of "Fit all" in pixels per grid unit.
inline constexpr int FitAllMinZoom = 4;
inline constexpr int FitAllMaxZoom = 28;

struct FitAllView {
    int Zoom = 10; ///< pixels per grid unit, always even
    TPoint Centre; ///< grid point to put in the middle of the view
};

/// Zoom = integer part of min(viewWidth / (extent width + 2), viewHeight / (extent height + 2))
/// with the view size in pixels and the extents in grid units, limited to 4..28 and lowered by
/// one when odd; the centre is the middle of the extents. A view of no size gives the least zoom.
FitAllView ComputeFitAll(const TRect& extents, int viewWidth, int viewHeight);

} // namespace vorn

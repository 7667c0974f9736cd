// Pixel and grid arithmetic of the sheet: snapping, the terminal catch distance and the zoom
// steps of the zoom tool.
#pragma once

#include <optional>

#include "model/Geometry.h"

namespace vorn {

/// Zoom of a fresh sheet in pixels per grid unit.
inline constexpr int StartZoom = 10;
/// Results of a zoom-tool step outside this range are refused.
inline constexpr int WheelZoomMin = 5;
inline constexpr int WheelZoomMax = 27;

/// Grid coordinate of a pixel coordinate: pixel / zoom rounded to the nearest integer, halves to
/// the even neighbour. A zoom below 1 counts as 1.
int32_t SnapCoord(int32_t pixel, int zoom);
/// Grid point of a pixel point by SnapCoord on both axes.
TPoint SnapPixel(TPoint pixel, int zoom);

/// The grid point the pixel point lies near enough to catch a terminal: within 0.31 * zoom
/// pixels on both axes; nullopt when the pointer is farther away.
std::optional<TPoint> CatchGridPoint(TPoint pixel, int zoom);

/// One step of the zoom tool from `zoom`: by 2 below 15, by 4 below 25, else by 8, in (larger)
/// or out; an odd result is raised by one. Returns `zoom` unchanged when the result would leave
/// 5 to 27.
int WheelZoomStep(int zoom, bool zoomIn);

/// Far end of a wire being drawn from `start` toward `pointer`: on the axis with the larger
/// displacement (horizontal when |dx| > |dy|, else vertical).
TPoint ConstrainWireEnd(TPoint start, TPoint pointer);

} // namespace vorn

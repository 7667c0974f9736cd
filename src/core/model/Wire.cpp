/*
 * Keeps wires, ground symbols and text labels consistent with the grid. Each update first clamps
 * the grid position and then derives the pixel or bounds values from the clamped value, so the
 * screen data always matches the stored grid point.
 */
#include "Wire.h"

#include <algorithm>
#include <cmath>

namespace vorn {

bool TWire::Contains(const TPoint& p) const {
    // A zero-length wire takes this branch, so it contains only the point where both of its ends
    // lie.
    if (IsHorizontal())
        return p.Y == End1.Y && p.X >= std::min(End1.X, End2.X) && p.X <= std::max(End1.X, End2.X);
    return p.X == End1.X && p.Y >= std::min(End1.Y, End2.Y) && p.Y <= std::max(End1.Y, End2.Y);
}

void UpdateWireGeometry(TWire& w, int zoom) {
    // Clamping comes first so the pixel ends are computed from the stored grid ends.
    w.End1 = ClampGridPoint(w.End1);
    w.End2 = ClampGridPoint(w.End2);
    w.ScreenEnd1 = GridToPixel(w.End1, zoom);
    w.ScreenEnd2 = GridToPixel(w.End2, zoom);
}

void UpdateGroundGeometry(TGround& g, int zoom) {
    g.Pos = ClampGridPoint(g.Pos);
    // The bounds are a fixed box placed relative to the connection point.
    g.Bounds = {g.Pos.X - 1, g.Pos.Y + 2, g.Pos.X + 1, g.Pos.Y + 3};
    g.ScreenPos = GridToPixel(g.Pos, zoom);
}

void UpdateLabelBounds(TStext& t, int zoom, int w, int h) {
    t.Pos = ClampGridPoint(t.Pos);
    // A zero or negative zoom would divide by zero below, so it is treated as 1.
    if (zoom <= 0)
        zoom = 1;
    const double z = zoom;
    const double x = double(t.Pos.X) * z, y = double(t.Pos.Y) * z;
    auto clampInt = [](double v) {
        return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    };
    // Left and Top are truncated and Right and Bottom rounded; e.g. Pos (10,5), zoom 4, w 24, h 6
    // gives Left 7, Right 13, Top 4, Bottom 6.
    t.Bounds.Left = clampInt(std::trunc((x - w / 2.0) / z));
    t.Bounds.Right = clampInt(std::nearbyint((x + w / 2.0) / z));
    t.Bounds.Top = clampInt(std::trunc((y - h / 2.0) / z));
    const double bottom = std::nearbyint((y + h / 2.0) / z);
    // Bottom is at least Top + 1, so the box always has some height.
    t.Bounds.Bottom = clampInt(std::max(double(t.Bounds.Top) + 1.0, bottom));
}

void CopyLabel(const TStext& from, TStext& to) {
    to = from;
    if (to.Text.size() > MaxCopiedLabelLength)
        to.Text.resize(MaxCopiedLabelLength);
}

} // namespace vorn

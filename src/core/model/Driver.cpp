/*
 * Keeps a driver on the grid, with both pins one unit left of Pos and bounds reaching three units
 * right. Copies keep the target's identity.
 */
#include "Driver.h"

namespace vorn {

void UpdateDriverGeometry(TDriver& d, int zoom) {
    d.Pos = ClampGridPoint(d.Pos);
    const TPoint c = d.Pos;
    d.Pin1 = {c.X - 1, c.Y - 1};
    d.Pin2 = {c.X - 1, c.Y + 1};
    d.Bounds = {c.X, c.Y - 2, c.X + 3, c.Y + 2};
    d.ScreenPos = GridToPixel(c, zoom);
}

void CopyDriver(const TDriver& from, TDriver& to) { CopyKeepingIdentity(from, to); }

} // namespace vorn

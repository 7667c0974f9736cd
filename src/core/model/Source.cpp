/*
 * Places the source's box and terminals around its clamped grid position and caches the pixel
 * position.
 */
#include "Source.h"

namespace vorn {

void UpdateSourceGeometry(TSource& s, int zoom) {
    s.Pos = ClampGridPoint(s.Pos);
    const TPoint c = s.Pos;
    s.Bounds = {c.X - 4, c.Y - 3, c.X + 2, c.Y + 3};
    s.Pin1 = {c.X + 3, c.Y - 2};
    s.Pin2 = {c.X + 3, c.Y + 2};
    s.ScreenPos = GridToPixel(c, zoom);
}

} // namespace vorn

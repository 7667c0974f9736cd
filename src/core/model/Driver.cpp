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

void CopyDriver(const TDriver& from, TDriver& to) {
    const int32_t refDes = to.RefDes, n1 = to.Node1, n2 = to.Node2;
    const bool selected = to.Selected;
    const TPoint lastPos = to.LastPos;
    to = from;
    to.RefDes = refDes;
    to.Node1 = n1;
    to.Node2 = n2;
    to.Selected = selected;
    to.LastPos = lastPos;
}

} // namespace vorn

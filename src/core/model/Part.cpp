#include "Part.h"

namespace vorn {

void SetPartValue(TPart& p, double value) {
    p.Value = value;
    if (p.PartType == ptResistor && value != 0.0)
        p.Admittance = Cpx{1.0 / value, 0.0};
}

void UpdatePartGeometry(TPart& p, int zoom) {
    p.Pos = ClampGridPoint(p.Pos);
    const TPoint c = p.Pos;
    if (p.IsHorizontal) {
        p.Pin1 = {c.X - 3, c.Y};
        p.Pin2 = {c.X + 3, c.Y};
        p.Bounds = {c.X - 2, c.Y - 1, c.X + 2, c.Y + 1};
    } else {
        p.Pin1 = {c.X, c.Y - 3};
        p.Pin2 = {c.X, c.Y + 3};
        p.Bounds = {c.X - 1, c.Y - 2, c.X + 1, c.Y + 2};
    }
    p.ScreenPos = GridToPixel(c, zoom);
}

void CopyPart(const TPart& from, TPart& to) {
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

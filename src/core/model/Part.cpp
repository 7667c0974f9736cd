/*
 * Sets part values and derives the pins, Bounds and pixel position from the centre and
 * orientation.
 */
#include "Part.h"

namespace vorn {

void SetPartValue(TPart& p, double value) {
    p.Value = value;
    // A zero value leaves Admittance as it was, avoiding 1/0.
    if (p.PartType == ptResistor && value != 0.0)
        p.Admittance = Cpx{1.0 / value, 0.0};
}

void UpdatePartGeometry(TPart& p, int zoom) {
    p.Pos = ClampGridPoint(p.Pos);
    const TPoint c = p.Pos;
    if (p.IsHorizontal) {
        // Example: a horizontal part at (10,4) gets pins (7,4) and (13,4) and Bounds 8..12 by
        // 3..5.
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

void CopyPart(const TPart& from, TPart& to) { CopyKeepingIdentity(from, to); }

} // namespace vorn

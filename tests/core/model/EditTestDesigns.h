// Small designs built in grid units for the editing tests.
#pragma once

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn::test {

inline TPart& PlacePart(Design& d, uint8_t type, TPoint pos, bool horizontal = true) {
    TPart& p = d.CreatePart(type);
    p.IsHorizontal = horizontal;
    d.SetPosition(p, pos);
    return p;
}

inline TDriver& PlaceDriver(Design& d, TPoint pos) {
    TDriver& drv = d.CreateDriver();
    d.SetPosition(drv, pos);
    return drv;
}

inline TGround& PlaceGround(Design& d, TPoint pos) {
    TGround& g = d.CreateGround();
    d.SetPosition(g, pos);
    return g;
}

inline TPeq& PlaceActive(Design& d, TPoint pos, uint8_t type = btPeq) {
    TPeq& b = d.CreateActiveBlock(type);
    d.SetPosition(b, pos);
    return b;
}

/// Every character 6 pixels wide and a line 10 pixels high, whatever the zoom.
inline TextSize FixedMeasure(const TStext& t, int) {
    return TextSize{static_cast<int>(t.Text.size()) * 6, 10};
}

inline TStext& PlaceLabel(Design& d, const std::string& text, TPoint pos) {
    TStext& t = d.CreateText(text);
    const TextSize s = FixedMeasure(t, d.Zoom);
    d.SetPosition(t, pos, s.Width, s.Height);
    return t;
}

} // namespace vorn::test

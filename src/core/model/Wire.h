// Wire segment, ground symbol and text label.
#pragma once

#include <cstdint>
#include <string>

#include "model/Geometry.h"

namespace vorn {

struct TWire {
    int32_t Node = -1;
    TPoint End1, End2;
    TPoint ScreenEnd1, ScreenEnd2;
    int32_t SubcktIndex = -1;
    bool Selected = false;
    bool MergeMark = false; ///< transient mark while wires are merged

    /// Both ends on one row (a zero-length wire counts as horizontal).
    bool IsHorizontal() const { return End1.Y == End2.Y; }
    /// The point lies on the segment, ends included.
    bool Contains(const TPoint& p) const;
};

struct TGround {
    TPoint ScreenPos;
    TPoint Pos; ///< connection point
    TRect Bounds;
    int32_t SubcktIndex = -1;
    bool Selected = false;
};

/// Colour reference of a label: blue in the high byte, red in the low byte.
inline constexpr int32_t NavyColor = 8388608;
/// Longest label text a copy receives.
inline constexpr size_t MaxCopiedLabelLength = 128;

struct TStext {
    std::string Text;
    TPoint Pos;          ///< centre of the text
    int32_t FontSize = 8; ///< drawn at FontSize * Zoom / 10 pixels
    int32_t Color = NavyColor;
    bool Selected = false;
    int32_t SubcktIndex = -1;
    TRect Bounds;
};

void UpdateWireGeometry(TWire& w, int zoom);
void UpdateGroundGeometry(TGround& g, int zoom);
/// Label bounds from the measured text size (w by h pixels) at `zoom` pixels per grid unit.
void UpdateLabelBounds(TStext& t, int zoom, int textWidth, int textHeight);
/// Copies a label's persistent fields; the text is cut to 128 characters.
void CopyLabel(const TStext& from, TStext& to);

} // namespace vorn

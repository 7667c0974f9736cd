// Grid and pixel points and rectangles of the schematic sheet.
#pragma once

#include <cstdint>

namespace vorn {

/// A point on the sheet grid (X right, Y down) or a pixel point at the current zoom.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// Rectangle in grid units or pixels: left, top, right, bottom (inclusive).
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
    bool Contains(const TPoint& p) const {
        return p.X >= Left && p.X <= Right && p.Y >= Top && p.Y <= Bottom;
    }
};

/// Sheet size in grid units.
inline constexpr int SheetWidth = 256;
inline constexpr int SheetHeight = 128;

/// Largest grid coordinate an object may take. Positions from files are clamped to it so that
/// pins and bounds (a few units away) never overflow.
inline constexpr int32_t MaxGridCoord = 1000000000;

/// The point with both coordinates limited to +-MaxGridCoord.
TPoint ClampGridPoint(const TPoint& p);

/// Pixel point of a grid point at `zoom` pixels per grid unit (computed in 64 bits so that
/// far-away points from a file cannot overflow, then clamped to the 32-bit range).
TPoint GridToPixel(const TPoint& g, int zoom);

/// Copies every field of `from` onto `to` except the identity of `to` on the sheet: its RefDes,
/// node numbers, selection and last position (the copy rule of parts and drivers).
template <class T> void CopyKeepingIdentity(const T& from, T& to) {
    const auto refDes = to.RefDes;
    const auto n1 = to.Node1, n2 = to.Node2;
    const bool selected = to.Selected;
    const TPoint lastPos = to.LastPos;
    to = from;
    to.RefDes = refDes;
    to.Node1 = n1;
    to.Node2 = n2;
    to.Selected = selected;
    to.LastPos = lastPos;
}

/// Object kind codes used by the editor, menus and delete.
enum ObjectKind : int {
    okResistor = 0,
    okCapacitor = 1,
    okInductor = 2,
    okSource = 3,
    okDriver = 4,
    okGround = 5,
    okWire = 6,
    okLabel = 7,
    okBlock = 8,
    okActive = 9,
    okNone = 11,
};

} // namespace vorn

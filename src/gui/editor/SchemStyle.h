// Colours and scale rules of the schematic sheet.
#pragma once

#include <QColor>

#include <cmath>
#include <cstdint>

namespace vorn {

namespace SchemColors {
inline const QColor Normal{0, 0, 0};
inline const QColor Selected{192, 192, 192};  ///< silver
inline const QColor MenuObject{255, 0, 0};    ///< object under a right-click menu
inline const QColor Outline{0, 0, 255};       ///< follows the pointer while placing or moving
inline const QColor SelectionBox{255, 0, 0};  ///< dotted box-selection frame
inline const QColor BlockArea{225, 244, 255}; ///< Circuit Block area
inline const QColor BlockHoverBorder{0, 255, 255};
inline const QColor BlockHoverMembers{0, 0, 128};
inline const QColor AcousticMark{0, 0, 255};
inline const QColor PlusMark{255, 0, 0};
inline const QColor Background{255, 255, 255};
inline const QColor PinDot{0, 0, 0};
} // namespace SchemColors

/// Drawing unit h of the symbols: Zoom / 2 rounded to nearest (5 at zoom 10).
inline int SchemUnit(int zoom) {
    return static_cast<int>(std::nearbyint(zoom / 2.0));
}

/// Radius of the pin dots in pixels, whatever the zoom.
inline constexpr int PinDotRadius = 2;

/// Label colour reference (blue in the high byte, red in the low byte) as a QColor.
inline QColor LabelColor(int32_t colorRef) {
    const auto c = static_cast<uint32_t>(colorRef);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace vorn

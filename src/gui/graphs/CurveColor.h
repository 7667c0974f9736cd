// Colours and pens of graph curves: the ten-colour palette, the colour of the held copy, and the
// solid magnitude and dotted phase pens.
#pragma once

#include <QColor>
#include <QPen>

namespace vorn {

/// Number of palette entries; CurveColor takes its index modulo this.
inline constexpr int CurveColorCount = 10;

/// Palette colour `i` (any integer, taken modulo 10; negative indices wrap as well).
QColor CurveColor(int i);

/// Colour of the held copy of the System curve.
QColor HoldColor();

/// Pen of a magnitude curve: solid, 2 pixels.
QPen MagnitudePen(const QColor& colour);
/// Pen of a phase curve: dotted, 1 pixel.
QPen PhasePen(const QColor& colour);

} // namespace vorn

// The symbols of the sheet with their labels. Each routine draws one object in one colour at a
// pixel position (its grid position times Zoom, plus any shift); pin dots are drawn separately so
// that outlines following the pointer can go without them.
#pragma once

#include <QColor>
#include <QPoint>

#include "model/Driver.h"
#include "model/Part.h"
#include "model/Peq.h"
#include "model/Source.h"
#include "model/SubCkt.h"
#include "model/Wire.h"

namespace vorn {

class SchemCanvas;
class SchemFonts;

/// Resistor, capacitor or inductor centred on `at`, with its state marks and labels.
void DrawPartSymbol(SchemCanvas& c, SchemFonts& fonts, const TPart& p, QPoint at,
                    const QColor& color);
/// Straight line between the wire's ends, each shifted by `shift`.
void DrawWireSymbol(SchemCanvas& c, const TWire& w, QPoint shift, const QColor& color);
/// Loudspeaker with its terminals on the left, labels on the right, and the acoustic mark.
void DrawDriverSymbol(SchemCanvas& c, SchemFonts& fonts, const TDriver& d, QPoint at,
                      const QColor& color);
/// Box with four terminals, its reference above and its kind inside.
void DrawActiveBlockSymbol(SchemCanvas& c, SchemFonts& fonts, const TPeq& b, QPoint at,
                           const QColor& color);
/// Stem down from the connection point and a triangle pointing down.
void DrawGroundSymbol(SchemCanvas& c, const TGround& g, QPoint at, const QColor& color);
/// "Power" over "Amp" box with + and - terminals on the right and the level below.
void DrawSourceSymbol(SchemCanvas& c, SchemFonts& fonts, const TSource& s, QPoint at,
                      const QColor& color);
/// Label text centred on `at` in its own size, in `color`.
void DrawLabelText(SchemCanvas& c, SchemFonts& fonts, const TStext& t, QPoint at,
                   const QColor& color);

enum class BlockAreaStyle {
    Filled,  ///< solid light blue: normal, and as the outline following the pointer
    Hatched, ///< selected: silver diagonal cross on white
    Border,  ///< the pointer rests on it: aqua border only
};
/// The block's Bounds shifted by `shift` pixels, in the given style (members not included).
void DrawBlockArea(SchemCanvas& c, const TSubCkt& b, QPoint shift, BlockAreaStyle style);

/// Pin dots of one object, shifted by `shift` pixels.
void DrawPartPins(SchemCanvas& c, const TPart& p, QPoint shift);
void DrawWirePins(SchemCanvas& c, const TWire& w, QPoint shift);
void DrawDriverPins(SchemCanvas& c, const TDriver& d, QPoint shift);
void DrawActiveBlockPins(SchemCanvas& c, const TPeq& b, QPoint shift);
void DrawGroundPins(SchemCanvas& c, const TGround& g, QPoint shift);
void DrawSourcePins(SchemCanvas& c, const TSource& s, QPoint shift);

/// Pixel point of a grid point at the canvas zoom.
QPoint SheetPixel(const SchemCanvas& c, const TPoint& g);

} // namespace vorn

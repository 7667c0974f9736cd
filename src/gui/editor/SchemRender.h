// Draws a design onto any QPainter: the on-screen sheet with its dotted background and the
// editor's overlays, or the plain design for pictures. While drawing it accumulates the design
// extents (the grid rectangle covering every symbol and label text) that "Fit all" and the
// snapshots use, and it measures label texts for their Bounds.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <variant>
#include <vector>

#include "SchemCanvas.h"
#include "SchemFonts.h"
#include "model/Design.h"
#include "model/FitAll.h"

namespace vorn {

/// An object of the design by kind code (okResistor ... okActive, okNone) and array index.
/// The three part kinds all index `Parts`.
struct SchemObjectRef {
    int Kind = okNone;
    int Index = -1;
};

using SchemFloatingObject =
    std::variant<const TPart*, const TWire*, const TDriver*, const TPeq*, const TGround*,
                 const TSource*, const TStext*, const TSubCkt*>;

/// An object drawn in the outline colour following the pointer: at its own grid position times
/// Zoom plus `Shift` pixels. A TSubCkt is drawn as a block area with its members.
struct SchemFloating {
    SchemFloatingObject Object;
    QPoint Shift;
};

/// What the editor draws over the design on screen.
struct SchemOverlay {
    SchemObjectRef MenuObject; ///< object under the right-click menu, drawn red
    /// Object under the resting pointer in idle mode. A Circuit Block shows only its border, in
    /// aqua, with its members in navy; any other object is drawn in HoverColor.
    SchemObjectRef Hover;
    QColor HoverColor{0, 0, 128};
    std::vector<SchemFloating>
        Floating; ///< placing, moving, pasting outlines and the wire being drawn
    std::optional<QRect>
        RubberFrame; ///< frame around an outline following the pointer (blue, dotted)
    std::optional<QRect> SelectionBox; ///< box-selection frame in sheet pixels (red, dotted)
};

/// Appends every member of a group (a Circuit Block's or the copy buffer's lists) as floating
/// objects shifted by `shift` pixels, without the block area.
void AddFloatingMembers(SchemOverlay& overlay, const TSubCkt& group, QPoint shift);

class SchemRender {
public:
    /// Uses the application font's family for the sheet font.
    SchemRender();
    explicit SchemRender(const QFont& sheetFont);

    /// Family and style of the sheet font (its size always follows the zoom).
    void SetSheetFont(const QFont& font);
    SchemFonts& Fonts() { return fonts_; }

    /// On-screen antialiasing (on by default); a window may turn it off while a value steps.
    void SetAntialiasing(bool on) { antialias_ = on; }
    bool Antialiasing() const { return antialias_; }

    /// Collects every text drawn by later paints (null to stop).
    void SetTextLog(std::vector<SchemDrawnText>* log) { textLog_ = log; }

    /// Size of the drawing area of the sheet: SheetWidth * zoom + 2 by SheetHeight * zoom + 2.
    static QSize SheetPixelSize(int zoom);

    /// The sheet as the window shows it at the design's Zoom: white with the grid dots and a
    /// black border (within `exposed`; a null rectangle means all), then the design in the redraw
    /// order, then the overlay.
    void PaintSheet(QPainter& painter, const Design& d, const SchemOverlay& overlay,
                    const QRect& exposed = QRect());
    /// Only the dotted background and border at `zoom`.
    void PaintBackground(QPainter& painter, int zoom, const QRect& exposed = QRect());
    /// The design alone at `zoom` in sheet pixels on whatever is below, as pictures need it:
    /// pens scale with the painter's transform and selection colours are left out.
    void PaintPicture(QPainter& painter, const Design& d, int zoom);

    /// Design extents of the last PaintSheet, in grid units; nullopt when it drew nothing.
    std::optional<TRect> LastExtents() const;
    /// Design extents at `zoom` without drawing; nullopt for an empty sheet.
    std::optional<TRect> ComputeExtents(const Design& d, int zoom);
    /// "Fit all" for a view of `viewPixels`, from the extents at the design's zoom.
    std::optional<FitAllView> FitAll(const Design& d, QSize viewPixels);

    /// Pixel width (advance) and height of a label's text in its font at `zoom`.
    QSize MeasureLabel(const TStext& t, int zoom);
    /// Recomputes every label's Bounds at the design's zoom (after a zoom change or load).
    void RefreshLabelBounds(Design& d);
    /// Moves a label, measuring its text for the new Bounds.
    void SetLabelPosition(Design& d, TStext& t, TPoint pos);

private:
    void DrawDesign(SchemCanvas& c, const Design& d, const SchemOverlay* overlay,
                    bool showSelection);
    void DrawFloating(SchemCanvas& c, const SchemFloating& f);
    void DrawBlockMembers(SchemCanvas& c, const TSubCkt& b, QPoint shift, const QColor& color);
    const QPixmap& DotStrip(int zoom);

    SchemFonts fonts_;
    bool antialias_ = true;
    std::vector<SchemDrawnText>* textLog_ = nullptr;
    QPixmap strip_;
    int stripZoom_ = 0;
    PixelExtents lastExtents_;
    int lastZoom_ = 0;
};

} // namespace vorn

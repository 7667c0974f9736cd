/*
 * Draws a design through a SchemCanvas in a fixed order: Circuit Block areas, parts, wires,
 * drivers, active blocks, grounds, the source, then label texts. A ColorRule picks each object's
 * colour from the overlay's menu and hover references and from its selection. PaintSheet lays the
 * dotted background from a cached one-row pixmap and draws the design with extents tracking on. It
 * stores those extents with their zoom for LastExtents, then draws floating outlines and the
 * dotted frames with tracking off. ComputeExtents runs the same DrawDesign on a canvas without a
 * painter, and label measuring uses the same SchemFonts as drawing.
 */
#include "SchemRender.h"

#include <QImage>

#include "SchemStyle.h"
#include "SchemSymbols.h"

namespace vorn {

namespace {

// Lets std::visit in DrawFloating pick one lambda per pointer type of the floating variant.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// The three part kinds share the Parts array, so their codes are interchangeable when matching by
// index.
bool IsPartKind(int kind) {
    return kind == okResistor || kind == okCapacitor || kind == okInductor;
}

// A reference {okResistor, 2} also matches a capacitor or inductor at Parts[2], since all parts
// share one index space. The default reference (Index -1) matches nothing, because drawn indices
// start at 0.
bool SameObject(const SchemObjectRef& ref, int kind, int index) {
    if (ref.Index != index)
        return false;
    return ref.Kind == kind || (IsPartKind(ref.Kind) && IsPartKind(kind));
}

/// Colour of a design object: red under the menu (a block's members too), silver when selected,
/// navy for members of the hovered block, the hover colour for a hovered object, else `normal`.
struct ColorRule {
    // Both references default to okNone with Index -1, so without an overlay no object takes the
    // menu or hover colour.
    SchemObjectRef menu;
    SchemObjectRef hover;
    QColor hoverColor;
    bool showSelection = true;

    // A negative subckt never matches, which is why drivers, active blocks and the source pass -1.
    bool InBlock(const SchemObjectRef& ref, int32_t subckt) const {
        return ref.Kind == okBlock && subckt >= 0 && subckt == ref.Index;
    }
    // The order of the tests sets the priority: menu red beats silver selection, which beats the
    // hover colours. A selected object under the menu is red, and a selected hovered one is silver
    // unless showSelection is off, as in pictures.
    QColor operator()(int kind, int index, bool selected, int32_t subckt,
                      const QColor& normal = SchemColors::Normal) const {
        if (SameObject(menu, kind, index) || InBlock(menu, subckt))
            return SchemColors::MenuObject;
        if (showSelection && selected)
            return SchemColors::Selected;
        if (InBlock(hover, subckt))
            return SchemColors::BlockHoverMembers;
        if (SameObject(hover, kind, index))
            return hoverColor;
        return normal;
    }
};

} // namespace

// The group's own area is not added, only its member pointers. The order is parts, wires, grounds,
// texts, drivers, active blocks, each entry with the same shift.
void AddFloatingMembers(SchemOverlay& overlay, const TSubCkt& group, QPoint shift) {
    for (const TPart* p : group.Parts)
        overlay.Floating.push_back({p, shift});
    for (const TWire* w : group.Wires)
        overlay.Floating.push_back({w, shift});
    for (const TGround* g : group.Grounds)
        overlay.Floating.push_back({g, shift});
    for (const TStext* t : group.Texts)
        overlay.Floating.push_back({t, shift});
    for (const TDriver* d : group.Drivers)
        overlay.Floating.push_back({d, shift});
    for (const TPeq* b : group.ActiveBlocks)
        overlay.Floating.push_back({b, shift});
}

SchemRender::SchemRender() = default;

SchemRender::SchemRender(const QFont& sheetFont) : fonts_(sheetFont) {}

void SchemRender::SetSheetFont(const QFont& font) {
    fonts_.SetBaseFont(font);
}

// A zoom below 1 is treated as 1, so the size is never smaller than the zoom-1 sheet.
QSize SchemRender::SheetPixelSize(int zoom) {
    zoom = zoom < 1 ? 1 : zoom;
    return QSize(SheetWidth * zoom + 2, SheetHeight * zoom + 2);
}

// Rebuilt only when the zoom changes or no strip exists yet. The returned reference stays valid
// until a call with another zoom replaces strip_.
const QPixmap& SchemRender::DotStrip(int zoom) {
    if (stripZoom_ != zoom || strip_.isNull()) {
        // One grid row of the sheet: white with a dot at every grid column but the outer ones.
        QImage row(SheetPixelSize(zoom).width(), zoom, QImage::Format_RGB32);
        row.fill(SchemColors::Background);
        const QRgb black = SchemColors::Normal.rgb();
        // At zoom 10 the dots sit at x = 10, 20, … up to (SheetWidth - 2) * 10, all on pixel row 0
        // of the strip.
        for (int x = 1; x <= SheetWidth - 2; ++x)
            row.setPixel(x * zoom, 0, black);
        strip_ = QPixmap::fromImage(row);
        stripZoom_ = zoom;
    }
    return strip_;
}

void SchemRender::PaintBackground(QPainter& painter, int zoom, const QRect& exposed) {
    zoom = zoom < 1 ? 1 : zoom;
    const QSize size = SheetPixelSize(zoom);
    const QRect sheet(QPoint(0, 0), size);
    // A null exposed rectangle means the whole sheet; otherwise only the part inside the sheet is
    // painted.
    const QRect area = exposed.isNull() ? sheet : exposed & sheet;
    if (area.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Rows 1 to SheetHeight - 1 carry dots; the bands above and below are plain white.
    const QRect dotted(0, zoom, size.width(), (SheetHeight - 1) * zoom);
    const QRect top(0, 0, size.width(), zoom);
    // The dotted band ends at SheetHeight * zoom - 1, so the bottom band starts at SheetHeight *
    // zoom and is the remaining 2 pixels high.
    const QRect bottom(0, dotted.bottom() + 1, size.width(), size.height() - dotted.bottom() - 1);
    for (const QRect& band : {top, bottom}) {
        const QRect r = band & area;
        if (!r.isEmpty())
            painter.fillRect(r, SchemColors::Background);
    }
    const QRect tiles = dotted & area;
    // The tile origin keeps the strip's dot row on multiples of zoom. For example, exposed tiles
    // starting at y = 25 at zoom 10 give offset 5, so y = 30 gets a dot row; x uses tiles.x() so
    // strip columns match sheet columns.
    if (!tiles.isEmpty())
        painter.drawTiledPixmap(tiles, DotStrip(zoom),
                                QPoint(tiles.x(), (tiles.y() - zoom) % zoom));
    QPen border(SchemColors::Normal, 0);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // Width-0 pen draws one pixel; the rectangle ends at size - 1 so the border stays inside the
    // sheet size.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    painter.restore();
}

void SchemRender::PaintSheet(QPainter& painter, const Design& d, const SchemOverlay& overlay,
                             const QRect& exposed) {
    fonts_.Trim();
    // Clamped the same way as in PaintBackground, so background and design use one zoom.
    const int zoom = d.Zoom < 1 ? 1 : d.Zoom;
    PaintBackground(painter, zoom, exposed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialias_);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.translate(0.5, 0.5); // integer sheet pixels address pixel centres
    // The canvas starts with extents tracking on; everything DrawDesign draws widens the extents.
    SchemCanvas c(&painter, zoom, true);
    c.SetTextLog(textLog_);
    DrawDesign(c, d, &overlay, true);
    // Saved before the overlay is drawn, so outlines and frames never enter the extents;
    // LastExtents converts them with lastZoom_.
    lastExtents_ = c.Extents();
    lastZoom_ = zoom;

    c.SetTracking(false);
    for (const SchemFloating& f : overlay.Floating)
        DrawFloating(c, f);
    // Each frame is drawn through its top-left and bottom-right corners, dotted.
    if (overlay.RubberFrame) {
        c.SetPen(SchemColors::Outline, 1, Qt::DotLine);
        c.Rect(overlay.RubberFrame->topLeft(), overlay.RubberFrame->bottomRight());
    }
    if (overlay.SelectionBox) {
        c.SetPen(SchemColors::SelectionBox, 1, Qt::DotLine);
        c.Rect(overlay.SelectionBox->topLeft(), overlay.SelectionBox->bottomRight());
    }
    painter.restore();
}

// No overlay and showSelection false, so selected objects keep their normal colours; the canvas is
// made without extents tracking and the zoom is used unclamped.
void SchemRender::PaintPicture(QPainter& painter, const Design& d, int zoom) {
    fonts_.Trim();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.translate(0.5, 0.5);
    SchemCanvas c(&painter, zoom, false);
    c.SetTextLog(textLog_);
    DrawDesign(c, d, nullptr, false);
    painter.restore();
}

std::optional<TRect> SchemRender::LastExtents() const {
    // Converts the pixel extents to grid units with the zoom they were drawn at.
    if (lastExtents_.IsEmpty())
        return std::nullopt;
    return lastExtents_.ToGrid(lastZoom_);
}

std::optional<TRect> SchemRender::ComputeExtents(const Design& d, int zoom) {
    // Null painter: DrawDesign runs only to accumulate extents.
    SchemCanvas c(nullptr, zoom, true);
    DrawDesign(c, d, nullptr, false);
    if (c.Extents().IsEmpty())
        return std::nullopt;
    return c.Extents().ToGrid(c.Zoom());
}

std::optional<FitAllView> SchemRender::FitAll(const Design& d, QSize viewPixels) {
    // Uses the design's own zoom; when the sheet is empty there is nothing to fit and the result
    // is nullopt.
    const std::optional<TRect> ext = ComputeExtents(d, d.Zoom);
    if (!ext)
        return std::nullopt;
    return ComputeFitAll(*ext, viewPixels.width(), viewPixels.height());
}

QSize SchemRender::MeasureLabel(const TStext& t, int zoom) {
    // A zoom below 1 is measured as 1, like the drawing.
    return SchemFonts::Measure(fonts_.Label(t.FontSize, zoom < 1 ? 1 : zoom),
                               QString::fromStdString(t.Text));
}

void SchemRender::RefreshLabelBounds(Design& d) {
    for (auto& t : d.Texts) {
        const QSize s = MeasureLabel(*t, d.Zoom);
        // Each label's Bounds come from its text size at the design zoom.
        UpdateLabelBounds(*t, d.Zoom, s.width(), s.height());
    }
}

void SchemRender::SetLabelPosition(Design& d, TStext& t, TPoint pos) {
    // Measuring first lets SetPosition store Bounds that match the text at the current zoom.
    const QSize s = MeasureLabel(t, d.Zoom);
    d.SetPosition(t, pos, s.width(), s.height());
}

void SchemRender::DrawDesign(SchemCanvas& c, const Design& d, const SchemOverlay* overlay,
                             bool showSelection) {
    ColorRule color;
    if (overlay) {
        color.menu = overlay->MenuObject;
        color.hover = overlay->Hover;
        color.hoverColor = overlay->HoverColor;
    }
    // -1 when the hover reference is not a block, so no area gets the border style.
    const int hoverBlock = color.hover.Kind == okBlock ? color.hover.Index : -1;
    color.showSelection = showSelection;
    const QPoint none(0, 0);

    // Circuit Block areas first, without their members.
    for (size_t i = 0; i < d.Blocks.size(); ++i) {
        const TSubCkt& b = *d.Blocks[i];
        BlockAreaStyle style = BlockAreaStyle::Filled;
        // Hover beats selection for the area: a selected block under the pointer shows only its
        // aqua border.
        if (hoverBlock == int(i))
            style = BlockAreaStyle::Border;
        else if (showSelection && b.Selected)
            style = BlockAreaStyle::Hatched;
        DrawBlockArea(c, b, none, style);
    }
    for (size_t i = 0; i < d.Parts.size(); ++i) {
        const TPart& p = *d.Parts[i];
        // Parts pass their PartType as the kind, so SameObject's part-kind rule applies to them.
        DrawPartSymbol(c, fonts_, p, SheetPixel(c, p.Pos),
                       color(p.PartType, int(i), p.Selected, p.SubcktIndex));
        DrawPartPins(c, p, none);
    }
    for (size_t i = 0; i < d.Wires.size(); ++i) {
        const TWire& w = *d.Wires[i];
        DrawWireSymbol(c, w, none, color(okWire, int(i), w.Selected, w.SubcktIndex));
        DrawWirePins(c, w, none);
    }
    for (size_t i = 0; i < d.Drivers.size(); ++i) {
        const TDriver& drv = *d.Drivers[i];
        // Drivers and active blocks pass subckt -1, so they never take block-member colours.
        DrawDriverSymbol(c, fonts_, drv, SheetPixel(c, drv.Pos),
                         color(okDriver, int(i), drv.Selected, -1));
        DrawDriverPins(c, drv, none);
    }
    for (size_t i = 0; i < d.ActiveBlocks.size(); ++i) {
        const TPeq& b = *d.ActiveBlocks[i];
        DrawActiveBlockSymbol(c, fonts_, b, SheetPixel(c, b.Pos),
                              color(okActive, int(i), b.Selected, -1));
        DrawActiveBlockPins(c, b, none);
    }
    for (size_t i = 0; i < d.Grounds.size(); ++i) {
        const TGround& g = *d.Grounds[i];
        DrawGroundSymbol(c, g, SheetPixel(c, g.Pos),
                         color(okGround, int(i), g.Selected, g.SubcktIndex));
        DrawGroundPins(c, g, none);
    }
    // Only a placed source is drawn; it is the single source, so its index is always 0.
    if (d.Source.Placed) {
        DrawSourceSymbol(c, fonts_, d.Source, SheetPixel(c, d.Source.Pos),
                         color(okSource, 0, d.Source.Selected, -1));
        DrawSourcePins(c, d.Source, none);
    }
    for (size_t i = 0; i < d.Texts.size(); ++i) {
        const TStext& t = *d.Texts[i];
        // Labels fall back to their own colour reference instead of black.
        DrawLabelText(c, fonts_, t, SheetPixel(c, t.Pos),
                      color(okLabel, int(i), t.Selected, t.SubcktIndex, LabelColor(t.Color)));
    }
}

// Every member is drawn in one colour and without pin dots.
void SchemRender::DrawBlockMembers(SchemCanvas& c, const TSubCkt& b, QPoint shift,
                                   const QColor& color) {
    for (const TPart* p : b.Parts)
        DrawPartSymbol(c, fonts_, *p, SheetPixel(c, p->Pos) + shift, color);
    for (const TWire* w : b.Wires)
        DrawWireSymbol(c, *w, shift, color);
    for (const TGround* g : b.Grounds)
        DrawGroundSymbol(c, *g, SheetPixel(c, g->Pos) + shift, color);
    for (const TStext* t : b.Texts)
        DrawLabelText(c, fonts_, *t, SheetPixel(c, t->Pos) + shift, color);
    for (const TDriver* d : b.Drivers)
        DrawDriverSymbol(c, fonts_, *d, SheetPixel(c, d->Pos) + shift, color);
    for (const TPeq* a : b.ActiveBlocks)
        DrawActiveBlockSymbol(c, fonts_, *a, SheetPixel(c, a->Pos) + shift, color);
}

// Each alternative skips a null pointer. A TSubCkt draws its filled area first, then its members
// on top, all shifted by the same amount.
void SchemRender::DrawFloating(SchemCanvas& c, const SchemFloating& f) {
    const QColor& blue = SchemColors::Outline;
    const QPoint s = f.Shift;
    std::visit(Overloaded{
                   [&](const TPart* p) {
                       if (p)
                           DrawPartSymbol(c, fonts_, *p, SheetPixel(c, p->Pos) + s, blue);
                   },
                   [&](const TWire* w) {
                       if (w)
                           DrawWireSymbol(c, *w, s, blue);
                   },
                   [&](const TDriver* d) {
                       if (d)
                           DrawDriverSymbol(c, fonts_, *d, SheetPixel(c, d->Pos) + s, blue);
                   },
                   [&](const TPeq* b) {
                       if (b)
                           DrawActiveBlockSymbol(c, fonts_, *b, SheetPixel(c, b->Pos) + s, blue);
                   },
                   [&](const TGround* g) {
                       if (g)
                           DrawGroundSymbol(c, *g, SheetPixel(c, g->Pos) + s, blue);
                   },
                   [&](const TSource* src) {
                       if (src)
                           DrawSourceSymbol(c, fonts_, *src, SheetPixel(c, src->Pos) + s, blue);
                   },
                   [&](const TStext* t) {
                       if (t)
                           DrawLabelText(c, fonts_, *t, SheetPixel(c, t->Pos) + s, blue);
                   },
                   [&](const TSubCkt* b) {
                       if (!b)
                           return;
                       DrawBlockArea(c, *b, s, BlockAreaStyle::Filled);
                       DrawBlockMembers(c, *b, s, blue);
                   },
               },
               f.Object);
}

} // namespace vorn

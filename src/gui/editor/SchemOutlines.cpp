/*
 * Keeps one private prototype of each placeable kind and turns the editor's state into a
 * SchemOverlay of outlines to draw over the design. UpdatePrototype refreshes the prototype for
 * the current tool as the pointer moves, and Build then pairs that prototype, or selected design
 * objects, with a pixel shift. Build reads the design and the prototypes but changes neither. The
 * overlay holds plain pointers into both, so it is meant to be drawn before either changes. Every
 * shift is a grid difference multiplied by the zoom, which is floored at 1.
 */
#include "SchemOutlines.h"

#include "SchemEditor.h"
#include "model/EditOps.h"

namespace vorn {

namespace {

// Carries kind and index over field by field into the renderer's reference type.
SchemObjectRef ToSchemRef(const ObjectRef& r) {
    return SchemObjectRef{r.Kind, r.Index};
}

// Grid difference a - b, used for every drag shift; e.g. pointer (12,5) minus corner (10,3) gives
// (2,2), which at zoom 4 is an 8 by 8 pixel shift.
TPoint Minus(TPoint a, TPoint b) {
    return TPoint{a.X - b.X, a.Y - b.Y};
}

} // namespace

// Only the prototype for `tool` is touched and the others keep their last state; placing mode
// relies on this being called so the floating outline sits at grid point g.
void SchemOutlines::UpdatePrototype(const Design& d, int tool, uint8_t blockType, bool horizontal,
                                    TPoint g) {
    // A zoom below 1 is treated as 1, so geometry is never built at zero or negative scale.
    const int z = d.Zoom < 1 ? 1 : d.Zoom;
    switch (tool) {
    case okResistor:
    case okCapacitor:
    case okInductor: {
        const auto type = static_cast<uint8_t>(tool);
        // The template is copied in only when the part kind changed or the prototype has no
        // reference number yet (RefDes 0); repeated moves of the same kind keep the prototype's
        // values.
        if (part_.PartType != type || part_.RefDes == 0) {
            part_ = d.PartTemplates[type];
            part_.PartType = type;
            // A new part starts with its actual value equal to the template's nominal value.
            part_.ActualValue = part_.Value;
        }
        // The reference number is renewed on every move, so it reflects placements made since the
        // last call.
        part_.RefDes = d.NextPartRefDes(type);
        part_.IsHorizontal = horizontal;
        part_.Pos = g;
        UpdatePartGeometry(part_, z);
        break;
    }
    case okDriver:
        driver_.RefDes = d.NextDriverRefDes();
        driver_.Pos = g;
        UpdateDriverGeometry(driver_, z);
        break;
    case okActive:
        peq_.BlockType = blockType;
        peq_.RefDes = d.NextActiveRefDes();
        peq_.Pos = g;
        UpdateActiveBlockGeometry(peq_, z);
        break;
    case okGround:
        ground_.Pos = g;
        UpdateGroundGeometry(ground_, z);
        break;
    case okSource:
        // A full copy of the design's one source, so the outline shows the current source
        // settings.
        source_ = d.Source;
        source_.Pos = g;
        UpdateSourceGeometry(source_, z);
        break;
    case okLabel:
        // The label keeps the text, size and colour set through Label(); only its position moves,
        // and no geometry is rebuilt.
        text_.Pos = g;
        break;
    default:
        break;
    }
}

SchemOverlay SchemOutlines::Build(const Design& d, const OverlayState& s) const {
    SchemOverlay o;
    const int z = d.Zoom < 1 ? 1 : d.Zoom;
    const TPoint g = s.Pointer;
    const QPoint gp(g.X * z, g.Y * z);
    // Frame side in pixels is 6 grid units for grounds and 10 for the others, plus one; e.g. zoom
    // 3 gives 31 pixels, centred on the pointer by offsets of 15.
    const int frame = (s.Tool == okGround ? 6 : 10) * z + 1;
    const QRect rubber(gp.x() - frame / 2, gp.y() - frame / 2, frame, frame);
    o.MenuObject = ToSchemRef(s.MenuObject);
    switch (s.Mode) {
    case emIdle:
        o.Hover = ToSchemRef(s.Hover);
        break;
    case emTuning:
        // With no menu open while tuning, the tuned object takes the menu highlight.
        if (s.MenuObject.IsNone())
            o.MenuObject = ToSchemRef(s.Tuned);
        break;
    case emBoxSelecting:
        // normalized() lets the box be dragged in any direction from where the button went down.
        o.SelectionBox = QRect(s.DownPixel, s.PointerPixel).normalized();
        break;
    case emMovingGroup: {
        // Every selected object of every kind, the source included, floats by the same shift from
        // the grid corner the drag began at.
        const TPoint by = Minus(g, s.GroupCorner);
        const QPoint shift(by.X * z, by.Y * z);
        for (const auto& p : d.Parts)
            if (p->Selected)
                o.Floating.push_back({p.get(), shift});
        for (const auto& w : d.Wires)
            if (w->Selected)
                o.Floating.push_back({w.get(), shift});
        for (const auto& drv : d.Drivers)
            if (drv->Selected)
                o.Floating.push_back({drv.get(), shift});
        for (const auto& b : d.ActiveBlocks)
            if (b->Selected)
                o.Floating.push_back({b.get(), shift});
        for (const auto& gr : d.Grounds)
            if (gr->Selected)
                o.Floating.push_back({gr.get(), shift});
        for (const auto& t : d.Texts)
            if (t->Selected)
                o.Floating.push_back({t.get(), shift});
        if (d.Source.Selected)
            o.Floating.push_back({&d.Source, shift});
        break;
    }
    case emPasting: {
        // Clipboard members float relative to the clipboard's reference point, so that point lands
        // under the pointer.
        const TPoint by = Minus(g, d.ClipRefPoint);
        AddFloatingMembers(o, d.ClipGroup, QPoint(by.X * z, by.Y * z));
        break;
    }
    case emPlacing:
        switch (s.Tool) {
        case okResistor:
        case okCapacitor:
        case okInductor:
            // Prototypes already sit at the pointer from UpdatePrototype, so they float with no
            // shift.
            o.Floating.push_back({&part_, QPoint()});
            break;
        case okDriver:
            o.Floating.push_back({&driver_, QPoint()});
            break;
        case okActive:
            o.Floating.push_back({&peq_, QPoint()});
            break;
        case okGround:
            o.Floating.push_back({&ground_, QPoint()});
            break;
        case okSource:
            o.Floating.push_back({&source_, QPoint()});
            break;
        case okLabel:
            o.Floating.push_back({&text_, QPoint()});
            break;
        default:
            break;
        }
        // Wires get no rubber frame while placing.
        if (s.Tool != okWire)
            o.RubberFrame = rubber;
        break;
    case emDrawingWire:
        if (s.Wire)
            o.Floating.push_back({s.Wire, QPoint()});
        break;
    case emMovingObject: {
        // In this mode Tool holds the moved object's kind and SelIndex its index in that kind's
        // list.
        const ObjectRef ref{s.Tool, s.SelIndex};
        const std::optional<TPoint> pos = ObjectPosition(d, ref);
        // An object the design cannot locate is not drawn.
        if (!pos)
            break;
        // A wire is held where it was picked, so it goes to the pointer minus MoveOffset; other
        // objects put their position on the pointer. E.g. a wire at (4,4) picked at (6,4) has
        // offset (2,0); pointer (10,7) gives target (8,7) and shift (4,3).
        const TPoint target = s.Tool == okWire ? Minus(g, s.MoveOffset) : g;
        const TPoint by = Minus(target, *pos);
        const QPoint shift(by.X * z, by.Y * z);
        if (IsPartKind(s.Tool))
            o.Floating.push_back({d.Parts[s.SelIndex].get(), shift});
        else if (s.Tool == okWire)
            o.Floating.push_back({d.Wires[s.SelIndex].get(), shift});
        else if (s.Tool == okDriver)
            o.Floating.push_back({d.Drivers[s.SelIndex].get(), shift});
        else if (s.Tool == okActive)
            o.Floating.push_back({d.ActiveBlocks[s.SelIndex].get(), shift});
        else if (s.Tool == okGround)
            o.Floating.push_back({d.Grounds[s.SelIndex].get(), shift});
        else if (s.Tool == okLabel)
            o.Floating.push_back({d.Texts[s.SelIndex].get(), shift});
        else if (s.Tool == okSource)
            o.Floating.push_back({&d.Source, shift});
        // Wires and labels move without the rubber frame.
        if (s.Tool != okWire && s.Tool != okLabel)
            o.RubberFrame = rubber;
        break;
    }
    case emMovingBlock:
    case emPlacingBlock: {
        const TSubCkt* b = nullptr;
        // A pending block comes from the state and a moved one from the design's list; an
        // out-of-range SelIndex leaves b null and nothing is drawn.
        if (s.Mode == emPlacingBlock)
            b = s.PendingBlock;
        else if (s.SelIndex >= 0 && s.SelIndex < static_cast<int>(d.Blocks.size()))
            b = d.Blocks[s.SelIndex].get();
        if (!b)
            break;
        // The block floats so its reference point meets the pointer, and its bounds, zoomed and
        // shifted the same way, become the rubber frame.
        const TPoint by = Minus(g, b->RefPoint);
        const QPoint shift(by.X * z, by.Y * z);
        o.Floating.push_back({b, shift});
        const TRect& r = b->Bounds;
        o.RubberFrame =
            QRect(QPoint(r.Left * z, r.Top * z) + shift, QPoint(r.Right * z, r.Bottom * z) + shift);
        break;
    }
    default:
        break;
    }
    return o;
}

} // namespace vorn

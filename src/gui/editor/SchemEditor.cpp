/*
 * Each sheet event first stores the pointer pixel in pointer_, snaps it to a grid point with
 * SnapPixel at the current zoom, then acts according to Mode, and most handlers end a gesture
 * through LeaveToIdle. Mode, Tool and SelIndex together name the gesture in progress and the
 * object it concerns, while hover_, tuned_, menuObject_, wire_, groupCorner_ and pendingBlock_
 * hold its transient state, which Overlay passes to outlines_ for drawing. Handlers that change
 * the model call schem_.SolveItClick afterwards. Timers provide the double-click window, the
 * hover-hint dwell and hide delays, and a periodic idle hover refresh.
 */
#include "SchemEditor.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

#include <cstdlib>

#include "Schem.h"
#include "SchemKeys.h"
#include "SchemMenus.h"
#include "SchemSheet.h"
#include "SchemStyle.h"
#include "SchemView.h"
#include "dsp/DriverLoaders.h"
#include "model/BlockEdit.h"
#include "model/DeletedObjects.h"
#include "model/EditOps.h"
#include "model/GroupEdit.h"
#include "model/HitTest.h"
#include "model/Placement.h"
#include "model/SheetMath.h"
#include "model/WireEdit.h"

namespace vorn {

namespace {

// Componentwise difference of two grid points, e.g. (5,7) minus (2,3) is (3,4); used for wire grab
// offsets and group drag deltas.
TPoint Minus(TPoint a, TPoint b) {
    return TPoint{a.X - b.X, a.Y - b.Y};
}

/// Moves that do not change the snapped pixel are processed at most this often.
constexpr qint64 MoveRepeatMs = 400;
/// The hint appears when the pointer rested this long within HintRestPixels.
constexpr qint64 HintRestMs = 300;
// A move of at most 4 pixels on both axes from restPixel_ keeps the rest clock running; 5 pixels
// on either axis restarts it.
constexpr int HintRestPixels = 4;

} // namespace

// Of the timers, only the periodic MoveCallTimer is started here; the others are started by the
// handlers that need them.
SchemEditor::SchemEditor(TSchem& schem, SchemSheet& sheet) : schem_(schem), sheet_(sheet) {
    DblClickTimer.setInterval(275);
    DblClickTimer.setSingleShot(true);
    // Once this fires, a further press on a picked-up object no longer counts as the second click
    // that opens tuning.
    connect(&DblClickTimer, &QTimer::timeout, this, [this] { DoubleClickPending = false; });
    HintTimer.setInterval(1000);
    HintTimer.setSingleShot(true);
    connect(&HintTimer, &QTimer::timeout, this, [this] { HideHoverHint(); });
    TuneCheckTimer.setInterval(500);
    TuneCheckTimer.setSingleShot(true);
    // OnTuneCheck decides whether the pointer has rested long enough over an object to show the
    // hint.
    connect(&TuneCheckTimer, &QTimer::timeout, this, [this] { OnTuneCheck(); });
    MoveCallTimer.setInterval(300);
    connect(&MoveCallTimer, &QTimer::timeout, this, [this] { OnMoveCall(); });
    StepDelayTimer.setInterval(750);
    StepDelayTimer.setSingleShot(true);
    connect(&StepDelayTimer, &QTimer::timeout, this, [this] { StepDelay = false; });
    MouseTimer.setInterval(2500);
    // The timeout stops the timer, so each start gives a single firing after 2.5 s.
    connect(&MouseTimer, &QTimer::timeout, this, [this] { MouseTimer.stop(); });
    // Both clocks must be running before the first move, because SheetMouseMove and OnTuneCheck
    // read their elapsed times.
    sinceProcessed_.start();
    restTime_.start();
    MoveCallTimer.start();
}

SchemEditor::~SchemEditor() = default;

// The design is fetched from schem_ on every call instead of being held by the editor.
Design& SchemEditor::D() const {
    return schem_.design();
}

// Zoom is the grid-to-pixel factor: grid points become pixels by multiplying by it, as in
// SheetMouseMove and MovePointerTo.
int SchemEditor::Zoom() const {
    return D().Zoom;
}

void SchemEditor::Redraw() {
    sheet_.update();
}

void SchemEditor::SetCursorShape(SchemCursorShape shape) {
    sheet_.setCursor(cursors_.Get(shape));
}

QPoint SchemEditor::GlobalOf(QPoint pixel) const {
    return sheet_.mapToGlobal(pixel);
}

// Until the first pointer event, pointer_ is (-1000,-1000), so this snaps that off-sheet pixel.
TPoint SchemEditor::PointerGrid() const {
    return SnapPixel(TPoint{pointer_.x(), pointer_.y()}, Zoom());
}

ObjectRef SchemEditor::ObjectUnderPointer() const {
    return HitTest(D(), PointerGrid());
}

// ---------------------------------------------------------------------------------------------
// Overlay

SchemOverlay SchemEditor::Overlay() const {
    // PendingBlock and Wire point at the editor's own members instead of holding copies of them.
    OverlayState st;
    st.Mode = Mode;
    st.Tool = Tool;
    st.SelIndex = SelIndex;
    st.Pointer = PointerGrid();
    st.PointerPixel = pointer_;
    st.DownPixel = DownPixel;
    st.MoveOffset = MoveOffset;
    st.GroupCorner = groupCorner_;
    st.Hover = hover_;
    st.MenuObject = menuObject_;
    st.Tuned = tuned_;
    st.PendingBlock = pendingBlock_.get();
    st.Wire = &wire_;
    return outlines_.Build(D(), st);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void SchemEditor::SheetMouseDown(Qt::MouseButton button, QPoint pixel) {
    // The press position is stored first so that PointerGrid in the handlers below reflects it;
    // the hint is hidden so it does not stay over a drag.
    pointer_ = pixel;
    HideHoverHint();
    // The right button is handled before the mode switch; RightClick ends any mode other than
    // idle.
    if (button == Qt::RightButton) {
        RightClick(pixel);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const TPoint g = SnapPixel(TPoint{pixel.x(), pixel.y()}, Zoom());
    switch (Mode) {
    case emTuning:
        // A press on the sheet ends the tuning and acts as in idle mode.
        SelectClick();
        IdleMouseDown(pixel);
        break;
    case emIdle:
        IdleMouseDown(pixel);
        break;
    case emPlacing:
        // In placing mode only the wire tool acts on the press; every other kind is created on the
        // release by PlaceNewObject.
        if (Tool == okWire) {
            Mode = emDrawingWire;
            PressPoint = g;
            DownPixel = pixel;
            // Both ends start at the press point and End2 then follows the pointer in ProcessMove;
            // DownPixel lets the release tell a click from a drag.
            wire_ = TWire{};
            wire_.End1 = wire_.End2 = g;
            UpdateWireGeometry(wire_, Zoom());
            Redraw();
        }
        break;
    case emDrawingWire:
        // A second press ends the wire like a release.
        FinishWire(g);
        break;
    case emMovingObject:
    case emMovingBlock:
        // Trace: a press picks an object up and arms the 275 ms window, a release on the same
        // pixel leaves it picked up, and a second press inside the window reaches this branch and
        // tunes instead of moving.
        if (DoubleClickPending) {
            // Second press on a picked-up object: tune it instead of moving it.
            DoubleClickPending = false;
            DblClickTimer.stop();
            const ObjectRef ref{Tool, SelIndex};
            SetSelected(D(), ref, false);
            LeaveToIdle();
            TuneCmd(ref);
        }
        break;
    default:
        break;
    }
}

// Order of precedence: a terminal under the exact pixel starts a wire, an empty grid point starts
// a box, and any other hit is picked up with the double-click window armed.
void SchemEditor::IdleMouseDown(QPoint pixel) {
    Design& d = D();
    const int z = Zoom();
    const TPoint g = SnapPixel(TPoint{pixel.x(), pixel.y()}, z);
    PressPoint = g;
    // TerminalAt gets the raw pixel and the zoom, while HitTest below gets only the snapped grid
    // point.
    if (const std::optional<TPoint> t = TerminalAt(d, TPoint{pixel.x(), pixel.y()}, z)) {
        // A wire starts at the terminal.
        Mode = emDrawingWire;
        Tool = okWire;
        SelIndex = -1;
        DownPixel = pixel;
        wire_ = TWire{};
        wire_.End1 = wire_.End2 = *t;
        UpdateWireGeometry(wire_, z);
        SetCursorShape(SchemCursorShape::Wire);
        Redraw();
        return;
    }
    const ObjectRef hit = HitTest(d, g);
    if (hit.IsNone()) {
        Mode = emBoxSelecting;
        DownPixel = pixel;
        Redraw();
        return;
    }
    // The double-click window is armed only after a successful pick-up, so a second press on a box
    // frame or terminal never tunes.
    PickUp(hit, pixel);
    DoubleClickPending = true;
    DblClickTimer.start();
}

// Does nothing when ObjectPosition yields no position for ref; otherwise selects the object,
// enters a moving mode and records the press for the drop.
void SchemEditor::PickUp(const ObjectRef& ref, QPoint pixel) {
    Design& d = D();
    if (!ObjectPosition(d, ref))
        return;
    hover_ = {};
    SetSelected(d, ref, true);
    Tool = ref.Kind;
    SelIndex = ref.Index;
    Mode = ref.Kind == okBlock ? emMovingBlock : emMovingObject;
    DownPixel = pixel;
    pointer_ = pixel;
    const TPoint g = PointerGrid();
    PressPoint = g;
    // Keeps the grab point relative to End1: a press at (10,6) on a wire whose End1 is (4,6) gives
    // offset (6,0), and a drop at (15,9) then puts End1 at (9,9).
    if (ref.Kind == okWire)
        MoveOffset = Minus(g, d.Wires[ref.Index]->End1);
    SetCursorShape(SchemCursorShape::Arrow);
    Redraw();
}

// A move to a new snapped pixel is processed at once, while a repeat at the same snapped pixel is
// processed only once 400 ms have passed since the last processed move.
void SchemEditor::SheetMouseMove(QPoint pixel) {
    pointer_ = pixel;
    // The rest point only follows the pointer after it leaves the 4-pixel square, so small jitter
    // does not restart the dwell clock.
    if (std::abs(pixel.x() - restPixel_.x()) > HintRestPixels ||
        std::abs(pixel.y() - restPixel_.y()) > HintRestPixels) {
        restPixel_ = pixel;
        restTime_.restart();
        HideHoverHint();
    }
    const TPoint g = PointerGrid();
    // Converting the grid point back to pixels makes all raw pixels that snap to the same grid
    // point compare equal.
    const QPoint snapped(g.X * Zoom(), g.Y * Zoom());
    if (Mode == emBoxSelecting) {
        // The frame follows the pointer itself.
        Redraw();
    } else if (snapped == processedPixel_ && sinceProcessed_.elapsed() < MoveRepeatMs) {
        return;
    }
    processedPixel_ = snapped;
    sinceProcessed_.restart();
    ProcessMove(pixel);
}

// Shared by real moves and by MovePointerTo; group, paste and block outlines read PointerGrid
// during drawing, so those modes need only a redraw.
void SchemEditor::ProcessMove(QPoint pixel) {
    const TPoint g = PointerGrid();
    switch (Mode) {
    case emIdle:
        IdleHover(pixel, true);
        break;
    case emPlacing:
        UpdatePrototype(g);
        ToggleCaptionHint();
        Redraw();
        break;
    case emMovingObject:
        ToggleCaptionHint();
        Redraw();
        break;
    case emDrawingWire:
        // The same constraint as in FinishWire, so the preview ends where the finished wire would.
        wire_.End2 = ConstrainWireEnd(wire_.End1, g);
        UpdateWireGeometry(wire_, Zoom());
        Redraw();
        break;
    case emMovingGroup:
    case emPasting:
    case emMovingBlock:
    case emPlacingBlock:
        Redraw();
        break;
    default:
        break;
    }
}

// The cursor shows Wire over a terminal; hover_ changes, and the hint is hidden, only when the
// object under the pointer changes.
void SchemEditor::IdleHover(QPoint pixel, bool fromMove) {
    const Design& d = D();
    const ObjectRef hit = HitTest(d, PointerGrid());
    if (TerminalAt(d, TPoint{pixel.x(), pixel.y()}, Zoom()))
        SetCursorShape(SchemCursorShape::Wire);
    else
        SetCursorShape(SchemCursorShape::Arrow);
    if (!(hit == hover_)) {
        hover_ = hit;
        HideHoverHint();
        Redraw();
    }
    // The dwell check restarts with real pointer moves only, not with the periodic refresh.
    if (!hit.IsNone() && fromMove)
        TuneCheckTimer.start();
}

// Only the left button ends a gesture; right releases are ignored.
void SchemEditor::SheetMouseUp(Qt::MouseButton button, QPoint pixel) {
    if (button != Qt::LeftButton)
        return;
    pointer_ = pixel;
    const TPoint g = PointerGrid();
    switch (Mode) {
    case emBoxSelecting:
        FinishBox(pixel);
        break;
    case emMovingGroup: {
        // The group moves by the pointer minus the drag start, e.g. a corner at (20,10) and a
        // release at (25,8) move it by (5,-2).
        MoveSelected(D(), Minus(g, groupCorner_), schem_.LabelSizer());
        LeaveToIdle();
        schem_.SolveItClick();
        break;
    }
    case emPasting:
        PasteClip(D(), g, schem_.LabelSizer());
        LeaveToIdle();
        schem_.SolveItClick();
        break;
    case emPlacing:
        // The wire tool starts on a press, so in placing mode only non-wire kinds are created on
        // release.
        if (Tool != okWire)
            PlaceNewObject(g);
        break;
    case emDrawingWire:
        // A release on the press pixel keeps the wire in progress, so a second press ends it; a
        // drag ends it at once.
        if (pixel != DownPixel)
            FinishWire(g);
        else
            Redraw();
        break;
    case emMovingObject:
        DropMovedObject(pixel);
        break;
    case emMovingBlock:
        DropBlock(pixel, false);
        break;
    case emPlacingBlock:
        DropBlock(pixel, true);
        break;
    default:
        break;
    }
}

// Cases: a box with zero width or height goes idle; Count 1 with Parts 1 picks the caught object
// up; Count 1 otherwise clears the selection and goes idle; any other count enters group-selected
// mode and opens the box menu.
void SchemEditor::FinishBox(QPoint pixel) {
    Design& d = D();
    const int z = Zoom();
    const TPoint a = SnapPixel(TPoint{DownPixel.x(), DownPixel.y()}, z);
    const TPoint b = SnapPixel(TPoint{pixel.x(), pixel.y()}, z);
    if (a.X == b.X || a.Y == b.Y) {
        LeaveToIdle();
        return;
    }
    // Normalises the corners so any drag direction works: press (12,9) and release (4,3) give the
    // box (4,3)-(12,9).
    const TRect box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    const BoxCatch c = BoxSelect(d, box);
    // Set before the menu runs; CopyPasteGroupCmd uses it as the clip reference point.
    groupCorner_ = b;
    if (c.Count == 1 && c.Parts == 1) {
        PickUp(c.Single, pixel);
        return;
    }
    if (c.Count == 1) {
        ClearSelection(d);
        LeaveToIdle();
        return;
    }
    Mode = emGroupSelected;
    Redraw();
    RunBoxMenu(*this, GlobalOf(pixel));
}

// A zero-length end returns to the wire tool, a refused end leaves drawing mode as it is so
// another end can be chosen, and any other end adds the wire and goes idle.
void SchemEditor::FinishWire(TPoint g) {
    Design& d = D();
    const TPoint end = ConstrainWireEnd(wire_.End1, g);
    if (end == wire_.End1) {
        // Zero length: discarded, the wire tool stays.
        Mode = emPlacing;
        Tool = okWire;
        Redraw();
        return;
    }
    if (WireEndRefused(d, end))
        return;
    AddWire(d, wire_.End1, end);
    LeaveToIdle();
    schem_.SolveItClick();
}

// The new object is taken to be the last one in its list; when its shape conflicts with existing
// placement it is removed again, or the single Source is just unplaced, and the editor goes idle
// and solves in every case except an unhandled kind.
void SchemEditor::PlaceNewObject(TPoint g) {
    Design& d = D();
    ObjectRef created;
    switch (Tool) {
    case okResistor:
    case okCapacitor:
    case okInductor: {
        // PlaceHorizontal has three entries indexed by Tool, so these three kinds must have the
        // values 0 to 2.
        TPart& p = d.CreatePart(static_cast<uint8_t>(Tool));
        p.IsHorizontal = PlaceHorizontal[Tool];
        p.ValueState = vsValue;
        p.SubcktIndex = -1;
        d.SetPosition(p, g);
        created = {Tool, static_cast<int>(d.Parts.size()) - 1};
        break;
    }
    case okDriver: {
        TDriver& drv = d.CreateDriver();
        // No data loaded yet: a flat response and 8 ohm until the driver dialog loads files.
        SetDefaultResponse(drv, d.FreqGrid);
        SetDefaultImpedance(drv, d.FreqGrid);
        d.SetPosition(drv, g);
        created = {okDriver, static_cast<int>(d.Drivers.size()) - 1};
        break;
    }
    case okActive: {
        TPeq& b = d.CreateActiveBlock(protoBlockType_);
        d.SetPosition(b, g);
        created = {okActive, static_cast<int>(d.ActiveBlocks.size()) - 1};
        break;
    }
    case okGround: {
        TGround& gr = d.CreateGround();
        d.SetPosition(gr, g);
        created = {okGround, static_cast<int>(d.Grounds.size()) - 1};
        break;
    }
    case okSource:
        d.SetPosition(d.Source, g);
        created = {okSource, 0};
        break;
    case okLabel: {
        TStext& t = d.CreateText(outlines_.Label().Text);
        t.FontSize = outlines_.Label().FontSize;
        t.Color = outlines_.Label().Color;
        MoveLabel(d, t, g, schem_.LabelSizer());
        break;
    }
    default:
        return;
    }
    // Labels leave created empty, so they skip the conflict check.
    if (!created.IsNone() && created.Kind != okLabel) {
        const std::optional<ObjectShape> shape = ShapeAt(d, created, g);
        if (shape && PlacementConflicts(d, *shape, ObjectAddress(d, created))) {
            if (created.Kind == okSource)
                d.Source.Placed = false;
            else
                DeleteObject(d, created);
        }
    }
    ClearSelection(d);
    LeaveToIdle();
    schem_.SolveItClick();
}

// A release on the press pixel keeps the object picked up, which enables the double-click tune;
// the model is solved only when MoveObject reports a change.
void SchemEditor::DropMovedObject(QPoint pixel) {
    if (pixel == DownPixel) {
        Redraw();
        return;
    }
    Design& d = D();
    const ObjectRef ref{Tool, SelIndex};
    const TPoint g = PointerGrid();
    // Wires are placed by their first end, so the grab offset is subtracted.
    const TPoint target = Tool == okWire ? Minus(g, MoveOffset) : g;
    const bool moved = MoveObject(d, ref, target, schem_.LabelSizer());
    SetSelected(d, ref, false);
    LeaveToIdle();
    if (moved)
        schem_.SolveItClick();
}

// The first release after BeginPlacingBlock always drops, because DownPixel was set far off the
// sheet there.
void SchemEditor::DropBlock(QPoint pixel, bool placing) {
    if (pixel == DownPixel) {
        Redraw();
        return;
    }
    Design& d = D();
    const TPoint g = PointerGrid();
    if (placing) {
        if (!pendingBlock_)
            return;
        const int n = static_cast<int>(d.Blocks.size());
        // The block is moved out of pendingBlock_ before LeaveToIdle, whose reset would otherwise
        // destroy it.
        d.Blocks.push_back(std::move(pendingBlock_));
        TSubCkt& b = *d.Blocks.back();
        PlaceBlock(d, b, n, g, false, schem_.LabelSizer());
        b.NeedsEval = true;
        b.Selected = false;
        LeaveToIdle();
        Tool = okBlock;
        SelIndex = n;
        TuneCmd({okBlock, n});
        schem_.SolveItClick();
        return;
    }
    // Guards against a SelIndex that does not name an existing block.
    if (SelIndex < 0 || SelIndex >= static_cast<int>(d.Blocks.size()))
        return;
    TSubCkt& b = *d.Blocks[SelIndex];
    PlaceBlock(d, b, SelIndex, g, true, schem_.LabelSizer());
    b.Selected = false;
    LeaveToIdle();
    schem_.SolveItClick();
}

void SchemEditor::RightClick(QPoint pixel) {
    const TPoint g = PointerGrid();
    if (Mode != emIdle) {
        // A right click ends any other mode (the zoom tool included).
        SelectClick();
        return;
    }
    // MenuPoint is recorded only for menus opened from idle mode.
    MenuPoint = g;
    const ObjectRef hit = HitTest(D(), g);
    if (hit.IsNone())
        RunSpaceMenu(*this, GlobalOf(pixel));
    else
        RunPartMenu(*this, hit, pixel, GlobalOf(pixel));
}

void SchemEditor::SheetMouseLeave() {
    HideHoverHint();
    if (Mode == emIdle && !hover_.IsNone()) {
        hover_ = {};
        Redraw();
    }
}

void SchemEditor::MovePointerTo(TPoint g) {
    const QPoint pixel(g.X * Zoom(), g.Y * Zoom());
    QCursor::setPos(GlobalOf(pixel));
    pointer_ = pixel;
    // A move event at the same snapped pixel within 400 ms is then skipped, so ProcessMove does
    // not run twice for one key step.
    processedPixel_ = pixel;
    sinceProcessed_.restart();
    ProcessMove(pixel);
}

// ---------------------------------------------------------------------------------------------
// Wheel

void SchemEditor::SheetMouseWheel(int angleDelta, QPoint pixel) {
    // In the zoom tool one step needs 120 units per scroll line, e.g. three lines need three
    // notches; the signed remainder is kept between calls.
    pointer_ = pixel;
    if (Mode == emZoomTool) {
        const int lines = std::max(1, QApplication::wheelScrollLines());
        wheelAccumulator_ += angleDelta;
        while (std::abs(wheelAccumulator_) >= 120 * lines) {
            const bool in = wheelAccumulator_ > 0;
            wheelAccumulator_ -= in ? 120 * lines : -120 * lines;
            // ZoomStep moves pointer_ to the new pixel of the same grid point, so further steps in
            // this loop keep that point under the pointer.
            ZoomStep(in, pointer_);
        }
        return;
    }
    wheelAccumulator_ += angleDelta;
    // Integer division truncates toward zero: 250 gives 2 notches with 10 left, and -250 gives -2
    // with -10 left.
    const int notches = wheelAccumulator_ / 120;
    wheelAccumulator_ -= notches * 120;
    if (notches != 0)
        WheelScroll(notches, pixel);
}

void SchemEditor::ZoomStep(bool zoomIn, QPoint pixel) {
    const int z = Zoom();
    const TPoint g = SnapPixel(TPoint{pixel.x(), pixel.y()}, z);
    // When WheelZoomStep returns the current zoom, the step changes nothing.
    const int next = WheelZoomStep(z, zoomIn);
    if (next == z)
        return;
    schem_.SetZoom(next);
    schem_.CentreOn(g);
    // The grid point's new pixel, e.g. grid (30,20) going from zoom 4 to 8 gives (240,160); the
    // system cursor is moved there to stay on it.
    const QPoint moved(g.X * next, g.Y * next);
    pointer_ = moved;
    QCursor::setPos(GlobalOf(moved));
}

void SchemEditor::WheelScroll(int notches, QPoint pixel) {
    // Turning the wheel away from the user scrolls up (or left).
    const int lines = -notches * std::max(1, QApplication::wheelScrollLines());
    SchemView& view = schem_.View();
    const QPoint inView = sheet_.mapTo(view.viewport(), pixel);
    // e.g. one notch with three scroll lines gives -3 lines; a pointer within 20 pixels of the
    // viewport bottom scrolls horizontally.
    const bool horizontal = inView.y() >= view.viewport()->height() - 20;
    view.ScrollLines(lines, horizontal, Zoom());
    if (HitTest(D(), SnapPixel(TPoint{pixel.x(), pixel.y()}, Zoom())).IsNone()) {
        StepDelay = true;
        StepDelayTimer.start();
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

bool SchemEditor::KeyDown(const QKeyEvent& event) {
    return HandleSchemKey(*this, event);
}

// ---------------------------------------------------------------------------------------------
// Commands

void SchemEditor::LeaveToIdle() {
    // Common exit of gestures; Tool, SelIndex and the selection are left to the callers, while an
    // undropped pending block is destroyed and the tool button is released.
    Mode = emIdle;
    menuObject_ = {};
    pendingBlock_.reset();
    RestoreCaption();
    SetCursorShape(SchemCursorShape::Arrow);
    schem_.SetToolButtonDown(okNone);
    Redraw();
}

// Full reset: also clears the selection, the tuned object and the Tool and SelIndex pair before
// going idle.
void SchemEditor::SelectClick() {
    ClearSelection(D());
    schem_.CloseTuningDialogs();
    tuned_ = {};
    Tool = okNone;
    SelIndex = -1;
    LeaveToIdle();
}

// Refused in block editor mode for drivers, active blocks and the source, and for a source that is
// already placed.
void SchemEditor::ToolButtonClick(int kind, uint8_t blockType) {
    if (schem_.BlockEditorMode() && (kind == okDriver || kind == okActive || kind == okSource))
        return;
    if (kind == okSource && D().Source.Placed)
        return;
    // A wire being drawn, or anything else in progress, is dropped.
    if (Mode != emIdle)
        SelectClick();
    if (kind == okLabel) {
        outlines_.Label() = TStext{};
        // The dialog fills the label that PlaceNewObject later reads for its text, font size and
        // colour; cancelling ends placing.
        if (!schem_.AskLabel(outlines_.Label())) {
            SelectClick();
            return;
        }
    }
    Mode = emPlacing;
    Tool = kind;
    SelIndex = -1;
    protoBlockType_ = blockType;
    // The design is marked modified as soon as a tool is chosen, before anything is placed.
    D().Modified = true;
    schem_.SetToolButtonDown(kind, blockType);
    UpdatePrototype(PointerGrid());
    SetCursorShape(SchemCursorShape::Arrow);
    Redraw();
}

void SchemEditor::UpdatePrototype(TPoint g) {
    // Non-part kinds always get a horizontal prototype, and IsPartKind keeps other kinds from
    // indexing PlaceHorizontal.
    const bool horizontal = IsPartKind(Tool) ? PlaceHorizontal[Tool] : true;
    outlines_.UpdatePrototype(D(), Tool, protoBlockType_, horizontal, g);
}
// Writes ref only when it returns true.
bool SchemEditor::IsMovingPart(ObjectRef* ref) const {
    if (Mode == emMovingObject && IsPartKind(Tool)) {
        *ref = {Tool, SelIndex};
        return true;
    }
    return false;
}

void SchemEditor::RotateMovingPart() {
    Design& d = D();
    ObjectRef ref;
    // In placing mode the flip changes the default orientation of every later part of this kind,
    // not of an existing object.
    if (Mode == emPlacing && IsPartKind(Tool)) {
        PlaceHorizontal[Tool] = !PlaceHorizontal[Tool];
        UpdatePrototype(PointerGrid());
    } else if (Mode == emPasting) {
        if (TPart* p = ClipSinglePart(d)) {
            p->IsHorizontal = !p->IsHorizontal;
            UpdatePartGeometry(*p, Zoom());
        }
    } else if (IsMovingPart(&ref)) {
        RotateObject(d, ref);
    }
    Redraw();
}

// From idle the object is rotated in the model and solved; in other modes the moving or prototype
// part is rotated instead.
void SchemEditor::RotateCmd(const ObjectRef& ref) {
    if (Mode == emIdle) {
        if (RotateObject(D(), ref)) {
            Redraw();
            schem_.SolveItClick();
        }
        return;
    }
    RotateMovingPart();
}

// The source cannot be deleted.
void SchemEditor::DeleteCmd(const ObjectRef& ref) {
    if (ref.Kind == okSource || ref.IsNone())
        return;
    schem_.CloseTuningDialogs();
    tuned_ = {};
    hover_ = {};
    // schem_ is told which objects will be freed before DeleteObject runs, while they still exist;
    // the state is reset only if the delete succeeds.
    schem_.ObjectsDeleting(ObjectsFreedByDelete(D(), ref));
    if (DeleteObject(D(), ref)) {
        Tool = okNone;
        SelIndex = -1;
        LeaveToIdle();
        schem_.SolveItClick();
    }
}

// Pasting then lasts until a left release, which pastes the clip at the pointer.
void SchemEditor::CopyPasteCmd(const ObjectRef& ref) {
    if (!CopyObjectToClip(D(), ref))
        return;
    ClearSelection(D());
    Mode = emPasting;
    Redraw();
}

void SchemEditor::ValueStateCmd(const ObjectRef& ref, int32_t state) {
    if (SetValueState(D(), ref, state)) {
        Redraw();
        schem_.SolveItClick();
    }
}

void SchemEditor::InvertCmd(const ObjectRef& ref) {
    if (ToggleInverted(D(), ref)) {
        Redraw();
        schem_.SolveItClick();
    }
}

void SchemEditor::PolarityCmd(const ObjectRef& ref, bool inverted) {
    const std::optional<bool> before = InvertedState(D(), ref);
    // Returns without a redraw or solve when the object has no polarity or already has the one
    // asked for.
    if (!before || *before == inverted)
        return;
    SetInverted(D(), ref, inverted);
    Redraw();
    schem_.SolveItClick();
}

void SchemEditor::MuteCmd(const ObjectRef& ref) {
    if (ToggleMuted(D(), ref)) {
        Redraw();
        schem_.SolveItClick();
    }
}

// Only blocks dissolve; the tuning dialogs close before the block's contents change.
void SchemEditor::DissolveCmd(const ObjectRef& ref) {
    if (ref.Kind != okBlock)
        return;
    schem_.CloseTuningDialogs();
    if (DissolveBlock(D(), ref.Index)) {
        LeaveToIdle();
        schem_.SolveItClick();
    }
}

// Wires and grounds have no tuning dialog; Mode is not changed here, since TuningOpened sets the
// tuning mode.
void SchemEditor::TuneCmd(const ObjectRef& ref, bool partSearch) {
    if (ref.IsNone() || ref.Kind == okWire || ref.Kind == okGround)
        return;
    Tool = ref.Kind;
    SelIndex = ref.Index;
    if (ref.Kind == okLabel) {
        // The label dialog is modal: the editor is idle again when it returns.
        schem_.OpenTuningDialog(ref, false);
        LeaveToIdle();
        return;
    }
    tuned_ = ref;
    schem_.OpenTuningDialog(ref, partSearch);
}

void SchemEditor::EnterZoomTool() {
    Mode = emZoomTool;
    // Clears any leftover wheel movement, so the first turn in the zoom tool does not zoom early.
    wheelAccumulator_ = 0;
    hover_ = {};
    SetCursorShape(SchemCursorShape::Zoom);
    Redraw();
}

void SchemEditor::MoveGroupCmd() {
    // A group of one part moves as that part.
    const BoxCatch selected = CountSelected(D());
    if (selected.Count == 1 && selected.Parts == 1) {
        PickUp(selected.Single, pointer_);
        return;
    }
    // The drag starts from the current pointer, so the release moves the group by the pointer
    // travel.
    groupCorner_ = PointerGrid();
    Mode = emMovingGroup;
    Redraw();
}

// The selection is copied relative to groupCorner_; when the clip ends up empty the editor goes
// idle instead of pasting.
void SchemEditor::CopyPasteGroupCmd() {
    Design& d = D();
    CopySelectionToClip(d, groupCorner_);
    ClearSelection(d);
    if (!ClipHasObjects(d)) {
        LeaveToIdle();
        return;
    }
    Mode = emPasting;
    Redraw();
}

void SchemEditor::DeleteGroupCmd() {
    schem_.CloseTuningDialogs();
    // The objects to be freed are reported before the selection is deleted.
    schem_.ObjectsDeleting(ObjectsFreedBySelectionDelete(D()));
    DeleteSelected(D());
    ClearSelection(D());
    hover_ = {};
    Tool = okNone;
    SelIndex = -1;
    LeaveToIdle();
    schem_.SolveItClick();
}

void SchemEditor::BeginPlacingBlock(std::unique_ptr<TSubCkt> block) {
    if (Mode != emIdle)
        SelectClick();
    Mode = emPlacingBlock;
    Tool = okBlock;
    // The index the block will get when DropBlock appends it to Blocks.
    SelIndex = static_cast<int>(D().Blocks.size());
    pendingBlock_ = std::move(block);
    // Far off the sheet, so no release pixel can equal it.
    DownPixel = QPoint(-1000000, -1000000);
    SetCursorShape(SchemCursorShape::Arrow);
    Redraw();
}

void SchemEditor::TuningOpened() {
    Mode = emTuning;
    hover_ = {};
    SetCursorShape(SchemCursorShape::TuneDown);
    Redraw();
}

void SchemEditor::TuningClosed() {
    tuned_ = {};
    // Only a tuning mode is ended, so a mode entered while the dialog was open carries on.
    if (Mode == emTuning)
        LeaveToIdle();
    Redraw();
}

void SchemEditor::DesignReplaced() {
    hover_ = {};
    menuObject_ = {};
    tuned_ = {};
    Tool = okNone;
    SelIndex = -1;
    DoubleClickPending = false;
    LeaveToIdle();
}

void SchemEditor::SetMenuObject(const ObjectRef& ref) {
    menuObject_ = ref;
    // repaint paints immediately, so the red highlight appears before the menu is shown.
    sheet_.repaint();
}

// ---------------------------------------------------------------------------------------------
// Caption, hint, timers

void SchemEditor::ToggleCaptionHint() {
    // Flips on each call, so the title alternates between the hint and the normal caption as
    // processed moves arrive.
    captionHint_ = !captionHint_;
    schem_.setWindowTitle(captionHint_ ? QString::fromLatin1(RotateCaptionHint)
                                       : schem_.NormalCaption());
}

void SchemEditor::RestoreCaption() {
    if (captionHint_) {
        captionHint_ = false;
        schem_.setWindowTitle(schem_.NormalCaption());
    }
}

void SchemEditor::OnTuneCheck() {
    if (Mode != emIdle || hover_.IsNone() || hover_.Kind == okWire || !schem_.ShowHints())
        return;
    // Reschedules for the remaining rest time plus 10 ms, e.g. 120 ms elapsed gives a 190 ms wait.
    if (restTime_.elapsed() <= HintRestMs) {
        TuneCheckTimer.start(int(HintRestMs - restTime_.elapsed()) + 10);
        return;
    }
    ShowHoverHint();
}

// Shown 10 pixels right of and below the pointer; HintTimer hides it one second later.
void SchemEditor::ShowHoverHint() {
    hint_.ShowAt(GlobalOf(pointer_) + QPoint(10, 10), QString::fromLatin1(HoverHintText));
    HintTimer.start();
}

void SchemEditor::HideHoverHint() {
    hint_.Hide();
    HintTimer.stop();
}
void SchemEditor::OnMoveCall() {
    // Refreshes the hover state after changes made without the mouse (recalculation, dialogs).
    if (Mode != emIdle || !sheet_.isVisible() || !sheet_.underMouse())
        return;
    // fromMove is false, so the refresh does not restart the dwell check for the hint.
    IdleHover(pointer_, false);
}

} // namespace vorn

// The schematic editor's state machine: what a press, move, release, wheel turn or key does on
// the sheet in each mode, the outlines that follow the pointer, hover highlight and hint, and
// the object commands that the keys, menus and tool bar share.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <array>
#include <memory>

#include "SchemCursors.h"
#include "SchemHint.h"
#include "SchemOutlines.h"
#include "SchemRender.h"
#include "model/Design.h"
#include "model/EditTypes.h"

class QKeyEvent;

namespace vorn {

class SchemSheet;
class TSchem;

/// `Mode` values.
enum EditorMode : int {
    emIdle = 0,
    emBoxSelecting = 1,
    emGroupSelected = 2,
    emMovingGroup = 3,
    emPasting = 4,
    emPlacing = 5,
    emMovingObject = 6,
    emDrawingWire = 7,
    emTuning = 8,
    emZoomTool = 9,
    emMovingBlock = 10,
    emPlacingBlock = 11,
};

/// Text that alternates with the caption while an object is placed or moved.
inline constexpr const char* RotateCaptionHint =
    " to rotate part while moving, use [R] or [spacebar] keys";
/// The hover hint over any object but a wire.
inline constexpr const char* HoverHintText = "Left-Click to Move\nRight-Click to Adjust";

class SchemEditor : public QObject {
    Q_OBJECT
public:
    SchemEditor(TSchem& schem, SchemSheet& sheet);
    ~SchemEditor() override;

    TSchem* Schem() const { return &schem_; }

    // Editor state, as the rest of the program refers to it.
    int Mode = emIdle;
    int Tool = okNone; ///< kind being placed, or of the object last hit
    int SelIndex = -1; ///< index of that object (-1 none)
    TPoint PressPoint; ///< grid point of the last left press
    TPoint MenuPoint;  ///< grid point of the last right click
    QPoint DownPixel;  ///< pixel of the last press that started something
    std::array<bool, 3> PlaceHorizontal{true, true, true}; ///< per part type
    TPoint MoveOffset; ///< pointer minus a picked-up wire's first end
    bool DoubleClickPending = false;
    bool StepDelay = false; ///< set by the wheel over empty sheet for StepDelayTimer's time

    QTimer DblClickTimer;  ///< 275 ms: a second press within counts as a double click
    QTimer HintTimer;      ///< 1000 ms: hides the hover hint
    QTimer TuneCheckTimer; ///< 500 ms: hover dwell check for the hint
    QTimer MoveCallTimer;  ///< 300 ms, periodic: repeats the last mouse move
    QTimer StepDelayTimer; ///< 750 ms: clears StepDelay
    QTimer MouseTimer;     ///< 2500 ms: switches itself off

    // Sheet events (pixels are sheet pixels).
    void SheetMouseDown(Qt::MouseButton button, QPoint pixel);
    void SheetMouseMove(QPoint pixel);
    void SheetMouseUp(Qt::MouseButton button, QPoint pixel);
    /// `angleDelta` in eighths of a degree (120 = one notch away from the user).
    void SheetMouseWheel(int angleDelta, QPoint pixel);
    void SheetMouseLeave();
    /// The key table; true when the key was used.
    bool KeyDown(const QKeyEvent& event);

    /// What to draw over the design now.
    SchemOverlay Overlay() const;
    /// Pointer position on the sheet (pixels) and its grid point.
    QPoint PointerPixel() const { return pointer_; }
    TPoint PointerGrid() const;
    /// Moves the pointer to a grid point (arrow keys), as a mouse move there would.
    void MovePointerTo(TPoint g);
    /// The object under the pointer (hit test at PointerGrid()).
    ObjectRef ObjectUnderPointer() const;

    // Commands shared by keys, menus and the tool bar.
    /// "select": clears the selection, closes the tuning dialogs, arrow cursor, idle, Tool 11.
    void SelectClick();
    /// A tool-bar button: placing mode for a kind (okResistor ... okLabel, okActive with
    /// `blockType`); "Text" first asks for the label.
    void ToolButtonClick(int kind, uint8_t blockType = 0);
    /// Picks an object up for moving, as a left press at `pixel` on it would.
    void PickUp(const ObjectRef& ref, QPoint pixel);
    void RotateCmd(const ObjectRef& ref);
    void DeleteCmd(const ObjectRef& ref);
    void CopyPasteCmd(const ObjectRef& ref);
    void ValueStateCmd(const ObjectRef& ref, int32_t state);
    void InvertCmd(const ObjectRef& ref);
    void PolarityCmd(const ObjectRef& ref, bool inverted);
    void MuteCmd(const ObjectRef& ref);
    void DissolveCmd(const ObjectRef& ref);
    /// Opens the object's tuning dialog (labels: the label dialog).
    void TuneCmd(const ObjectRef& ref, bool partSearch = false);
    void EnterZoomTool();
    /// Box menu commands.
    void MoveGroupCmd();
    void CopyPasteGroupCmd();
    void DeleteGroupCmd();
    /// A block read from a file follows the pointer until it is dropped (mode 11).
    void BeginPlacingBlock(std::unique_ptr<TSubCkt> block);
    const TSubCkt* PendingBlock() const { return pendingBlock_.get(); }

    /// A tuning dialog opened or closed (TuningHost).
    void TuningOpened();
    void TuningClosed();
    /// The design was replaced or cleared: drop every transient state.
    void DesignReplaced();
    /// The object whose part menu is open (drawn red), or none.
    void SetMenuObject(const ObjectRef& ref);

private:
    Design& D() const;
    int Zoom() const;
    void Redraw();
    void SetCursorShape(SchemCursorShape shape);
    QPoint GlobalOf(QPoint pixel) const;

    void IdleMouseDown(QPoint pixel);
    void IdleHover(QPoint pixel, bool fromMove);
    void RightClick(QPoint pixel);
    void ProcessMove(QPoint pixel);
    void FinishBox(QPoint pixel);
    void FinishWire(TPoint g);
    void PlaceNewObject(TPoint g);
    void DropMovedObject(QPoint pixel);
    void DropBlock(QPoint pixel, bool placing);
    void LeaveToIdle();
    void UpdatePrototype(TPoint g);
    void RotateMovingPart();
    void ToggleCaptionHint();
    void RestoreCaption();
    void ZoomStep(bool zoomIn, QPoint pixel);
    void WheelScroll(int notches, QPoint pixel);
    void ShowHoverHint();
    void HideHoverHint();
    void OnTuneCheck();
    void OnMoveCall();
    bool IsMovingPart(ObjectRef* ref) const;

    TSchem& schem_;
    SchemSheet& sheet_;
    SchemCursors cursors_;
    QPoint pointer_{-1000, -1000};        ///< last pointer pixel on the sheet
    QPoint processedPixel_{-1000, -1000}; ///< snapped pixel of the last processed move
    QElapsedTimer sinceProcessed_;
    ObjectRef hover_;
    ObjectRef menuObject_;
    ObjectRef tuned_;
    bool captionHint_ = false;
    int wheelAccumulator_ = 0;

    // Hover hint.
    SchemHint hint_;
    QPoint restPixel_;
    QElapsedTimer restTime_;

    // Placing (mode 5): the outline of the object a release would create, and the others that
    // follow the pointer.
    SchemOutlines outlines_;
    uint8_t protoBlockType_ = 0;
    // Drawing a wire (mode 7).
    TWire wire_;
    // Moving a group (mode 3): the grid point the group is dragged from.
    TPoint groupCorner_;
    // Placing a block read from a file (mode 11).
    std::unique_ptr<TSubCkt> pendingBlock_;
};

} // namespace vorn

/*
 * Turns key presses into editor commands according to the editor's mode. In idle mode, arrow and
 * page keys zoom, and letter keys act on the object under the pointer when its kind allows. While
 * an object or group is placed, moved or pasted, keys rotate, drop, delete or nudge it. Escape
 * returns to select in every mode. HandleSchemKey returns whether the key was used, so unused keys
 * can go elsewhere.
 */
#include "SchemKeys.h"

#include <QKeyEvent>

#include "SchemEditor.h"
#include "model/EditTypes.h"

namespace vorn {

namespace {

// The kinds that can be inverted, and whose polarity the keypad plus and minus set.
bool IsPolarized(int kind) {
    return kind == okSource || kind == okDriver || kind == okActive;
}

// Space, or R in either case, compared by the text the key produced.
bool IsRotateKey(const QKeyEvent& e) {
    return e.key() == Qt::Key_Space || e.text() == QLatin1String("R") ||
           e.text() == QLatin1String("r");
}

bool IsDeleteKey(const QKeyEvent& e) {
    return e.key() == Qt::Key_Delete || e.text() == QLatin1String("D") ||
           e.text() == QLatin1String("d");
}

bool IsEnterKey(const QKeyEvent& e) {
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

/// Arrow keys move the pointer, and what follows it, by one grid unit.
bool NudgePointer(SchemEditor& ed, const QKeyEvent& e) {
    TPoint g = ed.PointerGrid();
    switch (e.key()) {
    case Qt::Key_Left:
        --g.X;
        break;
    case Qt::Key_Right:
        ++g.X;
        break;
    case Qt::Key_Up:
        --g.Y;
        break;
    case Qt::Key_Down:
        ++g.Y;
        break;
    default:
        return false;
    }
    ed.MovePointerTo(g);
    return true;
}

bool IdleKey(SchemEditor& ed, const QKeyEvent& e) {
    const QString t = e.text();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    // Zoom keys are tested before the object lookup, so they work over empty sheet. The delta 120
    // is passed to SheetMouseWheel, with the pointer pixel as the zoom point.
    switch (e.key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Right:
        ed.SheetMouseWheel(120, ed.PointerPixel());
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Left:
        ed.SheetMouseWheel(-120, ed.PointerPixel());
        return true;
    default:
        break;
    }
    const ObjectRef obj = ed.ObjectUnderPointer();
    // With nothing under the pointer, every other key is left unused.
    if (obj.IsNone())
        return false;
    const bool part = IsPartKind(obj.Kind);
    // Plus and minus count only from the keypad. Keypad plus passes false and keypad minus passes
    // true.
    if (keypad && e.key() == Qt::Key_Plus) {
        if (IsPolarized(obj.Kind))
            ed.PolarityCmd(obj, false);
        return true;
    }
    if (keypad && e.key() == Qt::Key_Minus) {
        if (IsPolarized(obj.Kind))
            ed.PolarityCmd(obj, true);
        return true;
    }
    // For letter commands the key is reported as used even when the kind does not allow the
    // command, so "R" over a label does nothing but is still consumed.
    if (IsRotateKey(e)) {
        if (part)
            ed.RotateCmd(obj);
        return true;
    }
    if (IsDeleteKey(e)) {
        if (obj.Kind != okSource && obj.Kind != okBlock)
            ed.DeleteCmd(obj);
        return true;
    }
    if (t == QLatin1String("C") || t == QLatin1String("c")) {
        if (part)
            ed.CopyPasteCmd(obj);
        return true;
    }
    if (t == QLatin1String("I") || t == QLatin1String("i")) {
        if (IsPolarized(obj.Kind))
            ed.InvertCmd(obj);
        return true;
    }
    // Only uppercase M mutes.
    if (t == QLatin1String("M")) {
        if (obj.Kind == okDriver)
            ed.MuteCmd(obj);
        return true;
    }
    // N, S and O are tested for parts only, so over any other kind they fall through and the
    // function returns false.
    if (part && (t == QLatin1String("N") || t == QLatin1String("n"))) {
        ed.ValueStateCmd(obj, vsValue);
        return true;
    }
    if (part && (t == QLatin1String("S") || t == QLatin1String("s"))) {
        ed.ValueStateCmd(obj, vsShort);
        return true;
    }
    if (part && (t == QLatin1String("O") || t == QLatin1String("o"))) {
        ed.ValueStateCmd(obj, vsOpen);
        return true;
    }
    if (t == QLatin1String("P") || t == QLatin1String("p")) {
        // P and T both call TuneCmd; only P passes true, and only for parts.
        if (part)
            ed.TuneCmd(obj, true);
        return true;
    }
    if (t == QLatin1String("T") || t == QLatin1String("t")) {
        if (part || IsPolarized(obj.Kind) || obj.Kind == okLabel)
            ed.TuneCmd(obj);
        return true;
    }
    return false;
}

} // namespace

bool HandleSchemKey(SchemEditor& ed, const QKeyEvent& e) {
    // Escape is tested before the mode switch, so it works in every mode.
    if (e.key() == Qt::Key_Escape) {
        ed.SelectClick();
        return true;
    }
    switch (ed.Mode) {
    case emIdle:
        return IdleKey(ed, e);
    case emMovingObject:
    case emMovingBlock:
        if (IsEnterKey(e)) {
            // Enter drops the moved object by sending a left-button release at the pointer, as the
            // mouse would.
            ed.SheetMouseUp(Qt::LeftButton, ed.PointerPixel());
            return true;
        }
        if (IsDeleteKey(e)) {
            // The moved object is named by the current tool and SelIndex, since it need not be
            // under the pointer.
            ed.DeleteCmd(ObjectRef{ed.Tool, ed.SelIndex});
            return true;
        }
        if (IsRotateKey(e)) {
            ed.RotateCmd(ObjectRef{ed.Tool, ed.SelIndex});
            return true;
        }
        return NudgePointer(ed, e);
    case emPlacing:
    case emPasting:
    case emMovingGroup:
        if (IsRotateKey(e)) {
            // An empty reference is passed, so RotateCmd acts on whatever is being placed, pasted
            // or moved.
            ed.RotateCmd(ObjectRef{});
            return true;
        }
        return NudgePointer(ed, e);
    case emDrawingWire:
        return NudgePointer(ed, e);
    case emPlacingBlock:
        // Delete while placing a block cancels the placement through SelectClick rather than
        // deleting anything.
        if (IsDeleteKey(e)) {
            ed.SelectClick();
            return true;
        }
        return NudgePointer(ed, e);
    case emGroupSelected:
        if (IsDeleteKey(e)) {
            ed.DeleteGroupCmd();
            return true;
        }
        // Arrow keys do nothing while a group is selected.
        return false;
    default:
        return false;
    }
}

} // namespace vorn

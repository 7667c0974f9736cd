// Groups of objects: box selection, moving the selection, and the copy buffer (`ClipGroup`)
// with paste.
#pragma once

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// What a selection box caught.
struct BoxCatch {
    int Count = 0;    ///< objects selected
    int Parts = 0;    ///< of which passive parts
    ObjectRef Single; ///< the object when exactly one was caught
};

/// Clears every Selected flag (objects, the source and the blocks).
void ClearSelection(Design& d);

/// Selects every object whose reference points all lie inside `box` (grid units, edges
/// included): grounds not in a block (connection point), wires not in a block (both ends),
/// drivers (both pins), active blocks (all four pins), parts not in a block (both pins), labels
/// not in a block (Pos) and the placed source (both pins). The previous selection is cleared.
BoxCatch BoxSelect(Design& d, const TRect& box);

/// True when any object or the source is selected.
bool AnySelected(const Design& d);

/// Counts the selected objects (the source included) as BoxSelect reports them.
BoxCatch CountSelected(const Design& d);

/// Moves every selected object by `offset` grid units, without a conflict test, and clears the
/// selection.
void MoveSelected(Design& d, TPoint offset, const LabelMeasure& measure);

/// Empties the copy buffer and frees its copies.
void ClearClip(Design& d);

/// Empties the copy buffer and copies one part, driver, label, active block, ground or wire into
/// it with the object's position (a wire's first end) as reference point. False (buffer left
/// empty) for other kinds and bad references.
bool CopyObjectToClip(Design& d, const ObjectRef& ref);

/// Empties the copy buffer and copies every selected ground, wire, driver, active block, part
/// and label into it with `refPoint` as reference point. Returns how many were copied.
int CopySelectionToClip(Design& d, TPoint refPoint);

/// True when the copy buffer holds something to paste.
bool ClipHasObjects(const Design& d);

/// The single part in the copy buffer when it holds exactly one object and that is a part.
TPart* ClipSinglePart(Design& d);

/// Creates every buffered object in the design shifted by `at` minus the reference point: parts,
/// drivers and active blocks get fresh RefDes numbers, everything SubcktIndex -1; no conflict
/// test. The buffer is emptied. Returns how many objects were created.
int PasteClip(Design& d, TPoint at, const LabelMeasure& measure);

} // namespace vorn

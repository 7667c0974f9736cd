// Editing single objects of the sheet: moving with the conflict test, rotation, deletion with the
// index rules, and the value-state, polarity and mute commands.
#pragma once

#include <optional>

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// Moves a label, recomputing its Bounds from the measured text.
void MoveLabel(Design& d, TStext& t, TPoint pos, const LabelMeasure& measure);

/// Moves an object so that its position (a wire: its first end) is `pos`, after the placement
/// conflict test (labels are not tested). A refused move leaves the object where it was and
/// returns false. Circuit Blocks move with MoveBlock (BlockEdit.h). Clears the object's
/// Selected flag on success.
bool MoveObject(Design& d, const ObjectRef& ref, TPoint pos, const LabelMeasure& measure);

/// Toggles the orientation of a resistor, capacitor or inductor in place; false for other kinds.
bool RotateObject(Design& d, const ObjectRef& ref);

/// Removes the object from its array; later objects move down one place. A Circuit Block takes
/// its members with it. A member of a block that is deleted on its own also leaves the block's
/// lists. The source is never deleted (returns false), nor is a bad reference.
bool DeleteObject(Design& d, const ObjectRef& ref);

/// Deletes every selected ground, wire, driver, active block, part and label (not the source).
/// Returns how many objects went.
int DeleteSelected(Design& d);

/// Sets a part's ValueState (vsShort, vsValue, vsOpen); a resistor's Admittance is refreshed
/// from its value. False for other kinds or states.
bool SetValueState(Design& d, const ObjectRef& ref, int32_t state);

/// The polarity of the source, a driver or an active block; false for other kinds.
bool ToggleInverted(Design& d, const ObjectRef& ref);
bool SetInverted(Design& d, const ObjectRef& ref, bool inverted);
/// The polarity of the source, a driver or an active block; nullopt for other kinds.
std::optional<bool> InvertedState(const Design& d, const ObjectRef& ref);
/// Mutes or unmutes a driver; false for other kinds.
bool ToggleMuted(Design& d, const ObjectRef& ref);

/// The grid position of an object as the editor takes it up: Pos, a wire's first end, a block's
/// RefPoint. nullopt for a bad reference.
std::optional<TPoint> ObjectPosition(const Design& d, const ObjectRef& ref);

/// Sets or clears the Selected flag of one object.
void SetSelected(Design& d, const ObjectRef& ref, bool selected);

} // namespace vorn

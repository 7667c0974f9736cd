// The editor's key table: in idle mode the keys act on the object under the pointer; while an
// object is placed, moved or pasted they rotate, drop, nudge or delete it.
#pragma once

class QKeyEvent;

namespace vorn {

class SchemEditor;

/// Applies one key press; true when the key meant something in the current mode.
bool HandleSchemKey(SchemEditor& editor, const QKeyEvent& event);

} // namespace vorn

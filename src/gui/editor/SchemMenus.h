// The editor's right-click menus: the part menu over an object, the space menu over empty sheet,
// and the box menu after a box selection. Items are built for the object's kind and run through
// the modal runner; the chosen item's command is then applied.
#pragma once

#include <QPoint>
#include <QStringList>

#include "model/EditTypes.h"

namespace vorn {

class SchemEditor;

/// Captions of the part menu for an object kind, in order. `downward`: the menu opens below the
/// pointer with "Tune" first; otherwise it opens above with "Tune" last.
QStringList PartMenuCaptions(int kind, bool downward);
inline const QStringList SpaceMenuCaptions{"Fit all", "Zoom", "Center here", "cancel"};
inline const QStringList BoxMenuCaptions{"Move Group", "Copy+Paste Group", "Delete Group",
                                         "cancel"};

/// Part menu for `object`, clicked at sheet pixel `pixel` (global `globalPos`). The object is
/// drawn red while the menu is open.
void RunPartMenu(SchemEditor& editor, const ObjectRef& object, QPoint pixel, QPoint globalPos);
/// Space menu at the pointer.
void RunSpaceMenu(SchemEditor& editor, QPoint globalPos);
/// Box menu at the pointer (the editor is in mode 2); dismissing it cancels the selection.
void RunBoxMenu(SchemEditor& editor, QPoint globalPos);

} // namespace vorn

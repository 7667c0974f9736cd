// Connects the main window's tuning-dialog hooks to the dialogs it does not own itself: the
// driver dialog (and, by object kind, the active-block dialogs).
#pragma once

namespace vorn {

class TEditDrvForm;
class TSchem;

/// Makes the driver dialog as a tool window of `schem` and fills the window's OpenTuningDialog
/// and CloseTuningDialogs services. Returns the dialog (owned by the window).
TEditDrvForm* InstallTuningDialogs(TSchem& schem);

} // namespace vorn

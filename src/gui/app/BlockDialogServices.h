// Connects the main window to the active-block dialogs and to the Circuit Block configuration
// form.
#pragma once

namespace vorn {

class ActiveBlockDialogs;
class TSchem;
class TSubCDesForm;

/// Makes the active-block dialogs and the configuration form as windows of `schem`, and fills
/// its ShowBlockConfigForm service and the active-block part of OpenTuningDialog and
/// CloseTuningDialogs: objects of other kinds still go to the handlers installed before.
void InstallBlockDialogs(TSchem& schem);

/// The dialogs InstallBlockDialogs made for `schem`, or nullptr before.
ActiveBlockDialogs* InstalledActiveBlockDialogs(const TSchem& schem);
TSubCDesForm* InstalledBlockConfigForm(const TSchem& schem);

} // namespace vorn

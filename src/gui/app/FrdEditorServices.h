// Connects the FRD/ZMA editor to the main window's Tools menu and to the driver dialog.
#pragma once

namespace vorn {

class TCreateFileForm;
class TSchem;

/// Makes the editor as a window of `schem` and fills the window's OpenFrdZmaEditor service and,
/// when the driver dialog exists (InstallTuningDialogs ran before), its OpenFrdZmaEditor hook:
/// a file saved for a driver is loaded by the dialog as that driver's response, acoustic
/// effect or impedance.
void InstallFrdZmaEditor(TSchem& schem);

/// The editor InstallFrdZmaEditor made for `schem`, or nullptr before.
TCreateFileForm* InstalledFrdZmaEditor(const TSchem& schem);

} // namespace vorn

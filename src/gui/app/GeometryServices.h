// Connects the geometry windows to the main window and the driver dialog: the engine's
// recalculation with the orientation window's redraw throttle, opening and hiding the windows,
// and the driver dialog's "config Baffle" button and FRD loads.
#pragma once

namespace vorn {

class TCabSetupForm;
class TEditDrvForm;
class TGeoForm;
class TSchem;

struct GeometryWindows {
    TGeoForm* Geo = nullptr;
    TCabSetupForm* Setup = nullptr;
};

/// Makes both geometry windows as tool windows of `schem` and fills the window's Recalculate
/// (the engine, asking the orientation window before the geometric stage), OpenGeometrySetup,
/// CloseGeometrySetup and GeometryDesignReplaced services and the driver dialog's
/// OpenGeometrySetup and OffAxisDataChanged. The windows are owned by `schem`.
GeometryWindows InstallGeometryWindows(TSchem& schem, TEditDrvForm& driverForm);

/// Shows the orientation window at the main window's client origin and the setup dialog to
/// its right with the same top, both reloaded from the design.
void ShowGeometryWindows(TSchem& schem, const GeometryWindows& windows);

} // namespace vorn

/*
 * Builds the orientation and setup windows as children of the main window and connects them to its
 * services and to the driver dialog. The lambdas capture the GeometryWindows pair by value and the
 * window by reference. ShowGeometryWindows is the common path for opening: it reloads both windows
 * from the design and places them side by side. The Recalculate set here replaces the one set at
 * startup and adds a callback that asks the orientation window for its redraw request.
 */
#include "GeometryServices.h"

#include <QMenuBar>
#include <QPushButton>

#include "dsp/EditDrv.h"
#include "editor/Schem.h"
#include "engine/CircuitSolve.h"
#include "geometry/CabSetup.h"
#include "geometry/GeoGUI.h"

namespace vorn {

void ShowGeometryWindows(TSchem& schem, const GeometryWindows& windows) {
    // Both windows are reloaded before they are shown, so they reflect the current design.
    windows.Geo->LoadFromDesign();
    windows.Setup->LoadFromDesign();
    // The client area starts below the main window's menu bar.
    const QPoint origin = schem.mapToGlobal(QPoint(0, schem.menuBar()->height()));
    windows.Geo->move(origin);
    windows.Geo->show();
    windows.Geo->raise();
    const QRect frame = windows.Geo->frameGeometry();
    // QRect::right() is left + width - 1, so + 1 is the first pixel past the frame. A frame at x 0
    // that is 400 wide puts the setup window at x 400.
    windows.Setup->move(frame.right() + 1, frame.top());
    windows.Setup->show();
    windows.Setup->raise();
}

GeometryWindows InstallGeometryWindows(TSchem& schem, TEditDrvForm& driverForm) {
    GeometryWindows w{new TGeoForm(schem, &schem), new TCabSetupForm(schem, &schem)};
    TGeoForm* geo = w.Geo;
    TCabSetupForm* setup = w.Setup;
    SchemServices& s = schem.Services();
    s.Recalculate = [geo](Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink) {
        return Recalculate(d, curves, sink, [geo] { return geo->RedrawRequest(); });
    };
    s.OpenGeometrySetup = [&schem, w] {
        ShowGeometryWindows(schem, w);
        // The model was just switched on: the stage computes every driver's output.
        schem.design().GeoDirty = true;
        schem.Recalculate();
    };
    s.CloseGeometrySetup = [w] {
        w.Geo->hide();
        w.Setup->hide();
    };
    s.GeometryDesignReplaced = [&schem, w](bool begun) {
        // The throttle timer is stopped before both windows reload from the new design.
        w.Geo->ThrottleTimer.stop();
        w.Geo->LoadFromDesign();
        w.Setup->LoadFromDesign();
        // The drivers of the previous design are gone: no driver is selected.
        w.Setup->PreselectDriver(-1);
        // The windows are hidden for a newly begun design, or when the loaded design does not use
        // the geometric model.
        if (begun || !schem.design().UseGeoModel) {
            w.Geo->hide();
            w.Setup->hide();
        }
    };
    geo->ShowGeometrySetup = [&schem, w] { ShowGeometryWindows(schem, w); };
    setup->ShowScene = [geo] {
        geo->show();
        geo->raise();
    };
    setup->RedrawScene = [geo] { geo->DrawPicture(); };
    setup->LoadDriverFrd = [&driverForm](int driverIndex) {
        driverForm.EditDriver(driverIndex);
        // The load is clicked only if the dialog is visible and actually switched to this driver,
        // so a file never goes to a different driver.
        if (driverForm.isVisible() && driverForm.DriverIndex == driverIndex)
            driverForm.btnFRDLoad->click();
    };
    driverForm.OpenGeometrySetup = [&schem, w](int driverIndex) {
        ShowGeometryWindows(schem, w);
        // The preselection follows the reload inside ShowGeometryWindows, so it applies to the
        // freshly loaded setup.
        w.Setup->PreselectDriver(driverIndex);
    };
    driverForm.OffAxisDataChanged = [setup](int) {
        // The driver's set may have changed: its off-axis choice is shown again.
        setup->PreselectDriver(setup->SelectedDriverIndex());
    };
    return w;
}

} // namespace vorn

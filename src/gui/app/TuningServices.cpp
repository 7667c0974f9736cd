/*
 * Creates one driver dialog per window and points the window's open and close tuning hooks at it;
 * open requests for driver objects go to EditDriver and other kinds do nothing.
 */
#include "TuningServices.h"

#include "dsp/EditDrv.h"
#include "editor/Schem.h"

namespace vorn {

TEditDrvForm* InstallTuningDialogs(TSchem& schem) {
    auto* driverForm = new TEditDrvForm(schem, &schem);
    SchemServices& s = schem.Services();
    // The lambdas capture the raw dialog pointer; the dialog is a child of the window whose
    // services hold them.
    s.OpenTuningDialog = [driverForm](TuningHost&, ObjectRef object) {
        switch (object.Kind) {
        case okDriver:
            driverForm->EditDriver(object.Index);
            break;
        default:
            // Active blocks have dialogs of their own.
            break;
        }
    };
    s.CloseTuningDialogs = [driverForm] {
        if (driverForm->isVisible())
            driverForm->hide();
    };
    return driverForm;
}

} // namespace vorn

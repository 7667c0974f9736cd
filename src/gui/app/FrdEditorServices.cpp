/*
 * Creates the FRD/ZMA editor as a named child of the main window. The Tools-menu service opens it
 * with no target driver. When a driver dialog already exists as a direct child, its hook opens the
 * editor for one driver, and files saved there are routed back into that dialog by type. A driver
 * dialog created after this call gets no hook.
 */
#include "FrdEditorServices.h"

#include "dsp/CreateFileUnit.h"
#include "dsp/EditDrv.h"
#include "editor/Schem.h"
#include "model/Driver.h"

namespace vorn {

namespace {
constexpr const char* EditorName = "CreateFileForm";
} // namespace

void InstallFrdZmaEditor(TSchem& schem) {
    auto* editor = new TCreateFileForm(&schem);
    editor->setObjectName(QString::fromLatin1(EditorName));

    schem.Services().OpenFrdZmaEditor = [editor] {
        // Clearing the target means a file saved from the Tools menu is loaded into no driver.
        editor->TargetDriver = -1;
        editor->LoadIntoDriver = nullptr;
        editor->Execute();
    };

    // An empty name matches any object name, so the first direct TEditDrvForm child is taken.
    auto* driverForm = schem.findChild<TEditDrvForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (driverForm) {
        driverForm->OpenFrdZmaEditor = [editor, driverForm, &schem](int driverIndex) {
            Design& d = schem.design();
            // An index outside the design's driver list opens nothing.
            if (driverIndex < 0 || driverIndex >= static_cast<int>(d.Drivers.size()))
                return;
            editor->StartNew();
            editor->TargetDriver = driverIndex;
            editor->TargetRefDes = d.Drivers[static_cast<size_t>(driverIndex)]->RefDes;
            editor->LoadIntoDriver = [driverForm, driverIndex](int type, const std::string& path) {
                // The dialog loads into the driver it shows; it still shows the editor's.
                if (driverForm->DriverIndex != driverIndex)
                    return;
                // Any type other than acoustic or impedance is loaded as a frequency response.
                switch (type) {
                case eftAcoustic:
                    driverForm->LoadAcousticFromEditor(path);
                    break;
                case eftImpedance:
                    driverForm->LoadZmaFromEditor(path);
                    break;
                default:
                    driverForm->LoadFrdFromEditor(path);
                    break;
                }
            };
            // Once Execute returns, the callback and the target are cleared, so later saves do not
            // reach this driver.
            editor->Execute();
            editor->LoadIntoDriver = nullptr;
            editor->TargetDriver = -1;
        };
    }
    schem.RefreshCommands();
}

TCreateFileForm* InstalledFrdZmaEditor(const TSchem& schem) {
    return schem.findChild<TCreateFileForm*>(QString::fromLatin1(EditorName),
                                             Qt::FindDirectChildrenOnly);
}

} // namespace vorn

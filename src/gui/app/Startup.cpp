/*
 * Starts the program: it resolves the support folder, checks the restart flag, installs the
 * examples, builds the main window and installs its services. The tuning dialogs must be installed
 * before the editor and the geometry windows, because both of those use the driver dialog. The
 * settings are saved with the first-run flag cleared before the design named on the command line
 * is opened.
 */
#include "Startup.h"

#include <QApplication>

#include "app/BlockDialogServices.h"
#include "app/FileServices.h"
#include "app/FrdEditorServices.h"
#include "app/GeometryServices.h"
#include "app/SupportDir.h"
#include "app/TuningServices.h"
#include "editor/Schem.h"
#include "editor/SchemFileCommands.h"
#include "editor/SchemPrompts.h"
#include "engine/CircuitSolve.h"
#include "graphs/GraphServices.h"

namespace vorn {

bool CheckAbortStartup(const QString& supportDir, VornSettings& settings) {
    // ResolveSupportDir returns the folder with a trailing slash, so the file name is appended
    // directly.
    const QString path =
        supportDir.isEmpty() ? QString() : supportDir + QString::fromLatin1(SettingsFileName);
    // Without a support folder, the defaults are used and nothing is written.
    settings = path.isEmpty() ? VornSettings{} : ReadSettings(path);
    // Never read: the parts-list check starts switched off.
    settings.StartupParts = false;
    if (!settings.NoAppRestart)
        return false;
    // The flag is cleared in the file, so the next start runs normally.
    settings.NoAppRestart = false;
    if (!path.isEmpty())
        WriteSettings(path, settings);
    return true;
}

int Startup(QApplication& app) {
    QApplication::setApplicationName(QString::fromLatin1(MainCaption));
    QString error;
    const QString supportDir = ResolveSupportDir(&error);
    // Start-up continues after the error, with an empty support folder.
    if (!error.isEmpty())
        ShowMessage(nullptr, error);
    VornSettings settings;
    if (CheckAbortStartup(supportDir, settings))
        return 0;
    InstallExamples(supportDir, BundledExamplesDir());

    TSchem schem(supportDir, settings);
    // This basic recalculation is replaced later by InstallGeometryWindows.
    schem.Services().Recalculate = [](Design& d, std::vector<CurveRequest*>& curves,
                                      MessageSink& sink) { return Recalculate(d, curves, sink); };
    InstallGraphServices(schem.Services());
    TEditDrvForm* driverForm = InstallTuningDialogs(schem);
    InstallFrdZmaEditor(schem);
    InstallFileServices(schem);
    InstallBlockDialogs(schem);
    InstallGeometryWindows(schem, *driverForm);
    schem.show();
    schem.ResetGraphWindows();
    // The first-run flag is cleared and written at once, not only at exit.
    schem.Settings().FirstTime = false;
    if (!supportDir.isEmpty())
        WriteSettings(supportDir + QString::fromLatin1(SettingsFileName), schem.Settings());

    const QStringList args = app.arguments();
    // Only the first argument is opened; any further arguments are ignored.
    if (args.size() > 1)
        schem.Files().OpenDesign(args.at(1));
    return app.exec();
}

} // namespace vorn

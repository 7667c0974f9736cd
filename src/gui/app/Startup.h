// Program start: support folder, settings, examples, the main window and the design named on the
// command line.
#pragma once

#include <QString>

#include "app/Settings.h"

class QApplication;

namespace vorn {

/// Reads the settings; when "NoAppRestart" is set (the installer's restart after an update) it
/// is written back as false and true is returned: the program ends at once.
bool CheckAbortStartup(const QString& supportDir, VornSettings& settings);

/// Runs the program in `app` (whose arguments name a design to open) and returns its exit
/// code.
int Startup(QApplication& app);

} // namespace vorn

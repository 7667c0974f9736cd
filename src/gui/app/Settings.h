// The settings file "Vorn.ini" in the support folder: INI sections and keys with booleans
// written as 1 or 0.
#pragma once

#include <QString>

namespace vorn {

inline constexpr const char* SettingsFileName = "Vorn.ini";

struct VornSettings {
    bool StartupApp = false;   ///< [Updates] look for an application update at every start
    bool StartupParts = false; ///< [Updates] written only; false at every start
    double LastAUpDate = 0.0;  ///< [Updates] moment of the last update download (days)
    bool NoAppRestart = false; ///< [Updates] this start is the installer's restart: end at once
    bool FirstTime = true;     ///< [FirstTime] first run
    bool ShowHints = true;     ///< [Options] hover hints and tool tips
    bool GeoModel = false;     ///< [Options] use the geometric model
};

/// Reads the file; keys that are missing keep their defaults. StartupParts is never read.
VornSettings ReadSettings(const QString& path);
/// Writes every key of the table. False when the file could not be written.
bool WriteSettings(const QString& path, const VornSettings& s);

} // namespace vorn

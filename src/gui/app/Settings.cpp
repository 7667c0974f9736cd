/*
 * Maps VornSettings onto three INI groups through QSettings. Missing keys keep their defaults on
 * reading, and every key is rewritten on writing. Booleans are written as 1 or 0, but reading also
 * accepts other integers and the word "true". The update moment is stored as a text number with
 * full precision.
 */
#include "Settings.h"

#include <QSettings>

namespace vorn {

namespace {

// A missing key returns the fallback. An integer counts as true when it is not zero, so "2" is
// true. Any other text is true only if it is "true" in any case, so "yes" is false.
bool ReadBool(const QSettings& ini, const char* key, bool fallback) {
    const QVariant v = ini.value(QString::fromLatin1(key));
    if (!v.isValid())
        return fallback;
    const QString t = v.toString().trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n != 0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void WriteBool(QSettings& ini, const char* key, bool value) {
    ini.setValue(QString::fromLatin1(key), value ? 1 : 0);
}

} // namespace

VornSettings ReadSettings(const QString& path) {
    VornSettings s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Updates"));
    s.StartupApp = ReadBool(ini, "StartupApp", s.StartupApp);
    bool ok = false;
    const double last = ini.value(QStringLiteral("LastAUpDate")).toString().toDouble(&ok);
    if (ok)
        s.LastAUpDate = last;
    s.NoAppRestart = ReadBool(ini, "NoAppRestart", s.NoAppRestart);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("FirstTime"));
    s.FirstTime = ReadBool(ini, "FirstTime", s.FirstTime);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Options"));
    s.ShowHints = ReadBool(ini, "ShowHints", s.ShowHints);
    s.GeoModel = ReadBool(ini, "GeoModel", s.GeoModel);
    ini.endGroup();
    return s;
}

bool WriteSettings(const QString& path, const VornSettings& s) {
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Updates"));
    WriteBool(ini, "StartupApp", s.StartupApp);
    WriteBool(ini, "StartupParts", s.StartupParts);
    // Seventeen significant digits let the double read back unchanged.
    ini.setValue(QStringLiteral("LastAUpDate"), QString::number(s.LastAUpDate, 'g', 17));
    WriteBool(ini, "NoAppRestart", s.NoAppRestart);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("FirstTime"));
    WriteBool(ini, "FirstTime", s.FirstTime);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Options"));
    WriteBool(ini, "ShowHints", s.ShowHints);
    WriteBool(ini, "GeoModel", s.GeoModel);
    ini.endGroup();
    ini.sync();
    // sync writes the file first, so the status also reports write errors.
    return ini.status() == QSettings::NoError;
}

} // namespace vorn

/*
 * Finds and prepares the support folder and fills its examples from a bundled copy. The folder
 * comes from VORN_SUPPORT_DIR or the generic data location, and its four subfolders are created.
 * InstallExamples copies only into an examples folder that holds no files at any depth. It never
 * overwrites a file, and it returns the number of files copied.
 */
#include "SupportDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorn {

QString ResolveSupportDir(QString* error) {
    QString dir = qEnvironmentVariable("VORN_SUPPORT_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Vorn");
    dir = QDir::cleanPath(dir);
    QDir root(dir);
    // Because of &&, the first failed mkpath skips the remaining subfolders.
    bool ok = root.mkpath(QStringLiteral("."));
    for (const char* sub : {ExamplesFolder, CircuitBlocksFolder, UpdateFolder, BoundaryFilesFolder})
        ok = ok && root.mkpath(QString::fromLatin1(sub));
    if (!ok) {
        if (error)
            *error = QStringLiteral("Could not create \"%1\" folder!").arg(dir);
        return QString();
    }
    // The trailing slash lets callers append file names directly. The empty string returned on
    // failure has none.
    return dir + QLatin1Char('/');
}

int InstallExamples(const QString& supportDir, const QString& sourceDir) {
    if (supportDir.isEmpty() || sourceDir.isEmpty() || !QFileInfo(sourceDir).isDir())
        return 0;
    const QString target = supportDir + QString::fromLatin1(ExamplesFolder);
    // A single file anywhere in the target stops all copying, so removed examples come back only
    // when the folder has no files left.
    QDirIterator existing(target, QDir::Files, QDirIterator::Subdirectories);
    if (existing.hasNext())
        return 0;
    const QDir from(sourceDir);
    int copied = 0;
    QDirIterator it(sourceDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = from.relativeFilePath(path);
        const QString dest = target + QLatin1Char('/') + rel;
        if (QFileInfo::exists(dest))
            continue;
        // A failed folder creation shows up only as a failed copy, and a failed copy is not
        // counted.
        QDir().mkpath(QFileInfo(dest).absolutePath());
        if (QFile::copy(path, dest))
            ++copied;
    }
    return copied;
}

QString BundledExamplesDir() {
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList candidates{
        app + QStringLiteral("/examples"),
        app + QStringLiteral("/../share/vorn/examples"),
#ifdef VORN_EXAMPLES_DIR
        QStringLiteral(VORN_EXAMPLES_DIR),
#endif
    };
    // Candidates are tried in order, and the first existing folder wins. If none exists, the empty
    // result makes InstallExamples copy nothing.
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    return QString();
}

} // namespace vorn

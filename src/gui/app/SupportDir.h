// The per-machine support folder that holds the settings, the recent-files list, the example
// designs, the Circuit Blocks, downloads and boundary files.
#pragma once

#include <QString>

namespace vorn {

/// Sub-folders of the support folder.
inline constexpr const char* ExamplesFolder = "Examples";
inline constexpr const char* CircuitBlocksFolder = "CircuitBlocks";
inline constexpr const char* UpdateFolder = "Update";
inline constexpr const char* BoundaryFilesFolder = "BoundaryFiles";

/// The support folder with a trailing "/": $VORN_SUPPORT_DIR when set, else the generic data
/// location followed by "Vorn/". The folder and its sub-folders are created when missing; when
/// that fails, `error` receives "Could not create "<folder>" folder!" and an empty path is
/// returned.
QString ResolveSupportDir(QString* error = nullptr);

/// Copies the example designs and their driver data from `sourceDir` into the support folder's
/// "Examples" sub-folder when that holds no files yet. Files already there are never
/// overwritten. Returns how many files were copied.
int InstallExamples(const QString& supportDir, const QString& sourceDir);

/// The folder of the project's example designs that ships with the program: beside the
/// executable ("examples" or "../share/vorn/examples"), else the source tree it was built from.
/// Empty when none exists.
QString BundledExamplesDir();

} // namespace vorn

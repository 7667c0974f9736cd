// The impedance file that belongs to a driver's FRD file: the same name with ".zma" in place of
// ".frd", found in the FRD's folder whatever the letter case of the file names.
#pragma once

#include <string>

namespace vorn {

/// Name the companion is looked for under: the FRD file name (no folder) upper-cased, cut before
/// its first ".FRD" (kept whole when it holds none), with ".zma" appended ("woofer.frd" gives
/// "WOOFER.zma", "woofer.txt" gives "WOOFER.TXT.zma").
std::string CompanionZmaName(const std::string& frdPath);

/// Path of the existing file in the FRD's folder whose name equals CompanionZmaName when both
/// are upper-cased, or an empty text when there is none (or the folder cannot be read).
std::string FindCompanionZma(const std::string& frdPath);

} // namespace vorn

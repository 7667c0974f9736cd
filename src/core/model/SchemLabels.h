// The texts written beside the symbols on the sheet: reference numbers, values with their unit
// letters, part numbers and the source's level. Numbers use the engineering format.
#pragma once

#include <string>

#include "model/Driver.h"
#include "model/Part.h"
#include "model/Peq.h"
#include "model/Source.h"

namespace vorn {

/// "R", "C" or "L" followed by the RefDes.
std::string PartRefText(const TPart& p);
/// The shown value (ActualValue for catalogue and block parts, else Value) in engineering format
/// with "F" or "H" for capacitors and inductors; empty unless the part is used with its value.
std::string PartValueText(const TPart& p);
/// "#" followed by the part number; empty when there is none or the part is not used with its
/// value.
std::string PartNumberText(const TPart& p);

/// A driver counts as modified when its gain is off unity by more than 1e-4 or its delay
/// exceeds 1e-7 s in magnitude.
bool IsDriverModified(const TDriver& d);
/// "S" followed by the RefDes, with "m" appended for a modified driver.
std::string DriverRefText(const TDriver& d);
/// "#" followed by the part number, or empty.
std::string DriverPartNumberText(const TDriver& d);
/// The driver has an acoustic-effect file or takes its acoustic effect from the model.
bool HasAcousticMark(const TDriver& d);

/// Vrms in engineering format followed by "Vrms" (2.828Vrms).
std::string SourceVrmsText(const TSource& s);
/// Power in engineering format, "W (", PowerOhms with up to 4 decimals, " ohm)" (1W (8 ohm)).
std::string SourcePowerText(const TSource& s);

/// "A" followed by the RefDes.
std::string ActiveBlockRefText(const TPeq& b);
/// "PEQ", " Op " or "H(f)" by BlockType.
std::string ActiveBlockInnerText(const TPeq& b);

} // namespace vorn

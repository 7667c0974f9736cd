// A driver's response with the dialog's modifications applied (acoustic effect, polarity, gain
// and delay), as written to a "modified" FRD file.
#pragma once

#include <string>

#include "base/CpxMath.h"
#include "model/Driver.h"

namespace vorn {

/// Per point of `grid` (Hz): the level of FrdRe/FrdIm in dB plus the acoustic effect's level and
/// 20*log10(Gain), and the phase in degrees plus the effect's phase, 180 when Inverted, minus
/// 360*f*Delay, wrapped to -180..180. A response that does not match the grid counts as the flat
/// default (80 dB, 0 degrees); an acoustic effect that does not match it is left out.
void ModifiedDriverResponse(const TDriver& drv, const DataArray& grid, DataArray& db,
                            DataArray& deg);

/// Writes ModifiedDriverResponse on `grid` to `path` with the header naming the driver's FRD
/// file. False when the file cannot be written (an existing file is kept then).
bool SaveModifiedDriverResponse(const TDriver& drv, const DataArray& grid,
                                const std::string& path);

} // namespace vorn

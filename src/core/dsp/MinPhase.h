// Minimum phase from a magnitude by the real cepstrum, and phase unwrapping.
#pragma once

#include "base/CpxMath.h"

namespace vorn {

/// `mag` holds linear magnitudes at bins 0..a (a the largest power of two not above its length;
/// bin 0 is ignored and takes bin 1's value). Both arrays come back 2a long: `phase` the
/// minimum phase in radians at every bin (negative for a falling response, like a delay), `mag`
/// the natural log of the magnitude. A magnitude of 0 counts as e^-100000.
void MinimumPhase(DataArray& mag, DataArray& phase);

/// As MinimumPhase with the natural log of the magnitude given at bins 0..a (`logMag` holds
/// exactly a + 1 values, a a power of two of at least 2; bin 0 ignored). Both arrays come back
/// 2a long; logMag then holds the reconstructed log magnitude.
void MinimumPhaseFromLog(DataArray& logMag, DataArray& phase);

/// Removes jumps of more than half a turn between neighbours by whole turns (2*pi). Values
/// that are not finite are left alone and the next value is compared with them unchanged.
void UnwrapRadians(DataArray& phase);
/// The same in degrees (turns of 360).
void UnwrapDegrees(DataArray& phase);

} // namespace vorn

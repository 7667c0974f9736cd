// Acoustic responses: every driver's output at the microphone, their sum at the source level,
// and the SPL, group-delay and phase-delay curves refilled after each solve.
#pragma once

#include <vector>

#include "base/MessageSink.h"
#include "engine/CurveRequest.h"
#include "model/Design.h"

namespace vorn {

/// Drive level of FRD data in volts rms: the source level enters acoustic sums as Vrms / this.
inline constexpr double FrdReferenceVolts = 2.8284271247461900975;
/// Smoothing applied before and after differentiating the phase for group delay (octaves).
inline constexpr double GroupDelaySmoothing = 1.0 / 6.0;

/// Fills d.TotalMag (linear) and d.TotalPhase (degrees, -180..180) with the complex sum over
/// every driver whose GeoOutput covers the grid, each with its acoustic-effect factor, Gain,
/// the source level, and OverallDelay plus its own Delay.
void TotalResponse(Design& d);

/// Refills the SPL (dB, degrees), group-delay (us) and phase-delay (us) curves of `curves`.
/// Driver curves whose driver has no output are left as they are.
void RefillFrequencyCurves(const Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink);

/// RefillFrequencyCurves, then the time-domain curves (ComputeTimeResponses).
void UpdateResponseGraphs(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink);

/// Group delay in microseconds from a phase in degrees on `grid` (both of length n >= 3): the
/// phase is unwrapped and smoothed by 1/6 octave, differentiated by central differences, and the
/// result smoothed again.
DataArray GroupDelayFromPhase(const DataArray& grid, DataArray phase);

/// Phase delay -phase/(360 f) in microseconds from a phase in degrees, unwrapped and smoothed
/// twice by 1/6 octave as for the group delay.
DataArray PhaseDelayFromPhase(const DataArray& grid, DataArray phase);

} // namespace vorn

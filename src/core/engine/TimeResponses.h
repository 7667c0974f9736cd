// Impulse, step and square-wave curves: the response taken onto a linear grid of 8193 bins
// (0 to 96 kHz) and transformed to 16384 samples at 192 kHz, or synthesised from 16 odd
// harmonics of a test frequency.
#pragma once

#include <vector>

#include "base/MessageSink.h"
#include "engine/CurveRequest.h"
#include "model/Design.h"

namespace vorn {

inline constexpr int TimeBins = 8193;         ///< 0 .. 96000 Hz
inline constexpr double TimeBinHz = 11.71875; ///< 192000 / 16384
inline constexpr int TimeSamples = 16384;     ///< at 192000 Hz
inline constexpr double SamplesPerMs = 192.0;
inline constexpr int SamplesBeforeZero = 288;         ///< 1.5 ms shown before t = 0
inline constexpr int StepSamplesAfterZero = 7776;     ///< 40.5 ms of step response
inline constexpr double ImpulseDivisor = 491520000.0; ///< 16384 * 30000
inline constexpr double StepDivisor = 32768000000.0;
inline constexpr double SquareDivisor = 200000.0;
inline constexpr int SquareHarmonics = 16; ///< odd orders 1, 3, ..., 31
inline constexpr double SquareTopFrequency = 100000.0;

/// Value at f (Hz) of a quantity sampled on `grid` (values at least as long): linear
/// interpolation in ln f on a logarithmic grid (first point above 0.001 Hz), in f on a linear
/// one. Above the grid the last value holds; below it the first segment is continued. 0 for an
/// empty grid.
double GridValueAt(const DataArray& grid, const DataArray& values, double f);

/// Grows L bins (0 Hz to half the rate) to 2L - 2 points with the conjugate-symmetric upper
/// half, so that the inverse transform is real.
void MirrorSpectrum(DataArray& re, DataArray& im);

/// The 16384-sample impulse (unscaled inverse transform, real part) of a response given as
/// linear magnitude and phase in degrees on `grid`; bins 0 and 1 are removed and the top bin is
/// given phase 0. False (h unchanged) when the response cannot be resampled.
bool ImpulseFromResponse(const DataArray& grid, const DataArray& mag, DataArray phase, DataArray& h,
                         MessageSink& sink);

/// One period sum of the square wave at sample j (1/200 period per step) from the harmonic
/// magnitudes and phases (radians) of orders 1, 3, ..., 31.
double SquareWaveAt(const double* mags, const double* phasesRad, int j);

/// Refills every impulse, step and square-wave curve of `curves` from d.TotalMag/TotalPhase
/// (System) or a driver's GeoOutput, and chooses the vertical scale once where a window asks.
void ComputeTimeResponses(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink);

} // namespace vorn

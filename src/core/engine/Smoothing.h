// Smoothing of spectra over the logarithmic grid: a zero-phase first-order low-pass run along
// the grid index, so its width is in octaves, and the auditory (ERB) variant.
#pragma once

#include "base/CpxMath.h"
#include "base/MessageSink.h"

namespace vorn {

/// Widths at or above this many octaves select auditory (ERB) smoothing.
inline constexpr double ErbSmoothingThreshold = 100.0;
/// Widths below this many octaves leave the data unchanged.
inline constexpr double MinSmoothingWidth = 0.01;

/// Coefficients of y[i] = b0 x[i] + b1 x[i-1] + c y[i-1] (b0 = b1, b0 + b1 + c = 1).
struct SmoothingCoefficients {
    double b0 = 0.5, b1 = 0.5, c = 0.0;
};

/// Bilinear first-order low-pass with cut-off `cyclesPerOctave` on a grid of `octaveStep`
/// octaves per point.
SmoothingCoefficients LowPassCoefficients(double cyclesPerOctave, double octaveStep);
/// The low-pass for a smoothing width: cut-off 1/(2.11*pi*width) cycles per octave.
SmoothingCoefficients SmoothingFor(double widthOctaves, double octaveStep);

/// Forward then backward pass of the filter over x, in place (zero phase); any length.
void ZeroPhaseFilter(DataArray& x, const SmoothingCoefficients& k);

/// Copy of x smoothed by `widthOctaves` over the simulation grid (GridOctaveStep per point).
DataArray SmoothArray(const DataArray& x, double widthOctaves);
/// Smooths a linear magnitude and an unwrapped phase (degrees) in place; the phase comes back
/// wrapped to -180..180.
void SmoothMagPhase(DataArray& mag, DataArray& phase, double widthOctaves);
/// Auditory smoothing in place of a linear magnitude and an unwrapped phase (degrees) given on
/// `grid`: both are taken onto an 800-point grid of equal ERB-rate steps (0.1 Hz to 20 kHz),
/// filtered there and brought back; the phase comes back wrapped. Grid points above the auditory
/// grid keep their data. Returns false (data unchanged) when a resampling fails.
bool SmoothErb(const DataArray& grid, DataArray& mag, DataArray& phase, MessageSink& sink);

/// The auditory grid in Hz (800 points), computed once.
const DataArray& ErbGrid();

/// Applies the smoothing a curve asks for to a linear magnitude and a phase in degrees (wrapped
/// or not): none below 0.01 octave, auditory above 100, otherwise `SmoothMagPhase`. The phase
/// is unwrapped first whenever it is smoothed.
void SmoothCurve(const DataArray& grid, DataArray& mag, DataArray& phase, double width,
                 MessageSink& sink);

} // namespace vorn

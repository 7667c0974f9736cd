// The constrained cubic spline used for every resampling of measured data, and the extension of
// FRD data below their first point.
#pragma once

#include <span>

#include "base/CpxMath.h"
#include "base/MessageSink.h"

namespace vorn {

/// Value at x of the constrained cubic spline through (xs, ys) (xs rising, equally long, not
/// empty). The curve never overshoots monotone data; outside xs it continues the first or last
/// segment as a straight line. x is in the units of xs (hertz, linear axis).
double SplineAt(std::span<const double> xs, std::span<const double> ys, double x);

/// out[i] = SplineAt(xs, ys, targets[i]) for every target, out taking the targets' length.
/// Shows "Math error during curve fitting!" and leaves out unchanged when there are fewer than
/// 3 targets, no points (or unequal xs and ys), or a result is not a finite number.
bool ResampleToGrid(std::span<const double> xs, std::span<const double> ys,
                    std::span<const double> targets, DataArray& out, MessageSink& sink);

/// As ResampleToGrid without any message: false (out unchanged) on the same conditions.
bool SplineResample(std::span<const double> xs, std::span<const double> ys,
                    std::span<const double> targets, DataArray& out);

/// As SplineResample but writes straight into `out` (resized to the targets), which must not be
/// xs, ys or targets; on false its content is unspecified. For large scratch resamplings.
bool SplineResampleInto(std::span<const double> xs, std::span<const double> ys,
                        std::span<const double> targets, DataArray& out);

/// Prepends four points to an FRD table whose magnitudes are linear and phases in radians: one
/// octave below the first point 12 dB lower, from two octaves below 36 dB lower, all with the
/// phase of the second point. False (arrays unchanged) when the table is empty or the arrays
/// differ in length.
bool ExtendBelow(DataArray& freq, DataArray& mag, DataArray& phase);

} // namespace vorn

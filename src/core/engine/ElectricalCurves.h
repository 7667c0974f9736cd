// Points of the electrical curves (voltage, current, power, impedance, filter transfer),
// appended one frequency at a time while that frequency's system is solved.
#pragma once

#include <vector>

#include "engine/PlottedDrivers.h"
#include "model/Design.h"

namespace vorn {

/// Peak volts per rms volt as the electrical curves use it.
inline constexpr double PeakFactor = 1.4142135624;

/// Clears the point lists of every electrical curve and makes room for one point per grid
/// frequency, so that appending during the solve makes no heap calls.
void PrepareElectricalCurves(std::vector<TPlottedDrivers>& list, size_t gridPoints);

/// Appends the points of grid index k to every electrical curve of `list`, reading node
/// voltages from the module solver, which must hold the solved system of frequency k. `zin`
/// is the input impedance at k, or null where the source draws no current (the System
/// impedance curve then gets no point). A look-back curve whose two passes agree exactly is
/// marked Finished and gets no further points.
void PlotSolvedPoints(const Design& d, int k, std::vector<TPlottedDrivers>& list, const Cpx* zin);

} // namespace vorn

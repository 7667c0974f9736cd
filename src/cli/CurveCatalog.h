// The graph kinds by name and the curves each kind offers for a design, named as a graph
// window's Curves menu names them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/CurveRequest.h"
#include "model/Design.h"

namespace vorn {

/// Command-line name of each graph kind, index = code 0..10.
inline constexpr const char* KindNames[NumGraphKinds] = {
    "voltage", "current", "spl",        "impedance",  "power",     "filter",
    "impulse", "step",    "groupdelay", "phasedelay", "squarewave"};

/// The kind code of a name ("spl") or of its number ("2"); -1 when it names none.
int KindFromName(std::string_view name);

/// True for the kinds drawn over time (impulse, step, square wave).
bool IsTimeKind(int kind);
/// True for the kinds whose curves have a phase (voltage, current, SPL, impedance, filter).
bool KindHasPhase(int kind);

/// The curve names a graph of `kind` offers for the design, in menu order: "System" (SPL,
/// impedance, impulse, step, group delay, square wave), "S" + n per driver ("S" + n +
/// " (driver only)" on impedance), on SPL the driver-only curves, on impedance the look-back
/// curves, on voltage, current and power "C" + n, "L" + n and "R" + n per part.
std::vector<std::string> OfferedCurveNames(const Design& d, int kind);

/// The names a graph of `kind` shows by default for benchmarks: System where offered and the
/// first driver item of every driver.
std::vector<std::string> PrimaryCurveNames(const Design& d, int kind);

/// Binds `request` to the curve `name` of a graph of `kind` (letter case and an "&" ignored):
/// its canonical name, the driver or part it names, DriverOnly, and ShowPhase for the kinds
/// with phase. False when the kind does not offer that name for the design.
bool BindCurve(Design& d, int kind, std::string_view name, CurveRequest& request);

} // namespace vorn

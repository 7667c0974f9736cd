// The recalculation: network assembly, Circuit Block evaluation, the solve at every grid
// frequency with the electrical curves, the geometric stage, and the acoustic and time-domain
// curves. One recalculation at a time, on the caller's thread.
#pragma once

#include <string>
#include <vector>

#include "base/MessageSink.h"
#include "engine/ComplexSparSolv.h"
#include "engine/CurveRequest.h"
#include "engine/PlottedDrivers.h"
#include "geometry/GeoModel.h"
#include "model/Design.h"

namespace vorn {

/// How the last SolveCircuit ended.
struct SolveStatus {
    bool Ran = false;          ///< the frequency loop was reached
    bool EmptyDesign = false;  ///< no parts and no drivers: nothing was solved
    bool BlockFailed = false;  ///< a Circuit Block member expression failed (message shown)
    int FailedFrequencies = 0; ///< grid points whose system did not solve
    int FirstFailedIndex = -1; ///< grid index of the first of them
    SolverError FirstError;    ///< the solver's report for that point
    int Solves = 0;            ///< systems solved, look-back passes included
    bool Succeeded() const { return Ran && FailedFrequencies == 0; }
};

/// The single entry after every change. Does nothing (false) unless d.CircuitDirty or
/// d.GeoDirty is set, or while d.Busy is set (it is set for the duration of the call). With
/// CircuitDirty it solves the circuit; a failed solve stops before the acoustic curves, which
/// keep their previous points, and leaves CircuitDirty set (false is returned). Then every
/// driver's GeoOutput is formed (the geometric stage while d.UseGeoModel is on; `redraw` is
/// asked first and may postpone it, leaving GeoDirty set), the summed response computed, and
/// every SPL, delay and time-domain curve refilled (true).
bool Recalculate(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink,
                 const GeoRedrawRequest& redraw);
/// As above, with no view to ask before the geometric stage.
bool Recalculate(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink);

/// The frequency loop: assembles the network, evaluates the Circuit Blocks, and at every grid
/// frequency stamps and solves the network, storing the input impedance (d.InputImpedance; NaN
/// where the source draws no current), each driver's VoltageRe/Im and ResponseRe/Im, and the
/// points of the electrical curves. False when the design has neither parts nor drivers, a
/// block expression failed, or any frequency failed (see LastSolveStatus).
bool SolveCircuit(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink);

/// The outcome of the last SolveCircuit.
const SolveStatus& LastSolveStatus();

/// The records of the last SolveCircuit, one per curve request in order.
const std::vector<TPlottedDrivers>& PlottedDrivers();

/// Microseconds spent in each stage of a recalculation.
struct StageTimes {
    double Network = 0;    ///< assembly, block evaluation, stamp preparation
    double SolveLoop = 0;  ///< the 769 solves with their electrical points
    double Acoustic = 0;   ///< GeoOutput, summed response, SPL and delay curves
    double TimeDomain = 0; ///< impulse, step and square-wave curves
};
/// Elapsed and processor time of the stages of the last Recalculate (processor time is the
/// steadier figure on a loaded machine).
struct RecalcTimings {
    StageTimes Wall, Cpu;
};
const RecalcTimings& LastRecalcTimings();

} // namespace vorn

#include "engine/CircuitSolve.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/ElectricalCurves.h"
#include "engine/NetAnalyze.h"
#include "engine/NetworkStamp.h"
#include "engine/Responses.h"
#include "engine/TimeResponses.h"
#include "model/BlockEval.h"

namespace vorn {

namespace {

/// Smallest |1 - Vt|^2 at which the source counts as delivering current.
constexpr double MinSourceDrop = 1e-20;
/// Look-back voltages below this in both parts mean the driver sees no signal.
constexpr double LookbackFloor = 1e-20;

struct EngineState {
    NetworkStamper Stamper;
    std::vector<TPlottedDrivers> Records;
    std::vector<TDriver*> LookbackDrivers; ///< distinct drivers with a look-back curve
    std::vector<int32_t> PairA, PairB;     ///< per driver: node pair of its voltage
    SolveStatus Status;
    RecalcTimings Timings;
};

EngineState& State() {
    static EngineState s;
    return s;
}

/// Elapsed and processor time since the last lap.
class StageClock {
public:
    StageClock() : wall_(std::chrono::steady_clock::now()), cpu_(std::clock()) {}
    /// Writes the time since the previous lap into `wall` and `cpu` (microseconds).
    void Lap(double& wall, double& cpu) {
        const auto now = std::chrono::steady_clock::now();
        const std::clock_t c = std::clock();
        wall = std::chrono::duration<double, std::micro>(now - wall_).count();
        cpu = double(c - cpu_) * (1e6 / CLOCKS_PER_SEC);
        wall_ = now;
        cpu_ = c;
    }

private:
    std::chrono::steady_clock::time_point wall_;
    std::clock_t cpu_;
};

Cpx Voltage(int32_t a, int32_t b) {
    return CpxSub(GetSolution(a), GetSolution(b));
}

/// Keeps d.Busy set while a recalculation runs, so that a message box's event loop cannot
/// start a second one on the shared solver.
struct BusyScope {
    explicit BusyScope(Design& d) : d_(d) { d_.Busy = true; }
    ~BusyScope() { d_.Busy = false; }
    Design& d_;
};

/// The look-back passes at grid index k: for every driver still active, the network is solved
/// once more with that driver's impedance raised by 1 %, and the voltage its look-back curves
/// see is kept as LookbackVoltage. A driver that sees no voltage is finished for this run.
void SolveLookback(Design& d, int k, EngineState& s) {
    const int32_t neq = d.NodeCount - 1;
    for (TDriver* drv : s.LookbackDrivers) {
        if (!drv->LookbackActive)
            continue;
        InitStruc(neq);
        s.Stamper.StampNetwork(k, drv);
        ++s.Status.Solves;
        const bool solved = SolveSystem();
        bool silent = false;
        for (TPlottedDrivers& r : s.Records) {
            if (r.Inert || !r.IsLookback || r.Driver != drv || r.Finished)
                continue;
            r.NoLookback = !solved; // nothing to compare with: no point at this frequency
            if (!solved)
                continue;
            const Cpx v = Voltage(r.NodeA, r.NodeB);
            drv->LookbackVoltage = v;
            if (std::fabs(v.re) < LookbackFloor && std::fabs(v.im) < LookbackFloor) {
                r.Finished = true;
                silent = true;
            }
        }
        if (silent)
            drv->LookbackActive = false;
        ReleaseSolver();
    }
}

/// Results of the solved system at grid index k.
void StoreSolution(Design& d, int k, EngineState& s) {
    const size_t ks = static_cast<size_t>(k);
    const TSource& src = d.Source;
    const Cpx vt = Voltage(src.Node1, src.Node2);
    const Cpx drop{1.0 - vt.re, -vt.im};
    Cpx zin{};
    const bool zinValid = drop.re * drop.re + drop.im * drop.im >= MinSourceDrop;
    if (zinValid) {
        zin = CpxDiv(Cpx{src.SourceR * vt.re, src.SourceR * vt.im}, drop);
        d.InputImpedance[ks] = zin;
    } else {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        d.InputImpedance[ks] = Cpx{nan, nan};
    }
    for (size_t i = 0; i < d.Drivers.size(); ++i) {
        TDriver& drv = *d.Drivers[i];
        Cpx v = Voltage(s.PairA[i], s.PairB[i]);
        if (src.Inverted)
            v = Cpx{-v.re, -v.im};
        drv.VoltageRe[ks] = v.re;
        drv.VoltageIm[ks] = v.im;
        Cpx frd{};
        if (ks < drv.FrdRe.size() && ks < drv.FrdIm.size())
            frd = Cpx{drv.FrdRe[ks], drv.FrdIm[ks]};
        const Cpx out = CpxMul(frd, v);
        drv.ResponseRe[ks] = out.re;
        drv.ResponseIm[ks] = out.im;
    }
    PlotSolvedPoints(d, k, s.Records, zinValid ? &zin : nullptr);
}

} // namespace

const SolveStatus& LastSolveStatus() {
    return State().Status;
}

const std::vector<TPlottedDrivers>& PlottedDrivers() {
    return State().Records;
}

const RecalcTimings& LastRecalcTimings() {
    return State().Timings;
}

bool SolveCircuit(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink) {
    EngineState& s = State();
    s.Status = SolveStatus{};
    StageClock clock;
    if (!d.HasPartsOrDrivers()) {
        s.Status.EmptyDesign = true;
        return false;
    }
    EnsureFreqGrid(d.FreqGrid);
    const size_t n = d.FreqGrid.size();

    AssembleNetwork(d);
    for (auto& drv : d.Drivers) {
        drv->ResponseRe.clear();
        drv->ResponseIm.clear();
    }
    const bool lookback = BuildPlottedList(d, curves, s.Records);
    s.LookbackDrivers.clear();
    if (lookback)
        for (auto& drv : d.Drivers)
            if (drv->LookbackActive)
                s.LookbackDrivers.push_back(drv.get());

    s.PairA.resize(d.Drivers.size());
    s.PairB.resize(d.Drivers.size());
    for (size_t i = 0; i < d.Drivers.size(); ++i)
        DriverNodePair(*d.Drivers[i], s.PairA[i], s.PairB[i]);

    for (auto& b : d.Blocks)
        b->NeedsEval = true;
    for (auto& b : d.Blocks) {
        if (!EvaluateBlock(*b, SharedBlockParser(), sink)) {
            s.Status.BlockFailed = true;
            return false;
        }
    }

    PrepareElectricalCurves(s.Records, n);
    d.TotalMag.resize(n);
    d.TotalPhase.resize(n);
    d.InputImpedance.resize(n);
    for (auto& drv : d.Drivers) {
        drv->VoltageRe.assign(n, 0.0);
        drv->VoltageIm.assign(n, 0.0);
        drv->ResponseRe.assign(n, 0.0);
        drv->ResponseIm.assign(n, 0.0);
        drv->LookbackVoltage = Cpx{};
    }
    s.Stamper.Prepare(d);
    clock.Lap(s.Timings.Wall.Network, s.Timings.Cpu.Network);

    s.Status.Ran = true;
    const int32_t neq = d.NodeCount - 1;
    for (size_t k = 0; k < n; ++k) {
        const int ki = static_cast<int>(k);
        UpdatePartAdmittances(d, d.FreqGrid[k]);
        if (lookback)
            SolveLookback(d, ki, s);
        InitStruc(neq); // a failure shows up in the solve
        s.Stamper.StampNetwork(ki);
        ++s.Status.Solves;
        if (SolveSystem()) {
            StoreSolution(d, ki, s);
        } else {
            if (s.Status.FailedFrequencies++ == 0) {
                s.Status.FirstFailedIndex = ki;
                s.Status.FirstError = GetSolverError();
            }
        }
        ReleaseSolver();
    }
    clock.Lap(s.Timings.Wall.SolveLoop, s.Timings.Cpu.SolveLoop);
    return s.Status.FailedFrequencies == 0;
}

bool Recalculate(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink,
                 const GeoRedrawRequest& redraw) {
    if ((!d.CircuitDirty && !d.GeoDirty) || d.Busy)
        return false;
    BusyScope busy(d);
    EngineState& s = State();
    s.Timings = RecalcTimings{};
    if (d.CircuitDirty) {
        if (!SolveCircuit(d, curves, sink))
            return false;
        d.GeoDirty = d.UseGeoModel;
        if (!d.UseGeoModel)
            CopyResponsesToGeoOutput(d);
        d.CircuitDirty = false;
    } else if (!d.UseGeoModel) {
        // The model was switched off since the last solve: back to the plain outputs.
        CopyResponsesToGeoOutput(d);
        d.GeoDirty = false;
    }
    StageClock clock;
    if (d.UseGeoModel && d.GeoDirty) {
        // The stage stands aside while the design is busy with anything else; this
        // recalculation is its caller. Declined by `redraw`, it leaves GeoDirty set and the
        // previous outputs in place.
        d.Busy = false;
        RunGeometricStage(d, redraw);
        d.Busy = true;
    }
    TotalResponse(d);
    RefillFrequencyCurves(d, curves, sink);
    clock.Lap(s.Timings.Wall.Acoustic, s.Timings.Cpu.Acoustic);
    ComputeTimeResponses(d, curves, sink);
    clock.Lap(s.Timings.Wall.TimeDomain, s.Timings.Cpu.TimeDomain);
    return true;
}

bool Recalculate(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink) {
    return Recalculate(d, curves, sink, GeoRedrawRequest{});
}

} // namespace vorn

// One whole recalculation of a three-way passive crossover with measured driver data, split into
// its stages, and the 769-frequency solve loop beside Eigen's dense LU solving the same systems.
//
//   build/bench/bench/vorn_bench --benchmark_filter='Recalc|SolveLoop|DenseLoop'
//       --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <algorithm>
#include <chrono>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageSink.h"
#include "dsp/DriverLoaders.h"
#include "engine/CircuitSolve.h"
#include "engine/ComplexSparSolv.h"
#include "engine/NetAnalyze.h"
#include "engine/NetworkStamp.h"
#include "model/Design.h"

using namespace vorn;

namespace {

using cd = std::complex<double>;

// Maps a node number to a point: ground (0) is (0,200) and node n is (4n,0), so node 3 is (12,0).
// Pins given the same number share a point.
TPoint At(int n) {
    return n == 0 ? TPoint{0, 200} : TPoint{4 * n, 0};
}

/// Woofer: 4th-order low-pass with a Zobel and a baffle-step resistor. Mid: 2nd-order band-pass,
/// L-pad and a series trap, wired inverted. Tweeter: 3rd-order high-pass, L-pad and a Zobel.
/// 24 parts, 3 drivers, 13 nodes.
struct ThreeWay {
    // Graphs and Requests own their objects through unique_ptr, so the addresses held in Curves
    // and in each request's Graph stay valid as the vectors grow.
    Design D;
    std::vector<std::unique_ptr<GraphParams>> Graphs;
    std::vector<std::unique_ptr<CurveRequest>> Requests;
    std::vector<CurveRequest*> Curves;
    NullSink Sink;

    // Sets both the nominal and the actual value. ESR is assigned only to non-resistors.
    TPart& Part(uint8_t type, int a, int b, double v, double esr = 0.0) {
        TPart& p = D.CreatePart(type);
        p.Pin1 = At(a);
        p.Pin2 = At(b);
        SetPartValue(p, v);
        p.ActualValue = v;
        if (type != ptResistor)
            p.ESR = p.ActualESR = esr;
        return p;
    }
    // Loads the named FRD file, then the ZMA file, onto the design grid. ZMA is not tried if FRD
    // fails, and either failure aborts.
    TDriver& Driver(int a, int b, const std::string& name) {
        TDriver& r = D.CreateDriver();
        r.Pin1 = At(a);
        r.Pin2 = At(b);
        const std::string dir = std::string(VORN_SOURCE_DIR) + "/examples/data/";
        if (!LoadDriverFrd(r, dir + name + ".frd", D.FreqGrid, Sink) ||
            !LoadDriverZma(r, dir + name + ".zma", D.FreqGrid, Sink))
            std::abort();
        return r;
    }
    // Each curve gets its own graph parameters of the given kind. Phase is shown only for SPL and
    // impedance, and DriverRef stays null for system curves.
    CurveRequest& Curve(int kind, const std::string& name, TDriver* drv = nullptr) {
        Graphs.push_back(std::make_unique<GraphParams>());
        Graphs.back()->Kind = kind;
        auto c = std::make_unique<CurveRequest>();
        c->CurveName = name;
        c->ShowPhase = kind == pkSpl || kind == pkImpedance;
        c->DriverRef = drv;
        c->Graph = Graphs.back().get();
        Requests.push_back(std::move(c));
        Curves.push_back(Requests.back().get());
        return *Requests.back();
    }

    // The source runs from node 1 to ground, and the part calls add up to 7 + 9 + 8 = 24. Without
    // curves the constructor returns early and Curves stays empty.
    explicit ThreeWay(bool withCurves) {
        D.Source.Pin1 = At(1);
        D.Source.Pin2 = At(0);
        D.Source.Placed = true;
        D.CreateGround().Pos = At(0);
        // Woofer
        Part(ptInductor, 1, 2, 2.7e-3, 0.3);
        Part(ptResistor, 1, 2, 15.0);
        Part(ptCapacitor, 2, 0, 33e-6, 0.02);
        Part(ptInductor, 2, 3, 1.5e-3, 0.25);
        Part(ptCapacitor, 3, 0, 15e-6, 0.03);
        Part(ptResistor, 3, 4, 6.8);
        Part(ptCapacitor, 4, 0, 10e-6, 0.05);
        TDriver& woofer = Driver(3, 0, "Woofer200");
        // Mid
        Part(ptCapacitor, 1, 5, 22e-6, 0.02);
        Part(ptInductor, 5, 0, 1.2e-3, 0.2);
        Part(ptInductor, 5, 6, 0.56e-3, 0.15);
        Part(ptCapacitor, 6, 0, 8.2e-6, 0.04);
        Part(ptResistor, 6, 7, 2.2);
        Part(ptResistor, 7, 0, 15.0);
        Part(ptInductor, 7, 8, 0.2e-3, 0.1);
        Part(ptCapacitor, 8, 9, 47e-6, 0.02);
        Part(ptResistor, 9, 0, 4.0);
        TDriver& mid = Driver(7, 0, "Mid100");
        mid.Inverted = true;
        // Tweeter
        Part(ptCapacitor, 1, 10, 6.8e-6, 0.05);
        Part(ptInductor, 10, 0, 0.33e-3, 0.1);
        Part(ptCapacitor, 10, 11, 10e-6, 0.05);
        Part(ptInductor, 11, 0, 0.22e-3, 0.08);
        Part(ptResistor, 11, 12, 3.3);
        Part(ptResistor, 12, 0, 6.8);
        Part(ptResistor, 12, 13, 8.0);
        Part(ptCapacitor, 13, 0, 2.2e-6, 0.1);
        TDriver& tweeter = Driver(12, 0, "Tweeter25");
        if (!withCurves)
            return;
        Curve(pkSpl, "System");
        Curve(pkSpl, "S1", &woofer);
        Curve(pkSpl, "S2", &mid);
        Curve(pkSpl, "S3", &tweeter);
        Curve(pkImpedance, "System");
        Curve(pkGroupDelay, "System");
        Curve(pkImpulse, "System");
    }

    // CircuitDirty is set before every call, so each timed call starts with the circuit marked
    // dirty whatever the last call left.
    bool Recalc() {
        D.CircuitDirty = true;
        return Recalculate(D, Curves, Sink);
    }
};

/// The frequency loop as the circuit solve runs it, without curves: admittances, stamps, the
/// sparse solve and every node voltage read back.
struct SparseLoop {
    ThreeWay& C;
    NetworkStamper Stamper;
    // Network assembly and stamper preparation happen once here, outside every timed Run.
    explicit SparseLoop(ThreeWay& c) : C(c) {
        AssembleNetwork(C.D);
        Stamper.Prepare(C.D);
    }
    double Run() {
        Design& d = C.D;
        // Ground is not an unknown, so equations are numbered 1 to NodeCount - 1.
        const int32_t neq = d.NodeCount - 1;
        double sum = 0.0;
        for (size_t k = 0; k < d.FreqGrid.size(); ++k) {
            // At each frequency: admittances are updated, the structure is rebuilt and stamped,
            // then solved and read back. ReleaseSolver runs even when the solve fails, so the next
            // frequency starts empty.
            UpdatePartAdmittances(d, d.FreqGrid[k]);
            InitStruc(neq);
            Stamper.StampNetwork(int(k));
            if (SolveSystem())
                for (int32_t i = 1; i <= neq; ++i)
                    sum += GetSolution(i).re;
            ReleaseSolver();
        }
        return sum;
    }
};

/// The same 769 systems built densely from the same admittances and solved by Eigen's LU.
struct DenseLoop {
    ThreeWay& C;
    int32_t N;
    Eigen::MatrixXcd A;
    Eigen::VectorXcd b, x;
    Eigen::PartialPivLU<Eigen::MatrixXcd> lu;
    // The comma operator runs AssembleNetwork before NodeCount is read. N is declared before A, b,
    // x and lu, so all are sized after assembly; reordering those fields would size them from an
    // unset N.
    explicit DenseLoop(ThreeWay& c)
        : C(c), N((AssembleNetwork(c.D), c.D.NodeCount - 1)), A(N, N), b(N), x(N), lu(N) {}
    // Stamps admittance y between p and q, dropping ground (node 0) and storing node i at index i
    // - 1. For p = 2, q = 0 only A(1,1) gains y.
    void Stamp(int32_t p, int32_t q, cd y) {
        if (p > 0)
            A(p - 1, p - 1) += y;
        if (q > 0)
            A(q - 1, q - 1) += y;
        if (p > 0 && q > 0) {
            A(p - 1, q - 1) -= y;
            A(q - 1, p - 1) -= y;
        }
    }
    double Run() {
        Design& d = C.D;
        double sum = 0.0;
        for (size_t k = 0; k < d.FreqGrid.size(); ++k) {
            UpdatePartAdmittances(d, d.FreqGrid[k]);
            A.setZero();
            b.setZero();
            // The source enters as conductance g = 1/SourceR between its nodes plus a current g
            // into Node1, the Norton form of a unit source voltage. A 0.5 ohm source gives g = 2.
            const double g = 1.0 / d.Source.SourceR;
            Stamp(d.Source.Node1, d.Source.Node2, g);
            b(d.Source.Node1 - 1) = g;
            // A part with both pins on one node would add and subtract y on the same cell, a net
            // zero, so it is skipped.
            for (const auto& p : d.Parts)
                if (p->Node1 != p->Node2)
                    Stamp(p->Node1, p->Node2, cd(p->Admittance.re, p->Admittance.im));
            // Drivers come from ZmaAdmRe and ZmaAdmIm at grid index k, not from the admittances
            // updated above.
            for (const auto& r : d.Drivers)
                Stamp(r->Node1, r->Node2, cd(r->ZmaAdmRe[k], r->ZmaAdmIm[k]));
            lu.compute(A);
            x = lu.solve(b);
            // Summing real parts matches SparseLoop's work and gives a result the optimiser cannot
            // drop.
            sum += x.real().sum();
        }
        return sum;
    }
};

/// Mean seconds per call of f(), over about a quarter second.
template <class F> double SecondsPer(F&& f) {
    using Clock = std::chrono::steady_clock;
    // The first call is an untimed warm-up. The loop checks the clock before each call, so at
    // least one call counts; for example, 0.26 s over 130 calls gives 2 ms.
    double sink = f();
    const auto t0 = Clock::now();
    int64_t reps = 0;
    while (std::chrono::duration<double>(Clock::now() - t0).count() < 0.25) {
        sink += f();
        ++reps;
    }
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(Clock::now() - t0).count() / double(reps);
}

void BM_Recalculate(benchmark::State& state) {
    ThreeWay c(true);
    // An untimed first solve; if it fails, the run is marked skipped with an error.
    if (!c.Recalc())
        state.SkipWithError("recalculation failed");
    StageTimes sum;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Recalc());
        // The timings are read right after each call, before the next Recalculate replaces them.
        const StageTimes& t = LastRecalcTimings().Cpu;
        sum.Network += t.Network;
        sum.SolveLoop += t.SolveLoop;
        sum.Acoustic += t.Acoustic;
        sum.TimeDomain += t.TimeDomain;
    }
    // Processor time per stage (the machine may be shared).
    const double n = double(state.iterations());
    state.counters["network_us"] = sum.Network / n;
    state.counters["solve_loop_us"] = sum.SolveLoop / n;
    state.counters["acoustic_us"] = sum.Acoustic / n;
    state.counters["time_domain_us"] = sum.TimeDomain / n;
    state.SetLabel(std::to_string(c.D.Parts.size()) + " parts, " +
                   std::to_string(c.D.NodeCount - 1) + " equations");
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMicrosecond);

/// Without curves: network, solve and summed response only; the difference in solve_loop_us
/// from BM_Recalculate is the cost of the electrical points.
void BM_Recalculate_NoCurves(benchmark::State& state) {
    ThreeWay c(false);
    double loop = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Recalc());
        loop += LastRecalcTimings().Cpu.SolveLoop;
    }
    state.counters["solve_loop_us"] = loop / double(state.iterations());
}
BENCHMARK(BM_Recalculate_NoCurves)->Unit(benchmark::kMicrosecond);

void BM_SolveLoop(benchmark::State& state) {
    ThreeWay c(false);
    SparseLoop ours(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(ours.Run());
    // The dense loop is built only after the timed loop, on the same design. Both sides are then
    // timed back to back by SecondsPer.
    DenseLoop dense(c);
    const double a = SecondsPer([&] { return ours.Run(); });
    const double b = SecondsPer([&] { return dense.Run(); });
    // 0.3 ms against 0.6 ms gives 0.5, so values below 1 mean the sparse loop is faster.
    state.counters["x_dense"] = a / b;
}
BENCHMARK(BM_SolveLoop)->Unit(benchmark::kMicrosecond);

void BM_EigenDenseLoop(benchmark::State& state) {
    ThreeWay c(false);
    DenseLoop dense(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(dense.Run());
}
BENCHMARK(BM_EigenDenseLoop)->Unit(benchmark::kMicrosecond);

} // namespace

// Sparse solver speed per system (InitStruc, stamping adds, SolveSystem, reading every node,
// ReleaseSolver, as the circuit solve does at each grid frequency), beside Eigen's dense
// PartialPivLU and Eigen's SparseLU on the same matrices in the same run.
//
// Counters: "x_dense" and "x_sparselu" are this solver's time per system divided by the
// reference's, timed back to back inside the benchmark.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <chrono>
#include <complex>
#include <vector>

#include "base/CpxMath.h"
#include "engine/ComplexSparSolv.h"

using namespace vorn;

namespace {

using cd = std::complex<double>;

/// One add of the stamping sequence; Col == 0 is a right-hand-side add.
struct StampEntry {
    int32_t Row, Col;
    Cpx Value;
};

struct StampedSystem {
    int32_t N = 0;
    std::vector<StampEntry> Adds;
};

/// A two-terminal element between nodes A and B (0 = ground).
struct Element {
    int32_t A, B;
    char Kind; ///< 'R', 'L', 'C' (value in ohm, henry, farad, with series resistance Esr), 'D'
    double Value, Esr;
};

cd Admittance(const Element &e, double f) {
    const double w = 2 * 3.141592653589793 * f;
    switch (e.Kind) {
    case 'R':
        return 1.0 / cd(e.Value, 0);
    case 'L':
        return 1.0 / cd(e.Esr, w * e.Value);
    case 'C':
        return 1.0 / cd(e.Esr, -1.0 / (w * e.Value));
    default: // driver: voice-coil resistance, inductance and a motional resonance near 50 Hz
        return 1.0 / (cd(e.Value, w * 0.6e-3) + 1.0 / cd(1.0 / 30.0, w * 2e-3 - 1.0 / (w * 5.0)));
    }
}

/// Stamps the nodal equations the way the circuit solve does: row by row, the source first, then
/// the elements in list order (so columns arrive out of order), then every right-hand side.
StampedSystem Stamp(int32_t n, const std::vector<Element> &elements, double f, double sourceR) {
    StampedSystem s;
    s.N = n;
    std::vector<std::vector<size_t>> incident(static_cast<size_t>(n) + 1);
    for (size_t k = 0; k < elements.size(); ++k)
        if (elements[k].A != elements[k].B)
            for (int32_t node : {elements[k].A, elements[k].B})
                if (node > 0)
                    incident[static_cast<size_t>(node)].push_back(k);
    for (int32_t i = 1; i <= n; ++i) {
        if (i == 1) {
            s.Adds.push_back({1, 1, Cpx{1.0 / sourceR, 0}});
            s.Adds.push_back({1, 1, Cpx{1.03e-12, 0}});
        }
        for (size_t k : incident[static_cast<size_t>(i)]) {
            const Element &e = elements[k];
            const cd y = Admittance(e, f);
            const int32_t other = i == e.A ? e.B : e.A;
            s.Adds.push_back({i, i, Cpx{y.real(), y.imag()}});
            if (other > 0)
                s.Adds.push_back({i, other, Cpx{-y.real(), -y.imag()}});
        }
    }
    for (int32_t i = 1; i <= n; ++i)
        s.Adds.push_back({i, 0, Cpx{i == 1 ? 1.0 / sourceR : 0.0, 0}});
    return s;
}

/// A three-way passive crossover with Zobel, notch, L-pads and a baffle-step section: 20 nodes.
std::vector<Element> CrossoverElements() {
    return {
        // woofer: 4th-order low-pass, Zobel, notch
        {1, 2, 'L', 1.8e-3, 0.3},
        {2, 0, 'C', 22e-6, 0.05},
        {2, 3, 'L', 0.68e-3, 0.2},
        {3, 0, 'C', 6.8e-6, 0.05},
        {3, 4, 'R', 8, 0},
        {4, 0, 'C', 10e-6, 0.05},
        {3, 0, 'D', 6.0, 0},
        {3, 5, 'R', 1, 0},
        {5, 6, 'L', 2e-3, 0.4},
        {6, 0, 'C', 50e-6, 0.05},
        // midrange: band-pass, L-pad, notch
        {1, 7, 'C', 33e-6, 0.05},
        {7, 0, 'L', 1.2e-3, 0.25},
        {7, 8, 'C', 15e-6, 0.05},
        {8, 0, 'L', 0.8e-3, 0.2},
        {8, 9, 'R', 2, 0},
        {9, 0, 'R', 10, 0},
        {9, 0, 'D', 5.5, 0},
        {9, 10, 'R', 4, 0},
        {10, 11, 'L', 0.5e-3, 0.1},
        {11, 0, 'C', 8e-6, 0.05},
        // tweeter: 3rd-order high-pass, L-pad, resonance trap
        {1, 12, 'C', 4.7e-6, 0.05},
        {12, 0, 'L', 0.4e-3, 0.1},
        {12, 13, 'C', 6.8e-6, 0.05},
        {13, 14, 'R', 3, 0},
        {14, 0, 'R', 12, 0},
        {14, 0, 'D', 4.5, 0},
        {14, 15, 'C', 2.2e-6, 0.05},
        {15, 16, 'L', 0.2e-3, 0.05},
        {16, 0, 'R', 5, 0},
        // baffle-step section and a fourth load
        {1, 17, 'R', 0.2, 0},
        {17, 18, 'L', 3e-3, 0.5},
        {18, 0, 'C', 100e-6, 0.05},
        {18, 19, 'R', 6, 0},
        {19, 20, 'L', 1e-3, 0.2},
        {20, 0, 'D', 6.5, 0},
        {20, 0, 'C', 4e-6, 0.05},
    };
}

/// L-C ladder of n nodes: series inductors between neighbours, shunt capacitors with a small
/// loss, a 1 ohm source into node 1 and an 8 ohm load on the last node.
std::vector<Element> LadderElements(int32_t n) {
    std::vector<Element> e;
    for (int32_t i = 1; i < n; ++i)
        e.push_back({i, i + 1, 'L', 1e-3, 0.01});
    for (int32_t i = 1; i <= n; ++i)
        e.push_back({i, 0, 'C', 1e-6, 1.0});
    e.push_back({n, 0, 'R', 8.0, 0});
    return e;
}

/// Every node voltage of one system, with the same sequence of calls as the circuit solve.
double SolveVorn(ComplexSparSolv &s, const StampedSystem &sys) {
    s.InitStruc(sys.N);
    bool ok = true;
    for (const StampEntry &e : sys.Adds) {
        if (!ok)
            break;
        ok = e.Col == 0 ? s.AddRhsEntry(e.Row, e.Value) : s.AddMatrixEntry(e.Row, e.Col, e.Value);
    }
    double sum = 0.0;
    if (ok && s.SolveSystem())
        for (int32_t i = 1; i <= sys.N; ++i)
            sum += s.GetSolution(i).re;
    s.ReleaseSolver();
    return sum;
}

struct DenseReference {
    Eigen::MatrixXcd A;
    Eigen::VectorXcd b;
    Eigen::PartialPivLU<Eigen::MatrixXcd> lu;
    explicit DenseReference(int32_t n) : A(n, n), b(n), lu(n) {}
    double Solve(const StampedSystem &sys) {
        A.setZero();
        b.setZero();
        for (const StampEntry &e : sys.Adds) {
            const cd v(e.Value.re, e.Value.im);
            if (e.Col == 0)
                b(e.Row - 1) += v;
            else
                A(e.Row - 1, e.Col - 1) += v;
        }
        lu.compute(A);
        const Eigen::VectorXcd x = lu.solve(b);
        return x.real().sum();
    }
};

struct SparseReference {
    std::vector<Eigen::Triplet<cd>> triplets;
    Eigen::SparseMatrix<cd> A;
    Eigen::VectorXcd b;
    Eigen::SparseLU<Eigen::SparseMatrix<cd>, Eigen::COLAMDOrdering<int>> lu;
    explicit SparseReference(int32_t n) : A(n, n), b(n) {}
    double Solve(const StampedSystem &sys) {
        triplets.clear();
        b.setZero();
        for (const StampEntry &e : sys.Adds) {
            const cd v(e.Value.re, e.Value.im);
            if (e.Col == 0)
                b(e.Row - 1) += v;
            else
                triplets.emplace_back(e.Row - 1, e.Col - 1, v);
        }
        A.setFromTriplets(triplets.begin(), triplets.end());
        lu.compute(A);
        const Eigen::VectorXcd x = lu.solve(b);
        return x.real().sum();
    }
};

/// Mean seconds per call of f(i), over as many calls as fit in about a quarter second (at
/// least one, at most `limit`).
template <class F> double SecondsPer(int64_t limit, F &&f) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    double sink = f(0);
    const double once = std::chrono::duration<double>(Clock::now() - t0).count();
    const int64_t reps = std::clamp<int64_t>(static_cast<int64_t>(0.25 / std::max(once, 1e-9)), 1,
                                             std::max<int64_t>(limit, 1));
    const auto t1 = Clock::now();
    for (int64_t i = 0; i < reps; ++i)
        sink += f(i);
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(Clock::now() - t1).count() / double(reps);
}

/// The crossover stamped at every 12th grid frequency (64 systems), cycled through.
const std::vector<StampedSystem> &CrossoverSystems() {
    static const std::vector<StampedSystem> systems = [] {
        std::vector<StampedSystem> v;
        const DataArray grid = StandardFreqGrid();
        for (size_t k = 0; k < grid.size(); k += 12)
            v.push_back(Stamp(20, CrossoverElements(), grid[k], 0.001));
        return v;
    }();
    return systems;
}

const StampedSystem &LadderSystem(int32_t n) {
    static std::vector<std::pair<int32_t, StampedSystem>> cache;
    for (const auto &c : cache)
        if (c.first == n)
            return c.second;
    cache.emplace_back(n, Stamp(n, LadderElements(n), 1000.0, 1.0));
    return cache.back().second;
}

/// Times `pick(i)` systems with this solver, then sets the reference ratio counters.
template <class Pick> void RunVorn(benchmark::State &state, int32_t n, Pick pick, bool withDense) {
    ComplexSparSolv solver;
    int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveVorn(solver, pick(i++)));
    const int64_t reps = state.iterations();
    const double ours = SecondsPer(reps, [&](int64_t k) { return SolveVorn(solver, pick(k)); });
    if (withDense) {
        DenseReference dense(n);
        const double ref = SecondsPer(reps, [&](int64_t k) { return dense.Solve(pick(k)); });
        state.counters["x_dense"] = ours / ref;
    }
    SparseReference sparse(n);
    const double ref = SecondsPer(reps, [&](int64_t k) { return sparse.Solve(pick(k)); });
    state.counters["x_sparselu"] = ours / ref;
}

void BM_SparSolv_Crossover20(benchmark::State &state) {
    const auto &systems = CrossoverSystems();
    RunVorn(
        state, 20, [&](int64_t i) -> const StampedSystem & { return systems[i % systems.size()]; },
        true);
}
BENCHMARK(BM_SparSolv_Crossover20);

void BM_EigenDenseLU_Crossover20(benchmark::State &state) {
    const auto &systems = CrossoverSystems();
    DenseReference dense(20);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(dense.Solve(systems[i++ % systems.size()]));
}
BENCHMARK(BM_EigenDenseLU_Crossover20);

void BM_EigenSparseLU_Crossover20(benchmark::State &state) {
    const auto &systems = CrossoverSystems();
    SparseReference sparse(20);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sparse.Solve(systems[i++ % systems.size()]));
}
BENCHMARK(BM_EigenSparseLU_Crossover20);

void BM_SparSolv_Ladder(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const StampedSystem &sys = LadderSystem(n);
    RunVorn(
        state, n, [&](int64_t) -> const StampedSystem & { return sys; }, n <= 1000);
}
BENCHMARK(BM_SparSolv_Ladder)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_EigenDenseLU_Ladder(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const StampedSystem &sys = LadderSystem(n);
    DenseReference dense(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(dense.Solve(sys));
}
BENCHMARK(BM_EigenDenseLU_Ladder)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EigenSparseLU_Ladder(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const StampedSystem &sys = LadderSystem(n);
    SparseReference sparse(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(sparse.Solve(sys));
}
BENCHMARK(BM_EigenSparseLU_Ladder)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

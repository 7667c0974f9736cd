// Random complex test systems and a plain dense Gaussian elimination to check the sparse solver
// against.
#pragma once

#include <algorithm>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/ComplexSparSolv.h"

namespace vorn::testing {

using cd = std::complex<double>;

struct Entry {
    int32_t Row, Col; ///< Col == 0 marks a right-hand-side entry
    cd Value;
};

/// A system as the list of adds that builds it (duplicates are summed by the solver).
struct TestSystem {
    int32_t N = 0;
    std::vector<Entry> Adds;

    std::vector<std::vector<cd>> Dense() const {
        std::vector<std::vector<cd>> a(N, std::vector<cd>(N + 1, 0.0));
        for (const Entry &e : Adds)
            a[e.Row - 1][e.Col == 0 ? N : e.Col - 1] += e.Value;
        return a;
    }
};

/// Loads `sys` into `s` (InitStruc included); false when an add fails.
inline bool Load(ComplexSparSolv &s, const TestSystem &sys) {
    if (!s.InitStruc(sys.N))
        return false;
    for (const Entry &e : sys.Adds) {
        const Cpx v{e.Value.real(), e.Value.imag()};
        if (!(e.Col == 0 ? s.AddRhsEntry(e.Row, v) : s.AddMatrixEntry(e.Row, e.Col, v)))
            return false;
    }
    return true;
}

/// Gaussian elimination with partial pivoting on the augmented matrix; empty when singular.
inline std::vector<cd> DenseSolve(std::vector<std::vector<cd>> a) {
    const size_t n = a.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[p][k]))
                p = i;
        if (std::abs(a[p][k]) == 0.0)
            return {};
        std::swap(a[p], a[k]);
        for (size_t i = k + 1; i < n; ++i) {
            const cd f = a[i][k] / a[k][k];
            for (size_t j = k; j <= n; ++j)
                a[i][j] -= f * a[k][j];
        }
    }
    std::vector<cd> x(n);
    for (size_t k = n; k-- > 0;) {
        cd s = a[k][n];
        for (size_t j = k + 1; j < n; ++j)
            s -= a[k][j] * x[j];
        x[k] = s / a[k][k];
    }
    return x;
}

inline cd RandomCpx(std::mt19937 &rng, double lo, double hi) {
    std::uniform_real_distribution<double> u(lo, hi);
    return {u(rng), u(rng)};
}

/// Shuffles the adds and splits some values into two summed parts, so that entries arrive out
/// of column order and land on existing elements.
inline void Scramble(TestSystem &sys, std::mt19937 &rng) {
    std::vector<Entry> extra;
    for (Entry &e : sys.Adds)
        if (rng() % 5 == 0) {
            const cd part = RandomCpx(rng, -1, 1) * std::abs(e.Value);
            extra.push_back({e.Row, e.Col, e.Value - part});
            e.Value = part;
        }
    sys.Adds.insert(sys.Adds.end(), extra.begin(), extra.end());
    std::shuffle(sys.Adds.begin(), sys.Adds.end(), rng);
}

/// A diagonally dominant sparse system with about `perRow` off-diagonal entries per row, its
/// rows and columns scaled by up to `spread` either way and its columns permuted, so that the
/// pivots are not simply the diagonal.
inline TestSystem RandomSystem(int32_t n, int perRow, double spread, std::mt19937 &rng) {
    TestSystem sys;
    sys.N = n;
    std::vector<int32_t> perm(n);
    for (int32_t i = 0; i < n; ++i)
        perm[i] = i + 1;
    std::shuffle(perm.begin(), perm.end(), rng);
    std::uniform_real_distribution<double> logScale(-std::log10(spread), std::log10(spread));
    std::vector<double> rs(n), cs(n);
    for (int32_t i = 0; i < n; ++i) {
        rs[i] = std::pow(10.0, logScale(rng));
        cs[i] = std::pow(10.0, logScale(rng));
    }
    std::uniform_int_distribution<int32_t> anyCol(0, n - 1);
    for (int32_t r = 0; r < n; ++r) {
        double offSum = 0.0;
        std::vector<int32_t> cols;
        for (int k = 0; k < perRow && n > 1; ++k) {
            const int32_t c = anyCol(rng);
            if (c != r && std::find(cols.begin(), cols.end(), c) == cols.end())
                cols.push_back(c);
        }
        for (int32_t c : cols) {
            const cd v = RandomCpx(rng, -1, 1);
            offSum += std::abs(v);
            sys.Adds.push_back({r + 1, perm[c], rs[r] * v * cs[perm[c] - 1]});
        }
        const cd d = std::polar(offSum + 0.5 + std::uniform_real_distribution<double>(0, 1)(rng),
                                std::uniform_real_distribution<double>(-3, 3)(rng));
        sys.Adds.push_back({r + 1, perm[r], rs[r] * d * cs[perm[r] - 1]});
        sys.Adds.push_back({r + 1, 0, rs[r] * RandomCpx(rng, -1, 1)});
    }
    return sys;
}

/// An upper-triangular core (rows and columns permuted, so singleton columns appear one pass at
/// a time in varying order) coupled with a dense-ish diagonally dominant block of `coupled`
/// rows. Exercises the singleton passes and their hand-over to elimination.
inline TestSystem TriangularSystem(int32_t n, int32_t coupled, std::mt19937 &rng) {
    TestSystem sys;
    sys.N = n;
    std::vector<int32_t> rowPerm(n), colPerm(n);
    for (int32_t i = 0; i < n; ++i)
        rowPerm[i] = colPerm[i] = i + 1;
    std::shuffle(rowPerm.begin(), rowPerm.end(), rng);
    std::shuffle(colPerm.begin(), colPerm.end(), rng);
    const int32_t t = n - coupled;
    std::uniform_int_distribution<int32_t> any(0, n - 1);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = rowPerm[i];
        if (i < t) {
            // Row i holds column i and a few later columns: column 0 is a singleton, and
            // pivoting it frees column 1, and so on.
            sys.Adds.push_back({r, colPerm[i], std::polar(1.0 + i % 3, 0.3 * i)});
            for (int k = 0; k < 2; ++k) {
                const int32_t j = i + 1 + any(rng) % std::max(1, n - i - 1);
                if (j < n)
                    sys.Adds.push_back({r, colPerm[j], RandomCpx(rng, -0.3, 0.3)});
            }
        } else {
            for (int32_t j = t; j < n; ++j)
                sys.Adds.push_back(
                    {r, colPerm[j], j == i ? cd(3.0 * coupled + 1, 0.5) : RandomCpx(rng, -1, 1)});
            if (t > 0)
                sys.Adds.push_back({r, colPerm[any(rng) % t], RandomCpx(rng, -1, 1)});
        }
        sys.Adds.push_back({r, 0, RandomCpx(rng, -1, 1)});
    }
    return sys;
}

/// Nodal admittance matrix of an L-C ladder of n nodes at frequency f: series inductors between
/// neighbouring nodes, shunt capacitors with a small loss to ground, a 1 ohm source into node 1.
inline TestSystem LadderSystem(int32_t n, double f) {
    TestSystem sys;
    sys.N = n;
    const double w = 2 * 3.141592653589793 * f;
    const cd yl = 1.0 / cd(0.01, w * 1e-3);
    const cd yc = cd(1e-3, w * 1e-6);
    for (int32_t i = 1; i <= n; ++i) {
        cd diag = yc;
        if (i > 1) {
            sys.Adds.push_back({i, i - 1, -yl});
            diag += yl;
        }
        if (i < n)
            diag += yl;
        if (i == 1)
            diag += 1.0;
        sys.Adds.push_back({i, i, diag});
        if (i < n)
            sys.Adds.push_back({i, i + 1, -yl});
        sys.Adds.push_back({i, 0, i == 1 ? cd(1.0) : cd(0.0)});
    }
    return sys;
}

} // namespace vorn::testing

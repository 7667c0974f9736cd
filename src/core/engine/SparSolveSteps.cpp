// SolveSystem: structure checks, row and column scaling, singleton pivots, elimination with the
// fewest-entries pivot rule, and back substitution. The row-scan strategy lives here; the
// column-index strategy (same pivots, no quadratic scans) is in SparSolveIndexed.cpp.

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ComplexSparSolv.h"
#include "engine/SparSolveMath.h"

namespace vorn {

// Runs once per initialised solver; a second call fails with code 15. The steps keep their order:
// rows are checked and scaled before column scales are taken, and singleton pivots come before the
// fewest-entries elimination, because each step reads the counts the last one leaves.
bool ComplexSparSolv::SolveSystem() noexcept {
    if (!initialised_)
        return Fail(1, 0, 0);
    if (initFailure_.Code != 0)
        return RepeatInitFailure();
    if (solveCalled_)
        return Fail(15, 0, 0);
    solveCalled_ = true;
    fillIn_ = 0;
    pivots_ = 0;
    if (neq_ < 1) {
        // No equations: nothing to solve, every GetSolution is zero.
        solved_ = true;
        return true;
    }
    rowTail_.Release(registry_, kKeptArrayBytes);
    const size_t n1 = static_cast<size_t>(neq_) + 1;
    if (!link_.Acquire(registry_, "row links", n1) ||
        !colCount_.Acquire(registry_, "column counts", n1) ||
        !rowCount_.Acquire(registry_, "row counts", n1) ||
        !pivotOrder_.Acquire(registry_, "pivot order", n1))
        return Fail(25, 0, 0);
    // Acquire leaves contents undefined and the row walk increments these counts, so they start
    // from zero.
    std::fill_n(rowCount_.data(), n1, 0);
    std::fill_n(colCount_.data(), n1, 0);
    std::fill_n(pivotOrder_.data(), n1, 0);
    // Both strategies pick the same pivots. The column index only avoids scanning every remaining
    // row, so it is used from ColumnIndexThreshold equations up unless a strategy is forced.
    indexed_ = strategy_ == SolverStrategy::ColumnIndex ||
               (strategy_ == SolverStrategy::Automatic && neq_ >= ColumnIndexThreshold);

    if (!ScanAndScaleRows() || !ScaleColumns())
        return false;
    // BuildColumnIndex applies the column scales during its own pass, so ApplyColumnScales runs
    // only on the row-scan path.
    if (indexed_) {
        if (!BuildColumnIndex() || !SingletonPassesByIndex() || !EliminateByIndex())
            return false;
    } else {
        ApplyColumnScales();
        if (!SingletonPassesByRowScan() || !EliminateByRowScan())
            return false;
    }
    ReleaseEliminationArrays();
    if (!solution_.Acquire(registry_, "solution", n1))
        return Fail(25, pivots_, 0);
    if (!BackSubstitute())
        return false;
    solved_ = true;
    return true;
}

// rowCount_, pivotOrder_ and colScale_ stay held, since BackSubstitute reads the pivot columns,
// the pivot order and the scales afterwards.
void ComplexSparSolv::ReleaseEliminationArrays() noexcept {
    colCount_.Release(registry_, kKeptArrayBytes);
    link_.Release(registry_, kKeptArrayBytes);
    colHead_.Release(registry_, kKeptArrayBytes);
    entryRow_.Release(registry_, kKeptArrayBytes);
    entryNext_.Release(registry_, kKeptArrayBytes);
    singles_.Release(registry_, kKeptArrayBytes);
    rowBuckets_.Release(registry_, kKeptArrayBytes);
    scratch_.Release(registry_, kKeptArrayBytes);
    scratch2_.Release(registry_, kKeptArrayBytes);
}

bool ComplexSparSolv::ScanAndScaleRows() noexcept {
    // Steps 2 and 3 and the column maxima of step 4 in one walk over the rows, each row scaled
    // while it is in cache. The failures keep their order: structure (rows in order, then
    // columns, then rows without variables), then the first all-zero row, then a refused
    // column-scale array.
    const int32_t n = neq_;
    const size_t n1 = static_cast<size_t>(n) + 1;
    int32_t *cc = colCount_.data();
    int32_t *rc = rowCount_.data();
    // A refused array is reported only after every structure and zero-row check; until then scale
    // stays null and no maxima are gathered.
    const bool gather = colScale_.Acquire(registry_, "column scales", n1);
    double *scale = gather ? colScale_.data() : nullptr;
    if (gather)
        std::fill_n(scale, n1, 0.0);
    bool columnsPlain = true;
    int32_t zeroRow = 0;
    for (int32_t r = 1; r <= n; ++r) {
        SparElement *head = rowHead_[static_cast<size_t>(r)];
        if (!head)
            return Fail(16, r, 0);
        int32_t last = 0;
        int32_t count = 0;
        double best = 0.0;
        bool plain = true;
        // Columns must rise strictly along a row, ending at column n+1, the right-hand side; the
        // count includes that element.
        for (const SparElement *e = head; e; e = e->Next) {
            if (e->Col <= last)
                return Fail(17, r, e->Col);
            last = e->Col;
            ++count;
            if (last <= n) {
                ++cc[last];
                // Squares avoid a square root per element; plain is cleared when a square may be
                // out of range, and the maximum is then taken again with Magnitude.
                const double sq = SquaredMagnitude(e->Value, plain);
                if (sq > best)
                    best = sq;
            }
        }
        rc[r] = count;
        if (last != n + 1)
            return Fail(18, last, 0);
        double m;
        if (plain) {
            m = std::sqrt(best);
        } else {
            m = 0.0;
            for (const SparElement *e = head; e->Col <= n; e = e->Next) {
                const double v = Magnitude(e->Value);
                if (v > m)
                    m = v;
            }
        }
        if (m == 0.0) {
            if (zeroRow == 0)
                zeroRow = r;
            continue;
        }
        // The whole row, right-hand side included, is divided by its largest magnitude: elements
        // 3+4i and 2 give m = 5, leaving magnitudes 1 and 0.4.
        const double inv = 1.0 / m;
        for (SparElement *e = head; e; e = e->Next) {
            e->Value.re *= inv;
            e->Value.im *= inv;
            if (gather && e->Col <= n) {
                const double sq = SquaredMagnitude(e->Value, columnsPlain);
                if (sq > scale[e->Col])
                    scale[e->Col] = sq;
            }
        }
    }
    for (int32_t c = 1; c <= n; ++c)
        if (cc[c] <= 0)
            return Fail(19, c, 0);
    int32_t *link = link_.data();
    // link chains the remaining rows: link[0] holds the first, 0 ends the chain, and a row that
    // becomes a pivot is marked -1.
    link[0] = 1;
    for (int32_t r = 1; r < n; ++r)
        link[r] = r + 1;
    link[n] = 0;
    // A count of 1 means the row holds only its right-hand side.
    for (int32_t r = 1; r <= n; ++r)
        if (rc[r] <= 1)
            return Fail(20, r, 0);
    if (zeroRow != 0)
        return Fail(21, zeroRow, 0);
    if (!gather)
        return Fail(25, 0, 0);
    columnsPlain_ = columnsPlain;
    return true;
}

bool ComplexSparSolv::ScaleColumns() noexcept {
    const int32_t n = neq_;
    double *scale = colScale_.data();
    // The square root of each column's largest square is its largest magnitude when every square
    // was in range; otherwise the maxima are recomputed.
    if (columnsPlain_) {
        for (int32_t c = 1; c <= n; ++c)
            scale[c] = std::sqrt(scale[c]);
    } else {
        std::fill_n(scale, static_cast<size_t>(n) + 1, 0.0);
        for (int32_t r = 1; r <= n; ++r)
            for (const SparElement *e = rowHead_[static_cast<size_t>(r)]; e->Col <= n;
                 e = e->Next) {
                const double v = Magnitude(e->Value);
                if (v > scale[e->Col])
                    scale[e->Col] = v;
            }
    }
    // A column with no nonzero element cannot be pivoted on; the reciprocal is kept so later steps
    // only multiply.
    for (int32_t c = 1; c <= n; ++c) {
        if (scale[c] == 0.0)
            return Fail(22, c, 0);
        scale[c] = 1.0 / scale[c];
    }
    return true;
}

// Multiplies each matrix element, not the right-hand side, by its column's factor; BackSubstitute
// multiplies the solved values by the same factors to undo it.
void ComplexSparSolv::ApplyColumnScales() noexcept {
    const int32_t n = neq_;
    const double *scale = colScale_.data();
    for (int32_t r = 1; r <= n; ++r)
        for (SparElement *e = rowHead_[static_cast<size_t>(r)]; e->Col <= n; e = e->Next) {
            const double f = scale[e->Col];
            e->Value.re *= f;
            e->Value.im *= f;
        }
}

// A row that is the only remaining holder of a column must pivot on it, since no other row can.
// Removing it lowers its other columns' counts, which can leave new single holders, so passes
// repeat until one finds none. Sole holder of two columns fails with code 23.
bool ComplexSparSolv::SingletonPassesByRowScan() noexcept {
    const int32_t n = neq_;
    int32_t *cc = colCount_.data();
    int32_t *rc = rowCount_.data();
    int32_t *link = link_.data();
    int32_t *order = pivotOrder_.data();
    bool found = true;
    while (found) {
        found = false;
        int32_t prev = 0;
        for (int32_t r = link[0]; r != 0;) {
            const int32_t next = link[r];
            SparElement *head = rowHead_[static_cast<size_t>(r)];
            int32_t singles = 0;
            int32_t singleCol = 0;
            for (const SparElement *e = head; e->Col <= n; e = e->Next)
                if (cc[e->Col] == 1) {
                    ++singles;
                    singleCol = e->Col;
                }
            if (singles >= 2)
                return Fail(23, r, singleCol);
            if (singles == 1) {
                for (const SparElement *e = head; e->Col <= n; e = e->Next)
                    --cc[e->Col];
                // From here rc[r] holds the row's pivot column and that column's count is -1,
                // marking it taken.
                order[++pivots_] = r;
                link[prev] = next;
                link[r] = -1;
                rc[r] = singleCol;
                cc[singleCol] = -1;
                found = true;
            } else {
                prev = r;
            }
            r = next;
        }
    }
    return true;
}

// Returns 0 and sets pivot, 26 when the row has no matrix element, or 24 when all are zero. It
// decrements the count of every column in the row, as the row leaves the remaining set, so it runs
// once per pivot row.
int32_t ComplexSparSolv::ChoosePivotColumn(int32_t row, SparElement *&pivot) noexcept {
    const int32_t n = neq_;
    int32_t *cc = colCount_.data();
    SparElement *head = rowHead_[static_cast<size_t>(row)];
    double m = -1.0;
    for (const SparElement *e = head; e->Col <= n; e = e->Next) {
        const double v = Magnitude(e->Value);
        if (v > m)
            m = v;
    }
    if (m < 0.0)
        return 26;
    if (m == 0.0)
        return 24;
    // Among elements of at least a tenth of the largest magnitude, the column with the fewest
    // other holders wins, the lowest column on ties. Magnitudes 1.0, 0.05 and 0.5 with 4, 1 and 2
    // other holders pick the third.
    const double threshold = 0.1 * m;
    SparElement *best = nullptr;
    int32_t bestCount = INT32_MAX;
    for (SparElement *e = head; e->Col <= n; e = e->Next) {
        const int32_t count = --cc[e->Col];
        if (count < bestCount && Magnitude(e->Value) >= threshold) {
            bestCount = count;
            best = e;
        }
    }
    if (!best)
        return 24; // only reachable with non-finite values
    pivot = best;
    return 0;
}

// Subtracts factor times the pivot row so the row's pivot-column element vanishes; that element is
// removed, not kept as zero. Both rows are sorted by column, so cur only moves forward, and column
// n+1, present in every row, ends each search.
void ComplexSparSolv::EliminateRow(int32_t row, SparElement **link, const SparElement *pivot,
                                   int32_t pivotRow) noexcept {
    int32_t *cc = colCount_.data();
    int32_t &count = rowCount_[static_cast<size_t>(row)];
    SparElement *hit = *link;
    const Cpx factor = CpxDiv(hit->Value, pivot->Value);
    *link = hit->Next;
    GiveBack(hit);
    --count;
    const int32_t p = pivot->Col;
    SparElement **cur = &rowHead_[static_cast<size_t>(row)];
    for (const SparElement *pe = rowHead_[static_cast<size_t>(pivotRow)]; pe; pe = pe->Next) {
        const int32_t c = pe->Col;
        if (c == p)
            continue;
        while ((*cur)->Col < c)
            cur = &(*cur)->Next;
        const Cpx t = CpxMul(factor, pe->Value);
        SparElement *x = *cur;
        if (x->Col == c) {
            x->Value.re -= t.re;
            x->Value.im -= t.im;
            cur = &x->Next;
        } else {
            // Each remaining row holds only columns not yet pivoted, so one row gains at most n -
            // pivots_ new elements, the number callers reserve before each row.
            SparElement *fill = TakeElement();
            fill->Col = c;
            fill->Value = Cpx{-t.re, -t.im};
            fill->Next = x;
            *cur = fill;
            cur = &fill->Next;
            ++fillIn_;
            ++cc[c];
            ++count;
            if (indexed_)
                AddColumnEntry(c, row);
        }
    }
}

bool ComplexSparSolv::EliminateByRowScan() noexcept {
    const int32_t n = neq_;
    int32_t *cc = colCount_.data();
    int32_t *rc = rowCount_.data();
    int32_t *link = link_.data();
    int32_t *order = pivotOrder_.data();
    // Fewest entries wins; strict < keeps the earliest in list order, which is increasing row
    // number.
    while (pivots_ < n) {
        int32_t best = 0;
        int32_t bestPrev = 0;
        int32_t bestCount = INT32_MAX;
        for (int32_t prev = 0, r = link[0]; r != 0; prev = r, r = link[r])
            if (rc[r] < bestCount) {
                bestCount = rc[r];
                best = r;
                bestPrev = prev;
            }
        if (best == 0)
            return Fail(26, 0, 0); // counts out of step; cannot happen after the scan
        SparElement *pivot = nullptr;
        if (const int32_t code = ChoosePivotColumn(best, pivot))
            return Fail(code, best, 0);
        const int32_t p = pivot->Col;
        link[bestPrev] = link[best];
        link[best] = -1;
        order[++pivots_] = best;
        rc[best] = p;
        // cc[p] now counts only the other remaining rows holding p, so the walk stops once all are
        // eliminated.
        int32_t others = cc[p];
        cc[p] = -1;
        const int64_t reserve = n - pivots_;
        for (int32_t r = link[0]; r != 0 && others > 0; r = link[r]) {
            SparElement **lp = &rowHead_[static_cast<size_t>(r)];
            while ((*lp)->Col < p)
                lp = &(*lp)->Next;
            if ((*lp)->Col != p)
                continue;
            if (freeCount_ < reserve && !AllocateBlock())
                return Fail(25, pivots_, 0);
            EliminateRow(r, lp, pivot, best);
            --others;
        }
    }
    return true;
}

bool ComplexSparSolv::BackSubstitute() noexcept {
    const int32_t n = neq_;
    Cpx *x = solution_.data();
    const double *scale = colScale_.data();
    const int32_t *rc = rowCount_.data();
    const int32_t *order = pivotOrder_.data();
    std::fill_n(x, static_cast<size_t>(n) + 1, Cpx{});
    // Pivots are taken in reverse order, so every other column a row holds was solved before it.
    for (int32_t k = n; k >= 1; --k) {
        const int32_t r = order[k];
        const int32_t p = rc[r];
        Cpx sum{};
        Cpx d{};
        Cpx rhs{};
        for (const SparElement *e = rowHead_[static_cast<size_t>(r)]; e; e = e->Next) {
            const int32_t c = e->Col;
            if (c == p) {
                d = e->Value;
            } else if (c <= n) {
                const Cpx &xv = x[c];
                sum.re += xv.re * e->Value.re - xv.im * e->Value.im;
                sum.im += xv.re * e->Value.im + xv.im * e->Value.re;
            } else {
                rhs = e->Value;
            }
        }
        // A zero pivot can only come from the singleton pass; it, like overflow or non-finite
        // input, means there is no usable solution.
        if (d.re == 0.0 && d.im == 0.0)
            return Fail(24, r, 0);
        // The check includes the product with the column scale, so the unscaling below cannot
        // overflow.
        const Cpx v = CpxDiv(CpxSub(rhs, sum), d);
        if (!std::isfinite(v.re) || !std::isfinite(v.im) || !std::isfinite(v.re * scale[p]) ||
            !std::isfinite(v.im * scale[p]))
            return Fail(24, r, 0);
        x[p] = v;
    }
    for (int32_t i = 1; i <= n; ++i) {
        x[i].re *= scale[i];
        x[i].im *= scale[i];
    }
    return true;
}

} // namespace vorn

// Column-index strategy of SolveSystem for large systems. It makes exactly the choices of the row
// scan (same singleton pivots in the same pass order, same pivot rows with the same ties, rows
// eliminated in list order) but finds them through per-column row lists and buckets of row counts
// instead of walking every remaining row for each pivot.

#include <algorithm>
#include <functional>

#include "engine/ComplexSparSolv.h"

namespace vorn {

namespace {

void SortAscending(int32_t *a, size_t n) {
    if (n > 16) {
        std::sort(a, a + n);
        return;
    }
    for (size_t i = 1; i < n; ++i) {
        const int32_t v = a[i];
        size_t j = i;
        for (; j > 0 && a[j - 1] > v; --j)
            a[j] = a[j - 1];
        a[j] = v;
    }
}

} // namespace

bool ComplexSparSolv::ReserveColumnEntries(size_t more) noexcept {
    const size_t need = entryCount_ + more;
    if (need <= entryRow_.size())
        return true;
    const size_t grown = std::max(need, entryRow_.size() * 2);
    return entryRow_.Grow(registry_, grown) && entryNext_.Grow(registry_, grown);
}

bool ComplexSparSolv::BuildColumnIndex() noexcept {
    const int32_t n = neq_;
    const size_t n1 = static_cast<size_t>(n) + 1;
    const int32_t *rc = rowCount_.data();
    size_t entries = 0;
    for (int32_t r = 1; r <= n; ++r)
        entries += static_cast<size_t>(rc[r] - 1); // every row holds one right-hand side
    entryCount_ = 0;
    const size_t capacity = entries + entries / 2 + n1;
    if (!colHead_.Acquire(registry_, "column heads", n1) ||
        !entryRow_.Acquire(registry_, "column rows", capacity) ||
        !entryNext_.Acquire(registry_, "column links", capacity) ||
        !singles_.Acquire(registry_, "singleton counts", n1) ||
        !scratch_.Acquire(registry_, "row scratch", n1) ||
        !scratch2_.Acquire(registry_, "row scratch", n1))
        return Fail(25, 0, 0);
    std::fill_n(colHead_.data(), n1, -1);
    // One pass applies the column scales, enters every element in its column's list and counts
    // each row's entries in columns no other row holds. Rows are entered from the last, so
    // each column list starts in increasing row order.
    const double *scale = colScale_.data();
    const int32_t *cc = colCount_.data();
    int32_t *singles = singles_.data();
    for (int32_t r = n; r >= 1; --r) {
        int32_t s = 0;
        for (SparElement *e = rowHead_[static_cast<size_t>(r)]; e->Col <= n; e = e->Next) {
            const double f = scale[e->Col];
            e->Value.re *= f;
            e->Value.im *= f;
            AddColumnEntry(e->Col, r);
            if (cc[e->Col] == 1)
                ++s;
        }
        singles[r] = s;
    }
    return true;
}

int32_t ComplexSparSolv::RemainingHolder(int32_t col) noexcept {
    const int32_t *link = link_.data();
    for (int32_t i = colHead_[static_cast<size_t>(col)]; i >= 0;
         i = entryNext_[static_cast<size_t>(i)]) {
        const int32_t r = entryRow_[static_cast<size_t>(i)];
        if (link[r] != -1)
            return r;
    }
    return 0;
}

bool ComplexSparSolv::SingletonPassesByIndex() noexcept {
    // The row scan repeats passes over the remaining rows in list order; a row acts only when
    // it holds at least one column that no other remaining row holds. Such rows are kept in two
    // min-heaps: those still ahead of the pass position and those behind it (next pass).
    const int32_t n = neq_;
    int32_t *cc = colCount_.data();
    int32_t *rc = rowCount_.data();
    int32_t *link = link_.data();
    int32_t *order = pivotOrder_.data();
    int32_t *singles = singles_.data();
    int32_t *ahead = scratch_.data();
    int32_t *behind = scratch2_.data();
    size_t aheadSize = 0;
    size_t behindSize = 0;
    const auto later = std::greater<int32_t>();
    for (int32_t r = 1; r <= n; ++r)
        if (singles[r] > 0)
            ahead[aheadSize++] = r; // increasing order is already a min-heap
    bool found = false;
    int32_t position = 0;
    for (;;) {
        if (aheadSize == 0) {
            if (!found || behindSize == 0)
                break;
            std::swap(ahead, behind);
            aheadSize = behindSize;
            behindSize = 0;
            found = false;
            position = 0;
            continue;
        }
        std::pop_heap(ahead, ahead + aheadSize, later);
        const int32_t r = ahead[--aheadSize];
        if (link[r] == -1 || singles[r] == 0)
            continue;
        position = r;
        SparElement *head = rowHead_[static_cast<size_t>(r)];
        int32_t singleCol = 0;
        for (const SparElement *e = head; e->Col <= n; e = e->Next)
            if (cc[e->Col] == 1)
                singleCol = e->Col;
        if (singles[r] >= 2)
            return Fail(23, r, singleCol);
        link[r] = -1;
        for (const SparElement *e = head; e->Col <= n; e = e->Next) {
            if (--cc[e->Col] != 1)
                continue;
            const int32_t holder = RemainingHolder(e->Col);
            if (holder > 0 && ++singles[holder] == 1) {
                if (holder > position) {
                    ahead[aheadSize++] = holder;
                    std::push_heap(ahead, ahead + aheadSize, later);
                } else {
                    behind[behindSize++] = holder;
                    std::push_heap(behind, behind + behindSize, later);
                }
            }
        }
        order[++pivots_] = r;
        rc[r] = singleCol;
        cc[singleCol] = -1;
        found = true;
    }
    return true;
}

bool ComplexSparSolv::EliminateByIndex() noexcept {
    const int32_t n = neq_;
    int32_t *cc = colCount_.data();
    int32_t *rc = rowCount_.data();
    int32_t *link = link_.data();
    int32_t *order = pivotOrder_.data();
    int32_t *rows = scratch_.data();
    if (!rowBuckets_.Start(registry_))
        return Fail(25, pivots_, 0);
    for (int32_t r = 1; r <= n; ++r)
        if (link[r] != -1 && !rowBuckets_.Push(registry_, rc[r], r))
            return Fail(25, pivots_, 0);
    // A bucket entry is stale once its row is a pivot or has another count.
    const auto live = [&](int32_t r, int32_t count) { return link[r] != -1 && rc[r] == count; };

    while (pivots_ < n) {
        // The remaining row with the fewest elements, the lowest row number on ties.
        const int32_t best = rowBuckets_.PopMin(live);
        if (best == 0)
            return Fail(26, 0, 0); // counts out of step; cannot happen after the scan
        SparElement *pivot = nullptr;
        if (const int32_t code = ChoosePivotColumn(best, pivot))
            return Fail(code, best, 0);
        const int32_t p = pivot->Col;
        link[best] = -1;
        order[++pivots_] = best;
        rc[best] = p;
        cc[p] = -1;
        size_t k = 0;
        for (int32_t i = colHead_[static_cast<size_t>(p)]; i >= 0;
             i = entryNext_[static_cast<size_t>(i)]) {
            const int32_t r = entryRow_[static_cast<size_t>(i)];
            if (link[r] != -1)
                rows[k++] = r;
        }
        SortAscending(rows, k);
        const int64_t reserve = n - pivots_;
        for (size_t j = 0; j < k; ++j) {
            const int32_t r = rows[j];
            SparElement **lp = &rowHead_[static_cast<size_t>(r)];
            while ((*lp)->Col < p)
                lp = &(*lp)->Next;
            if ((*lp)->Col != p)
                continue;
            if (freeCount_ < reserve && !AllocateBlock())
                return Fail(25, pivots_, 0);
            if (!ReserveColumnEntries(static_cast<size_t>(reserve)))
                return Fail(25, pivots_, 0);
            EliminateRow(r, lp, pivot, best);
            if (!rowBuckets_.Push(registry_, rc[r], r))
                return Fail(25, pivots_, 0);
        }
    }
    return true;
}

} // namespace vorn

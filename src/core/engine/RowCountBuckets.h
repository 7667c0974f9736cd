// The remaining rows of an elimination grouped by element count, for picking the row with the
// fewest elements (lowest row number on ties) without scanning every row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/SolverMemory.h"

namespace vorn {

/// One min-heap of row numbers per count. A row is pushed again whenever its count changes; the
/// entries it leaves behind are skipped when they surface. The storage is kept between systems
/// and counted in the registry (one record) while in use.
class RowCountBuckets {
public:
    RowCountBuckets() = default;
    RowCountBuckets(const RowCountBuckets &) = delete;
    RowCountBuckets &operator=(const RowCountBuckets &) = delete;

    /// Empties every bucket and records the kept storage; false when the limit refuses it.
    bool Start(SolverAllocRegistry &reg) noexcept {
        for (auto &b : buckets_)
            b.clear();
        min_ = 0;
        if (!reg.Admits(static_cast<int64_t>(bytes_)) ||
            !reg.Add("row count buckets", static_cast<int64_t>(bytes_), this))
            return false;
        inUse_ = true;
        return true;
    }

    /// Enters `row` with `count` elements; false when the limit or the heap refuses memory.
    bool Push(SolverAllocRegistry &reg, int32_t count, int32_t row) noexcept {
        const size_t c = static_cast<size_t>(count);
        if (c >= buckets_.size() && !GrowOuter(reg, c + 1))
            return false;
        std::vector<int32_t> &b = buckets_[c];
        if (b.size() == b.capacity() && !GrowBucket(reg, b))
            return false;
        b.push_back(row);
        std::push_heap(b.begin(), b.end(), std::greater<int32_t>());
        if (count < min_)
            min_ = count;
        return true;
    }

    /// The lowest row of the lowest count for which live(row, count) holds, removed; 0 if none.
    template <class Live> int32_t PopMin(Live &&live) noexcept {
        while (static_cast<size_t>(min_) < buckets_.size()) {
            std::vector<int32_t> &b = buckets_[static_cast<size_t>(min_)];
            while (!b.empty()) {
                std::pop_heap(b.begin(), b.end(), std::greater<int32_t>());
                const int32_t row = b.back();
                b.pop_back();
                if (live(row, min_))
                    return row;
            }
            ++min_;
        }
        return 0;
    }

    /// Stops counting the storage; keeps it for the next system unless above `keepBytes`.
    void Release(SolverAllocRegistry &reg, size_t keepBytes) noexcept {
        if (inUse_) {
            reg.Remove(this);
            inUse_ = false;
        }
        if (bytes_ > keepBytes)
            FreeStorage();
    }

    void FreeStorage() noexcept {
        std::vector<std::vector<int32_t>>().swap(buckets_);
        bytes_ = 0;
    }

private:
    bool Resize(SolverAllocRegistry &reg, size_t newBytes) noexcept {
        reg.Remove(this);
        bytes_ = newBytes;
        return reg.Add("row count buckets", static_cast<int64_t>(bytes_), this);
    }

    bool GrowOuter(SolverAllocRegistry &reg, size_t n) noexcept {
        if (n > buckets_.capacity()) {
            const size_t cap = std::max(n, 2 * buckets_.capacity());
            const size_t delta = (cap - buckets_.capacity()) * sizeof(std::vector<int32_t>);
            if (!reg.Admits(static_cast<int64_t>(delta)))
                return false;
            try {
                buckets_.reserve(cap);
            } catch (...) {
                return false;
            }
            if (!Resize(reg, bytes_ + delta))
                return false;
        }
        buckets_.resize(n); // within capacity: no allocation
        return true;
    }

    bool GrowBucket(SolverAllocRegistry &reg, std::vector<int32_t> &b) noexcept {
        const size_t cap = std::max<size_t>(8, 2 * b.capacity());
        const size_t delta = (cap - b.capacity()) * sizeof(int32_t);
        if (!reg.Admits(static_cast<int64_t>(delta)))
            return false;
        try {
            b.reserve(cap);
        } catch (...) {
            return false;
        }
        return Resize(reg, bytes_ + delta);
    }

    std::vector<std::vector<int32_t>> buckets_;
    int32_t min_ = 0;
    size_t bytes_ = 0;
    bool inUse_ = false;
};

} // namespace vorn

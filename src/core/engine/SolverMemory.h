// Memory bookkeeping of the sparse solver: a registry of what one solver holds, the global limit
// on it, and reusable working arrays that are counted only while a system holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vorn {

inline constexpr int64_t DefaultSolverMemoryLimit = 2147483647;

/// Bytes one solver may hold at once; -1 means no limit. An allocation that would take the bytes
/// in use past it is refused and the solver reports "Out of Space".
extern int64_t SolverMemoryLimit;

/// One recorded allocation: who holds it, its size in bytes, its address.
struct SolverAllocation {
    const char *Owner = "";
    int64_t Bytes = 0;
    const void *Address = nullptr;
};

class SolverAllocRegistry {
public:
    SolverAllocRegistry();

    /// True when `bytes` more stay within SolverMemoryLimit.
    bool Admits(int64_t bytes) const noexcept;
    /// Records an allocation; false when the record itself cannot be stored (heap refused).
    bool Add(const char *owner, int64_t bytes, const void *address) noexcept;
    /// Forgets the record of `address`, if any.
    void Remove(const void *address) noexcept;
    /// Forgets every record; bytes in use return to zero, the peak is kept.
    void Clear() noexcept;
    /// Bytes in use and peak back to zero (records must already be cleared).
    void ResetCounters() noexcept;

    int64_t BytesInUse() const noexcept { return inUse_; }
    int64_t PeakBytes() const noexcept { return peak_; }
    const std::vector<SolverAllocation> &Records() const noexcept { return records_; }

private:
    std::vector<SolverAllocation> records_;
    int64_t inUse_ = 0;
    int64_t peak_ = 0;
};

/// A working array of trivially copyable T whose storage may outlive the system that used it,
/// so that repeated systems of similar size make no heap calls. The registry counts it only
/// between Acquire and Release.
template <class T> class WorkArray {
public:
    /// Makes `n` entries available (contents undefined) and records them under `owner`; false
    /// when the limit or the heap refuses.
    bool Acquire(SolverAllocRegistry &reg, const char *owner, size_t n) noexcept {
        if (inUse_)
            Release(reg, SIZE_MAX);
        if (n == 0)
            n = 1;
        const int64_t bytes = static_cast<int64_t>(n * sizeof(T));
        if (!reg.Admits(bytes))
            return false;
        if (capacity_ < n) {
            data_.reset();
            capacity_ = 0;
            T *p = new (std::nothrow) T[n];
            if (!p)
                return false;
            data_.reset(p);
            capacity_ = n;
        }
        if (!reg.Add(owner, bytes, data_.get()))
            return false;
        owner_ = owner;
        size_ = n;
        inUse_ = true;
        return true;
    }

    /// Enlarges an acquired array to at least `n` entries, keeping the first size() entries;
    /// false (array unchanged) when the limit or the heap refuses.
    bool Grow(SolverAllocRegistry &reg, size_t n) noexcept {
        if (n <= size_)
            return true;
        if (n <= capacity_) {
            reg.Remove(data_.get());
            if (!reg.Add(owner_, static_cast<int64_t>(n * sizeof(T)), data_.get()))
                return false;
            size_ = n;
            return true;
        }
        const int64_t bytes = static_cast<int64_t>(n * sizeof(T));
        if (!reg.Admits(bytes))
            return false;
        T *p = new (std::nothrow) T[n];
        if (!p)
            return false;
        std::memcpy(static_cast<void *>(p), data_.get(), size_ * sizeof(T));
        reg.Remove(data_.get());
        data_.reset(p);
        capacity_ = n;
        size_ = n;
        if (!reg.Add(owner_, bytes, p))
            return false;
        return true;
    }

    /// Stops counting the array; its storage is kept for reuse unless larger than `keepBytes`.
    void Release(SolverAllocRegistry &reg, size_t keepBytes) noexcept {
        if (inUse_) {
            reg.Remove(data_.get());
            inUse_ = false;
        }
        size_ = 0;
        if (capacity_ * sizeof(T) > keepBytes) {
            data_.reset();
            capacity_ = 0;
        }
    }

    /// Returns the storage to the heap (the array must be released).
    void FreeStorage() noexcept {
        data_.reset();
        capacity_ = 0;
    }

    bool InUse() const noexcept { return inUse_; }
    size_t size() const noexcept { return size_; }
    T *data() noexcept { return data_.get(); }
    const T *data() const noexcept { return data_.get(); }
    T &operator[](size_t i) noexcept { return data_[i]; }
    const T &operator[](size_t i) const noexcept { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    size_t capacity_ = 0;
    size_t size_ = 0;
    const char *owner_ = "";
    bool inUse_ = false;
};

} // namespace vorn

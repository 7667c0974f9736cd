#include "engine/SolverMemory.h"

namespace vorn {

int64_t SolverMemoryLimit = DefaultSolverMemoryLimit;

SolverAllocRegistry::SolverAllocRegistry() {
    // Room for the row arrays, the working arrays and a few dozen element blocks, so that
    // ordinary systems never grow the record list.
    records_.reserve(64);
}

bool SolverAllocRegistry::Admits(int64_t bytes) const noexcept {
    const int64_t limit = SolverMemoryLimit;
    if (limit == -1)
        return true;
    return inUse_ + bytes <= limit;
}

bool SolverAllocRegistry::Add(const char *owner, int64_t bytes, const void *address) noexcept {
    try {
        records_.push_back(SolverAllocation{owner, bytes, address});
    } catch (...) {
        return false;
    }
    inUse_ += bytes;
    if (inUse_ > peak_)
        peak_ = inUse_;
    return true;
}

void SolverAllocRegistry::Remove(const void *address) noexcept {
    for (size_t i = records_.size(); i-- > 0;) {
        if (records_[i].Address == address) {
            inUse_ -= records_[i].Bytes;
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void SolverAllocRegistry::Clear() noexcept {
    records_.clear();
    inUse_ = 0;
}

void SolverAllocRegistry::ResetCounters() noexcept {
    inUse_ = 0;
    peak_ = 0;
}

} // namespace vorn

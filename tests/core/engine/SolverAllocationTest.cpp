// Counts heap calls while the solver works. This file replaces the global operator new and
// delete of the test program with counting versions on top of malloc and free.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SolverTestSystems.h"
#include "engine/ComplexSparSolv.h"

// The replacements pair malloc with free on purpose; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gNewCalls{0};
}

void *operator new(std::size_t n) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    return operator new(n);
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void *operator new[](std::size_t n, const std::nothrow_t &t) noexcept {
    return operator new(n, t);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
    std::free(p);
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

using namespace vorn;
using namespace vorn::testing;

TEST(SolverAllocation, AddsAllocateOnlyWholeBlocks) {
    ComplexSparSolv s;
    const int32_t n = 200;
    ASSERT_TRUE(s.InitStruc(n));
    const long before = gNewCalls.load();
    bool ok = true;
    int added = 0;
    // 12000 distinct entries, rows visited in a scrambled order and columns descending, so that
    // most adds walk the row instead of appending.
    for (int32_t k = 0; k < 60 && ok; ++k)
        for (int32_t r = 1; r <= n && ok; ++r) {
            const int32_t row = 1 + (r * 37) % n;
            ok = s.AddMatrixEntry(row, n - (k * 3 + r) % n, Cpx{1.0 + k, 0.5});
            ++added;
        }
    const long calls = gNewCalls.load() - before;
    ASSERT_TRUE(ok);
    const int64_t stored = int64_t(s.BlockCount()) * SolverBlockElements - s.FreeElements();
    EXPECT_GT(stored, 11000);
    EXPECT_EQ(calls, long(s.BlockCount())) << "one heap call per 2730-element block";
    EXPECT_LE(long(s.BlockCount()), 1 + (stored + n) / SolverBlockElements + 1);
}

TEST(SolverAllocation, RepeatedSystemsMakeNoHeapCalls) {
    // The circuit solve builds, solves and releases a system at every grid frequency; after the
    // first one, storage is reused.
    for (SolverStrategy strategy : {SolverStrategy::RowScan, SolverStrategy::ColumnIndex}) {
        ComplexSparSolv s;
        s.SetStrategy(strategy);
        std::mt19937 rng(5);
        TestSystem sys = RandomSystem(40, 4, 10.0, rng);
        Scramble(sys, rng);
        for (int pass = 0; pass < 3; ++pass) {
            const long before = gNewCalls.load();
            const bool ok = Load(s, sys) && s.SolveSystem();
            const Cpx x = s.GetSolution(7);
            s.ReleaseSolver();
            const long calls = gNewCalls.load() - before;
            ASSERT_TRUE(ok);
            EXPECT_TRUE(std::isfinite(x.re));
            if (pass > 0) {
                EXPECT_EQ(calls, 0) << "pass " << pass;
            }
        }
    }
}

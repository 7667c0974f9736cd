// Heap calls during a recalculation after a warm-up: the 769-frequency solve loop must make none,
// so a whole recalculation makes far fewer calls than there are grid frequencies. Counted through
// the sanitizer's allocation hooks, which see every malloc of the program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "CircuitFixture.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

using namespace vorn;
using namespace vorn::testing;

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gMallocs{0};

void OnMalloc(const volatile void*, size_t) {
    if (gCounting.load(std::memory_order_relaxed))
        gMallocs.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}

bool HooksInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

} // namespace

TEST(RecalcAllocation, SolveLoopMakesNoHeapCalls) {
    if (!HooksInstalled())
        GTEST_SKIP() << "needs the sanitizer's allocation hooks (check preset)";
    // A two-way crossover with an equaliser block, a look-back pass and every electrical kind.
    Circuit c;
    c.R(1, 2, 0.2);
    TPeq& eq = c.Block(btPeq, 2, 0, 3, 0);
    eq.NumSections = 2;
    eq.BiQuad[0].UnBypassed = true;
    eq.BiQuad[0].SectionType = 5;
    eq.BiQuad[0].Gain = 3.0;
    c.L(3, 4, 1.5e-3, 0.3);
    c.C(4, 0, 20e-6, 0.02);
    c.Driver(4, 0);
    c.C(3, 5, 6.8e-6, 0.05);
    c.L(5, 0, 0.3e-3, 0.2);
    c.R(5, 6, 2.0);
    c.Driver(6, 0).Inverted = true;
    c.Curve(pkImpedance, "System");
    c.Curve(pkImpedance, "S1 (lookback)");
    c.Curve(pkVoltage, "S2");
    c.Curve(pkCurrent, "L1");
    c.Curve(pkPower, "R2");
    c.Curve(pkFilter, "S1");
    ASSERT_TRUE(c.Solve());
    ASSERT_TRUE(c.Solve());

    gMallocs = 0;
    gCounting = true;
    const bool ok = c.Solve();
    gCounting = false;
    ASSERT_TRUE(ok);
    EXPECT_EQ(LastSolveStatus().Solves, 2 * NumFreqPoints) << "main and look-back passes ran";
    EXPECT_LT(gMallocs.load(), 64)
        << gMallocs.load() << " heap calls: per recalculation, not per frequency";
}

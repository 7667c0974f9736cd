/*
 * Exercises the complex sparse solver through its lifecycle. InitStruc sets the equation count,
 * AddMatrixEntry and AddRhsEntry accumulate entries, SolveSystem factors once, GetSolution reads
 * 1-based results, and ReleaseSolver frees everything so InitStruc can run again. Failures are
 * checked by code, message and both arguments under both strategies, and memory use is checked
 * through the registry against the shared SolverMemoryLimit. Results are checked against a dense
 * solve, with RowScan and ColumnIndex required to agree bit for bit. In the test systems, entries
 * with column 0 are right-hand sides.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "SolverTestSystems.h"
#include "engine/ComplexSparSolv.h"

using namespace vorn;
using namespace vorn::testing;

namespace {

/// Sets SolverMemoryLimit for one test and restores it afterwards.
struct LimitGuard {
    // Saved is initialised before the constructor body runs, so it captures the limit in force.
    // The destructor restores it even when an ASSERT returns early, so no later test inherits a
    // tightened limit.
    int64_t Saved = SolverMemoryLimit;
    explicit LimitGuard(int64_t limit) { SolverMemoryLimit = limit; }
    ~LimitGuard() { SolverMemoryLimit = Saved; }
};

// The size of one element block. With kPtr it predicts BytesInUse exactly; InitStruc(10), for
// instance, takes 11 row heads and 11 row tails, 2·11·kPtr bytes.
constexpr int64_t kBlockBytes = int64_t{SolverBlockElements} * int64_t{sizeof(SparElement)};
constexpr int64_t kPtr = int64_t{sizeof(SparElement *)};

Cpx C(double re, double im = 0.0) {
    return Cpx{re, im};
}

// Copies solutions 1..n into a 0-based vector.
std::vector<cd> Solution(const ComplexSparSolv &s, int32_t n) {
    std::vector<cd> x(n);
    for (int32_t i = 1; i <= n; ++i)
        x[i - 1] = {s.GetSolution(i).re, s.GetSolution(i).im};
    return x;
}

/// Largest row residual |A x - b| relative to sum |A||x| + |b| of that row.
double BackwardError(const TestSystem &sys, const std::vector<cd> &x) {
    const auto a = sys.Dense();
    double worst = 0.0;
    for (int32_t i = 0; i < sys.N; ++i) {
        cd r = -a[i][sys.N];
        double scale = std::abs(a[i][sys.N]);
        for (int32_t j = 0; j < sys.N; ++j) {
            r += a[i][j] * x[j];
            scale += std::abs(a[i][j]) * std::abs(x[j]);
        }
        worst = std::max(worst, std::abs(r) / scale);
    }
    return worst;
}

// The largest difference divided by the largest reference magnitude, so the tolerance is relative
// to the biggest unknown, not to each one.
double RelativeDifference(const std::vector<cd> &x, const std::vector<cd> &ref) {
    double diff = 0.0, size = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        diff = std::max(diff, std::abs(x[i] - ref[i]));
        size = std::max(size, std::abs(ref[i]));
    }
    return diff / size;
}

// Checks every field of the solver's last error record.
void ExpectError(const ComplexSparSolv &s, int32_t code, const char *message, int32_t a1,
                 int32_t a2) {
    const SolverError &e = s.GetSolverError();
    EXPECT_EQ(e.Code, code);
    EXPECT_EQ(std::string(e.Message), message);
    EXPECT_EQ(e.Arg1, a1);
    EXPECT_EQ(e.Arg2, a2);
}

} // namespace

// (2 + 7j)/(3 − 4j) = (−22 + 29j)/25 = −0.88 + 1.16j. Index 0, negative indices and indices past
// Neq read as zero, and after ReleaseSolver index 1 does too.
TEST(ComplexSparSolv, OneByOneSystemGivesRhsOverEntry) {
    ComplexSparSolv s;
    ASSERT_TRUE(s.InitStruc(1));
    const Cpx a{3.0, -4.0}, b{2.0, 7.0};
    ASSERT_TRUE(s.AddMatrixEntry(1, 1, a));
    ASSERT_TRUE(s.AddRhsEntry(1, b));
    ASSERT_TRUE(s.SolveSystem());
    const Cpx expect = CpxDiv(b, a);
    EXPECT_NEAR(s.GetSolution(1).re, expect.re, 1e-15);
    EXPECT_NEAR(s.GetSolution(1).im, expect.im, 1e-15);
    EXPECT_EQ(s.GetSolution(0).re, 0.0);
    EXPECT_EQ(s.GetSolution(0).im, 0.0);
    EXPECT_EQ(s.GetSolution(-7).re, 0.0);
    EXPECT_EQ(s.GetSolution(2).re, 0.0) << "beyond Neq";
    s.ReleaseSolver();
    EXPECT_EQ(s.GetSolution(1).re, 0.0) << "released";
}

// 45000 equations are accepted and 45001 are refused with code 3, with the requested count in
// Arg1. The refused InitStruc still leaves the solver initialised: adds and solves keep failing
// with code 3 until a release. Zero and negative counts give code 4.
TEST(ComplexSparSolv, EquationCountLimits) {
    ComplexSparSolv s;
    EXPECT_TRUE(s.InitStruc(45000));
    s.ReleaseSolver();
    EXPECT_FALSE(s.InitStruc(45001));
    ExpectError(s, 3, "Too many equations ", 45001, 0);
    EXPECT_TRUE(s.IsInitialised());
    // The oversized system takes nothing and cannot be solved.
    EXPECT_FALSE(s.AddMatrixEntry(1, 1, C(1)));
    ExpectError(s, 3, "Too many equations ", 45001, 0);
    EXPECT_FALSE(s.SolveSystem());
    EXPECT_EQ(s.GetSolverError().Code, 3);
    s.ReleaseSolver();
    EXPECT_FALSE(s.InitStruc(0));
    ExpectError(s, 4, "Too few equations ", 0, 0);
    s.ReleaseSolver();
    EXPECT_FALSE(s.InitStruc(-5));
    ExpectError(s, 4, "Too few equations ", -5, 0);
    s.ReleaseSolver();
}

// After InitStruc(0) fails, an add reports row 1 against Neq 0. SolveSystem still succeeds with
// nothing to solve, and every solution reads zero.
TEST(ComplexSparSolv, EmptySystemSolvesTrivially) {
    // A circuit whose only node is ground asks for zero equations and ignores the failure.
    ComplexSparSolv s;
    EXPECT_FALSE(s.InitStruc(0));
    EXPECT_FALSE(s.AddRhsEntry(1, C(1)));
    ExpectError(s, 8, "Row > Neq", 1, 0);
    EXPECT_TRUE(s.SolveSystem());
    EXPECT_EQ(s.GetSolution(1).re, 0.0);
    s.ReleaseSolver();
    EXPECT_TRUE(s.InitStruc(2)) << "usable again after release";
    s.ReleaseSolver();
}

// Repeated adds to one cell are summed: (1,1) ends at 1.5 + 1j + 0.5 = 2 + 1j, and row 1's
// right-hand side at 0.25 + 0.75 = 1. An exact zero makes no element, so after the snapshot only
// (2,2), (2,1) and row 2's right-hand side take elements, three in all.
TEST(ComplexSparSolv, DuplicateEntriesAreSummedAndZerosIgnored) {
    ComplexSparSolv s;
    ASSERT_TRUE(s.InitStruc(2));
    // [ 2+1j  -1 ] x = [ 1 ]      built in pieces and out of column order
    // [ -1     3 ]     [ 2j]
    ASSERT_TRUE(s.AddRhsEntry(1, C(0.25)));
    ASSERT_TRUE(s.AddMatrixEntry(1, 2, C(-1)));
    ASSERT_TRUE(s.AddMatrixEntry(1, 1, C(1.5, 1)));
    ASSERT_TRUE(s.AddMatrixEntry(1, 1, C(0.5)));
    ASSERT_TRUE(s.AddRhsEntry(1, C(0.75)));
    const int64_t free = s.FreeElements();
    ASSERT_TRUE(s.AddMatrixEntry(2, 2, C(0.0)));
    EXPECT_EQ(s.FreeElements(), free) << "an exact zero creates no element";
    ASSERT_TRUE(s.AddMatrixEntry(2, 2, C(3)));
    ASSERT_TRUE(s.AddMatrixEntry(2, 1, C(-1)));
    ASSERT_TRUE(s.AddRhsEntry(2, C(0, 2)));
    EXPECT_EQ(s.FreeElements(), free - 3);
    ASSERT_TRUE(s.SolveSystem());
    const auto x = DenseSolve({{cd(2, 1), -1.0, 1.0}, {-1.0, 3.0, cd(0, 2)}});
    EXPECT_LT(std::abs(cd(s.GetSolution(1).re, s.GetSolution(1).im) - x[0]), 1e-15);
    EXPECT_LT(std::abs(cd(s.GetSolution(2).re, s.GetSolution(2).im) - x[1]), 1e-15);
}

// Exact zeros are dropped before the initialisation check, so a zero add succeeds on an
// uninitialised solver while a nonzero one fails with code 1.
TEST(ComplexSparSolv, ZeroOnlyAddsOnUninitialisedSolverSucceed) {
    ComplexSparSolv s;
    EXPECT_TRUE(s.AddMatrixEntry(1, 1, C(0)));
    EXPECT_FALSE(s.AddMatrixEntry(1, 1, C(1)));
    EXPECT_EQ(s.GetSolverError().Code, 1);
}

// ---------------------------------------------------------------------------------------------
// Every error code with its message and arguments.

namespace {

// One failing scenario. Run returns the result of its last call; setup calls are chained with &&,
// so a failing setup also returns false but leaves a different code for ExpectError to report.
// What Arg1 and Arg2 hold depends on the code: row 4 and Neq 3 for Row > Neq, row 2 and column 4
// for Col > Neq.
struct ErrorCase {
    const char *Name;
    std::function<bool(ComplexSparSolv &)> Run; ///< returns the result of the failing call
    int32_t Code;
    const char *Message;
    int32_t Arg1, Arg2;
};

// Wraps the entries in a TestSystem of n equations and returns Load's result.
bool Build(ComplexSparSolv &s, int32_t n, std::initializer_list<Entry> adds) {
    TestSystem sys;
    sys.N = n;
    sys.Adds = adds;
    return Load(s, sys);
}

// Row 1 of a 2x2 identity with right-hand sides; rows added by the cases.
const std::initializer_list<Entry> kRow1 = {{1, 1, 1.0}, {1, 0, 1.0}};

const ErrorCase kErrorCases[] = {
    {"AddWithoutInit", [](ComplexSparSolv &s) { return s.AddMatrixEntry(1, 1, C(1)); }, 1,
     "InitStruc must be called", 0, 0},
    {"RhsWithoutInit", [](ComplexSparSolv &s) { return s.AddRhsEntry(1, C(1)); }, 1,
     "InitStruc must be called", 0, 0},
    {"SolveWithoutInit", [](ComplexSparSolv &s) { return s.SolveSystem(); }, 1,
     "InitStruc must be called", 0, 0},
    {"InitTwice", [](ComplexSparSolv &s) { return s.InitStruc(3) && s.InitStruc(4); }, 2,
     "Initialize without releasing ", 0, 0},
    {"TooMany", [](ComplexSparSolv &s) { return s.InitStruc(50000); }, 3, "Too many equations ",
     50000, 0},
    {"TooFew", [](ComplexSparSolv &s) { return s.InitStruc(-1); }, 4, "Too few equations ", -1, 0},
    {"RowHeadsRefused",
     [](ComplexSparSolv &s) {
         // Row heads for 5 equations need 6 pointers; one byte short of that, they are refused
         // with code 5.
         LimitGuard g(6 * kPtr - 1);
         return s.InitStruc(5);
     },
     5, "Out of Space", 0, 0},
    {"RowTailsRefused",
     [](ComplexSparSolv &s) {
         // There is room for the 6 heads but the 6 tails are one byte short, so the refusal comes
         // with code 6.
         LimitGuard g(12 * kPtr - 1);
         return s.InitStruc(5);
     },
     6, "Out of Space", 0, 0},
    {"RowBelowOne",
     [](ComplexSparSolv &s) { return s.InitStruc(3) && s.AddMatrixEntry(0, 2, C(1)); }, 7,
     "Row < 1", 0, 2},
    {"RhsRowBelowOne", [](ComplexSparSolv &s) { return s.InitStruc(3) && s.AddRhsEntry(-4, C(0)); },
     7, "Row < 1", -4, 4},
    {"RowAboveNeq",
     [](ComplexSparSolv &s) { return s.InitStruc(3) && s.AddMatrixEntry(4, 2, C(1)); }, 8,
     "Row > Neq", 4, 3},
    {"BlockRefused",
     [](ComplexSparSolv &s) {
         // Heads and tails for 3 equations (2·4 pointers) fit, but the first block for the first
         // nonzero add is one byte short: code 9.
         LimitGuard g(2 * 4 * kPtr + kBlockBytes - 1);
         return s.InitStruc(3) && s.AddMatrixEntry(1, 1, C(1));
     },
     9, "Out of Space", 0, 0},
    {"ColBelowOne",
     [](ComplexSparSolv &s) { return s.InitStruc(3) && s.AddMatrixEntry(2, 0, C(1)); }, 10,
     "Col < 1", 2, 0},
    {"ColAboveNeq",
     [](ComplexSparSolv &s) { return s.InitStruc(3) && s.AddMatrixEntry(2, 4, C(1)); }, 11,
     "Col > Neq", 2, 4},
    {"SolveTwice",
     [](ComplexSparSolv &s) {
         return Build(s, 1, {{1, 1, 2.0}, {1, 0, 1.0}}) && s.SolveSystem() && s.SolveSystem();
     },
     15, "System already solved", 0, 0},
    {"EmptyRow", [](ComplexSparSolv &s) { return Build(s, 2, kRow1) && s.SolveSystem(); }, 16,
     "Empty Row", 2, 0},
    {"NoRhs",
     [](ComplexSparSolv &s) {
         // Row 2 has coefficients but no right-hand side entry: code 18 for row 2.
         return Build(s, 2, {{1, 1, 1.0}, {1, 0, 1.0}, {2, 1, 1.0}, {2, 2, 1.0}}) &&
                s.SolveSystem();
     },
     18, "No RHS", 2, 0},
    {"EmptyColumnOfZeroAdds",
     [](ComplexSparSolv &s) {
         // The zero add to (1,2) creates no element, so column 2 holds nothing: code 19 for column
         // 2.
         return Build(s, 2, {{1, 1, 1.0}, {1, 2, 0.0}, {1, 0, 1.0}, {2, 1, 1.0}, {2, 0, 1.0}}) &&
                s.SolveSystem();
     },
     19, "Empty Col", 2, 0},
    {"RowWithoutVariables",
     [](ComplexSparSolv &s) {
         // Row 2 has only a right-hand side: code 20 rather than Empty Row.
         return Build(s, 2, {{1, 1, 1.0}, {1, 2, 1.0}, {1, 0, 1.0}, {2, 0, 1.0}}) &&
                s.SolveSystem();
     },
     20, "Row without Variables", 2, 0},
    {"AllZeroRow",
     [](ComplexSparSolv &s) {
         // Row 2's only cell sums to 1 − 1 = 0, so the row exists but holds only zero: code 21,
         // unlike an empty row's 16.
         return Build(s, 2, {{1, 1, 1.0}, {1, 0, 1.0}, {2, 2, 1.0}, {2, 2, -1.0}, {2, 0, 1.0}}) &&
                s.SolveSystem();
     },
     21, "All-Zero Row", 2, 0},
    {"AllZeroColumn",
     [](ComplexSparSolv &s) {
         // Column 2 gets +1 − 1 in row 1 and +2 − 2 in row 2, so it exists but sums to zero
         // everywhere: code 22.
         return Build(s, 2,
                      {{1, 1, 1.0},
                       {1, 2, 1.0},
                       {1, 2, -1.0},
                       {1, 0, 1.0},
                       {2, 1, 1.0},
                       {2, 2, 2.0},
                       {2, 2, -2.0},
                       {2, 0, 1.0}}) &&
                s.SolveSystem();
     },
     22, "All-Zero Column", 2, 0},
    {"TwoSingles",
     [](ComplexSparSolv &s) {
         // Columns 2 and 3 occur only in row 1.
         return Build(s, 3,
                      {{1, 1, 1.0},
                       {1, 2, 1.0},
                       {1, 3, 1.0},
                       {1, 0, 1.0},
                       {2, 1, 1.0},
                       {2, 0, 1.0},
                       {3, 1, 2.0},
                       {3, 0, 1.0}}) &&
                s.SolveSystem();
     },
     23, "Two Singles", 1, 3},
    {"IdenticalRows",
     [](ComplexSparSolv &s) {
         // Row 2 has the same coefficients as row 1 with a different right-hand side, so
         // elimination leaves a zero pivot in row 2: code 24.
         return Build(s, 2,
                      {{1, 1, 1.0},
                       {1, 2, 1.0},
                       {1, 0, 1.0},
                       {2, 1, 1.0},
                       {2, 2, 1.0},
                       {2, 0, 2.0}}) &&
                s.SolveSystem();
     },
     24, "Numerically Singular", 2, 0},
    {"ZeroSingletonPivot",
     [](ComplexSparSolv &s) {
         // Row 1 is the only holder of column 1; once it is a pivot, row 2 is the only remaining
         // holder of column 3, whose entry there sums to zero. Rows 2 and 3 are equal.
         return Build(s, 3,
                      {{1, 1, 1.0},
                       {1, 3, 1.0},
                       {1, 0, 1.0},
                       {2, 2, 1.0},
                       {2, 3, 1.0},
                       {2, 3, -1.0},
                       {2, 0, 1.0},
                       {3, 2, 1.0},
                       {3, 0, 1.0}}) &&
                s.SolveSystem();
     },
     24, "Numerically Singular", 2, 0},
    {"ArraysRefusedInSolve",
     [](ComplexSparSolv &s) {
         if (!Build(s, 2, {{1, 1, 1.0}, {1, 0, 1.0}, {2, 2, 1.0}, {2, 0, 1.0}}))
             return true;
         LimitGuard g(s.BytesInUse()); // the freed row tails pay for two of four arrays
         return s.SolveSystem();
     },
     25, "Out of Space", 0, 0},
    {"EmptyRowBeforeAllZeroRow",
     [](ComplexSparSolv &s) {
         // Row 1 sums to zero and row 2 is empty; the empty row is reported first.
         return Build(s, 2, {{1, 1, 1.0}, {1, 1, -1.0}, {1, 0, 1.0}}) && s.SolveSystem();
     },
     16, "Empty Row", 2, 0},
    {"AllZeroRowBeforeRefusedScales",
     [](ComplexSparSolv &s) {
         if (!Build(s, 2, {{1, 1, 1.0}, {1, 0, 1.0}, {2, 2, 1.0}, {2, 2, -1.0}, {2, 0, 1.0}}))
             return true;
         // Room for the four integer arrays (row tails freed) but not for the column scales.
         LimitGuard g(s.BytesInUse() - 3 * kPtr + 4 * 3 * 4 + 3 * 8 - 1);
         // The limit is the same as in ColumnScalesRefused, yet code 21 comes back instead of 25,
         // so the all-zero row check runs before the column scales are allocated.
         return s.SolveSystem();
     },
     21, "All-Zero Row", 2, 0},
    {"ColumnScalesRefused",
     [](ComplexSparSolv &s) {
         if (!Build(s, 2, {{1, 1, 1.0}, {1, 0, 1.0}, {2, 2, 1.0}, {2, 0, 1.0}}))
             return true;
         // For Neq 2 the 3 freed tail pointers are given back, while 4 arrays of 3 four-byte
         // integers (48 bytes) and 3 eight-byte scales (24 bytes) are needed. One byte short, the
         // scales are refused with code 25.
         LimitGuard g(s.BytesInUse() - 3 * kPtr + 4 * 3 * 4 + 3 * 8 - 1);
         return s.SolveSystem();
     },
     25, "Out of Space", 0, 0},
    {"StructurallySingular",
     [](ComplexSparSolv &s) {
         // Rows 1..3 only hold columns 1 and 2.
         TestSystem sys;
         // Three rows share only columns 1 and 2, so they cannot each get a distinct pivot column.
         // Rows 4 and 5 are full with 5 on the diagonal. The failure is code 26 with Arg1 3.
         sys.N = 5;
         const cd v[3][2] = {{1.0, 2.0}, {3.0, -1.0}, {cd(1, 1), 4.0}};
         for (int32_t r = 1; r <= 3; ++r)
             sys.Adds.insert(sys.Adds.end(),
                             {{r, 1, v[r - 1][0]}, {r, 2, v[r - 1][1]}, {r, 0, 1.0}});
         for (int32_t r = 4; r <= 5; ++r)
             for (int32_t c = 0; c <= 5; ++c)
                 sys.Adds.push_back({r, c, c == r ? 5.0 : 1.0});
         return Load(s, sys) && s.SolveSystem();
     },
     26, "Structurally Singular", 3, 0},
};

// Lets gtest print a parameter by its Name instead of its bytes.
void PrintTo(const ErrorCase &c, std::ostream *os) {
    *os << c.Name;
}

class SolverErrors : public ::testing::TestWithParam<ErrorCase> {};

} // namespace

// Each case runs under both strategies. After the failure and a release, the solver must build 4x
// = 2, solve it to 0.5 and report code 0 again.
TEST_P(SolverErrors, FailingCallReportsCodeMessageAndArguments) {
    for (SolverStrategy strategy : {SolverStrategy::RowScan, SolverStrategy::ColumnIndex}) {
        ComplexSparSolv s;
        s.SetStrategy(strategy);
        const ErrorCase &c = GetParam();
        EXPECT_FALSE(c.Run(s));
        ExpectError(s, c.Code, c.Message, c.Arg1, c.Arg2);
        s.ReleaseSolver();
        // The solver is usable again after the release.
        ASSERT_TRUE(Build(s, 1, {{1, 1, 4.0}, {1, 0, 2.0}}));
        ASSERT_TRUE(s.SolveSystem());
        EXPECT_DOUBLE_EQ(s.GetSolution(1).re, 0.5);
        EXPECT_EQ(s.GetSolverError().Code, 0);
    }
}

// Instance names come from each case's Name.
INSTANTIATE_TEST_SUITE_P(AllCodes, SolverErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Codes 12 to 14 have empty messages, and 17, "Cols out of Order", has no case above. Codes
// outside 0..26 read as empty.
TEST(ComplexSparSolv, MessageTable) {
    const char *expected[] = {"",
                              "InitStruc must be called",
                              "Initialize without releasing ",
                              "Too many equations ",
                              "Too few equations ",
                              "Out of Space",
                              "Out of Space",
                              "Row < 1",
                              "Row > Neq",
                              "Out of Space",
                              "Col < 1",
                              "Col > Neq",
                              "",
                              "",
                              "",
                              "System already solved",
                              "Empty Row",
                              "Cols out of Order",
                              "No RHS",
                              "Empty Col",
                              "Row without Variables",
                              "All-Zero Row",
                              "All-Zero Column",
                              "Two Singles",
                              "Numerically Singular",
                              "Out of Space",
                              "Structurally Singular"};
    for (int32_t code = 0; code <= 26; ++code)
        EXPECT_EQ(std::string(SolverErrorMessage(code)), expected[code]) << code;
    EXPECT_EQ(SolverErrorMessage(27), "");
    EXPECT_EQ(SolverErrorMessage(-1), "");
}

// The probe proves the solve adds blocks beyond those built. With the limit at the loaded bytes
// plus 40000, a fill-in block is refused mid-elimination. The error is code 25 with Arg1 the
// pivots already done, strictly between 0 and 300, and the failed solve leaves usage within the
// limit.
TEST(ComplexSparSolv, OutOfSpaceDuringEliminationReportsPivotsDone) {
    // A dense-ish system needs fill-in blocks while eliminating; with the limit at what the
    // build and the working arrays take, the first new block is refused.
    std::mt19937 rng(7);
    const TestSystem sys = RandomSystem(300, 40, 1.0, rng);
    ComplexSparSolv probe;
    probe.SetStrategy(SolverStrategy::RowScan);
    ASSERT_TRUE(Load(probe, sys));
    const size_t built = probe.BlockCount();
    ASSERT_TRUE(probe.SolveSystem());
    ASSERT_GT(probe.BlockCount(), built) << "the system must need fill-in blocks";

    ComplexSparSolv s;
    s.SetStrategy(SolverStrategy::RowScan);
    ASSERT_TRUE(Load(s, sys));
    LimitGuard g(s.BytesInUse() + 40000);
    EXPECT_FALSE(s.SolveSystem());
    const SolverError &e = s.GetSolverError();
    EXPECT_EQ(e.Code, 25);
    EXPECT_EQ(std::string(e.Message), "Out of Space");
    EXPECT_GT(e.Arg1, 0);
    EXPECT_LT(e.Arg1, 300);
    EXPECT_EQ(e.Arg2, 0);
    EXPECT_LE(s.BytesInUse(), SolverMemoryLimit);
}

// ---------------------------------------------------------------------------------------------
// Call order and lifecycle.

TEST(ComplexSparSolv, SecondInitLeavesTheHeldSystemIntact) {
    ComplexSparSolv s;
    ASSERT_TRUE(Build(s, 1, {{1, 1, 2.0}}));
    EXPECT_FALSE(s.InitStruc(7));
    EXPECT_EQ(s.GetSolverError().Code, 2);
    EXPECT_EQ(s.Equations(), 1);
    ASSERT_TRUE(s.AddRhsEntry(1, C(3)));
    ASSERT_TRUE(s.SolveSystem());
    EXPECT_DOUBLE_EQ(s.GetSolution(1).re, 1.5);
}

// Row 3 of 2 fails with code 8; column 9 then overwrites that with code 11 and arguments (1, 9).
// Later successful calls leave the record as it is.
TEST(ComplexSparSolv, FailedAddsLeaveTheSystemUsable) {
    ComplexSparSolv s;
    ASSERT_TRUE(s.InitStruc(2));
    EXPECT_FALSE(s.AddMatrixEntry(3, 1, C(1)));
    EXPECT_FALSE(s.AddMatrixEntry(1, 9, C(1)));
    ExpectError(s, 11, "Col > Neq", 1, 9);
    ASSERT_TRUE(s.AddMatrixEntry(1, 1, C(2)));
    ASSERT_TRUE(s.AddMatrixEntry(2, 2, C(4)));
    ASSERT_TRUE(s.AddRhsEntry(1, C(1)));
    ASSERT_TRUE(s.AddRhsEntry(2, C(1)));
    EXPECT_EQ(s.GetSolverError().Code, 11) << "only the next failure overwrites the record";
    ASSERT_TRUE(s.SolveSystem());
    EXPECT_DOUBLE_EQ(s.GetSolution(2).re, 0.25);
}

// Row 2 has no right-hand side unless one is added, so the unsolvable variant fails with code 18.
// Either way, later adds and solves fail with code 15, and solution 1 reads 1 (from 1·x = 1) only
// when the solve succeeded.
TEST(ComplexSparSolv, AddsAfterSolveAreRefused) {
    // The solve scales the rows in place and drops their tails; further entries would corrupt
    // a solved system or one whose solve failed.
    for (bool solvable : {true, false}) {
        ComplexSparSolv s;
        ASSERT_TRUE(Build(s, 2, {{1, 1, 1.0}, {1, 0, 1.0}, {2, 2, 1.0}}));
        if (solvable) {
            ASSERT_TRUE(s.AddRhsEntry(2, C(1)));
        }
        EXPECT_EQ(s.SolveSystem(), solvable);
        EXPECT_FALSE(s.AddMatrixEntry(1, 2, C(1)));
        ExpectError(s, 15, "System already solved", 0, 0);
        EXPECT_FALSE(s.AddRhsEntry(2, C(1)));
        EXPECT_FALSE(s.SolveSystem());
        EXPECT_EQ(s.GetSolution(1).re, solvable ? 1.0 : 0.0);
        s.ReleaseSolver();
        s.ReleaseSolver(); // a second release is harmless
    }
}

// Each step draws op from 0..99: 4% InitStruc with sizes from INT32_MIN to INT32_MAX, 51% matrix
// adds (one in eight with a zero value), 25% right-hand side adds, 8% solves, 8% reads and 4%
// releases. Every failure must carry a code in 1..26 whose message matches the table. Afterwards a
// release returns usage to zero, and a fresh 12-equation system must solve with backward error
// below 1e-13.
TEST(ComplexSparSolv, RandomCallSequencesNeverBreakTheSolver) {
    // Any call in any state with any index: failures carry a known code and message, and the
    // solver solves correctly afterwards.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        ComplexSparSolv s;
        s.SetStrategy(seed % 2 ? SolverStrategy::RowScan : SolverStrategy::ColumnIndex);
        std::uniform_int_distribution<int32_t> op(0, 99), small(-3, 12);
        // Mostly small indices, now and then the ends of the integer range.
        auto idx = [&](std::mt19937 &g) {
            const uint32_t pick = g() % 40;
            return pick == 0 ? INT32_MIN : pick == 1 ? INT32_MAX : small(g);
        };
        for (int step = 0; step < 4000; ++step) {
            const int32_t k = op(rng);
            bool ok = true;
            if (k < 4) {
                const int32_t sizes[] = {INT32_MIN, -1, 0, 1, 3, 9, 45001, INT32_MAX};
                ok = s.InitStruc(sizes[rng() % 8]);
            } else if (k < 55) {
                ok = s.AddMatrixEntry(idx(rng), idx(rng),
                                      rng() % 8 ? Cpx{double(idx(rng)), 1.0} : Cpx{});
            } else if (k < 80) {
                ok = s.AddRhsEntry(idx(rng), Cpx{1.0, double(idx(rng))});
            } else if (k < 88) {
                ok = s.SolveSystem();
            } else if (k < 96) {
                const Cpx x = s.GetSolution(idx(rng));
                ASSERT_TRUE(std::isfinite(x.re) && std::isfinite(x.im));
            } else {
                s.ReleaseSolver();
            }
            if (!ok) {
                const SolverError &e = s.GetSolverError();
                ASSERT_GE(e.Code, 1);
                ASSERT_LE(e.Code, 26);
                ASSERT_FALSE(e.Message.empty());
                ASSERT_EQ(e.Message, SolverErrorMessage(e.Code));
            }
        }
        s.ReleaseSolver();
        EXPECT_EQ(s.BytesInUse(), 0);
        // rng2 restarts from the seed, so the final system depends only on the seed and not on how
        // many draws the random calls used.
        std::mt19937 rng2(seed);
        const TestSystem sys = RandomSystem(12, 3, 10.0, rng2);
        ASSERT_TRUE(Load(s, sys));
        ASSERT_TRUE(s.SolveSystem());
        EXPECT_LT(BackwardError(sys, Solution(s, 12)), 1e-13);
    }
}

// Two instances hold and solve their systems independently, in either order.
TEST(ComplexSparSolv, SeveralSolversHoldSystemsAtOnce) {
    ComplexSparSolv a, b;
    ASSERT_TRUE(Build(a, 1, {{1, 1, 2.0}, {1, 0, 1.0}}));
    ASSERT_TRUE(Build(b, 2, {{1, 1, 1.0}, {1, 0, 3.0}, {2, 2, 4.0}, {2, 0, 1.0}}));
    ASSERT_TRUE(b.SolveSystem());
    ASSERT_TRUE(a.SolveSystem());
    EXPECT_DOUBLE_EQ(a.GetSolution(1).re, 0.5);
    EXPECT_DOUBLE_EQ(b.GetSolution(1).re, 3.0);
    EXPECT_DOUBLE_EQ(b.GetSolution(2).re, 0.25);
}

// The free functions act on one shared instance, SparSolver(), which returns the same object on
// every call. Here (2j)x = 4 gives x = −2j. The final release leaves that instance uninitialised
// for any later use.
TEST(ComplexSparSolv, ModuleLevelInstance) {
    ASSERT_TRUE(InitStruc(2));
    ASSERT_TRUE(AddMatrixEntry(1, 1, C(0, 2)));
    ASSERT_TRUE(AddMatrixEntry(2, 2, C(1)));
    ASSERT_TRUE(AddRhsEntry(1, C(4)));
    ASSERT_TRUE(AddRhsEntry(2, C(0)));
    ASSERT_TRUE(SolveSystem());
    EXPECT_DOUBLE_EQ(GetSolution(1).im, -2.0);
    EXPECT_EQ(GetSolverError().Code, 0);
    EXPECT_EQ(&SparSolver(), &SparSolver());
    EXPECT_FALSE(InitStruc(1));
    EXPECT_EQ(GetSolverError().Code, 2);
    ReleaseSolver();
    EXPECT_FALSE(SparSolver().IsInitialised());
}

// ---------------------------------------------------------------------------------------------
// Memory accounting.

TEST(ComplexSparSolv, RegistryCountsWhatTheSystemHolds) {
    ComplexSparSolv s;
    ASSERT_TRUE(s.InitStruc(10));
    EXPECT_EQ(s.BytesInUse(), 2 * 11 * kPtr);
    ASSERT_EQ(s.Allocations().size(), 2u);
    EXPECT_STREQ(s.Allocations()[0].Owner, "row heads");
    EXPECT_STREQ(s.Allocations()[1].Owner, "row tails");
    for (int32_t r = 1; r <= 10; ++r) {
        ASSERT_TRUE(s.AddMatrixEntry(r, r, C(r)));
        ASSERT_TRUE(s.AddRhsEntry(r, C(1)));
    }
    EXPECT_EQ(s.BlockCount(), 1u);
    EXPECT_EQ(s.FreeElements(), SolverBlockElements - 20);
    EXPECT_EQ(s.BytesInUse(), 2 * 11 * kPtr + kBlockBytes);
    ASSERT_TRUE(s.SolveSystem());
    // Row tails, column counts and row links are gone; row counts, pivot order, column scales
    // and the solution stay until the release.
    EXPECT_EQ(s.BytesInUse(), 11 * kPtr + kBlockBytes + 2 * 11 * 4 + 11 * 8 + 11 * 16);
    EXPECT_EQ(s.PeakBytes(), s.BytesInUse());
    s.ReleaseSolver();
    EXPECT_EQ(s.BytesInUse(), 0);
    EXPECT_TRUE(s.Allocations().empty());
    ASSERT_TRUE(s.InitStruc(3));
    // InitStruc resets the peak: for 3 equations it is 2·4 pointers.
    EXPECT_EQ(s.PeakBytes(), 2 * 4 * kPtr) << "InitStruc starts the counters afresh";
}

// The first three diagonal adds each bring in a block. The fourth add is served from space already
// held, leaving three blocks' worth of elements less the four used.
TEST(ComplexSparSolv, AddsKeepAtLeastNeqFreeElements) {
    // With more equations than a block holds, each add that finds fewer than Neq free elements
    // brings in one more block.
    ComplexSparSolv s;
    const int32_t n = 6000;
    ASSERT_TRUE(s.InitStruc(n));
    ASSERT_TRUE(s.AddMatrixEntry(1, 1, C(1)));
    EXPECT_EQ(s.BlockCount(), 1u);
    ASSERT_TRUE(s.AddMatrixEntry(2, 2, C(1)));
    EXPECT_EQ(s.BlockCount(), 2u);
    ASSERT_TRUE(s.AddMatrixEntry(3, 3, C(1)));
    EXPECT_EQ(s.BlockCount(), 3u);
    ASSERT_TRUE(s.AddMatrixEntry(4, 4, C(1)));
    EXPECT_EQ(s.BlockCount(), 3u);
    EXPECT_EQ(s.FreeElements(), 3 * SolverBlockElements - 4);
}

// A limit of −1 disables the check. The 45000 equations 2x = r solve to r/2, so x_45000 = 22500.
// Setting the limit one byte below that run's peak makes the identical build and solve fail with
// Out of Space, and usage never exceeds the limit.
TEST(ComplexSparSolv, NoLimitWhenMinusOne) {
    LimitGuard g(-1);
    ComplexSparSolv s;
    ASSERT_TRUE(s.InitStruc(45000));
    for (int32_t r = 1; r <= 45000; ++r) {
        ASSERT_TRUE(s.AddMatrixEntry(r, r, C(2)));
        ASSERT_TRUE(s.AddRhsEntry(r, C(r)));
    }
    ASSERT_TRUE(s.SolveSystem());
    EXPECT_DOUBLE_EQ(s.GetSolution(45000).re, 22500.0);
    SolverMemoryLimit = s.PeakBytes() - 1;
    s.ReleaseSolver();
    ASSERT_TRUE(s.InitStruc(45000));
    bool ok = true;
    for (int32_t r = 1; r <= 45000 && ok; ++r)
        ok = s.AddMatrixEntry(r, r, C(2)) && s.AddRhsEntry(r, C(r));
    if (ok)
        ok = s.SolveSystem();
    EXPECT_FALSE(ok) << "the same system cannot fit below its own peak";
    EXPECT_EQ(std::string(s.GetSolverError().Message), "Out of Space");
    EXPECT_LE(s.BytesInUse(), SolverMemoryLimit);
}

// ---------------------------------------------------------------------------------------------
// Accuracy against a dense reference, and agreement of the two strategies.

namespace {

// Everything one strategy produced for one system, compared field by field between strategies.
struct Outcome {
    bool Ok;
    SolverError Error;
    std::vector<cd> X;
    int64_t Fill;
    int64_t Peak;
};

// Outcome{} zero-initialises, so X stays empty when loading or solving fails. Error, fill-in and
// peak are recorded either way.
Outcome SolveWith(SolverStrategy strategy, const TestSystem &sys) {
    ComplexSparSolv s;
    s.SetStrategy(strategy);
    Outcome o{};
    o.Ok = Load(s, sys) && s.SolveSystem();
    o.Error = s.GetSolverError();
    if (o.Ok)
        o.X = Solution(s, sys.N);
    o.Fill = s.FillIn();
    o.Peak = s.PeakBytes();
    return o;
}

// The strategies must match in success, error record and fill-in, and their solutions must be
// identical to the last bit by memcmp, not merely close.
void ExpectSameOutcome(const Outcome &a, const Outcome &b) {
    ASSERT_EQ(a.Ok, b.Ok) << a.Error.Code << " " << a.Error.Arg1 << " vs " << b.Error.Code << " "
                          << b.Error.Arg1;
    EXPECT_EQ(a.Error.Code, b.Error.Code);
    EXPECT_EQ(a.Error.Arg1, b.Error.Arg1);
    EXPECT_EQ(a.Error.Arg2, b.Error.Arg2);
    EXPECT_EQ(a.Fill, b.Fill);
    ASSERT_EQ(a.X.size(), b.X.size());
    if (!a.X.empty()) {
        EXPECT_EQ(std::memcmp(a.X.data(), b.X.data(), a.X.size() * sizeof(cd)), 0)
            << "solutions differ in some bit";
    }
}

// The dense reference must be nonsingular. RowScan must then succeed and ColumnIndex must match it
// exactly, with a peak at most about twice RowScan's. RowScan's answer must also have backward
// error below 1e-11 and lie within tol of the reference.
void CheckAgainstDense(const TestSystem &sys, double tol) {
    const std::vector<cd> ref = DenseSolve(sys.Dense());
    ASSERT_FALSE(ref.empty()) << "test system is singular";
    const Outcome rows = SolveWith(SolverStrategy::RowScan, sys);
    const Outcome cols = SolveWith(SolverStrategy::ColumnIndex, sys);
    ASSERT_TRUE(rows.Ok) << rows.Error.Code << " " << rows.Error.Message;
    ExpectSameOutcome(rows, cols);
    // The column index costs a few integers per element, not more.
    EXPECT_LT(cols.Peak, 2 * rows.Peak + 4096);
    EXPECT_LT(BackwardError(sys, rows.X), 1e-11);
    EXPECT_LT(RelativeDifference(rows.X, ref), tol);
}

} // namespace

// The seed seed·1000 + n differs for every size and seed, so each run gets its own system;
// Scramble is applied before checking.
TEST(ComplexSparSolv, RandomSparseSystemsMatchDenseSolve) {
    const int32_t sizes[] = {1, 2, 3, 4, 5, 7, 10, 16, 20, 33, 47, 48, 49, 64, 128, 200, 300};
    for (int32_t n : sizes)
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("n=" + std::to_string(n) + " seed=" + std::to_string(seed));
            std::mt19937 rng(seed * 1000 + n);
            TestSystem sys = RandomSystem(n, 1 + static_cast<int>(seed) * 2, 100.0, rng);
            Scramble(sys, rng);
            CheckAgainstDense(sys, 1e-9);
        }
}

// coupled = 3 exceeds n = 2, so that combination is skipped.
TEST(ComplexSparSolv, SingletonChainsMatchDenseSolve) {
    for (int32_t n : {2, 5, 12, 40, 150, 300})
        for (int32_t coupled : {0, 1, 3, n / 4})
            for (uint32_t seed = 1; seed <= 2; ++seed) {
                if (coupled > n)
                    continue;
                SCOPED_TRACE("n=" + std::to_string(n) + " coupled=" + std::to_string(coupled));
                std::mt19937 rng(seed * 77 + n + coupled);
                TestSystem sys = TriangularSystem(n, coupled, rng);
                Scramble(sys, rng);
                CheckAgainstDense(sys, 1e-9);
            }
}

// Ladder networks at 20 Hz, 1 kHz and 20 kHz.
TEST(ComplexSparSolv, LadderNetworkMatchesDenseSolve) {
    for (int32_t n : {1, 2, 10, 100})
        for (double f : {20.0, 1000.0, 20000.0})
            CheckAgainstDense(LadderSystem(n, f), 1e-9);
}

// Sizes run from 1 to 14, with up to 3n random cells (one in six exactly 1), and each row's
// right-hand side is dropped with probability 1/12. Both strategies must fail the same way, or
// succeed with backward error below 1e-10. More than 50 of the 300 seeds must fail, so the failure
// paths are really exercised.
TEST(ComplexSparSolv, StrategiesAgreeOnFailingSystems) {
    // Random structures without a guaranteed diagonal: many are singular one way or another.
    int failures = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        const int32_t n = 1 + static_cast<int32_t>(rng() % 14);
        TestSystem sys;
        sys.N = n;
        const int entries = static_cast<int>(rng() % (3 * n + 1));
        for (int k = 0; k < entries; ++k)
            sys.Adds.push_back({1 + static_cast<int32_t>(rng() % n),
                                1 + static_cast<int32_t>(rng() % n),
                                rng() % 6 ? RandomCpx(rng, -1, 1) : cd(1.0, 0.0)});
        for (int32_t r = 1; r <= n; ++r)
            if (rng() % 12)
                sys.Adds.push_back({r, 0, RandomCpx(rng, -1, 1)});
        const Outcome a = SolveWith(SolverStrategy::RowScan, sys);
        const Outcome b = SolveWith(SolverStrategy::ColumnIndex, sys);
        SCOPED_TRACE("seed=" + std::to_string(seed));
        ExpectSameOutcome(a, b);
        if (!a.Ok) {
            ++failures;
        } else {
            EXPECT_LT(BackwardError(sys, a.X), 1e-10);
        }
    }
    EXPECT_GT(failures, 50);
}

// Scaling the matrix and the right-hand side by one factor leaves the solution unchanged, so one
// unscaled reference serves all four scales. Squaring 1e300 overflows and squaring 1e-300
// underflows, and the solve must cope with both.
TEST(ComplexSparSolv, ExtremeMagnitudesAreScaledAway) {
    // Entries near the ends of the double range would overflow or underflow squared magnitudes.
    for (double scale : {1e-300, 1e-160, 1e160, 1e300}) {
        TestSystem sys;
        sys.N = 2;
        sys.Adds = {{1, 1, 2.0 * scale},  {1, 2, cd(0, 1) * scale}, {1, 0, scale},
                    {2, 1, -1.0 * scale}, {2, 2, 3.0 * scale},      {2, 0, cd(0, 2) * scale}};
        ComplexSparSolv s;
        ASSERT_TRUE(Load(s, sys));
        ASSERT_TRUE(s.SolveSystem()) << scale << " " << s.GetSolverError().Message;
        const auto ref = DenseSolve({{2.0, cd(0, 1), 1.0}, {-1.0, 3.0, cd(0, 2)}});
        EXPECT_LT(RelativeDifference(Solution(s, 2), ref), 1e-14) << scale;
    }
}

// A NaN or an infinity in one coefficient must make the solve fail with a nonzero code, and
// solution 1 must then read zero.
TEST(ComplexSparSolv, NonFiniteInputFailsInsteadOfReturningNaN) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        ComplexSparSolv s;
        ASSERT_TRUE(Build(
            s, 2,
            {{1, 1, 1.0}, {1, 2, cd(bad, 0)}, {1, 0, 1.0}, {2, 1, 1.0}, {2, 2, 2.0}, {2, 0, 1.0}}));
        EXPECT_FALSE(s.SolveSystem());
        EXPECT_NE(s.GetSolverError().Code, 0);
        EXPECT_EQ(s.GetSolution(1).re, 0.0);
    }
}

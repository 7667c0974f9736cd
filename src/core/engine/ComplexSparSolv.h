// Sparse complex linear solver for one system A*x = b of up to 45000 equations at a time.
// Rows are kept as lists sorted by column, with the right-hand side as the last element of each
// row (column Neq+1). Every operation reports failure by returning false and filling the error
// record; nothing throws, and calls in any order with any indices are safe.
//
// One system: InitStruc -> AddMatrixEntry / AddRhsEntry ... -> SolveSystem -> GetSolution ...
// (or GetSolverError) -> ReleaseSolver. A released solver keeps its element blocks and working
// arrays (up to a few MB) for the next system, so the circuit solve's 769 systems per
// recalculation make no heap calls after the first; the registry counts that storage only while
// a system holds it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/CpxMath.h"
#include "engine/RowCountBuckets.h"
#include "engine/SolverMemory.h"

namespace vorn {

/// Largest accepted number of equations.
inline constexpr int32_t MaxSolverEquations = 45000;
/// Elements are carved from blocks of this many, never allocated one by one.
inline constexpr int32_t SolverBlockElements = 2730;

/// The last failure: message text, code (1..26) and two integer arguments.
struct SolverError {
    std::string_view Message;
    int32_t Code = 0;
    int32_t Arg1 = 0;
    int32_t Arg2 = 0;
};

/// Message of an error code ("" for codes that are never raised).
std::string_view SolverErrorMessage(int32_t code) noexcept;

/// How the elimination finds its pivot rows and the rows holding a pivot column. Both give the
/// same pivots and bit-identical solutions: row scans are fastest for small systems, column
/// indexes keep large ones from growing quadratically. Automatic picks by size.
enum class SolverStrategy : uint8_t { Automatic, RowScan, ColumnIndex };

/// Systems of at least this many equations use the column index under Automatic.
inline constexpr int32_t ColumnIndexThreshold = 48;

/// One stored matrix or right-hand-side value of a row.
struct SparElement {
    SparElement *Next; ///< next element of the row (higher column), nullptr at the end
    int32_t Col;       ///< 1..Neq, or Neq+1 for the right-hand side
    Cpx Value;
};

class ComplexSparSolv {
public:
    ComplexSparSolv() noexcept;
    ~ComplexSparSolv();
    ComplexSparSolv(const ComplexSparSolv &) = delete;
    ComplexSparSolv &operator=(const ComplexSparSolv &) = delete;

    /// Starts a system of `neq` equations. Fails with code 2 while a system is held (nothing
    /// changes), 3 above 45000 or 4 below 1 equations (a system below 1 equation is empty and
    /// solves trivially), 5/6 when the row arrays cannot be had. After 3, 5 or 6 the solver is
    /// initialised but unusable: adds and SolveSystem repeat that failure until ReleaseSolver.
    bool InitStruc(int32_t neq) noexcept;
    /// Adds `value` into (row, col), summing with an existing value. An exact zero is ignored
    /// and succeeds.
    bool AddMatrixEntry(int32_t row, int32_t col, const Cpx &value) noexcept;
    /// Adds `value` into the right-hand side of `row`; zeros are stored (every row needs one).
    bool AddRhsEntry(int32_t row, const Cpx &value) noexcept;
    /// Scales, factorises and solves in place. May be called once per system; afterwards (solved
    /// or failed) adds and further solves fail with code 15.
    bool SolveSystem() noexcept;
    /// x[i] of the solved system; (0, 0) for i <= 0 (the ground node), beyond Neq, or when the
    /// system is not solved.
    Cpx GetSolution(int32_t i) const noexcept;
    /// The last failure; cleared by InitStruc.
    const SolverError &GetSolverError() const noexcept { return error_; }
    /// Gives back everything the system holds; the solver is ready for InitStruc again.
    void ReleaseSolver() noexcept;

    /// Bytes of the recorded allocations the current system holds, and their peak since InitStruc.
    int64_t BytesInUse() const noexcept { return registry_.BytesInUse(); }
    int64_t PeakBytes() const noexcept { return registry_.PeakBytes(); }
    const std::vector<SolverAllocation> &Allocations() const noexcept {
        return registry_.Records();
    }
    /// Elements created during elimination by the last SolveSystem.
    int64_t FillIn() const noexcept { return fillIn_; }
    /// Free elements left in the held blocks.
    int64_t FreeElements() const noexcept { return freeCount_; }
    /// Element blocks the current system holds.
    size_t BlockCount() const noexcept { return blocks_.size(); }
    bool IsInitialised() const noexcept { return initialised_; }
    bool IsSolved() const noexcept { return solved_; }
    int32_t Equations() const noexcept { return neq_; }

    void SetStrategy(SolverStrategy s) noexcept { strategy_ = s; }
    SolverStrategy Strategy() const noexcept { return strategy_; }
    /// Returns the storage kept for reuse to the heap (the solver must be released).
    void TrimCache() noexcept;

private:
    /// Working arrays up to this size are kept for reuse after a release.
    static constexpr size_t kKeptArrayBytes = size_t{4} << 20;

    struct BumpRange {
        SparElement *Next;
        SparElement *End;
    };

    bool Fail(int32_t code, int32_t arg1, int32_t arg2) noexcept;
    bool RepeatInitFailure() noexcept;
    bool AddEntry(int32_t row, int32_t col, const Cpx &value) noexcept;
    bool AllocateBlock() noexcept;
    /// A free element: one given back during elimination if any, else the next unused one of
    /// the newest block (blocks are handed out in address order without threading all 2730
    /// elements up front). Callers make sure one is free.
    SparElement *TakeElement() noexcept {
        SparElement *e = freeHead_;
        if (e) {
            freeHead_ = e->Next;
        } else {
            BumpRange &r = bump_.back();
            e = r.Next++;
            if (r.Next == r.End)
                bump_.pop_back();
        }
        --freeCount_;
        return e;
    }
    void GiveBack(SparElement *e) noexcept {
        e->Next = freeHead_;
        freeHead_ = e;
        ++freeCount_;
    }
    void ReleaseWorkArrays() noexcept;

    // Steps of SolveSystem (SparSolveSteps.cpp); each returns false after recording a failure.
    bool ScanAndScaleRows() noexcept;
    bool ScaleColumns() noexcept;
    void ApplyColumnScales() noexcept;
    bool SingletonPassesByRowScan() noexcept;
    bool EliminateByRowScan() noexcept;
    bool BackSubstitute() noexcept;
    int32_t ChoosePivotColumn(int32_t row, SparElement *&pivot) noexcept;
    void EliminateRow(int32_t row, SparElement **link, const SparElement *pivot,
                      int32_t pivotRow) noexcept;
    void ReleaseEliminationArrays() noexcept;
    // Column-index strategy (SparSolveIndexed.cpp).
    bool BuildColumnIndex() noexcept;
    bool ReserveColumnEntries(size_t more) noexcept;
    void AddColumnEntry(int32_t col, int32_t row) noexcept {
        entryRow_[entryCount_] = row;
        entryNext_[entryCount_] = colHead_[static_cast<size_t>(col)];
        colHead_[static_cast<size_t>(col)] = static_cast<int32_t>(entryCount_);
        ++entryCount_;
    }
    bool SingletonPassesByIndex() noexcept;
    bool EliminateByIndex() noexcept;
    int32_t RemainingHolder(int32_t col) noexcept;

    SolverAllocRegistry registry_;
    SolverError error_;
    SolverError initFailure_; ///< a failed InitStruc that leaves the system unusable
    SolverStrategy strategy_ = SolverStrategy::Automatic;
    int32_t neq_ = 0;
    bool initialised_ = false;
    bool solveCalled_ = false;
    bool solved_ = false;
    bool indexed_ = false;
    bool columnsPlain_ = true; ///< column maxima were gathered as trustworthy squares

    // Element storage.
    std::vector<SparElement *> blocks_;      ///< blocks held by the current system
    std::vector<SparElement *> spareBlocks_; ///< blocks kept for the next systems
    std::vector<BumpRange> bump_;            ///< never-used parts of held blocks
    SparElement *freeHead_ = nullptr;        ///< elements given back
    int64_t freeCount_ = 0;
    int64_t fillIn_ = 0;
    int32_t pivots_ = 0;

    // Row arrays (index 1..Neq).
    WorkArray<SparElement *> rowHead_;
    WorkArray<SparElement *> rowTail_;
    // Working arrays of SolveSystem (index 0..Neq).
    WorkArray<int32_t> link_;       ///< remaining-row list; slot 0 is the head, -1 = pivot row
    WorkArray<int32_t> colCount_;   ///< rows still holding the column; -1 once it is a pivot
    WorkArray<int32_t> rowCount_;   ///< elements of a row; its pivot column once it is a pivot
    WorkArray<int32_t> pivotOrder_; ///< rows in the order they became pivots (1..Neq)
    WorkArray<double> colScale_;    ///< reciprocal of each column's scale factor
    WorkArray<Cpx> solution_;
    // Column-index strategy.
    WorkArray<int32_t> colHead_;   ///< first entry of each column's row list, -1 if none
    WorkArray<int32_t> entryRow_;  ///< row of each column-list entry
    WorkArray<int32_t> entryNext_; ///< next entry of the same column, -1 at the end
    WorkArray<int32_t> singles_;   ///< per row: entries in columns held by one row
    RowCountBuckets rowBuckets_;   ///< remaining rows by element count
    WorkArray<int32_t> scratch_;   ///< rows to eliminate / singleton candidates
    WorkArray<int32_t> scratch2_;
    size_t entryCount_ = 0;
};

/// The module-level solver the circuit solve uses (one system at a time, no reentrancy).
ComplexSparSolv &SparSolver() noexcept;

bool InitStruc(int32_t neq) noexcept;
bool AddMatrixEntry(int32_t row, int32_t col, const Cpx &value) noexcept;
bool AddRhsEntry(int32_t row, const Cpx &value) noexcept;
bool SolveSystem() noexcept;
Cpx GetSolution(int32_t i) noexcept;
const SolverError &GetSolverError() noexcept;
void ReleaseSolver() noexcept;

} // namespace vorn

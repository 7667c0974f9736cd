/*
 * Implements a complex sparse linear solver whose matrix rows are singly linked lists of elements,
 * kept sorted by column and carved from pooled element blocks. A registry accounts for every
 * allocation. A system runs InitStruc, then AddMatrixEntry/AddRhsEntry, then SolveSystem and
 * GetSolution, and must end with ReleaseSolver before the next InitStruc. Errors are recorded
 * through Fail as a code with two arguments, and the code's text comes from the message table. The
 * free functions at the end all route to one shared static instance.
 */
#include "engine/ComplexSparSolv.h"

#include <algorithm>

namespace vorn {

namespace {

// Entry i is the text for code i as passed to Fail. Several codes share "Out of Space", so only
// the code tells which allocation failed: 5 for row heads, 6 for row tails, 9 for an element
// block.
constexpr std::string_view kMessages[] = {
    "",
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
    "Structurally Singular",
};

constexpr int64_t kBlockBytes = int64_t{SolverBlockElements} * int64_t{sizeof(SparElement)};
/// Element blocks kept for reuse after a release (about 16 MB); beyond that they are freed.
constexpr size_t kKeptBlocks = 192;

} // namespace

// Any code outside the table yields an empty view rather than an out-of-range read.
std::string_view SolverErrorMessage(int32_t code) noexcept {
    if (code < 0 || code >= static_cast<int32_t>(std::size(kMessages)))
        return "";
    return kMessages[code];
}

// Reserving spareBlocks_ matters because ReleaseSolver keeps a block only while size is below
// capacity, so its push_back never reallocates. If reservation failed, every block is freed on
// release instead.
ComplexSparSolv::ComplexSparSolv() noexcept {
    try {
        blocks_.reserve(32);
        spareBlocks_.reserve(kKeptBlocks);
        bump_.reserve(32);
    } catch (...) {
        // Reservation is only an optimisation; the vectors grow on demand.
    }
}

// TrimCache does nothing while a system is open, so the release has to come first.
ComplexSparSolv::~ComplexSparSolv() {
    ReleaseSolver();
    TrimCache();
}

// Always returns false so that callers can write `return Fail(...)`.
bool ComplexSparSolv::Fail(int32_t code, int32_t arg1, int32_t arg2) noexcept {
    error_.Message = SolverErrorMessage(code);
    error_.Code = code;
    error_.Arg1 = arg1;
    error_.Arg2 = arg2;
    return false;
}

// Repeats the recorded InitStruc failure on every later entry call, so the first cause stays the
// one reported.
bool ComplexSparSolv::RepeatInitFailure() noexcept {
    return Fail(initFailure_.Code, initFailure_.Arg1, initFailure_.Arg2);
}

bool ComplexSparSolv::InitStruc(int32_t neq) noexcept {
    // A second InitStruc without ReleaseSolver fails with code 2 and leaves the open system
    // untouched.
    if (initialised_)
        return Fail(2, 0, 0);
    neq_ = neq;
    solved_ = false;
    solveCalled_ = false;
    error_ = SolverError{};
    initFailure_ = SolverError{};
    registry_.Clear();
    registry_.ResetCounters();
    freeHead_ = nullptr;
    freeCount_ = 0;
    bump_.clear();
    fillIn_ = 0;
    pivots_ = 0;
    // initialised_ is set even when the checks below fail, so callers must still call
    // ReleaseSolver after a failed InitStruc.
    initialised_ = true;
    if (neq > MaxSolverEquations) {
        Fail(3, neq, 0);
        initFailure_ = error_;
        return false;
    }
    // A count below 1 is not stored as the init failure. Later entries then fail their own range
    // checks, since no row or column lies in 1..neq_.
    if (neq < 1)
        return Fail(4, neq, 0);
    // Rows are numbered from 1, so slot 0 is unused and the arrays hold neq + 1 entries.
    const size_t n = static_cast<size_t>(neq) + 1;
    if (!rowHead_.Acquire(registry_, "row heads", n)) {
        Fail(5, 0, 0);
        initFailure_ = error_;
        return false;
    }
    if (!rowTail_.Acquire(registry_, "row tails", n)) {
        Fail(6, 0, 0);
        initFailure_ = error_;
        return false;
    }
    std::fill_n(rowHead_.data(), n, nullptr);
    std::fill_n(rowTail_.data(), n, nullptr);
    return true;
}

bool ComplexSparSolv::AllocateBlock() noexcept {
    // The registry's byte budget is checked before any spare block is taken or new block
    // allocated.
    if (!registry_.Admits(kBlockBytes))
        return false;
    SparElement *block = nullptr;
    if (!spareBlocks_.empty()) {
        block = spareBlocks_.back();
        spareBlocks_.pop_back();
    } else {
        block = new (std::nothrow) SparElement[SolverBlockElements];
        if (!block)
            return false;
    }
    try {
        blocks_.push_back(block);
        bump_.push_back(BumpRange{block, block + SolverBlockElements});
    } catch (...) {
        if (!blocks_.empty() && blocks_.back() == block)
            blocks_.pop_back();
        delete[] block;
        return false;
    }
    // If the registry refuses the block, the two pushes are undone so blocks_, bump_ and
    // freeCount_ stay consistent.
    if (!registry_.Add("element block", kBlockBytes, block)) {
        bump_.pop_back();
        blocks_.pop_back();
        delete[] block;
        return false;
    }
    freeCount_ += SolverBlockElements;
    return true;
}

bool ComplexSparSolv::AddMatrixEntry(int32_t row, int32_t col, const Cpx &value) noexcept {
    // A zero value is accepted before any state or range check, even with no system open.
    if (value.re == 0.0 && value.im == 0.0)
        return true;
    if (!initialised_)
        return Fail(1, 0, 0);
    if (initFailure_.Code != 0)
        return RepeatInitFailure();
    if (col < 1)
        return Fail(10, row, col);
    if (col > neq_)
        return Fail(11, row, col);
    return AddEntry(row, col, value);
}

bool ComplexSparSolv::AddRhsEntry(int32_t row, const Cpx &value) noexcept {
    if (!initialised_)
        return Fail(1, 0, 0);
    if (initFailure_.Code != 0)
        return RepeatInitFailure();
    // The right-hand side is stored as column neq_ + 1 of the same row list. Its column is above
    // every matrix column, so it sorts last.
    return AddEntry(row, neq_ + 1, value);
}

bool ComplexSparSolv::AddEntry(int32_t row, int32_t col, const Cpx &value) noexcept {
    if (row < 1)
        return Fail(7, row, col);
    if (row > neq_)
        return Fail(8, row, neq_);
    // The solve consumes the row lists (their tails are gone, values scaled): a solved or
    // failed system takes no more entries.
    if (solveCalled_)
        return Fail(15, 0, 0);
    // At least neq_ free elements are kept on hand before an entry is placed; otherwise a new
    // block is added.
    if (freeCount_ < neq_ && !AllocateBlock())
        return Fail(9, 0, 0);

    SparElement *&head = rowHead_[row];
    SparElement *&tail = rowTail_[row];
    if (!head) {
        SparElement *e = TakeElement();
        e->Next = nullptr;
        e->Col = col;
        e->Value = value;
        head = tail = e;
        return true;
    }
    // Entries arriving in increasing column order take this O(1) append through the tail.
    if (col > tail->Col) {
        SparElement *e = TakeElement();
        e->Next = nullptr;
        e->Col = col;
        e->Value = value;
        tail->Next = e;
        tail = e;
        return true;
    }
    // This walk always stops, because tail->Col >= col here. It ends at the first element whose
    // column is not below col.
    SparElement **link = &head;
    while ((*link)->Col < col)
        link = &(*link)->Next;
    // Repeated entries for the same cell are summed. Adding 1 + 0j twice at (2, 3) leaves 2 + 0j.
    if ((*link)->Col == col) {
        (*link)->Value = CpxAdd((*link)->Value, value);
        return true;
    }
    SparElement *e = TakeElement();
    e->Col = col;
    e->Value = value;
    e->Next = *link;
    *link = e;
    return true;
}

Cpx ComplexSparSolv::GetSolution(int32_t i) const noexcept {
    // Indices are 1-based. A zero index, an index above neq_, or an unsolved system yields 0 + 0j.
    if (i <= 0 || !solved_ || i > neq_)
        return Cpx{};
    return solution_[static_cast<size_t>(i)];
}

void ComplexSparSolv::ReleaseWorkArrays() noexcept {
    // The work arrays are released under the same keep limit as the row arrays.
    link_.Release(registry_, kKeptArrayBytes);
    colCount_.Release(registry_, kKeptArrayBytes);
    rowCount_.Release(registry_, kKeptArrayBytes);
    pivotOrder_.Release(registry_, kKeptArrayBytes);
    colScale_.Release(registry_, kKeptArrayBytes);
    solution_.Release(registry_, kKeptArrayBytes);
    colHead_.Release(registry_, kKeptArrayBytes);
    entryRow_.Release(registry_, kKeptArrayBytes);
    entryNext_.Release(registry_, kKeptArrayBytes);
    singles_.Release(registry_, kKeptArrayBytes);
    rowBuckets_.Release(registry_, kKeptArrayBytes);
    scratch_.Release(registry_, kKeptArrayBytes);
    scratch2_.Release(registry_, kKeptArrayBytes);
}

void ComplexSparSolv::ReleaseSolver() noexcept {
    // Calling it with no open system does nothing, so a repeated release is harmless.
    if (!initialised_)
        return;
    rowHead_.Release(registry_, kKeptArrayBytes);
    rowTail_.Release(registry_, kKeptArrayBytes);
    ReleaseWorkArrays();
    for (SparElement *b : blocks_) {
        // Up to kKeptBlocks blocks go back to the spare pool for the next system; the rest are
        // deleted.
        if (spareBlocks_.size() < kKeptBlocks && spareBlocks_.size() < spareBlocks_.capacity())
            spareBlocks_.push_back(b);
        else
            delete[] b;
    }
    blocks_.clear();
    bump_.clear();
    freeHead_ = nullptr;
    freeCount_ = 0;
    registry_.Clear();
    initialised_ = false;
    solved_ = false;
    solveCalled_ = false;
    initFailure_ = SolverError{};
}

void ComplexSparSolv::TrimCache() noexcept {
    if (initialised_)
        return;
    for (SparElement *b : spareBlocks_)
        delete[] b;
    spareBlocks_.clear();
    rowHead_.FreeStorage();
    rowTail_.FreeStorage();
    link_.FreeStorage();
    colCount_.FreeStorage();
    rowCount_.FreeStorage();
    pivotOrder_.FreeStorage();
    colScale_.FreeStorage();
    solution_.FreeStorage();
    colHead_.FreeStorage();
    entryRow_.FreeStorage();
    entryNext_.FreeStorage();
    singles_.FreeStorage();
    rowBuckets_.FreeStorage();
    scratch_.FreeStorage();
    scratch2_.FreeStorage();
}

// One function-local static solver serves every free function below, so only one system can be
// open at a time across all callers.
ComplexSparSolv &SparSolver() noexcept {
    static ComplexSparSolv solver;
    return solver;
}

bool InitStruc(int32_t neq) noexcept {
    return SparSolver().InitStruc(neq);
}
bool AddMatrixEntry(int32_t row, int32_t col, const Cpx &value) noexcept {
    return SparSolver().AddMatrixEntry(row, col, value);
}
bool AddRhsEntry(int32_t row, const Cpx &value) noexcept {
    return SparSolver().AddRhsEntry(row, value);
}
bool SolveSystem() noexcept {
    return SparSolver().SolveSystem();
}
Cpx GetSolution(int32_t i) noexcept {
    return SparSolver().GetSolution(i);
}
const SolverError &GetSolverError() noexcept {
    return SparSolver().GetSolverError();
}
void ReleaseSolver() noexcept {
    SparSolver().ReleaseSolver();
}

} // namespace vorn

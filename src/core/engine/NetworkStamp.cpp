/*
 * Turns the design's source, parts, active blocks and drivers into complex nodal-admittance
 * entries for one grid frequency at a time. Prepare lists every element touching each row 1..neq,
 * sorted by row. StampNetwork then walks the rows in order and adds each entry's value at grid
 * index k into the module solver, followed by the source's right-hand side. Parts contribute their
 * stored Admittance, so they stamp whatever UpdatePartAdmittances last set. Node 0 is the
 * reference and never gets a row or a column.
 */
#include "engine/NetworkStamp.h"

#include <cmath>

#include "engine/AnFilter.h"
#include "engine/ComplexSparSolv.h"

namespace vorn {

namespace {

constexpr Cpx ShortAdmittance{1e6, 0.0};
constexpr Cpx OpenAdmittance{1e-6, 0.0};

// Short and open states win before the value is read. An inductor gives Z = ESR + j·omega·L, a
// capacitor Z = ESR − j/(omega·C), and any other type a pure resistance equal to its value.
// Example: 10 µF at omega 1000 rad/s gives Z = r − j100.
Cpx PartAdmittance(const TPart& p, double omega) {
    if (p.ValueState == vsShort)
        return ShortAdmittance;
    if (p.ValueState == vsOpen)
        return OpenAdmittance;
    const double v = p.SolverValue();
    const double r = p.SolverESR();
    Cpx z;
    switch (p.PartType) {
    case ptInductor:
        z = Cpx{r, omega * v};
        break;
    case ptCapacitor:
        // This also catches omega 0 (0 Hz), where −1/(omega·v) would divide by zero.
        if (omega * v == 0.0)
            return OpenAdmittance; // 0 F: no current at all
        z = Cpx{r, -1.0 / (omega * v)};
        break;
    default:
        z = Cpx{v, 0.0};
        break;
    }
    // A zero impedance, such as a 0 Ω resistor or an inductor without ESR at 0 Hz, becomes a short
    // instead of a division by zero.
    if (z.re == 0.0 && z.im == 0.0)
        return ShortAdmittance;
    return CpxDiv(Cpx{1.0, 0.0}, z);
}

} // namespace

Cpx DriverAdmittance(const TDriver& drv, int k, bool raised) {
    if (k < 0 || static_cast<size_t>(k) >= drv.ZmaAdmRe.size() ||
        static_cast<size_t>(k) >= drv.ZmaAdmIm.size())
        return Cpx{};
    Cpx y{drv.ZmaAdmRe[static_cast<size_t>(k)], drv.ZmaAdmIm[static_cast<size_t>(k)]};
    if (raised) {
        y.re *= LookbackAdmittanceFactor;
        y.im *= LookbackAdmittanceFactor;
    }
    return y;
}

void UpdatePartAdmittances(Design& d, double f) {
    const double omega = TwoPi * f;
    for (auto& p : d.Parts)
        p->Admittance = PartAdmittance(*p, omega);
}

// Op-amps apply only ScalarGain, filters add AdjustableDelay, and every other type adds
// InherentDelay as well; inversion negates the result last.
Cpx ActiveBlockTransfer(const TPeq& b, int k, double f) {
    const Cpx r{b.BlockRespRe[static_cast<size_t>(k)], b.BlockRespIm[static_cast<size_t>(k)]};
    Cpx h;
    switch (b.BlockType) {
    case btOpAmp:
        h = Cpx{r.re * b.ScalarGain, r.im * b.ScalarGain};
        break;
    case btFilter:
        h = CpxDelay(r, b.ScalarGain, b.AdjustableDelay, f);
        break;
    default:
        h = CpxDelay(r, b.ScalarGain, b.AdjustableDelay + b.InherentDelay, f);
        break;
    }
    if (b.Inverted)
        h = Cpx{-h.re, -h.im};
    return h;
}

// Rows outside 1..neq are dropped, so ground (0) and unconnected terminals (-1) never get entries.
void NetworkStamper::Add(int32_t row, Kind what, int32_t index, int32_t other) {
    if (row < 1 || row > neq_)
        return;
    pending_.push_back({row, Entry{what, index, other}});
}

void NetworkStamper::Prepare(Design& d) {
    d_ = &d;
    // N counts the reference node, so there are N−1 equations; the value is clamped at 0 so
    // rowStart_ can still be sized.
    neq_ = d.NodeCount - 1;
    if (neq_ < 0)
        neq_ = 0;
    pending_.clear();

    const TSource& s = d.Source;
    // The source is conductance g = 1/SourceR between its nodes, and StampNetwork adds the
    // matching current ±g in the right-hand side.
    Add(s.Node1, Kind::Source, 0, s.Node2);
    Add(s.Node1, Kind::SourceLeak, 0, 0);
    Add(s.Node2, Kind::Source, 0, s.Node1);
    for (size_t i = 0; i < d.Parts.size(); ++i) {
        const TPart& p = *d.Parts[i];
        // A part whose ends share a node would stamp y and −y into the same cell, which cancel.
        if (p.Node1 == p.Node2)
            continue;
        Add(p.Node1, Kind::Part, int32_t(i), p.Node2);
        Add(p.Node2, Kind::Part, int32_t(i), p.Node1);
    }
    for (size_t i = 0; i < d.ActiveBlocks.size(); ++i) {
        TPeq& b = *d.ActiveBlocks[i];
        const size_t n = d.FreqGrid.size();
        // Recomputing short response arrays here lets ActiveBlockTransfer index any grid k later.
        if (b.BlockRespRe.size() < n || b.BlockRespIm.size() < n)
            ComputeActiveResponse(b, d.FreqGrid);
        // Rows in ascending entry order per block: input, then output minus, then output plus.
        Add(b.InPlusNode, Kind::BlockInput, int32_t(i), b.InMinusNode);
        if (b.InMinusNode != b.InPlusNode)
            Add(b.InMinusNode, Kind::BlockInput, int32_t(i), b.InPlusNode);
        Add(b.OutMinusNode, Kind::BlockOutMinus, int32_t(i), 0);
        Add(b.OutPlusNode, Kind::BlockOutPlus, int32_t(i), 0);
    }
    for (size_t i = 0; i < d.Drivers.size(); ++i) {
        const TDriver& r = *d.Drivers[i];
        Add(r.Node1, Kind::Driver, int32_t(i), r.Node2);
        if (r.Node2 != r.Node1)
            Add(r.Node2, Kind::Driver, int32_t(i), r.Node1);
    }

    // Stable counting sort by row keeps each row's entries in the order above.
    rowStart_.assign(static_cast<size_t>(neq_) + 2, 0);
    // Counting sort: each row's count goes into rowStart_[row+1], the prefix sum turns the counts
    // into starts, and fill advances within each row. Example: rows 1,2,1 give counts [0,0,2,1]
    // and starts [0,0,2,3], so entries_ holds row 1's two entries, then row 2's.
    for (const auto& pe : pending_)
        ++rowStart_[static_cast<size_t>(pe.first) + 1];
    for (size_t i = 1; i < rowStart_.size(); ++i)
        rowStart_[i] += rowStart_[i - 1];
    entries_.resize(pending_.size());
    std::vector<int32_t> fill(rowStart_.begin(), rowStart_.end() - 1);
    for (const auto& pe : pending_)
        entries_[static_cast<size_t>(fill[static_cast<size_t>(pe.first)]++)] = pe.second;
    pending_.clear();
    blockHt_.assign(d.ActiveBlocks.size(), Cpx{});
}

bool NetworkStamper::StampNetwork(int k, const TDriver* raisedDriver) {
    Design& d = *d_;
    const double f = d.FreqGrid[static_cast<size_t>(k)];
    const TSource& src = d.Source;
    const double g = 1.0 / src.SourceR;
    const int32_t srcMinus = src.Node2;
    // H/OutputR is computed once per block per frequency, because both output rows of the block
    // use it.
    for (size_t i = 0; i < d.ActiveBlocks.size(); ++i) {
        const TPeq& b = *d.ActiveBlocks[i];
        const Cpx h = ActiveBlockTransfer(b, k, f);
        blockHt_[i] = Cpx{h.re / b.OutputR, h.im / b.OutputR};
    }

    ComplexSparSolv& solver = SparSolver();
    bool ok = true;
    // After the first failed add, ok stays false and every later add through this lambda is
    // skipped.
    auto add = [&ok, &solver](int32_t row, int32_t col, Cpx v) {
        if (ok)
            ok = solver.AddMatrixEntry(row, col, v);
    };
    // Conductance y between `row` and `other`: y on the diagonal, -y at the other node.
    auto conductance = [&add](int32_t row, int32_t other, Cpx y) {
        add(row, row, y);
        // A node of 0 or below has no column, so a conductance to ground keeps only its diagonal
        // term.
        if (other > 0)
            add(row, other, Cpx{-y.re, -y.im});
    };

    for (int32_t row = 1; row <= neq_; ++row) {
        const int32_t end = rowStart_[static_cast<size_t>(row) + 1];
        for (int32_t e = rowStart_[static_cast<size_t>(row)]; e < end; ++e) {
            const Entry& en = entries_[static_cast<size_t>(e)];
            switch (en.What) {
            case Kind::Source:
                conductance(row, en.Other, Cpx{g, 0.0});
                break;
            case Kind::SourceLeak:
                solver.AddMatrixEntry(row, row, Cpx{SourceDiagonalLeak, 0.0});
                break;
            case Kind::Part:
                conductance(row, en.Other, d.Parts[static_cast<size_t>(en.Index)]->Admittance);
                break;
            case Kind::BlockInput:
                conductance(row, en.Other,
                            Cpx{1.0 / d.ActiveBlocks[static_cast<size_t>(en.Index)]->InputR, 0.0});
                break;
            case Kind::BlockOutMinus:
            case Kind::BlockOutPlus: {
                const TPeq& b = *d.ActiveBlocks[static_cast<size_t>(en.Index)];
                const Cpx ht = blockHt_[static_cast<size_t>(en.Index)];
                const Cpx go{1.0 / b.OutputR, 0.0};
                const bool minusRow = en.What == Kind::BlockOutMinus;
                // Output minus row: +Ht at in+, -Ht at in-, -Go at out+; output plus row mirrored.
                const int32_t htPlusCol = minusRow ? b.InPlusNode : b.InMinusNode;
                const int32_t htMinusCol = minusRow ? b.InMinusNode : b.InPlusNode;
                const int32_t otherOut = minusRow ? b.OutPlusNode : b.OutMinusNode;
                // Together the two output rows give a conductance Go between the outputs and a
                // controlled term Ht·(Vin+ − Vin−) with opposite signs in each row. Columns of 0
                // or below are ground and get no entry.
                if (htPlusCol > 0)
                    add(row, htPlusCol, ht);
                if (htMinusCol > 0)
                    add(row, htMinusCol, Cpx{-ht.re, -ht.im});
                if (otherOut > 0)
                    add(row, otherOut, Cpx{-go.re, 0.0});
                add(row, row, go);
                // The driven terminal is pulled weakly towards the source's minus node.
                if (minusRow == b.Inverted) {
                    add(row, row, Cpx{BlockOutputPull, 0.0});
                    if (srcMinus > 0)
                        add(row, srcMinus, Cpx{-BlockOutputPull, 0.0});
                }
                break;
            }
            case Kind::Driver: {
                const TDriver& drv = *d.Drivers[static_cast<size_t>(en.Index)];
                // Pointer identity picks the driver being probed for look-back; every other driver
                // stamps its plain admittance.
                conductance(row, en.Other, DriverAdmittance(drv, k, &drv == raisedDriver));
                break;
            }
            }
        }
    }
    for (int32_t row = 1; row <= neq_ && ok; ++row) {
        double v = 0.0;
        // Both terms land in the same row when the nodes coincide, so they cancel; a source node
        // of 0 or below never matches a row.
        if (row == src.Node1)
            v += g;
        if (row == src.Node2)
            v -= g;
        ok = solver.AddRhsEntry(row, Cpx{v, 0.0});
    }
    return ok;
}

} // namespace vorn

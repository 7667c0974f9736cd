// Entering the design's elements into the sparse solver for one grid frequency. The elements
// touching each row are listed once per recalculation, in the order the rows receive them
// (source, parts, active blocks, drivers, each in list order), so a frequency costs only the
// adds themselves and no heap calls.
#pragma once

#include <cstdint>
#include <vector>

#include "base/CpxMath.h"
#include "model/Design.h"

namespace vorn {

/// Factor on a driver's admittance while the look-back pass raises its impedance by 1 %.
inline constexpr double LookbackAdmittanceFactor = 0.990099009900990099;
/// Small diagonal entry in the row of the source's plus node (siemens).
inline constexpr double SourceDiagonalLeak = 1.03e-12;
/// Pull of an active block's output terminal towards the source's minus node (siemens).
inline constexpr double BlockOutputPull = 1e-10;

/// A driver's admittance 1/Z at grid index k: (0, 0) outside its impedance arrays (no data: an
/// open circuit). `raised` multiplies it by LookbackAdmittanceFactor.
Cpx DriverAdmittance(const TDriver& drv, int k, bool raised = false);

/// Sets every part's Admittance for frequency f (Hz) from its ValueState, value and ESR: a
/// shorted part conducts 1e6 S, an open one 1e-6 S. A value that gives no finite impedance (a
/// zero resistor, a capacitor of 0 F) is taken as the short or open it tends to.
void UpdatePartAdmittances(Design& d, double f);

/// The transfer an active block applies at grid index k (gain, delays and inversion included);
/// its BlockRespRe/Im must cover k.
Cpx ActiveBlockTransfer(const TPeq& b, int k, double f);

class NetworkStamper {
public:
    /// Lists the elements of every row of the network last assembled for `d` (d.NodeCount
    /// nodes) and computes the transfer spectrum of every active block whose arrays are shorter
    /// than the grid. `d` must outlive the stamper's use.
    void Prepare(Design& d);

    /// Enters every element and right-hand side for grid index k into the module solver, which
    /// must hold a system of NodeCount - 1 equations. A failed add suppresses every later one;
    /// returns false then. `raisedDriver` (may be null) has its impedance raised by 1 %.
    bool StampNetwork(int k, const TDriver* raisedDriver = nullptr);

    int32_t Equations() const { return neq_; }

private:
    enum class Kind : uint8_t {
        Source,     ///< conductance 1/SourceR to `Other`
        SourceLeak, ///< 1.03e-12 on the diagonal, outside the failure chain
        Part,       ///< part `Index`: conductance Admittance to `Other`
        BlockInput, ///< block `Index`: conductance 1/InputR to `Other`
        BlockOutMinus,
        BlockOutPlus,
        Driver, ///< driver `Index`: its admittance to `Other`
    };
    struct Entry {
        Kind What;
        int32_t Index;
        int32_t Other;
    };

    void Add(int32_t row, Kind what, int32_t index, int32_t other);

    Design* d_ = nullptr;
    int32_t neq_ = 0;
    std::vector<std::pair<int32_t, Entry>> pending_; ///< (row, entry) in stamp order
    std::vector<int32_t> rowStart_; ///< rows 1..neq: entries_[start[i], start[i+1])
    std::vector<Entry> entries_;
    std::vector<Cpx> blockHt_; ///< H/OutputR per block at the current k
};

} // namespace vorn

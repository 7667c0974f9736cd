// The solve loop's view of the curves it fills: one record per curve request, in request order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/CurveRequest.h"
#include "model/Design.h"

namespace vorn {

struct TPlottedDrivers {
    int32_t Ref = -1; ///< RefDes of the driver, active block or part; -1 when none
    bool ShowPhase = false;
    bool IsLookback = false; ///< the curve name ends with "lookback)"
    bool Finished = false;   ///< gets no more points in this recalculation
    bool NoLookback = false; ///< the look-back pass failed at the current frequency
    bool IsSystem = false;   ///< the "System" curve (no driver, part or block)
    bool Inert = false;      ///< names an object that is not in the design: never filled
    TDriver* Driver = nullptr;
    TPart* Part = nullptr;
    TPeq* Peq = nullptr;
    int32_t NodeA = 0, NodeB = 0;  ///< node pair whose voltage difference the curve uses
    CurveRequest* Curve = nullptr; ///< the request whose Mag and Phase are filled
    uint8_t Kind = pkSpl;
};

/// True when a curve name names the whole system ("System"; the "&" accelerator mark and
/// letter case are ignored).
bool IsSystemCurveName(std::string_view name);

/// True for the graph kinds whose points the solve loop appends frequency by frequency.
bool IsElectricalKind(int kind);

/// Rebuilds `list` from `curves` (one record per request, in order). Sets DriverOnly of driver
/// curves from their names, marks look-back drivers `LookbackActive` (every other driver's flag
/// is cleared) and returns true when any look-back curve is shown. Requests that refer to an
/// object not in `d` become inert records.
bool BuildPlottedList(Design& d, std::vector<CurveRequest*>& curves,
                      std::vector<TPlottedDrivers>& list);

/// What an acoustic or time-domain curve shows: the system sum, one driver of the design, or
/// nothing (a part or block curve, an unknown name, or a driver no longer in the design).
struct AcousticTarget {
    bool System = false;
    TDriver* Driver = nullptr;
    bool Shows() const { return System || Driver; }
};
AcousticTarget ResolveAcousticCurve(const Design& d, const CurveRequest& c);

/// Driver node pair of a curve: (Node1, Node2), swapped when Inverted, both 0 when Muted; a node
/// below 1 becomes 0.
void DriverNodePair(const TDriver& drv, int32_t& a, int32_t& b);

} // namespace vorn

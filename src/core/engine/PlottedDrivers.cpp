/*
 * Builds the record the solve loop fills for each curve request: the driver, part or active block
 * it refers to, the node pair its voltage uses, and whether it is the system sum, a look-back
 * curve or inert. Every reference is checked against the design's own lists first, so a request
 * that points at an object no longer in the design yields an inert record with null pointers.
 */
#include "engine/PlottedDrivers.h"

#include <string>

#include "base/NumberFormat.h"

namespace vorn {

namespace {

// Removing '&' before upper-casing makes "&System" and "system" both compare as SYSTEM.
std::string CaptionKey(std::string_view name) {
    std::string s;
    for (char c : name)
        if (c != '&')
            s += c;
    return UpperCase(s);
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

template <class T> bool Holds(const OwnedArray<T>& arr, const T* obj) {
    return IndexOf(arr, obj) >= 0;
}

} // namespace

bool IsSystemCurveName(std::string_view name) {
    return CaptionKey(name) == "SYSTEM";
}

bool IsElectricalKind(int kind) {
    return kind == pkVoltage || kind == pkCurrent || kind == pkImpedance || kind == pkPower ||
           kind == pkFilter;
}

AcousticTarget ResolveAcousticCurve(const Design& d, const CurveRequest& c) {
    AcousticTarget t;
    if (c.DriverRef) {
        if (Holds(d.Drivers, static_cast<const TDriver*>(c.DriverRef)))
            t.Driver = c.DriverRef;
    } else if (!c.PartRef && !c.PeqRef) {
        t.System = IsSystemCurveName(c.CurveName);
    }
    return t;
}

void DriverNodePair(const TDriver& drv, int32_t& a, int32_t& b) {
    a = drv.Node1;
    b = drv.Node2;
    // Inversion is applied before muting, and muting grounds both nodes so their difference is
    // zero; unconnected nodes (-1) also become 0.
    if (drv.Inverted)
        std::swap(a, b);
    if (drv.Muted)
        a = b = 0;
    if (a < 1)
        a = 0;
    if (b < 1)
        b = 0;
}

bool BuildPlottedList(Design& d, std::vector<CurveRequest*>& curves,
                      std::vector<TPlottedDrivers>& list) {
    list.clear();
    list.reserve(curves.size());
    // Clearing every flag first leaves only drivers with a look-back curve in this list set.
    for (auto& drv : d.Drivers)
        drv->LookbackActive = false;
    bool lookback = false;
    for (CurveRequest* c : curves) {
        TPlottedDrivers r;
        r.Curve = c;
        if (!c) {
            r.Inert = true;
            list.push_back(r);
            continue;
        }
        const int kind = c->Kind();
        // Kinds outside 0..NumGraphKinds−1 fall back to SPL.
        r.Kind = static_cast<uint8_t>(kind >= 0 && kind < NumGraphKinds ? kind : pkSpl);
        r.ShowPhase = c->ShowPhase;
        r.Driver = c->DriverRef;
        r.Part = c->PartRef;
        r.Peq = c->PeqRef;
        if ((r.Driver && !Holds(d.Drivers, r.Driver)) || (r.Part && !Holds(d.Parts, r.Part)) ||
            (r.Peq && !Holds(d.ActiveBlocks, r.Peq))) {
            r.Inert = true;
            r.Driver = nullptr;
            r.Part = nullptr;
            r.Peq = nullptr;
        } else if (r.Driver) {
            r.Ref = r.Driver->RefDes;
            r.IsLookback = EndsWith(c->CurveName, "lookback)");
            if (r.IsLookback) {
                r.Driver->LookbackActive = true;
                lookback = true;
            } else {
                // Example: RefDes 12 gives a limit of 3 characters, so the name "D12" leaves
                // DriverOnly false and any longer name sets it.
                c->DriverOnly = c->CurveName.size() > std::to_string(r.Driver->RefDes).size() + 1;
            }
            DriverNodePair(*r.Driver, r.NodeA, r.NodeB);
        } else if (r.Peq) {
            r.Ref = r.Peq->RefDes;
            r.NodeA = r.Peq->OutPlusNode;
            r.NodeB = r.Peq->OutMinusNode;
        } else if (r.Part) {
            r.Ref = r.Part->RefDes;
            r.NodeA = r.Part->Node1;
            r.NodeB = r.Part->Node2;
        } else {
            // A request that names no object stays live only when it is the System curve.
            r.IsSystem = IsSystemCurveName(c->CurveName);
            r.Inert = !r.IsSystem;
        }
        list.push_back(r);
    }
    return lookback;
}

} // namespace vorn

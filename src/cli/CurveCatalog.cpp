/*
 * Maps graph-kind names and numbers to codes and lists, for each kind, the curve names a design
 * offers, in the order a graph's Curves menu shows them. BindCurve matches a user's name against
 * that list after removing '&' and upper-casing both sides. It then fills a CurveRequest with the
 * canonical name and the driver or part that the name's first word refers to.
 */
#include "CurveCatalog.h"

#include "base/NumberFormat.h"

namespace vorn {

namespace {

/// Upper case without "&" marks, for comparing names as the Curves menu does.
std::string MenuKey(std::string_view name) {
    // "&S1" and "s1" both give "S1".
    std::string out;
    for (char c : name)
        if (c != '&')
            out += c;
    return UpperCase(out);
}

// Any type other than capacitor or inductor is lettered "R".
const char* PartLetter(uint8_t type) {
    return type == ptCapacitor ? "C" : (type == ptInductor ? "L" : "R");
}

bool OffersSystem(int kind) {
    return kind == pkSpl || kind == pkImpedance || kind == pkImpulse || kind == pkStep ||
           kind == pkGroupDelay || kind == pkSquareWave;
}

} // namespace

// Names are tried first, ignoring case, then a number in range; "2" and "SPL" both give 2, since
// KindNames[2] is "spl".
int KindFromName(std::string_view name) {
    const std::string key = UpperCase(name);
    for (int k = 0; k < NumGraphKinds; ++k)
        if (UpperCase(KindNames[k]) == key)
            return k;
    int code = -1;
    if (ParseInt(name, code) && code >= 0 && code < NumGraphKinds)
        return code;
    return -1;
}

bool IsTimeKind(int kind) {
    return kind == pkImpulse || kind == pkStep || kind == pkSquareWave;
}

bool KindHasPhase(int kind) {
    return kind == pkVoltage || kind == pkCurrent || kind == pkSpl || kind == pkImpedance ||
           kind == pkFilter;
}

// For drivers numbered 1 and 2 on impedance this gives System, "S1 (driver only)", "S2 (driver
// only)", "S1 (lookback)", "S2 (lookback)". Parts come grouped C, then L, then R, each group in
// design order.
std::vector<std::string> OfferedCurveNames(const Design& d, int kind) {
    std::vector<std::string> names;
    if (kind < 0 || kind >= NumGraphKinds)
        return names;
    if (OffersSystem(kind))
        names.push_back("System");
    for (const auto& v : d.Drivers)
        names.push_back("S" + std::to_string(v->RefDes) +
                        (kind == pkImpedance ? " (driver only)" : ""));
    if (kind == pkSpl)
        for (const auto& v : d.Drivers)
            names.push_back("S" + std::to_string(v->RefDes) + " (driver only)");
    if (kind == pkImpedance)
        for (const auto& v : d.Drivers)
            names.push_back("S" + std::to_string(v->RefDes) + " (lookback)");
    if (kind == pkVoltage || kind == pkCurrent || kind == pkPower)
        for (uint8_t type : {uint8_t{ptCapacitor}, uint8_t{ptInductor}, uint8_t{ptResistor}})
            for (const auto& p : d.Parts)
                if (p->PartType == type)
                    names.push_back(PartLetter(type) + std::to_string(p->RefDes));
    return names;
}

// The same leading entries OfferedCurveNames produces, without the driver-only, look-back and part
// names.
std::vector<std::string> PrimaryCurveNames(const Design& d, int kind) {
    std::vector<std::string> names;
    if (kind < 0 || kind >= NumGraphKinds)
        return names;
    if (OffersSystem(kind))
        names.push_back("System");
    for (const auto& v : d.Drivers)
        names.push_back("S" + std::to_string(v->RefDes) +
                        (kind == pkImpedance ? " (driver only)" : ""));
    return names;
}

bool BindCurve(Design& d, int kind, std::string_view name, CurveRequest& request) {
    const std::string key = MenuKey(name);
    std::string canonical;
    // There is no break, so the last matching offered name wins.
    for (const std::string& n : OfferedCurveNames(d, kind))
        if (MenuKey(n) == key)
            canonical = n;
    if (canonical.empty())
        return false;
    request.CurveName = canonical;
    // Only names carrying " (driver only)" set DriverOnly; look-back names leave it false.
    request.DriverOnly = canonical.find(" (driver only)") != std::string::npos;
    request.ShowPhase = KindHasPhase(kind);
    // All references are reset first, so a reused request keeps no earlier binding.
    request.DriverRef = nullptr;
    request.PartRef = nullptr;
    request.PeqRef = nullptr;
    // The first word picks the target: "S2 (lookback)" gives "S2", looked up among drivers by
    // RefDes; a word starting with C, L or R is looked up among parts by letter and RefDes.
    const std::string word = canonical.substr(0, canonical.find(' '));
    if (word == "System")
        return true;
    if (word[0] == 'S') {
        for (auto& v : d.Drivers)
            if ("S" + std::to_string(v->RefDes) == word)
                request.DriverRef = v.get();
        return request.DriverRef != nullptr;
    }
    for (auto& p : d.Parts)
        if (PartLetter(p->PartType) + std::to_string(p->RefDes) == word)
            request.PartRef = p.get();
    return request.PartRef != nullptr;
}

} // namespace vorn

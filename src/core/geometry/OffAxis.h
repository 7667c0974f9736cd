// Off-axis FRD file sets: the program-wide table of sets, the scan of a set's folder, the rules
// a driver follows after its FRD file was loaded, and the response of a driver in a direction
// interpolated from its set.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/CpxMath.h"
#include "base/MessageSink.h"
#include "model/Driver.h"

namespace vorn {

/// One member's response on the standard grid (769 points, linear pressure).
struct OffAxisCurve {
    double Polar = 0.0;   ///< degrees, above 0 (the 0 point is the driver's own response)
    std::string FileName; ///< full path of the member file
    DataArray Re, Im;
};

/// The curves of one azimuth, sorted by polar angle, each angle once.
struct OffAxisPlane {
    double Azimuth = 0.0;  ///< degrees, 0 <= Azimuth < 360
    bool Mirrored = false; ///< a copy of a measured plane for a quadrant without measurements
    std::vector<OffAxisCurve> Curves;
};

/// Indices of OffAxisSet::Coverage: a loaded member inside a quadrant, or exactly on an axis.
enum OffAxisCoverage : int {
    cvInside0To90 = 0,
    cvInside90To180 = 1,
    cvInside180To270 = 2,
    cvInside270To360 = 3,
    cvAt0 = 4,
    cvAt180 = 5,
    cvAt90 = 6,
    cvAt270 = 7,
};

struct OffAxisSet {
    std::string Folder; ///< absolute folder of the set
    std::string Name;   ///< upper-cased set name
    int RefCount = 0;   ///< lookups that found or created the entry
    bool HasOnAxis = false;
    bool HasOffAxis = false;   ///< at least one member with an angle was loaded
    bool Axisymmetric = false; ///< one plane at azimuth 0 holds every curve
    std::array<bool, 8> Coverage{};
    std::vector<OffAxisPlane> Planes; ///< sorted by azimuth
};

/// The table of sets. Entries are never removed (indices stay valid) except by Reset.
class OffAxisTable {
public:
    /// Index of the set that `frdPath` belongs to, or -1 when no file of it exists. A known set
    /// gets its reference count raised and, unless `rescan`, is returned as it is; a new or
    /// rescanned set has its folder scanned and its members loaded (a member that cannot be
    /// loaded is dropped after its loader's message).
    int Lookup(const std::string& frdPath, bool rescan, MessageSink& sink);
    /// The set at `index`, or nullptr when the index names none.
    const OffAxisSet* At(int index) const;
    int Count() const { return static_cast<int>(sets_.size()); }
    void Reset() { sets_.clear(); }

private:
    std::vector<std::unique_ptr<OffAxisSet>> sets_;
};

/// The table that lives for the whole program run.
OffAxisTable& OffAxisSets();

/// OffAxisSets().Lookup(frdPath, rescan, sink).
int LookupOffAxisSet(const std::string& frdPath, bool rescan, MessageSink& sink);

/// Scans a set's folder into `set` (planes, flags; Folder and Name must be filled). False when
/// no file of the set exists. Mirrored planes are added for quadrants without measurements.
bool ScanOffAxisSet(OffAxisSet& set, MessageSink& sink);

/// True when `index` names a set of the program's table that has off-axis data.
bool OffAxisSetHasOffAxis(int index);

/// True when the geometric stage takes the driver's response from its set: OffAxisFromFile is
/// set and OffAxisIndex names a set with off-axis data.
bool DriverUsesOffAxisSet(const TDriver& drv);

/// After the driver's FRD file was loaded by the driver dialog (FrdFile non-empty): looks its set
/// up with a fresh folder scan. A set without off-axis data leaves the driver with OffAxisIndex
/// -42 and OffAxisFromFile false; a set without an on-axis member in addition clears FrdFile and
/// gives the default response (on `grid`). A file that belongs to no set (say, "woofer.txt")
/// keeps FrdFile with OffAxisIndex -42.
void ApplyOffAxisAfterFrdLoad(TDriver& drv, DataArray& grid, MessageSink& sink);

/// After a design load: a driver with an FrdFile gets the index of its set (scanned only when
/// the set is not yet known); OffAxisFromFile is cleared when the set has no off-axis data or
/// HilbertPhase is set. A driver without FrdFile gets OffAxisIndex -42, OffAxisFromFile false.
void ApplyOffAxisAfterDesignLoad(TDriver& drv, MessageSink& sink);

/// The driver's acoustic output at grid index n in the direction (theta, phi) (polar angle and
/// azimuth in degrees) at `distance` inches: its own FrdRe/FrdIm at theta 0, otherwise
/// interpolated over theta within each of the two planes around phi (theta beyond the last
/// curve takes the last curve) and linearly between the planes; then scaled by 39.37/distance,
/// multiplied by the terminal voltage VoltageRe/VoltageIm and delayed by
/// (distance - 39.37)/13543.28 s. The azimuth of the listening direction is turned by 180
/// degrees to meet the azimuths of the member names. Without a set with off-axis data the own
/// response is used; distance 0 applies neither scaling nor delay. 0 when n is outside the data.
Cpx OffAxisResponse(const TDriver& drv, int n, double distance, double theta, double phi);

} // namespace vorn

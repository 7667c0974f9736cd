/*
 * Finds, loads and samples off-axis FRD sets. A set is the group of files in one folder that
 * ClassifyOffAxisFile accepts for a set name. ScanOffAxisSet loads each off-axis member into a
 * plane per azimuth, with its curves sorted by polar angle, then fills unmeasured quadrants and
 * axes with mirrored copies. OffAxisTable, reached through the function-local static in
 * OffAxisSets, remembers scanned sets by folder and name and returns their indices, which drivers
 * keep in OffAxisIndex. OffAxisResponse interpolates a set at one grid point, by spline in polar
 * angle and linearly in azimuth between planes, then applies voltage, spreading and delay.
 */
#include "OffAxis.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/NumberFormat.h"
#include "dsp/DriverLoaders.h"
#include "dsp/FrdZma.h"
#include "dsp/Resample.h"
#include "geometry/OffAxisNames.h"

namespace fs = std::filesystem;

namespace vorn {

namespace {

/// Two polar angles closer than this are the same measurement direction.
constexpr double SameAngle = 1e-9;

/// Absolute, lexically normal folder of a path ("." when it names none).
std::string FolderOf(const std::string& frdPath) {
    // A bare file name has an empty parent and becomes ".". If absolute() fails, the relative
    // folder is kept. A trailing '/' is stripped (but a lone "/" is kept), so two spellings of the
    // same folder compare equal as table keys.
    fs::path folder = fs::path(frdPath).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    fs::path abs = fs::absolute(folder, ec);
    if (ec)
        abs = folder;
    std::string s = abs.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

struct Member {
    std::string UpperName; ///< sort key
    std::string Path;
    OffAxisMemberAngles Angles;
};

/// Every file of the folder that belongs to the set, in name order (upper case, then as
/// written, so that the order never depends on the file system).
std::vector<Member> ListMembers(const std::string& folder, const std::string& setName) {
    std::vector<Member> members;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // An iteration error ends the listing. Entries that are not regular files, or whose status
    // cannot be read, are skipped.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe) || fe)
            continue;
        const std::string name = it->path().filename().string();
        const OffAxisMemberAngles angles = ClassifyOffAxisFile(name, setName);
        if (angles.Kind != OffAxisMemberKind::NotMember)
            members.push_back(Member{UpperCase(name), it->path().string(), angles});
    }
    // Names equal when upper-cased, such as "A.frd" and "a.frd", are ordered by their full paths.
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
        return a.UpperName != b.UpperName ? a.UpperName < b.UpperName : a.Path < b.Path;
    });
    return members;
}

OffAxisPlane& PlaneAt(std::vector<OffAxisPlane>& planes, double azimuth, bool mirrored) {
    // Planes stay sorted by azimuth. A plane with exactly the same azimuth is returned as it is,
    // and its Mirrored flag is not changed.
    auto it = std::lower_bound(planes.begin(), planes.end(), azimuth,
                               [](const OffAxisPlane& p, double az) { return p.Azimuth < az; });
    if (it != planes.end() && it->Azimuth == azimuth)
        return *it;
    OffAxisPlane p;
    p.Azimuth = azimuth;
    p.Mirrored = mirrored;
    return *planes.insert(it, std::move(p));
}

/// Adds a curve at its polar angle; a second curve of the same angle is dropped.
void AddCurve(OffAxisPlane& plane, OffAxisCurve curve) {
    // The comparator does not treat a curve within 1e-9 as smaller, so lower_bound stops on a
    // near-equal curve and the next check finds it. The curve loaded first stays; since members
    // are sorted by name, that is the earlier name.
    auto it = std::lower_bound(
        plane.Curves.begin(), plane.Curves.end(), curve.Polar,
        [](const OffAxisCurve& c, double polar) { return c.Polar < polar - SameAngle; });
    if (it != plane.Curves.end() && std::fabs(it->Polar - curve.Polar) <= SameAngle)
        return;
    plane.Curves.insert(it, std::move(curve));
}

bool OnAxisLine(double az) {
    return az == 0.0 || az == 90.0 || az == 180.0 || az == 270.0;
}

int QuadrantOf(double az) {
    // Truncation gives 45 → 0, 135 → 1 and 315 → 3. It is used only for azimuths in 0..360 that
    // are not on an axis line.
    return static_cast<int>(az / 90.0);
}

int AxisFlag(double az) {
    // Any azimuth other than 0, 90 or 180 maps to the 270 flag, so it is called only with axis
    // azimuths.
    return az == 0.0 ? cvAt0 : az == 90.0 ? cvAt90 : az == 180.0 ? cvAt180 : cvAt270;
}

/// Mirror images of an azimuth: about the 90/270 line, about the 0/180 line, and the point
/// image (turned by 180 degrees).
double MirrorLeftRight(double az) {
    // 30 → 150 (quadrant 0 to 1); 200 → 340 (quadrant 2 to 3).
    return az <= 180.0 ? 180.0 - az : 540.0 - az;
}
double MirrorUpDown(double az) {
    // 30 → 330 (quadrant 0 to 3); 0 stays 0.
    return az == 0.0 ? 0.0 : 360.0 - az;
}
double MirrorThrough(double az) {
    // 30 → 210 and 210 → 30.
    return az < 180.0 ? az + 180.0 : az - 180.0;
}

double Normalised(double az) {
    return az >= 360.0 ? az - 360.0 : az;
}

void SetCoverage(OffAxisSet& set) {
    // Coverage holds quadrants 0..3 and the axis flags. It is set from the planes present, and
    // ScanOffAxisSet calls it before any mirror planes are added.
    set.Coverage.fill(false);
    for (const OffAxisPlane& p : set.Planes) {
        if (OnAxisLine(p.Azimuth))
            set.Coverage[AxisFlag(p.Azimuth)] = true;
        else
            set.Coverage[QuadrantOf(p.Azimuth)] = true;
    }
}

/// Fills quadrants and axes without measured planes with mirror copies of measured ones:
/// preferably the left-right image, then the up-down image, then the point image.
/// Copies only ever go where nothing was measured.
void AddMirrorPlanes(OffAxisSet& set) {
    // A copy is taken first because PlaneAt inserts into set.Planes. Iterating over set.Planes
    // itself could be invalidated by the inserts and would mix new copies into the sources.
    const std::vector<OffAxisPlane> measured = set.Planes;
    using Mirror = double (*)(double);
    const Mirror mirrors[3] = {MirrorLeftRight, MirrorUpDown, MirrorThrough};

    for (int q = 0; q < 4; ++q) {
        if (set.Coverage[q])
            continue;
        // The sources line up with the mirrors. For q = 0 they are 1 (left-right), 3 (up-down) and
        // 2 (opposite); for q = 2 they are 3, 1 and 0.
        const int sources[3] = {q ^ 1, 3 - q, (q + 2) % 4};
        for (int m = 0; m < 3; ++m) {
            if (!set.Coverage[sources[m]])
                continue;
            for (const OffAxisPlane& p : measured) {
                if (OnAxisLine(p.Azimuth) || QuadrantOf(p.Azimuth) != sources[m])
                    continue;
                OffAxisPlane& copy = PlaneAt(set.Planes, Normalised(mirrors[m](p.Azimuth)), true);
                copy.Curves = p.Curves;
            }
            // Only the first covered source is used. Coverage is not updated, so mirrored copies
            // never serve as sources for later quadrants.
            break;
        }
    }
    for (double axis : {0.0, 90.0, 180.0, 270.0}) {
        if (set.Coverage[AxisFlag(axis)])
            continue;
        for (Mirror mirror : mirrors) {
            const double from = Normalised(mirror(axis));
            // Mirrors that map an axis onto itself are skipped. For a missing 0 axis, left-right
            // gives 180, up-down gives 0 (skipped) and the point image gives 180.
            if (from == axis || !set.Coverage[AxisFlag(from)])
                continue;
            const auto src = std::find_if(measured.begin(), measured.end(),
                                          [&](const OffAxisPlane& p) { return p.Azimuth == from; });
            // A set Coverage flag for `from` means a measured plane has exactly that azimuth, so
            // the search finds it.
            PlaneAt(set.Planes, axis, true).Curves = src->Curves;
            break;
        }
    }
}

/// Value at theta of one plane's table: theta 0 is the driver's own response `own`, the
/// further points the plane's curves at grid index n.
Cpx PlaneValue(const OffAxisPlane& plane, size_t n, double theta, const Cpx& own) {
    const std::vector<OffAxisCurve>& curves = plane.Curves;
    // A plane with no curves gives the driver's own response at every angle.
    if (curves.empty())
        return own;
    const OffAxisCurve& last = curves.back();
    // Beyond the largest measured polar angle the last curve is held; there is no extrapolation.
    if (theta >= last.Polar)
        return Cpx{n < last.Re.size() ? last.Re[n] : 0.0, n < last.Im.size() ? last.Im[n] : 0.0};
    // thread_local buffers avoid a new allocation on every call. The first point (0, own) makes
    // the spline start at the driver's own response: curves at 15 and 30 with theta 20 are
    // interpolated through 0, 15 and 30.
    thread_local std::vector<double> xs, re, im;
    xs.assign(1, 0.0);
    re.assign(1, own.re);
    im.assign(1, own.im);
    for (const OffAxisCurve& c : curves) {
        xs.push_back(c.Polar);
        re.push_back(n < c.Re.size() ? c.Re[n] : 0.0);
        im.push_back(n < c.Im.size() ? c.Im[n] : 0.0);
    }
    return Cpx{SplineAt(xs, re, theta), SplineAt(xs, im, theta)};
}

/// Response of a set in the direction (theta, phi) with the member-name azimuths.
Cpx SetValue(const OffAxisSet& set, size_t n, double theta, double phi, const Cpx& own) {
    const std::vector<OffAxisPlane>& planes = set.Planes;
    // A single plane, as in an axisymmetric set, serves every phi.
    if (planes.size() == 1)
        return PlaneValue(planes[0], n, theta, own);
    const auto upper =
        std::upper_bound(planes.begin(), planes.end(), phi,
                         [](double az, const OffAxisPlane& p) { return az < p.Azimuth; });
    const OffAxisPlane *lo, *hi;
    double from, span;
    // A phi before the first or at/after the last azimuth is interpolated across the 0/360 seam.
    // With planes at 45 and 135 and phi = 10: lo = 135, hi = 45, span = 270, from = 235, t ≈ 0.87.
    if (upper == planes.begin() || upper == planes.end()) {
        lo = &planes.back();
        hi = &planes.front();
        span = hi->Azimuth + 360.0 - lo->Azimuth;
        from = phi >= lo->Azimuth ? phi - lo->Azimuth : phi + 360.0 - lo->Azimuth;
    } else {
        hi = &*upper;
        lo = &*(upper - 1);
        span = hi->Azimuth - lo->Azimuth;
        from = phi - lo->Azimuth;
    }
    const double t = span > 0.0 ? from / span : 0.0;
    const Cpx a = PlaneValue(*lo, n, theta, own);
    // When phi falls exactly on lo, the second plane is not evaluated.
    if (t <= 0.0)
        return a;
    const Cpx b = PlaneValue(*hi, n, theta, own);
    return Cpx{a.re + t * (b.re - a.re), a.im + t * (b.im - a.im)};
}

const DataArray& MemberGrid() {
    // Built once, on first use. OffAxisResponse takes its index bound and its frequencies from
    // this grid.
    static const DataArray grid = StandardFreqGrid();
    return grid;
}

} // namespace

bool ScanOffAxisSet(OffAxisSet& set, MessageSink& sink) {
    // Every result is reset first, so a rescan never keeps planes or flags from an earlier scan.
    set.Planes.clear();
    set.HasOnAxis = set.HasOffAxis = set.Axisymmetric = false;
    set.Coverage.fill(false);

    const std::vector<Member> members = ListMembers(set.Folder, set.Name);
    if (members.empty())
        return false;
    // Axisymmetric must be known before the second pass, because it decides the azimuth of every
    // curve placed there.
    for (const Member& m : members) {
        if (m.Angles.Kind == OffAxisMemberKind::OnAxis)
            set.HasOnAxis = true;
        else if (m.Angles.Kind == OffAxisMemberKind::Axisymmetric)
            set.Axisymmetric = true;
    }
    for (const Member& m : members) {
        // A member at polar angle 0 repeats the on-axis response that every plane starts with.
        if (m.Angles.Kind == OffAxisMemberKind::OnAxis || m.Angles.Polar <= 0.0)
            continue;
        OffAxisCurve curve;
        curve.Polar = m.Angles.Polar;
        curve.FileName = m.Path;
        DataArray grid;
        // A member that fails to load is skipped and the others still count. The loaded grid is
        // discarded.
        if (!LoadFrdRect(m.Path, grid, curve.Re, curve.Im, sink))
            continue;
        // In an axisymmetric set every curve goes on one plane at azimuth 0.
        const double azimuth = set.Axisymmetric ? 0.0 : m.Angles.Azimuth;
        AddCurve(PlaneAt(set.Planes, azimuth, false), std::move(curve));
        set.HasOffAxis = true;
    }
    SetCoverage(set);
    if (!set.Axisymmetric && !set.Planes.empty())
        AddMirrorPlanes(set);
    // The result is true even when no curve loaded; HasOffAxis then stays false.
    return true;
}

int OffAxisTable::Lookup(const std::string& frdPath, bool rescan, MessageSink& sink) {
    // A set is keyed by its normalised folder together with its set name.
    const std::string folder = FolderOf(frdPath);
    const std::string name = OffAxisSetName(frdPath);
    for (size_t i = 0; i < sets_.size(); ++i) {
        OffAxisSet& set = *sets_[i];
        if (set.Folder != folder || set.Name != name)
            continue;
        // RefCount grows on every lookup of a known set, including one whose rescan fails.
        ++set.RefCount;
        if (!rescan)
            return static_cast<int>(i);
        // A failed rescan returns -1 but leaves the set, now emptied, in the table.
        return ScanOffAxisSet(set, sink) ? static_cast<int>(i) : -1;
    }
    auto set = std::make_unique<OffAxisSet>();
    set->Folder = folder;
    set->Name = name;
    set->RefCount = 1;
    if (!ScanOffAxisSet(*set, sink))
        return -1; // nothing to remember: a later lookup scans again
    sets_.push_back(std::move(set));
    return static_cast<int>(sets_.size()) - 1;
}

const OffAxisSet* OffAxisTable::At(int index) const {
    // Any negative index, or one past the end, gives nullptr, so callers can pass a stored
    // OffAxisIndex without checking it first.
    if (index < 0 || index >= Count())
        return nullptr;
    return sets_[static_cast<size_t>(index)].get();
}

OffAxisTable& OffAxisSets() {
    // One table for the whole program, created on first use.
    static OffAxisTable table;
    return table;
}

int LookupOffAxisSet(const std::string& frdPath, bool rescan, MessageSink& sink) {
    return OffAxisSets().Lookup(frdPath, rescan, sink);
}

bool OffAxisSetHasOffAxis(int index) {
    const OffAxisSet* set = OffAxisSets().At(index);
    return set != nullptr && set->HasOffAxis;
}

bool DriverUsesOffAxisSet(const TDriver& drv) {
    return drv.OffAxisFromFile && drv.OffAxisIndex != NoOffAxisSet &&
           OffAxisSetHasOffAxis(drv.OffAxisIndex);
}

void ApplyOffAxisAfterFrdLoad(TDriver& drv, DataArray& grid, MessageSink& sink) {
    if (drv.FrdFile.empty()) {
        drv.OffAxisIndex = NoOffAxisSet;
        drv.OffAxisFromFile = false;
        return;
    }
    // After a fresh FRD load the set is rescanned, so new or changed member files are seen.
    const int index = LookupOffAxisSet(drv.FrdFile, true, sink);
    const OffAxisSet* set = OffAxisSets().At(index);
    if (set == nullptr) {
        drv.OffAxisIndex = NoOffAxisSet;
        drv.OffAxisFromFile = false;
        return;
    }
    drv.OffAxisIndex = index;
    // Without off-axis data the index is dropped as well, unlike after a design load, which keeps
    // it.
    if (!set->HasOffAxis) {
        drv.OffAxisFromFile = false;
        drv.OffAxisIndex = NoOffAxisSet;
    }
    // SetDefaultResponse replaces whatever the driver holds on `grid`.
    if (!set->HasOnAxis) {
        // An off-axis member is no driver response: the driver is left as without a file.
        drv.FrdFile.clear();
        drv.OffAxisFromFile = false;
        drv.OffAxisIndex = NoOffAxisSet;
        SetDefaultResponse(drv, grid);
    }
}

void ApplyOffAxisAfterDesignLoad(TDriver& drv, MessageSink& sink) {
    if (drv.FrdFile.empty()) {
        drv.OffAxisIndex = NoOffAxisSet;
        drv.OffAxisFromFile = false;
        return;
    }
    // No rescan: a known set is reused as scanned, and only a set not yet in the table is scanned.
    const int index = LookupOffAxisSet(drv.FrdFile, false, sink);
    const OffAxisSet* set = OffAxisSets().At(index);
    if (set == nullptr) {
        drv.OffAxisIndex = NoOffAxisSet;
        drv.OffAxisFromFile = false;
        return;
    }
    drv.OffAxisIndex = index;
    // The index is kept even without off-axis data. HilbertPhase also turns off use of the file
    // data.
    if (!set->HasOffAxis || drv.HilbertPhase)
        drv.OffAxisFromFile = false;
}

Cpx OffAxisResponse(const TDriver& drv, int n, double distance, double theta, double phi) {
    const DataArray& grid = MemberGrid();
    // An index outside the member grid gives zero.
    if (n < 0 || static_cast<size_t>(n) >= grid.size())
        return Cpx{};
    const size_t k = static_cast<size_t>(n);
    const Cpx own{k < drv.FrdRe.size() ? drv.FrdRe[k] : 0.0,
                  k < drv.FrdIm.size() ? drv.FrdIm[k] : 0.0};
    const Cpx volt{k < drv.VoltageRe.size() ? drv.VoltageRe[k] : 0.0,
                   k < drv.VoltageIm.size() ? drv.VoltageIm[k] : 0.0};

    Cpx r = own;
    const OffAxisSet* set = OffAxisSets().At(drv.OffAxisIndex);
    // theta of 0 or below is on axis, so the driver's own response is used without interpolation.
    if (set != nullptr && set->HasOffAxis && !set->Planes.empty() && theta > 0.0) {
        // The wrapped phi plus 180 is folded into 0..<360 to match the set's azimuths.
        double az = WrapTo(180.0, phi) + 180.0;
        if (az >= 360.0)
            az -= 360.0;
        r = SetValue(*set, k, theta, az, own);
    }
    // The set value, or the driver's own response, is scaled by the drive voltage at this grid
    // point.
    r = CpxMul(r, volt);
    // Distance 0 means no spreading and no delay, as with the piston path factor at d = 0.
    if (distance == 0.0)
        return r;
    // Spreading and delay as one factor, computed exactly as the piston path factor does so
    // that both forms of the direct and reflected terms agree.
    const double wave = TwoPi * grid[k] / SpeedOfSound;
    // Example: distance 78.74 gives scale 0.5.
    const double scale = 39.37 / distance, phase = -wave * (distance - 39.37);
    return CpxMul(r, Cpx{scale * std::cos(phase), scale * std::sin(phase)});
}

} // namespace vorn

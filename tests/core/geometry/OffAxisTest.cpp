/*
 * Tests off-axis measurement sets: parsing of the '@' angle suffix in file names, and grouping of
 * an on-axis FRD file with its members from the same folder into planes of curves. It also covers
 * the shared OffAxisSets registry and its reference counts, the driver hooks run after an FRD or
 * design load, and OffAxisResponse interpolation. The fixture writes flat FRD files into a scratch
 * folder, so each member's level at any frequency bin is known and can be checked through Linear.
 * Because the registry is global, every fixture test clears it before and after running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/MessageSink.h"
#include "core/geometry/GeoTestUtil.h"
#include "dsp/DriverLoaders.h"
#include "geometry/OffAxis.h"
#include "geometry/OffAxisNames.h"

using namespace vorn;
using vorn::test::FlatFrd;
using vorn::test::Linear;
using vorn::test::ScratchDir;

namespace {

using K = OffAxisMemberKind;

// One row of the suffix table; Polar and Azimuth are compared only when Kind is not NotMember.
struct SuffixCase {
    const char* Suffix;
    K Kind;
    double Polar;
    double Azimuth;
};

// Polar angle of projected angles 30 and 15: arccos(1 / sqrt(1 + tan²30 + tan²15)).
const double Polar30And15 =
    std::acos(1.0 / std::sqrt(1.0 + 1.0 / 3.0 + std::pow(std::tan(15.0 * RadPerDeg), 2))) *
    DegPerRad;

// A plain angle makes an axisymmetric member and its sign is dropped. H or V makes a projected
// member whose sign picks azimuth 0 or 180, 90 or 270, and two components combine into one
// direction, as in Polar30And15. Rejected forms include a space right after '@', angles above 90,
// a sign or double space before the second component, a repeated or missing letter, a trailing
// space and exponent notation.
TEST(OffAxisNames, SuffixGrammar) {
    const SuffixCase cases[] = {
        {"", K::OnAxis, 0, 0},
        {"@30", K::Axisymmetric, 30, 0},
        {"@-30", K::Axisymmetric, 30, 0},
        {"@+22.5", K::Axisymmetric, 22.5, 0},
        {"@30.", K::Axisymmetric, 30, 0},
        {"@.5", K::Axisymmetric, 0.5, 0},
        {"@30H", K::Projected, 30, 0},
        {"@-30H", K::Projected, 30, 180},
        {"@30V", K::Projected, 30, 90},
        {"@-30V", K::Projected, 30, 270},
        {"@90H", K::Projected, 90, 0},
        {"@-90V", K::Projected, 90, 270},
        // atan2(tan 15, tan 30) = 24.9 degrees, rounded to 24; atan2(tan 30, tan 15) = 65.1 -> 66.
        {"@30H15V", K::Projected, Polar30And15, 24},
        {"@30H 15V", K::Projected, Polar30And15, 24},
        {"@30V 15H", K::Projected, Polar30And15, 66},
        {"@30V15H", K::Projected, Polar30And15, 66},
        {"@-30H15V", K::Projected, Polar30And15, 156},
        {"@30H0V", K::Projected, 30, 0},
        {"@30Q", K::NotMember, 0, 0},
        {"@", K::NotMember, 0, 0},
        {"@H", K::NotMember, 0, 0},
        {"@-H", K::NotMember, 0, 0},
        {"@ 30H", K::NotMember, 0, 0},
        {"@91H", K::NotMember, 0, 0},
        {"@-90.5", K::NotMember, 0, 0},
        {"@1.2.3H", K::NotMember, 0, 0},
        {"@30H-15V", K::NotMember, 0, 0},
        {"@30H+15V", K::NotMember, 0, 0},
        {"@30H  15V", K::NotMember, 0, 0},
        {"@30H15H", K::NotMember, 0, 0},
        {"@30H15", K::NotMember, 0, 0},
        {"@30H15V ", K::NotMember, 0, 0},
        {"@30HV", K::NotMember, 0, 0},
        {"@30H95V", K::NotMember, 0, 0},
        {"@30@15", K::NotMember, 0, 0},
        {"X", K::NotMember, 0, 0},
        {"@1e1H", K::NotMember, 0, 0},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(c.Suffix);
        const OffAxisMemberAngles a = ParseOffAxisSuffix(c.Suffix);
        EXPECT_EQ(a.Kind, c.Kind);
        if (c.Kind == K::NotMember)
            continue;
        // Polar comes from trigonometry and is compared with a tolerance, while Azimuth is
        // expected as an exact whole number.
        EXPECT_NEAR(a.Polar, c.Polar, 1e-9);
        EXPECT_EQ(a.Azimuth, c.Azimuth);
    }
}

// A member must start with the set name (letters in any case), continue only with a valid suffix,
// and end in .frd (in any case). Other extensions, no extension, a second extension, and a longer
// or shorter base name are all rejected.
TEST(OffAxisNames, FileNamesAndSetNames) {
    EXPECT_EQ(ClassifyOffAxisFile("WOOFER.frd", "WOOFER").Kind, K::OnAxis);
    EXPECT_EQ(ClassifyOffAxisFile("woofer@30h.FRD", "WOOFER").Kind, K::Projected);
    EXPECT_EQ(ClassifyOffAxisFile("WOOFER@30H.txt", "WOOFER").Kind, K::NotMember);
    EXPECT_EQ(ClassifyOffAxisFile("WOOFER@30Q.frd", "WOOFER").Kind, K::NotMember);
    EXPECT_EQ(ClassifyOffAxisFile("WOOFERX.frd", "WOOFER").Kind, K::NotMember);
    EXPECT_EQ(ClassifyOffAxisFile("WOOFER@30H", "WOOFER").Kind, K::NotMember);
    EXPECT_EQ(ClassifyOffAxisFile("WOOFER@30H.frd.bak", "WOOFER").Kind, K::NotMember);
    EXPECT_EQ(ClassifyOffAxisFile("TWEETER@30H.frd", "WOOFER").Kind, K::NotMember);
    EXPECT_EQ(ClassifyOffAxisFile("WOO.frd", "WOOFER").Kind, K::NotMember);

    // The set name is the base name upper-cased, without folder, '.frd' or '@' suffix; a dot
    // inside the base name, as in MID.V2, stays.
    EXPECT_EQ(OffAxisSetName("/data/woofer@30h.frd"), "WOOFER");
    EXPECT_EQ(OffAxisSetName("/data/Woofer165.frd"), "WOOFER165");
    EXPECT_EQ(OffAxisSetName("mid.v2@15V.frd"), "MID.V2");
}

// Each test gets a fresh scratch folder, a sink that records messages, and the standard frequency
// grid, whose size sets the length of every driver array and curve.
struct OffAxisSetTest : ::testing::Test {
    ScratchDir dir;
    CollectingSink sink;
    DataArray grid = StandardFreqGrid();

    // OffAxisSets is shared process state. Resetting on both sides keeps set indices starting at
    // 0, which LookupReusesEntriesAndRescansOnlyWhenAsked relies on, and stops reference counts
    // leaking between tests.
    void SetUp() override { OffAxisSets().Reset(); }
    void TearDown() override { OffAxisSets().Reset(); }

    std::string Flat(const std::string& name, double db, double deg = 0.0) {
        return dir.Write(name, FlatFrd(db, deg));
    }
    // Looks a set up without rescanning the folder. A failed lookup is reported through EXPECT_GE
    // and a static empty set is returned, so the test carries on with failing checks instead of
    // dereferencing a null pointer.
    const OffAxisSet& SetOf(const std::string& path) {
        const int index = LookupOffAxisSet(path, false, sink);
        EXPECT_GE(index, 0);
        const OffAxisSet* set = OffAxisSets().At(index);
        static const OffAxisSet none;
        return set ? *set : none;
    }
    /// A driver with a flat own response at `db` and terminal voltage 1.
    TDriver FlatDriver(double db) {
        // The response is multiplied by the voltage per bin (see
        // ResponseAtZeroPolarAngleIsTheDriversOwn), so all four arrays must cover the whole grid.
        TDriver d;
        d.FrdRe.assign(grid.size(), Linear(db));
        d.FrdIm.assign(grid.size(), 0.0);
        d.VoltageRe.assign(grid.size(), 1.0);
        d.VoltageIm.assign(grid.size(), 0.0);
        return d;
    }
};

// These two helpers flatten a set into its plane azimuths and a plane into its curve polar angles,
// in stored order, so one vector comparison checks both content and sorting.
std::vector<double> Azimuths(const OffAxisSet& set) {
    std::vector<double> r;
    for (const OffAxisPlane& p : set.Planes)
        r.push_back(p.Azimuth);
    return r;
}

std::vector<double> Polars(const OffAxisPlane& plane) {
    std::vector<double> r;
    for (const OffAxisCurve& c : plane.Curves)
        r.push_back(c.Polar);
    return r;
}

// An on-axis file with no members still registers a set (HasOnAxis, no planes), but the driver is
// detached from it. Its index is cleared and OffAxisFromFile turned off, while the file name and
// own response stay as loaded and no message is written.
TEST_F(OffAxisSetTest, LoneFileHasNoOffAxisDataAndKeepsItsName) {
    const std::string path = Flat("WOOFER.frd", 80);
    TDriver d = FlatDriver(80);
    d.FrdFile = path;
    d.OffAxisFromFile = true;
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    EXPECT_EQ(d.FrdFile, path);
    EXPECT_EQ(d.OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(d.OffAxisFromFile);
    EXPECT_EQ(d.FrdRe[100], Linear(80));

    const OffAxisSet& set = SetOf(path);
    EXPECT_TRUE(set.HasOnAxis);
    EXPECT_FALSE(set.HasOffAxis);
    EXPECT_TRUE(set.Planes.empty());
    EXPECT_TRUE(sink.Messages.empty());
}

// Members at 15H and 30H form the plane at azimuth 0, with curves sorted by polar angle, and 30V
// forms the plane at 90. Both are mirrored to 180 and 270 because nothing was measured there.
// Files with the wrong extension, an unknown suffix or another base name, and folders, are left
// out.
TEST_F(OffAxisSetTest, HorizontalAndVerticalMembersGiveMeasuredAndMirroredPlanes) {
    const std::string path = Flat("WOOFER.frd", 80);
    Flat("WOOFER@15H.frd", 78);
    Flat("woofer@30h.FRD", 75); // letter case does not matter
    Flat("WOOFER@30V.frd", 72);
    Flat("WOOFER@30H.txt", 10); // not members
    Flat("WOOFER@30Q.frd", 10);
    Flat("WOOFERX@30V.frd", 10);
    // A directory whose name parses as a member must be skipped, or plane 0 would gain a 45 degree
    // curve.
    std::filesystem::create_directory(dir.Folder() / "WOOFER@45H.frd"); // a folder, not a file

    TDriver d = FlatDriver(80);
    d.FrdFile = path;
    d.OffAxisFromFile = true;
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    ASSERT_GE(d.OffAxisIndex, 0);
    EXPECT_TRUE(d.OffAxisFromFile);
    EXPECT_EQ(d.FrdFile, path);
    EXPECT_TRUE(DriverUsesOffAxisSet(d));

    const OffAxisSet& set = *OffAxisSets().At(d.OffAxisIndex);
    EXPECT_TRUE(set.HasOnAxis);
    EXPECT_TRUE(set.HasOffAxis);
    EXPECT_FALSE(set.Axisymmetric);
    EXPECT_EQ(Azimuths(set), (std::vector<double>{0, 90, 180, 270}));
    EXPECT_FALSE(set.Planes[0].Mirrored);
    EXPECT_FALSE(set.Planes[1].Mirrored);
    EXPECT_TRUE(set.Planes[2].Mirrored);
    EXPECT_TRUE(set.Planes[3].Mirrored);
    EXPECT_EQ(Polars(set.Planes[0]), (std::vector<double>{15, 30}));
    EXPECT_EQ(Polars(set.Planes[1]), (std::vector<double>{30}));
    EXPECT_EQ(Polars(set.Planes[2]), (std::vector<double>{15, 30}));
    EXPECT_EQ(Polars(set.Planes[3]), (std::vector<double>{30}));
    EXPECT_NEAR(set.Planes[0].Curves[1].Re[400], Linear(75), 1e-9 * Linear(75));
    EXPECT_NEAR(set.Planes[3].Curves[0].Re[400], Linear(72), 1e-9 * Linear(72));
    // The eight coverage flags: only the two measured axes.
    std::array<bool, 8> expected{};
    // Coverage marks only measured directions; the mirrored planes at 180 and 270 set no flag.
    expected[cvAt0] = expected[cvAt90] = true;
    EXPECT_EQ(set.Coverage, expected);
    EXPECT_TRUE(sink.Messages.empty());
}

// The left-right image of 24 would land on 156 and that of 0 on 180. Both are measured, so those
// curves stay and only the up-down images 204 and 336 are added.
TEST_F(OffAxisSetTest, MirrorCopiesFillEmptyQuadrantsButNeverReplaceMeasuredPlanes) {
    Flat("W.frd", 80);
    Flat("W@30H15V.frd", 70);  // azimuth 24, quadrant 1
    Flat("W@-30H15V.frd", 60); // azimuth 156, where the left-right image of 24 would go
    Flat("W@30H.frd", 74);     // azimuth 0
    Flat("W@-20H.frd", 64);    // azimuth 180, where the image of 0 would go
    const OffAxisSet& set = SetOf(dir.Path("W.frd"));
    // Quadrant 3 takes the up-down image of 156, quadrant 4 that of 24; 90 and 270 have no
    // measured image.
    EXPECT_EQ(Azimuths(set), (std::vector<double>{0, 24, 156, 180, 204, 336}));
    for (const OffAxisPlane& p : set.Planes) {
        SCOPED_TRACE(p.Azimuth);
        const bool copy = p.Azimuth == 204 || p.Azimuth == 336;
        EXPECT_EQ(p.Mirrored, copy);
    }
    // Reads the first curve of a plane at bin 300; every member is flat, so any bin gives its
    // level.
    auto level = [&](size_t plane) { return set.Planes[plane].Curves[0].Re[300]; };
    EXPECT_NEAR(level(2), Linear(60), 1e-9); // measured 156 kept
    EXPECT_NEAR(level(3), Linear(64), 1e-9); // measured 180 kept, polar 20 only
    EXPECT_EQ(Polars(set.Planes[3]), (std::vector<double>{20}));
    EXPECT_NEAR(level(4), Linear(60), 1e-9); // 204 = up-down image of 156
    EXPECT_NEAR(level(5), Linear(70), 1e-9); // 336 = up-down image of 24
}

// Azimuths 24 and 66 lie in one quadrant, so each gets three images at 180 - a, 180 + a and 360 -
// a: 156, 204 and 336, and 114, 246 and 294. Plane 7 (336) therefore carries the 70 dB of the 24
// member, and plane 2 (114) the 66 dB of the 66 member.
TEST_F(OffAxisSetTest, SingleQuadrantIsMirroredIntoTheOtherThree) {
    Flat("W.frd", 80);
    Flat("W@30H15V.frd", 70);
    Flat("W@30V 15H.frd", 66);
    const OffAxisSet& set = SetOf(dir.Path("W.frd"));
    EXPECT_EQ(Azimuths(set), (std::vector<double>{24, 66, 114, 156, 204, 246, 294, 336}));
    EXPECT_FALSE(set.Planes[0].Mirrored);
    EXPECT_FALSE(set.Planes[1].Mirrored);
    EXPECT_NEAR(set.Planes[0].Curves[0].Polar, Polar30And15, 1e-9);
    EXPECT_NEAR(set.Planes[7].Curves[0].Re[0], Linear(70), 1e-9);
    EXPECT_NEAR(set.Planes[2].Curves[0].Re[0], Linear(66), 1e-9);
}

// Plain-angle members all go into one plane at azimuth 0, with their sign dropped (-60 becomes 60)
// and the curves sorted by polar angle.
TEST_F(OffAxisSetTest, AxisymmetricSetHasOnePlane) {
    Flat("T.frd", 90);
    Flat("T@20.frd", 88);
    Flat("T@-60.frd", 80);
    Flat("T@40.frd", 85);
    Flat("T@0.frd", 50); // repeats the on-axis direction: not a curve
    const OffAxisSet& set = SetOf(dir.Path("T.frd"));
    EXPECT_TRUE(set.Axisymmetric);
    EXPECT_TRUE(set.HasOffAxis);
    ASSERT_EQ(set.Planes.size(), 1u);
    EXPECT_EQ(set.Planes[0].Azimuth, 0.0);
    EXPECT_EQ(Polars(set.Planes[0]), (std::vector<double>{20, 40, 60}));
}

// Choosing a member as the driver's file registers its set with HasOnAxis false. The driver still
// drops both the file and the set, so its response reverts to the default even though
// LoadDriverFrd succeeded.
TEST_F(OffAxisSetTest, OffAxisMemberWithoutOnAxisFileLeavesTheDriverWithoutFile) {
    const std::string path = Flat("WOOFER@30H.frd", 74);
    Flat("WOOFER@15H.frd", 77);
    TDriver d;
    ASSERT_TRUE(LoadDriverFrd(d, path, grid, sink));
    d.FrdFile = path;
    d.OffAxisFromFile = true;
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    EXPECT_TRUE(d.FrdFile.empty());
    EXPECT_EQ(d.OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(d.OffAxisFromFile);
    EXPECT_EQ(d.FrdRe, DataArray(grid.size(), 10000.0)); // the default response, as without file
    const OffAxisSet& set = SetOf(path);
    EXPECT_FALSE(set.HasOnAxis);
    EXPECT_TRUE(set.HasOffAxis);
}

// A file without .frd never forms a set: the lookup returns -1 and registers nothing. The hook
// clears the stale index 3 and the flag but keeps the name.
TEST_F(OffAxisSetTest, FileOutsideAnySetKeepsItsNameWithoutSet) {
    const std::string path = Flat("woofer.txt", 80);
    TDriver d = FlatDriver(80);
    d.FrdFile = path;
    d.OffAxisFromFile = true;
    d.OffAxisIndex = 3;
    EXPECT_EQ(LookupOffAxisSet(path, true, sink), -1);
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    EXPECT_EQ(d.FrdFile, path);
    EXPECT_EQ(d.OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(d.OffAxisFromFile);
    EXPECT_EQ(OffAxisSets().Count(), 0);
    // A path in a folder that does not exist also gives -1.
    EXPECT_EQ(LookupOffAxisSet(dir.Path("missing/none.frd"), false, sink), -1);
}

// A lookup of a set already in the registry returns its index and adds one reference, whether or
// not it rescans. A new member file appears only after a lookup with rescan true.
TEST_F(OffAxisSetTest, LookupReusesEntriesAndRescansOnlyWhenAsked) {
    const std::string path = Flat("WOOFER.frd", 80);
    Flat("WOOFER@30H.frd", 74);
    const int first = LookupOffAxisSet(path, true, sink);
    ASSERT_EQ(first, 0);
    // Another spelling of the same set: an off-axis member in the same folder.
    EXPECT_EQ(LookupOffAxisSet(dir.Path("./woofer@30h.frd"), false, sink), first);
    EXPECT_EQ(OffAxisSets().At(first)->RefCount, 2);

    Flat("WOOFER@60H.frd", 68);
    // Without rescan the new 60H file stays invisible.
    EXPECT_EQ(LookupOffAxisSet(path, false, sink), first);
    EXPECT_EQ(Polars(OffAxisSets().At(first)->Planes[0]), (std::vector<double>{30}));
    EXPECT_EQ(LookupOffAxisSet(path, true, sink), first);
    EXPECT_EQ(Polars(OffAxisSets().At(first)->Planes[0]), (std::vector<double>{30, 60}));
    // Four lookups so far, so four references.
    EXPECT_EQ(OffAxisSets().At(first)->RefCount, 4);

    // A different base name makes a second entry at the next index.
    EXPECT_EQ(LookupOffAxisSet(Flat("TWEETER.frd", 90), false, sink), 1);
    EXPECT_EQ(OffAxisSets().Count(), 2);
}

// A member that fails to load is left out of its plane while the others load. The failure is
// reported through the sink with that file's path.
TEST_F(OffAxisSetTest, MemberThatFailsToLoadIsDropped) {
    const std::string path = Flat("WOOFER.frd", 80);
    Flat("WOOFER@30H.frd", 74);
    const std::string broken = dir.Write("WOOFER@60H.frd", "garbage\nmore garbage\n");
    const OffAxisSet& set = SetOf(path);
    EXPECT_TRUE(set.HasOffAxis);
    EXPECT_EQ(Polars(set.Planes[0]), (std::vector<double>{30}));
    ASSERT_FALSE(sink.Messages.empty());
    EXPECT_EQ(sink.Messages.back(), "File Load error: " + broken);
}

// The design-load hook takes no grid and only rebuilds set links. With no file, the stale index is
// cleared; a file without members gets an index but not OffAxisFromFile; a file with members keeps
// both.
TEST_F(OffAxisSetTest, DesignLoadRules) {
    const std::string lone = Flat("SOLO.frd", 80);
    const std::string woofer = Flat("WOOFER.frd", 80);
    Flat("WOOFER@30H.frd", 74);

    TDriver none;
    none.OffAxisFromFile = true;
    none.OffAxisIndex = 2;
    ApplyOffAxisAfterDesignLoad(none, sink);
    EXPECT_EQ(none.OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(none.OffAxisFromFile);

    TDriver solo;
    solo.FrdFile = lone;
    solo.OffAxisFromFile = true;
    ApplyOffAxisAfterDesignLoad(solo, sink);
    EXPECT_GE(solo.OffAxisIndex, 0); // the set is known, it only has no off-axis data
    EXPECT_FALSE(solo.OffAxisFromFile);
    EXPECT_FALSE(DriverUsesOffAxisSet(solo));

    TDriver w;
    w.FrdFile = woofer;
    w.OffAxisFromFile = true;
    ApplyOffAxisAfterDesignLoad(w, sink);
    EXPECT_TRUE(w.OffAxisFromFile);
    EXPECT_TRUE(DriverUsesOffAxisSet(w));

    // A driver with Hilbert-derived phase still shares the set index, but its OffAxisFromFile is
    // turned off.
    TDriver derived;
    derived.FrdFile = woofer;
    derived.OffAxisFromFile = true;
    derived.HilbertPhase = true;
    ApplyOffAxisAfterDesignLoad(derived, sink);
    EXPECT_EQ(derived.OffAxisIndex, w.OffAxisIndex);
    EXPECT_FALSE(derived.OffAxisFromFile);

    // A file that no longer exists leaves the driver with no set.
    TDriver gone;
    gone.FrdFile = dir.Path("GONE.frd");
    gone.OffAxisFromFile = true;
    ApplyOffAxisAfterDesignLoad(gone, sink);
    EXPECT_EQ(gone.OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(gone.OffAxisFromFile);
}

// At polar angle 0 the result must equal the driver's own response times its terminal voltage, bit
// for bit, for any azimuth, even though the members carry other levels and phases. The own
// response varies per bin, so reading a wrong bin would show.
TEST_F(OffAxisSetTest, ResponseAtZeroPolarAngleIsTheDriversOwn) {
    const std::string path = Flat("WOOFER.frd", 80);
    Flat("WOOFER@15H.frd", 40, 90);
    Flat("WOOFER@30V.frd", 30, -45);
    TDriver d = FlatDriver(80);
    for (size_t n = 0; n < grid.size(); ++n) {
        d.FrdRe[n] = 1000.0 + n;
        d.FrdIm[n] = -300.0 + 0.5 * n;
        d.VoltageRe[n] = 0.25 + 0.001 * n;
        d.VoltageIm[n] = -0.1;
    }
    d.FrdFile = path;
    d.OffAxisFromFile = true;
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    ASSERT_TRUE(DriverUsesOffAxisSet(d));
    for (int n : {0, 200, 460, 768}) {
        for (double phi : {0.0, 90.0, 217.0}) {
            const Cpx r = OffAxisResponse(d, n, 39.37, 0.0, phi);
            const Cpx e = CpxMul(Cpx{d.FrdRe[n], d.FrdIm[n]}, Cpx{d.VoltageRe[n], d.VoltageIm[n]});
            EXPECT_EQ(r.re, e.re);
            EXPECT_EQ(r.im, e.im);
        }
    }
    // Bins outside the grid, here -1 and 769, give a zero response.
    EXPECT_EQ(OffAxisResponse(d, -1, 39.37, 0, 0).re, 0.0);
    EXPECT_EQ(OffAxisResponse(d, 769, 39.37, 0, 0).re, 0.0);
}

// Members lie at azimuth 0 (30H, 60H), 90 (30V) and 180 (-30H), plus the mirror of 90 at 270. The
// cases show listening azimuth a meeting member azimuth a + 180 modulo 360: 180 to 0, 0 to 180,
// -90 and 270 to 90, -135 to 45, and 135 to 315.
TEST_F(OffAxisSetTest, ResponseInterpolatesOverPolarAngleAndBetweenPlanes) {
    const std::string path = Flat("WOOFER.frd", 80);
    Flat("WOOFER@30H.frd", 74);
    Flat("WOOFER@60H.frd", 68);
    Flat("WOOFER@30V.frd", 70);
    Flat("WOOFER@-30H.frd", 60);
    TDriver d = FlatDriver(80);
    d.FrdFile = path;
    d.OffAxisFromFile = true;
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    // Every curve is flat with zero phase and distance 39.37 applies neither scaling nor delay, so
    // the real part equals the interpolated level; the tolerance scales with the largest level.
    const int n = 500;
    const double tol = 1e-9 * Linear(80);
    // The listening azimuth 180 meets the member azimuth 0 ("@30H"), azimuth -90 meets 90 ("@30V").
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 30, 180).re, Linear(74), tol);
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 30, 0).re, Linear(60), tol);
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 60, -180).re, Linear(68), tol);
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 30, -90).re, Linear(70), tol);
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 30, 270).re, Linear(70), tol);
    // Beyond the last curve of a plane the last curve holds.
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 80, 180).re, Linear(68), tol);
    // Between the curves of one plane: the constrained spline stays within its neighbours.
    const double mid = OffAxisResponse(d, n, 39.37, 45, 180).re;
    EXPECT_LT(mid, Linear(74));
    EXPECT_GT(mid, Linear(68));
    // Halfway between the planes at 0 and 90 (listening azimuth -135): their mean.
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 30, -135).re, 0.5 * (Linear(74) + Linear(70)), tol);
    // Between 270 (mirror of 90) and 0 across the wrap (listening azimuth 135 -> 315).
    EXPECT_NEAR(OffAxisResponse(d, n, 39.37, 30, 135).re, 0.5 * (Linear(74) + Linear(70)), tol);

    // Distance: 39.37/d and the delay of the extra path.
    const Cpx far = OffAxisResponse(d, n, 78.74, 30, 180);
    // Doubling the distance to 78.74 halves the level and delays by the extra 39.37 of path: -360
    // · f · 39.37 / SpeedOfSound degrees, converted to radians for cos and sin.
    const double f = grid[n];
    const double phase = -360.0 * f * 39.37 / SpeedOfSound * RadPerDeg;
    EXPECT_NEAR(far.re, 0.5 * Linear(74) * std::cos(phase), tol);
    EXPECT_NEAR(far.im, 0.5 * Linear(74) * std::sin(phase), tol);
    // Distance 0: neither scaling nor delay.
    EXPECT_NEAR(OffAxisResponse(d, n, 0.0, 30, 180).re, Linear(74), tol);
    // Terminal voltage multiplies the result.
    d.VoltageRe[n] = 0.0;
    d.VoltageIm[n] = 2.0;
    const Cpx v = OffAxisResponse(d, n, 39.37, 30, 180);
    EXPECT_NEAR(v.re, 0.0, tol);
    EXPECT_NEAR(v.im, 2.0 * Linear(74), tol);
}

// Uses the example Woofer165 files from the source tree, whose members give one plane at 0 with
// curves at 15 to 60 and its mirror at 180. Polar 45 on either plane must return the @45H member
// as read by LoadFrdRect, so a measured curve passes through interpolation unchanged.
TEST_F(OffAxisSetTest, ExampleWooferSetReproducesItsMembers) {
    const std::filesystem::path data = std::filesystem::path(VORN_SOURCE_DIR) / "examples/data";
    TDriver d;
    const std::string path = (data / "Woofer165.frd").string();
    ASSERT_TRUE(LoadDriverFrd(d, path, grid, sink));
    d.FrdFile = path;
    d.VoltageRe.assign(grid.size(), 1.0);
    d.VoltageIm.assign(grid.size(), 0.0);
    d.OffAxisFromFile = true;
    ApplyOffAxisAfterFrdLoad(d, grid, sink);
    ASSERT_TRUE(DriverUsesOffAxisSet(d));
    const OffAxisSet& set = *OffAxisSets().At(d.OffAxisIndex);
    EXPECT_EQ(Azimuths(set), (std::vector<double>{0, 180}));
    EXPECT_TRUE(set.Planes[1].Mirrored);
    EXPECT_EQ(Polars(set.Planes[0]), (std::vector<double>{15, 30, 45, 60}));

    DataArray g, re, im;
    ASSERT_TRUE(LoadFrdRect((data / "Woofer165@45H.frd").string(), g, re, im, sink));
    // Every 37th bin from 300 up to the last one, 768. The small absolute term covers bins where a
    // component is near zero.
    for (int n = 300; n < 769; n += 37) {
        for (double phi : {180.0, 0.0}) { // the measured plane and its mirror image
            const Cpx r = OffAxisResponse(d, n, 39.37, 45, phi);
            EXPECT_NEAR(r.re, re[n], 1e-9 * std::fabs(re[n]) + 1e-12);
            EXPECT_NEAR(r.im, im[n], 1e-9 * std::fabs(im[n]) + 1e-12);
        }
    }
    EXPECT_TRUE(sink.Messages.empty());
}

} // namespace

/*
 * Turns each driver's solved response into GeoOutput. RunGeometricStage decides, on each
 * recalculation, whether to copy the solve output straight through, to do nothing because nothing
 * changed, or to call ComputeGeoOutput for every driver on the shared frequency grid. At each grid
 * point ComputeGeoOutput adds a direct term and one term per enabled boundary, then may rotate the
 * phase for the microphone distance. Both terms come either from the driver's off-axis set through
 * OffAxisResponse, or from the source response times a piston path factor built on the Bessel
 * approximations defined here.
 */
#include "GeoModel.h"

#include <algorithm>
#include <cmath>

#include "dsp/FrdZma.h"
#include "geometry/OffAxis.h"
#include "geometry/SurfaceResponse.h"

namespace vorn {

namespace {

/// Abramowitz and Stegun 9.4.4: J1(x)/x for |x| <= 3.
double J1OverXSmall(double x) {
    // y = (x/3)^2, and the polynomial in y gives J1(x)/x directly. At x = 0 it returns 0.5, which
    // makes the piston directivity exactly 1 on axis.
    const double y = (x / 3.0) * (x / 3.0);
    return 0.5 +
           y * (-0.56249985 +
                y * (0.21093573 +
                     y * (-0.03954289 + y * (0.00443319 + y * (-0.00031761 + y * 0.00001109)))));
}

/// Abramowitz and Stegun 9.4.6: J1(x) for x > 3.
double J1Large(double x) {
    // z = 3/x. f1 is the amplitude and theta1 the phase of the asymptotic form J1 ≈
    // f1·cos(theta1)/sqrt(x). This holds only for x > 3, so callers pass |x|.
    const double z = 3.0 / x;
    const double f1 =
        0.79788456 +
        z * (0.00000156 +
             z * (0.01659667 +
                  z * (0.00017105 + z * (-0.00249511 + z * (0.00113653 + z * -0.00020033)))));
    const double theta1 =
        x - 2.35619449 +
        z * (0.12499612 +
             z * (0.00005650 +
                  z * (-0.00637879 + z * (0.00074348 + z * (0.00079824 + z * -0.00029166)))));
    return f1 * std::cos(theta1) / std::sqrt(x);
}

Cpx At(const DataArray& re, const DataArray& im, size_t n) {
    // An index past the end of either array reads as 0, so shorter solve arrays give zero instead
    // of going out of range.
    return Cpx{n < re.size() ? re[n] : 0.0, n < im.size() ? im[n] : 0.0};
}

/// The enabled surfaces in the order their terms are added.
struct SurfaceSwitch {
    int Surface;
    bool TBaffle::*On;
};
// The table order fixes the order in which the surface terms are added: floor, ceiling, left wall,
// right wall. The member pointer selects the matching switch of the baffle.
constexpr SurfaceSwitch Surfaces[4] = {{sfFloor, &TBaffle::FloorOn},
                                       {sfCeiling, &TBaffle::CeilingOn},
                                       {sfLeftWall, &TBaffle::LeftWallOn},
                                       {sfRightWall, &TBaffle::RightWallOn}};

} // namespace

double BesselJ1(double x) {
    const double ax = std::fabs(x);
    if (ax <= 3.0)
        return x * J1OverXSmall(x);
    const double j = J1Large(ax);
    return x < 0.0 ? -j : j;
}

double PistonDirectivity(double x) {
    const double ax = std::fabs(x);
    // The directivity is even, so only |x| is used. At x = 0 the result is 2·0.5 = 1.
    if (ax <= 3.0)
        return 2.0 * J1OverXSmall(ax);
    return 2.0 * J1Large(ax) / ax;
}

namespace {

/// |sin θ| of the direction with projected angles a and b.
double OffAxisSine(double a, double b) {
    // ProjectedToPolar returns the polar angle in degrees, so it is converted to radians before
    // the sine.
    return std::fabs(std::sin(ProjectedToPolar(a, b) * RadPerDeg));
}

/// PathFactor with the direction given by s = |sin θ|.
Cpx PathFactorForSine(double d, double s, double D, double f) {
    // A path of length 0 is taken as no path at all, so its factor is exactly 1 with no spreading
    // and no delay.
    if (d == 0.0)
        return Cpx{1.0, 0.0};
    const double k = TwoPi * f / SpeedOfSound;
    // Near axis (s below 1e-10) the directivity is taken as 1 without evaluating the Bessel
    // function. On axis at d = 78.74 the magnitude is 39.37/78.74 = 0.5.
    const double p = s < 1e-10 ? 1.0 : PistonDirectivity(s * k * D / 2.0);
    const double mag = (ReferenceDistance / d) * p;
    const double phase = -k * (d - ReferenceDistance);
    return Cpx{mag * std::cos(phase), mag * std::sin(phase)};
}

} // namespace

Cpx PathFactor(double d, double a, double b, double D, double f) {
    return PathFactorForSine(d, OffAxisSine(a, b), D, f);
}

SphericalAngles ModelDirection(const TDriver& drv) {
    const double h = std::clamp(drv.ModelAngleA, -89.0, 89.0);
    const double v = std::clamp(drv.ModelAngleB, -89.0, 89.0);
    SphericalAngles r = ProjectedToSpherical(h, v);
    r.Phi = RoundAzimuth(r.Phi, 2.0);
    return r;
}

void ComputeGeoOutput(TDriver& drv, const TBaffle& baffle, const TGeometryState& geometry,
                      const DataArray& grid) {
    const size_t count = grid.size();
    // Every entry is reset to zero first, so a driver with both direct and reflected paths off
    // ends up with zeros.
    drv.GeoOutput.assign(count, Cpx{});
    const bool fromSet = DriverUsesOffAxisSet(drv);
    const SphericalAngles dir = ModelDirection(drv);
    // micShift is the microphone distance beyond 1 m, in inches. At exactly ReferenceDistance it
    // is 0 and no phase is added.
    const double micShift = geometry.MicDistance - ReferenceDistance;

    // The direct path keeps its direction over the grid (PathFactor(d, B, A, D, f)).
    const double directSine = OffAxisSine(drv.ModelAngleB, drv.ModelAngleA);

    bool surfaceOn[4];
    bool surfaceResponse[4];
    bool anySurface = false;
    for (int s = 0; s < 4; ++s) {
        // SuppressReflections turns every surface off. surfaceResponse decides whether the
        // surface's ReflRe/ReflIm values multiply its term; without them the reflected term is
        // added unchanged.
        surfaceOn[s] = !geometry.SuppressReflections && baffle.*Surfaces[s].On;
        surfaceResponse[s] = SurfaceHasResponse(baffle, Surfaces[s].Surface, count);
        anySurface = anySurface || surfaceOn[s];
    }

    for (size_t n = 0; n < count; ++n) {
        const double f = grid[n];
        const Cpx source = At(drv.ResponseRe, drv.ResponseIm, n);
        const int idx = static_cast<int>(n);
        Cpx out{};
        if (!geometry.SuppressDirect) {
            // With an off-axis set, the set supplies the whole response in the model direction.
            // Otherwise the source is multiplied by the piston path factor, using the sine
            // computed once per driver.
            out = fromSet ? OffAxisResponse(drv, idx, drv.ModelDistance, dir.Theta, dir.Phi)
                          : CpxMul(source, PathFactorForSine(drv.ModelDistance, directSine,
                                                             drv.Diameter, f));
        }
        // Every surface's path is the same unplaced one: one term serves them all.
        Cpx reflected{};
        // Computed at most once per grid point, and only when some surface is on. The path uses
        // EmptyPathDistance with sine 0, so its magnitude is about 39.37/1e12.
        if (anySurface)
            reflected =
                fromSet
                    ? OffAxisResponse(drv, idx, EmptyPathDistance, 0.0, 0.0)
                    : CpxMul(source, PathFactorForSine(EmptyPathDistance, 0.0, drv.Diameter, f));
        for (int s = 0; s < 4; ++s) {
            if (!surfaceOn[s])
                continue;
            Cpx term = reflected;
            if (surfaceResponse[s]) {
                const int sf = Surfaces[s].Surface;
                term = CpxMul(term, Cpx{baffle.ReflRe[sf][n], baffle.ReflIm[sf][n]});
            }
            out = CpxAdd(out, term);
        }
        if (baffle.LockDelay) {
            // Example: f = 1000 Hz with MicDistance 78.74 gives micShift 39.37 and a shift of
            // 1000·0.02658145·39.37 ≈ 1046.5 degrees, which WrapTo brings back into its range.
            // Only the angle changes; the magnitude is kept.
            const double shift = f * MicDistancePhaseSlope * micShift;
            if (shift != 0.0) {
                Polar p = CpxToPolar(out);
                p.angle = WrapTo(180.0, p.angle + shift);
                out = CpxFromPolar(p);
            }
        }
        drv.GeoOutput[n] = out;
    }
}

void CopyResponsesToGeoOutput(Design& design) {
    for (auto& d : design.Drivers) {
        // Uses the shorter of the two arrays, so mismatched lengths never read past either end.
        const size_t count = std::min(d->ResponseRe.size(), d->ResponseIm.size());
        d->GeoOutput.resize(count);
        for (size_t n = 0; n < count; ++n)
            d->GeoOutput[n] = Cpx{d->ResponseRe[n], d->ResponseIm[n]};
    }
}

bool RunGeometricStage(Design& design, const GeoRedrawRequest& redraw) {
    // While Busy nothing is touched and GeoDirty keeps its value, so a later run still sees the
    // pending work.
    if (design.Busy)
        return false;
    if (!design.UseGeoModel) {
        CopyResponsesToGeoOutput(design);
        return true;
    }
    if (!design.GeoDirty)
        return true;
    // When the redraw declines, GeoDirty stays set and the caller's later rerun computes the
    // outputs.
    if (redraw && !redraw())
        return false;
    // The grid is made ready before any driver uses it as its frequency axis.
    EnsureFreqGrid(design.FreqGrid);
    for (auto& d : design.Drivers)
        ComputeGeoOutput(*d, design.Baffle, design.Geometry, design.FreqGrid);
    // GeoDirty is cleared only after every driver has been computed.
    design.GeoDirty = false;
    return true;
}

} // namespace vorn

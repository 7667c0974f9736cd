/*
 * Converts listening directions between two projected angles (H, V) and the spherical pair (θ, φ),
 * and rounds azimuths to a grid. ProjectedToSpherical combines the two projected-to-spherical
 * conversions.
 */
#include "OrientationAngles.h"

#include <cmath>

#include "base/CpxMath.h"

namespace vorn {

double ProjectedToPolar(double a, double b) {
    const double ta = std::tan(a * RadPerDeg), tb = std::tan(b * RadPerDeg);
    // Example: a = 45 and b = 0 give tan 1 and 0, so arccos(1/√2) = 45.
    return std::acos(1.0 / std::sqrt(1.0 + ta * ta + tb * tb)) * DegPerRad;
}

double ProjectedToAzimuth(double h, double v) {
    const double th = std::tan(h * RadPerDeg), tv = std::tan(v * RadPerDeg);
    double phi;
    // With h and v both 0 this yields azimuth 0 for the straight-ahead direction.
    if (std::fabs(th) < 1e-20)
        phi = tv > 0.0 ? 90.0 : (tv < 0.0 ? -90.0 : 0.0);
    else
        phi = std::atan2(tv, th) * DegPerRad;
    if (phi < 0.0)
        phi += 360.0;
    if (phi >= 360.0)
        phi -= 360.0;
    return phi;
}

SphericalAngles ProjectedToSpherical(double h, double v) {
    return SphericalAngles{ProjectedToPolar(h, v), ProjectedToAzimuth(h, v)};
}

ProjectedAngles SphericalToProjected(double theta, double phi) {
    const double t = theta * RadPerDeg, p = phi * RadPerDeg;
    const double st = std::sin(t), ct = std::cos(t);
    // atan2 rather than atan of a quotient keeps θ = 90 exact, where cos θ is 0.
    return ProjectedAngles{std::atan2(st * std::cos(p), ct) * DegPerRad,
                           std::atan2(st * std::sin(p), ct) * DegPerRad};
}

double RoundAzimuth(double phi, double step) {
    double r = std::round(phi / step) * step;
    // Example: phi 359.5 with step 2 gives round(179.75)·2 = 360, which fmod turns into 0.
    r = std::fmod(r, 360.0);
    if (r < 0.0)
        r += 360.0;
    if (r >= 360.0)
        r = 0.0;
    return r + 0.0; // no negative zero
}

} // namespace vorn

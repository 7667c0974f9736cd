// Listening directions: two projected angles (horizontal H, vertical V) and the spherical pair
// polar angle θ and azimuth φ. All angles in degrees; tan H = tan θ·cos φ, tan V = tan θ·sin φ.
#pragma once

namespace vorn {

/// Polar angle θ = arccos(1 / sqrt(1 + tan²a + tan²b)) of the direction with projected angles a
/// and b; 0..90. Exactly 0 when both are 0.
double ProjectedToPolar(double a, double b);

/// Azimuth φ = atan2(tan v, tan h) moved into 0..360 (360 itself never results); when
/// |tan h| < 1e-20 it is 90·sign(tan v), so a direction straight ahead has azimuth 0.
double ProjectedToAzimuth(double h, double v);

/// Polar angle and azimuth of the direction with horizontal angle h and vertical angle v.
struct SphericalAngles {
    double Theta = 0.0;
    double Phi = 0.0;
};
SphericalAngles ProjectedToSpherical(double h, double v);

/// Projected angles of the direction (θ, φ): H = atan2(sin θ cos φ, cos θ) and
/// V = atan2(sin θ sin φ, cos θ), each -90..90 (exact also at θ = 90).
struct ProjectedAngles {
    double H = 0.0;
    double V = 0.0;
};
ProjectedAngles SphericalToProjected(double theta, double phi);

/// φ rounded to the nearest multiple of `step` degrees and kept in 0..360 (360 becomes 0).
double RoundAzimuth(double phi, double step);

} // namespace vorn

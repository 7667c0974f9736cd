/*
 * Converts between the orientation window's integer track-bar positions (half-degree steps),
 * projected microphone angles, the spinners' rounded spherical angles and clicks into the picture.
 * Horizontal positions carry the opposite sign to H, and every conversion into positions rounds
 * and limits the result to ±178.
 */
#include "MicrophoneControls.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

int LimitPosition(double pos) {
    const double r = std::round(pos);
    // NaN is the only value unequal to itself. It maps to 0 because converting NaN to int is
    // undefined.
    if (!(r == r)) // NaN
        return 0;
    return static_cast<int>(std::clamp(r, -double(MicTrackBarLimit), double(MicTrackBarLimit)));
}

double RoundToHalf(double deg) {
    // Adding 0.0 turns a rounded -0.0 (for example from -0.2) into +0.0.
    return std::round(deg * 2.0) / 2.0 + 0.0;
}

} // namespace

ProjectedAngles TrackBarsToProjected(TrackBarPositions pos) {
    return ProjectedAngles{std::clamp(-0.5 * pos.Horizontal, -MicAngleLimit, MicAngleLimit) + 0.0,
                           std::clamp(0.5 * pos.Vertical, -MicAngleLimit, MicAngleLimit) + 0.0};
}

TrackBarPositions ProjectedToTrackBars(ProjectedAngles angles) {
    return TrackBarPositions{LimitPosition(-2.0 * angles.H), LimitPosition(2.0 * angles.V)};
}

TrackBarPositions SphericalToTrackBars(double theta, double phi) {
    return ProjectedToTrackBars(SphericalToProjected(theta, phi));
}

SphericalAngles SpinnerAngles(ProjectedAngles angles) {
    const SphericalAngles s = ProjectedToSpherical(angles.H, angles.V);
    double phi = RoundToHalf(s.Phi);
    // Rounding can lift a value such as 359.8 to 360, which is folded back to 0.
    if (phi >= 360.0)
        phi -= 360.0;
    return SphericalAngles{RoundToHalf(s.Theta), phi};
}

double WrapSpinnerPhi(double phi) {
    if (phi < 0.0)
        return phi + 360.0;
    if (phi >= 360.0)
        return phi - 360.0;
    return phi;
}

double HorizontalLabelAngle(int horizontalPos) {
    return horizontalPos / 2.0 + 0.0;
}

double VerticalLabelAngle(int verticalPos) {
    return verticalPos / -2.0 + 0.0;
}

TrackBarPositions PictureToTrackBars(double x, double y, int w, int h) {
    if (w <= 0 || h <= 0)
        return {};
    const double full = 2.0 * MicTrackBarLimit;
    // Example with a 200 × 200 picture: x = 150 gives 356·50/200 = 89 horizontal. y = 50, above
    // the centre, gives -round(89) = -89 vertical.
    return TrackBarPositions{LimitPosition(full * (x - w / 2.0) / w),
                             LimitPosition(-std::round(full * (h / 2.0 - y) / h))};
}

} // namespace vorn

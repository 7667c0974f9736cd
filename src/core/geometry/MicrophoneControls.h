// How the orientation window's controls map onto the microphone direction: two track bars in
// half-degree steps, the spherical spinners theta and phi, and clicks into the picture.
#pragma once

#include "geometry/OrientationAngles.h"

namespace vorn {

/// Track-bar range: ±178 half degrees.
inline constexpr int MicTrackBarLimit = 178;
/// Largest projected angle the microphone takes, degrees.
inline constexpr double MicAngleLimit = 89.0;

/// Positions of the horizontal and vertical track bars, in half degrees.
struct TrackBarPositions {
    int Horizontal = 0;
    int Vertical = 0;
};

/// The microphone direction of two track-bar positions: H = -0.5·horizontal,
/// V = 0.5·vertical, each limited to ±89 degrees.
ProjectedAngles TrackBarsToProjected(TrackBarPositions pos);

/// Track-bar positions of a projected direction: horizontal = round(-2·H),
/// vertical = round(2·V), each limited to the track-bar range.
TrackBarPositions ProjectedToTrackBars(ProjectedAngles angles);

/// Track-bar positions of the spherical pair (θ, φ) in degrees: -2 times the horizontal and
/// 2 times the vertical projected angle, rounded (and limited to the track-bar range).
TrackBarPositions SphericalToTrackBars(double theta, double phi);

/// θ and φ of a projected direction, each rounded to the nearest 0.5 degree, as the spinners
/// show them (φ in 0..360).
SphericalAngles SpinnerAngles(ProjectedAngles angles);

/// φ as the phi spinner keeps it: below 0 gets +360, at or above 360 gets -360.
double WrapSpinnerPhi(double phi);

/// The angle a track-bar label shows: horizontal position / 2 (that is -H) or vertical
/// position / -2 (that is -V), never negative zero.
double HorizontalLabelAngle(int horizontalPos);
double VerticalLabelAngle(int verticalPos);

/// Track-bar positions of a point (x, y) of a picture w × h pixels (w, h > 0): vertical =
/// -round(356·(h/2 - y)/h), horizontal = round(356·(x - w/2)/w), limited to the track-bar
/// range. The centre gives 0, 0.
TrackBarPositions PictureToTrackBars(double x, double y, int w, int h);

} // namespace vorn

// The geometric stage between the circuit solve and the responses: every driver's solved
// acoustic output becomes GeoOutput through a direct path (piston directivity, spreading and
// delay referred to 1 m), optional boundary reflections and the microphone-distance phase.
#pragma once

#include <functional>

#include "base/CpxMath.h"
#include "geometry/OrientationAngles.h"
#include "model/Baffle.h"
#include "model/Design.h"
#include "model/Driver.h"

namespace vorn {

/// Distance at which driver data are measured, inches (1 m).
inline constexpr double ReferenceDistance = 39.37;
/// Path length of a reflection whose image is not placed, inches.
inline constexpr double EmptyPathDistance = 1e12;
/// Phase added per Hz and per inch of microphone distance beyond 1 m while LockDelay is set
/// (degrees; 360 / 13543.28 to 7 digits).
inline constexpr double MicDistancePhaseSlope = 0.02658145;

/// Bessel function J1 by the polynomial approximations of Abramowitz and Stegun 9.4.4
/// (|x| <= 3, error below 1.3e-8·|x|) and 9.4.6 (|x| > 3, error about 1e-7/sqrt|x|).
double BesselJ1(double x);

/// Piston directivity 2·J1(x)/x for x = s·k·D/2 (1 at x = 0, even in x).
double PistonDirectivity(double x);

/// Factor of one sound path: length d (inches), projected angles a and b (degrees), piston
/// diameter D (inches), frequency f (Hz). (39.37/d)·P·e^(-jk(d - 39.37)) with k = 2πf/13543.28;
/// exactly 1 for d = 0 and for d = 39.37 on axis.
Cpx PathFactor(double d, double a, double b, double D, double f);

/// Polar angle and azimuth (rounded to 2 degrees) of a driver's listening direction, from
/// ModelAngleA (horizontal) and ModelAngleB (vertical), each limited to ±89 degrees.
SphericalAngles ModelDirection(const TDriver& drv);

/// Computes drv.GeoOutput on `grid` from the driver's solve results (ResponseRe/Im,
/// VoltageRe/Im), its model values and off-axis set, the enabled surfaces of `baffle` and the
/// microphone state. Missing solve values count as 0.
void ComputeGeoOutput(TDriver& drv, const TBaffle& baffle, const TGeometryState& geometry,
                      const DataArray& grid);

/// The plain stage used while the geometric model is off: GeoOutput := (ResponseRe, ResponseIm)
/// for every driver.
void CopyResponsesToGeoOutput(Design& design);

/// Asked before the stage computes (the orientation view redraws); false postpones the stage,
/// whose caller reruns the recalculation later. An empty function always lets it run.
using GeoRedrawRequest = std::function<bool()>;

/// The stage as the recalculation runs it after a network solve. Does nothing while the design
/// is Busy (false). With UseGeoModel off it copies the solve outputs (true). With UseGeoModel on
/// and GeoDirty set it first asks `redraw`; when that declines nothing changes (false);
/// otherwise every driver's GeoOutput is computed and GeoDirty cleared (true). With GeoDirty
/// clear the outputs are current and nothing is done (true).
bool RunGeometricStage(Design& design, const GeoRedrawRequest& redraw = {});

} // namespace vorn

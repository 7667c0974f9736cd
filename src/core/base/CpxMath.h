// Complex values, spectra and the simulation frequency grid.
#pragma once

#include <cmath>
#include <vector>

namespace vorn {

/// A complex value: real part then imaginary part, copied by value.
struct Cpx {
    double re = 0.0;
    double im = 0.0;
};

/// Magnitude and angle in degrees.
struct Polar {
    double mag = 0.0;
    double angle = 0.0;
};

using cpxArray = std::vector<Cpx>;
/// Real array; empty means "no data". A spectrum is valid only when its length equals the grid's.
using DataArray = std::vector<double>;

inline constexpr double DegPerRad = 57.29577951308232;
inline constexpr double RadPerDeg = 0.017453292519943295;
inline constexpr double TwoPi = 6.283185307179586;
/// Speed of sound in inches per second (344 m/s).
inline constexpr double SpeedOfSound = 13543.28;

/// Length of every frequency grid in the program.
inline constexpr int NumFreqPoints = 769;

/// Spacing of neighbouring grid points in octaves, written whenever a grid is generated.
extern double GridOctaveStep;

inline Cpx CpxMake(double re, double im) { return Cpx{re, im}; }
inline Cpx CpxAdd(const Cpx& a, const Cpx& b) { return Cpx{a.re + b.re, a.im + b.im}; }
inline Cpx CpxSub(const Cpx& a, const Cpx& b) { return Cpx{a.re - b.re, a.im - b.im}; }
inline Cpx CpxMul(const Cpx& a, const Cpx& b) {
    return Cpx{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
/// a / b. The divisor is not tested for zero: callers guarantee it is not.
inline Cpx CpxDiv(const Cpx& a, const Cpx& b) {
    const double s = 1.0 / (b.re * b.re + b.im * b.im);
    return Cpx{s * (a.re * b.re + a.im * b.im), s * (a.im * b.re - a.re * b.im)};
}
inline double CpxAbs(const Cpx& z) { return std::sqrt(z.re * z.re + z.im * z.im); }

/// Magnitude and angle in degrees, range (-180, 180]; (0, 0) gives angle 0.
Polar CpxToPolar(const Cpx& z);
/// From magnitude and angle in degrees.
Cpx CpxFromPolar(const Polar& p);
/// Multiplies the magnitude by gain g and delays by t seconds at frequency f (subtracts 360*t*f deg).
Cpx CpxDelay(const Cpx& z, double g, double t, double f);
/// Rotates (re, im) by the propagation phase of a path d inches long at frequency f Hz.
void CpxPathDelay(double& re, double& im, double d, double f);

/// Geometric grid of n points from fmin to fmax (last point exactly fmax); sets GridOctaveStep.
void MakeLogGrid(int n, DataArray& grid, double fmin, double fmax);
/// Makes grid the standard 769-point grid from 1 Hz to 100 kHz unless it already has that length.
void EnsureFreqGrid(DataArray& grid);
/// A fresh standard grid (769 points, 1 Hz to 100 kHz).
DataArray StandardFreqGrid();

} // namespace vorn

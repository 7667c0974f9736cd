/*
 * Complex arithmetic with angles in degrees, plus the logarithmic frequency grid; every grid
 * MakeLogGrid builds with two or more points overwrites GridOctaveStep.
 */
#include "CpxMath.h"

namespace vorn {

double GridOctaveStep = 0.0;

Polar CpxToPolar(const Cpx& z) {
    Polar p;
    p.mag = std::sqrt(z.re * z.re + z.im * z.im);
    p.angle = std::atan2(z.im, z.re) * DegPerRad;
    // atan2 gives -180 for (-x, -0.0); the angle range is (-180, 180].
    if (p.angle <= -180.0)
        p.angle += 360.0;
    return p;
}

Cpx CpxFromPolar(const Polar& p) {
    const double a = p.angle * RadPerDeg;
    return Cpx{p.mag * std::cos(a), p.mag * std::sin(a)};
}

Cpx CpxDelay(const Cpx& z, double g, double t, double f) {
    Polar p = CpxToPolar(z);
    p.mag *= g;
    p.angle -= 360.0 * t * f;
    return CpxFromPolar(p);
}

void CpxPathDelay(double& re, double& im, double d, double f) {
    // The path delay is d / SpeedOfSound seconds; at 1 Hz a path of 13543.28 inches turns the
    // value by a full -360 degrees.
    const double a = -(d / SpeedOfSound) * 360.0 * f * RadPerDeg;
    const double c = std::cos(a), s = std::sin(a);
    const double r = re * c - im * s;
    im = re * s + im * c;
    re = r;
}

void MakeLogGrid(int n, DataArray& grid, double fmin, double fmax) {
    if (n < 1) {
        grid.clear();
        return;
    }
    grid.assign(static_cast<size_t>(n), 0.0);
    grid[0] = fmin;
    if (n == 1)
        return;
    // The ratio is (fmax / fmin) to the power 1 / (n - 1); the standard grid, 1 Hz to 100 kHz over
    // 768 steps, gives about 0.0216 octave per step. The last point is set to fmax directly so
    // accumulated rounding cannot move it, and with n == 1 the function returns before
    // GridOctaveStep is written.
    const double r = std::exp(std::log(fmax / fmin) / (n - 1));
    for (int i = 1; i <= n - 2; ++i)
        grid[i] = grid[i - 1] * r;
    grid[n - 1] = fmax;
    GridOctaveStep = std::log(r) / std::log(2.0);
}

void EnsureFreqGrid(DataArray& grid) {
    if (grid.size() != static_cast<size_t>(NumFreqPoints))
        MakeLogGrid(NumFreqPoints, grid, 1.0, 100000.0);
}

DataArray StandardFreqGrid() {
    DataArray g;
    MakeLogGrid(NumFreqPoints, g, 1.0, 100000.0);
    return g;
}

} // namespace vorn

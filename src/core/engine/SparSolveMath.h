// Complex magnitudes for the solver's scaling and pivot tests, safe over the whole double range.
#pragma once

#include <cmath>

#include "base/CpxMath.h"

namespace vorn {

/// |z|, without overflow or underflow of the squares for any finite z.
inline double Magnitude(const Cpx &z) noexcept {
    const double a = std::fabs(z.re);
    const double b = std::fabs(z.im);
    const double big = a > b ? a : b;
    if (big < 1e150 && big > 1e-150)
        return std::sqrt(a * a + b * b);
    if (big == 0.0)
        return 0.0;
    return std::hypot(a, b);
}

/// |z|^2. Clears `plain` when z is too large or too small for its square to be trusted; callers
/// then fall back to Magnitude. Within range, sqrt of the largest square equals the largest
/// Magnitude exactly.
inline double SquaredMagnitude(const Cpx &z, bool &plain) noexcept {
    const double a = std::fabs(z.re);
    const double b = std::fabs(z.im);
    const double big = a > b ? a : b;
    if (!(big < 1e150 && big > 1e-150) && big != 0.0)
        plain = false;
    return a * a + b * b;
}

} // namespace vorn

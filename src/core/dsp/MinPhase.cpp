#include "MinPhase.h"

#include <cmath>

#include "dsp/Fft.h"

namespace vorn {

namespace {

/// Spectrum X[k], k = 0..m, of the real sequence of length 2m packed as z[n] = x[2n] + i*x[2n+1]
/// and transformed (forward, m points) in zr/zi. `visit(k, re, im)` is called for k and m - k
/// only after both of their packed values have been read, so it may overwrite zr/zi at k and
/// m - k (and the mirrored places m + k, 2m - k).
template <class Visit>
void UnpackRealSpectrum(const double* zr, const double* zi, size_t m, Visit&& visit) {
    const size_t n = 2 * m;
    // Every k below is at most n/4: first-quadrant values straight from the sine table when n
    // divides its turn.
    const DataArray& table = SineTable();
    const size_t quarter = static_cast<size_t>(FftLength) / 4;
    const bool fromTable = n <= static_cast<size_t>(FftLength) && FftLength % n == 0;
    const size_t stride = fromTable ? static_cast<size_t>(FftLength) / n : 0;
    {
        const double r = zr[0], i = zi[0];
        visit(size_t{0}, r + i, 0.0);
        visit(m, r - i, 0.0);
    }
    for (size_t k = 1; k <= m / 2; ++k) {
        const size_t k2 = m - k;
        const double ar = zr[k], ai = zi[k], br = zr[k2], bi = zi[k2];
        // E = (Z[k] + conj Z[m-k]) / 2, O = (Z[k] - conj Z[m-k]) / 2i, T = W^k O with
        // W = e^(-i*2*pi/2m); X[k] = E + T and X[m-k] = conj(E - T).
        const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
        const double orr = 0.5 * (ai + bi), oi = -0.5 * (ar - br);
        double c, s;
        if (fromTable) {
            s = table[k * stride];
            c = table[quarter - k * stride];
        } else {
            UnitRootCosSin(k, n, c, s);
        }
        const double tr = c * orr + s * oi, ti = c * oi - s * orr;
        visit(k, er + tr, ei + ti);
        if (k2 != k)
            visit(k2, er - tr, ti - ei);
    }
}

} // namespace

void MinimumPhaseFromLog(DataArray& logMag, DataArray& phase) {
    const size_t a = logMag.size() - 1;
    const size_t n = 2 * a;
    const double scale = 1.0 / static_cast<double>(n);
    logMag.resize(n);
    phase.assign(n, 0.0);
    double* x = logMag.data();
    x[0] = x[1];
    // Pack the even log magnitude (x[n-k] = x[k]) as z[j] = x[2j] + i x[2j+1], scaled by 1/n.
    double* zr = phase.data();
    double* zi = phase.data() + a;
    auto even = [x, a, n](size_t k) { return k <= a ? x[k] : x[n - k]; };
    for (size_t j = 0; j < a; ++j) {
        zr[j] = even(2 * j) * scale;
        zi[j] = even(2 * j + 1) * scale;
    }
    FftTransform(zr, zi, a, false);
    // The cepstrum of a real even sequence is real and even: keep c[0..a] in x.
    UnpackRealSpectrum(zr, zi, a, [x](size_t k, double re, double) { x[k] = re; });
    // Fold onto the causal half.
    for (size_t k = 1; k < a; ++k)
        x[k] *= 2.0;
    for (size_t j = 0; j < a; ++j) {
        const size_t e = 2 * j, o = 2 * j + 1;
        zr[j] = e <= a ? x[e] : 0.0;
        zi[j] = o <= a ? x[o] : 0.0;
    }
    FftTransform(zr, zi, a, false);
    double* ph = phase.data();
    UnpackRealSpectrum(zr, zi, a, [x, ph, n](size_t k, double re, double im) {
        x[k] = re;
        ph[k] = im;
        if (k != 0 && k != n / 2) {
            x[n - k] = re;
            ph[n - k] = -im;
        }
    });
}

void MinimumPhase(DataArray& mag, DataArray& phase) {
    size_t a = 1;
    while (a * 2 <= mag.size())
        a *= 2;
    if (mag.size() < 3) {
        for (double& m : mag)
            m = m == 0.0 ? -100000.0 : std::log(std::fabs(m));
        phase.assign(mag.size(), 0.0);
        return;
    }
    mag.resize(a + 1);
    for (size_t k = 1; k <= a; ++k) {
        const double m = std::fabs(mag[k]);
        mag[k] = m == 0.0 ? -100000.0 : std::log(m);
    }
    MinimumPhaseFromLog(mag, phase);
}

void UnwrapRadians(DataArray& phase) {
    constexpr double pi = 3.141592653589793;
    for (size_t k = 1; k < phase.size(); ++k) {
        const double prev = phase[k - 1];
        double& p = phase[k];
        const double d = prev - p;
        if (!std::isfinite(d))
            continue;
        if (d > pi)
            p += 2 * pi * std::ceil((d - pi) / (2 * pi));
        else if (d < -pi)
            p -= 2 * pi * std::ceil((-d - pi) / (2 * pi));
        // Rounding may leave the difference a hair outside; finish by single turns.
        for (int guard = 0; guard < 4 && prev - p > pi; ++guard)
            p += 2 * pi;
        for (int guard = 0; guard < 4 && prev - p < -pi; ++guard)
            p -= 2 * pi;
    }
}

void UnwrapDegrees(DataArray& phase) {
    for (size_t k = 1; k < phase.size(); ++k) {
        const double prev = phase[k - 1];
        double& p = phase[k];
        const double d = prev - p;
        if (!std::isfinite(d))
            continue;
        if (d > 180.0)
            p += 360.0 * std::ceil((d - 180.0) / 360.0);
        else if (d < -180.0)
            p -= 360.0 * std::ceil((-d - 180.0) / 360.0);
        for (int guard = 0; guard < 4 && prev - p > 180.0; ++guard)
            p += 360.0;
        for (int guard = 0; guard < 4 && prev - p < -180.0; ++guard)
            p -= 360.0;
    }
}

} // namespace vorn

/*
 * Resamples measured curves with a constrained cubic spline. Each node gets a slope: zero at a
 * local extremum, otherwise the harmonic mean of the neighbouring secants, and at the two ends a
 * value extrapolated from the inner slope. Each segment is the cubic with those end slopes.
 * SplineAt finds one segment by bisection and derives only the slopes it needs. SplineResampleInto
 * either calls it per target or, for many targets, computes every slope once and walks forward;
 * SplineResample and ResampleToGrid change out only on success.
 */
#include "Resample.h"

#include <cmath>

namespace vorn {

namespace {

/// Width of segment k (between points k-1 and k); 1e30 for two equal frequencies.
inline double Width(std::span<const double> xs, size_t k) {
    const double d = xs[k] - xs[k - 1];
    // A huge width avoids a division by zero; in InnerSlope its term dominates the harmonic mean,
    // so the slope there becomes about 0.
    return d == 0.0 ? 1e30 : d;
}

/// Slope at an inner node: 0 at a local extremum or a flat neighbour, otherwise the harmonic
/// mean of the two secant slopes.
inline double InnerSlope(std::span<const double> xs, std::span<const double> ys, size_t i) {
    const double sl = ys[i] - ys[i - 1];
    const double sr = ys[i + 1] - ys[i];
    // Example: ys 0, 1, 3 over xs 0, 1, 2 give 2/(1/2 + 1/1) = 4/3, between the secants 1 and 2;
    // ys 0, 1, 0 change sign and give 0.
    if (sl == 0.0 || sr == 0.0 || (sl > 0.0) != (sr > 0.0))
        return 0.0;
    return 2.0 / (Width(xs, i + 1) / sr + Width(xs, i) / sl);
}

inline double FirstSlope(std::span<const double> xs, std::span<const double> ys, double slope1) {
    // The end slope mirrors the inner slope about the first secant: secant 1 and slope1 4/3 give
    // 1.5 - 2/3 = 5/6.
    return 1.5 * (ys[1] - ys[0]) / Width(xs, 1) - 0.5 * slope1;
}

inline double LastSlope(std::span<const double> xs, std::span<const double> ys, size_t n,
                        double slopeBefore) {
    return 1.5 * (ys[n] - ys[n - 1]) / Width(xs, n) - 0.5 * slopeBefore;
}

/// The cubic on segment g with end slopes d0 and d1.
inline double SegmentValue(std::span<const double> xs, std::span<const double> ys, size_t g,
                           double d0, double d1, double x) {
    const double h = Width(xs, g);
    const double dy = ys[g] - ys[g - 1];
    const double a = (xs[g] - x) / h;
    const double b = 1.0 - a;
    // a runs from 1 at xs[g-1] to 0 at xs[g], and a³ - a and b³ - b vanish at both ends, so every
    // segment passes through its two nodes.
    return a * ys[g - 1] + b * ys[g] +
           (a * a * a - a) / 6.0 * (6.0 * dy - 2.0 * (2.0 * d0 + d1) * h) +
           (b * b * b - b) / 6.0 * (2.0 * (2.0 * d1 + d0) * h - 6.0 * dy);
}

inline double Extrapolate(std::span<const double> xs, std::span<const double> ys, size_t d,
                          double x) {
    const double m = (ys[d] - ys[d - 1]) / Width(xs, d);
    // Straight line through points d-1 and d, continued past the table.
    return m * x + (ys[d] - m * xs[d]);
}

bool StrictlyRising(std::span<const double> xs) {
    for (size_t i = 1; i < xs.size(); ++i)
        if (!(xs[i] > xs[i - 1]))
            return false;
    return true;
}

} // namespace

double SplineAt(std::span<const double> xs, std::span<const double> ys, double x) {
    const size_t n = xs.size() - 1;
    if (xs.size() < 2)
        return ys[0];
    if (n == 1)
        return ys[0] + (x - xs[0]) * (ys[1] - ys[0]) / Width(xs, 1);
    if (x < xs[0])
        return Extrapolate(xs, ys, 1, x);
    if (x > xs[n])
        return Extrapolate(xs, ys, n, x);
    // g ends as the last midpoint tried, an end of the final bracket; the step below moves it up
    // when x lies past it, so xs[g-1] <= x <= xs[g]. For n = 2 the only midpoint is 1, and x >
    // xs[1] gives g = 2.
    size_t lo = 0, hi = n, g = 0;
    while (hi - lo >= 2) {
        const size_t mid = (lo + hi) / 2;
        g = mid;
        if (x < xs[mid])
            hi = mid;
        else
            lo = mid;
    }
    // A target exactly on node xs[g] stays in segment g and is evaluated at its right end.
    if (x > xs[g])
        ++g;
    double d0, d1;
    if (g == 1) {
        d1 = InnerSlope(xs, ys, 1);
        d0 = FirstSlope(xs, ys, d1);
    } else if (g == n) {
        d0 = InnerSlope(xs, ys, n - 1);
        d1 = LastSlope(xs, ys, n, d0);
    } else {
        d0 = InnerSlope(xs, ys, g - 1);
        d1 = InnerSlope(xs, ys, g);
    }
    return SegmentValue(xs, ys, g, d0, d1, x);
}

bool SplineResampleInto(std::span<const double> xs, std::span<const double> ys,
                        std::span<const double> targets, DataArray& out) {
    if (targets.size() < 3 || xs.empty() || xs.size() != ys.size())
        return false;
    out.resize(targets.size());
    const size_t n = xs.size() - 1;
    // Many targets over strictly rising points: compute every node slope once and walk the
    // segments; the values are those of SplineAt (a target on a node gives that node's value
    // from either side).
    const bool walk =
        n >= 2 && targets.size() > 64 && targets.size() * 16 > n && StrictlyRising(xs);
    if (walk) {
        // Slopes of small tables reuse one array per thread; a huge table gets its own.
        thread_local DataArray reused;
        DataArray own;
        DataArray& slope = n < (size_t{1} << 16) ? reused : own;
        slope.resize(n + 1);
        for (size_t i = 1; i < n; ++i)
            slope[i] = InnerSlope(xs, ys, i);
        slope[0] = FirstSlope(xs, ys, slope[1]);
        slope[n] = LastSlope(xs, ys, n, slope[n - 1]);
        size_t g = 1;
        for (size_t i = 0; i < targets.size(); ++i) {
            const double x = targets[i];
            double v;
            if (x < xs[0]) {
                v = Extrapolate(xs, ys, 1, x);
            } else if (x > xs[n]) {
                v = Extrapolate(xs, ys, n, x);
            } else if (x == x) {
                // g only moves forward, so rising targets cost one pass over the segments; a
                // target below the current segment restarts at 1. g stops at the first node not
                // below x, the segment SplineAt picks.
                if (x < xs[g - 1])
                    g = 1;
                while (g < n && xs[g] < x)
                    ++g;
                v = SegmentValue(xs, ys, g, slope[g - 1], slope[g], x);
            } else {
                // x == x is false only for NaN, which is passed on and then refused by the
                // finiteness check.
                v = x;
            }
            out[i] = v;
        }
    } else {
        for (size_t i = 0; i < targets.size(); ++i)
            out[i] = SplineAt(xs, ys, targets[i]);
    }
    // Any infinity or NaN, from the data or the targets, fails the whole resampling.
    for (double v : out)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool SplineResample(std::span<const double> xs, std::span<const double> ys,
                    std::span<const double> targets, DataArray& out) {
    // Working in a temporary leaves out unchanged on failure and lets out be one of the input
    // arrays.
    DataArray result;
    if (!SplineResampleInto(xs, ys, targets, result))
        return false;
    out = std::move(result);
    return true;
}

bool ResampleToGrid(std::span<const double> xs, std::span<const double> ys,
                    std::span<const double> targets, DataArray& out, MessageSink& sink) {
    if (!SplineResample(xs, ys, targets, out)) {
        sink.Show("Math error during curve fitting!");
        return false;
    }
    return true;
}

bool ExtendBelow(DataArray& freq, DataArray& mag, DataArray& phase) {
    const size_t n = freq.size();
    if (n == 0 || mag.size() != n || phase.size() != n)
        return false;
    // Read before the insertion shifts every index by four.
    const double secondPhase = n >= 2 ? phase[1] : 0.0;
    freq.insert(freq.begin(), 4, 0.0);
    mag.insert(mag.begin(), 4, 0.0);
    phase.insert(phase.begin(), 4, 0.0);
    double f = freq[4];
    // Example: a first point at 20 Hz gets 10, 5, 2.5 and 0.5 Hz; above 10 Hz, f/8 exceeds 1.25,
    // so the fixed 0.5 Hz stays lowest.
    if (f > 10.0) {
        freq[3] = f / 2;
        freq[2] = f / 4;
        freq[1] = f / 8;
        freq[0] = 0.5;
    } else {
        // A first frequency below 0.0001 Hz, zero or negative included, is replaced so that the
        // divisions give positive, rising values.
        if (f < 0.0001) {
            f = 0.0001;
            freq[4] = f;
        }
        freq[3] = f / 2;
        freq[2] = f / 4;
        freq[1] = f / 16;
        freq[0] = f / 32; // below f/16 so that the table keeps rising
    }
    // Factors of about 0.251 and 0.0631: the point at f/4 and the two below it end near 0.0158 of
    // the first magnitude.
    mag[3] = mag[4] * std::pow(10.0, -12.0 / 20.0);
    mag[2] = mag[3] * std::pow(10.0, -24.0 / 20.0);
    mag[1] = mag[2];
    mag[0] = mag[1];
    for (size_t k = 0; k < 4; ++k)
        phase[k] = secondPhase;
    return true;
}

} // namespace vorn

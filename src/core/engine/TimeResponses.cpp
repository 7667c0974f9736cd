/*
 * Turns a curve's frequency response into plot points for impulse, step and square-wave graphs.
 * ComputeTimeResponses picks those curves and takes magnitude and phase from the design totals or
 * a driver's output. A square wave is built from odd harmonics read off the frequency grid with
 * GridValueAt. An impulse is made by resampling onto the linear bins, mirroring the spectrum and
 * inverse-transforming it. Each Fill function may set the graph's IrScale once and clear
 * AutoScalePending.
 */
#include "engine/TimeResponses.h"

#include <algorithm>
#include <cmath>

#include "dsp/Fft.h"
#include "dsp/MinPhase.h"
#include "dsp/Resample.h"
#include "engine/PlottedDrivers.h"

namespace vorn {

namespace {

/// Bin frequencies of the linear grid, 0 to 96000 Hz.
const DataArray& LinearBins() {
    // Built on first call and kept; bin k sits at k * TimeBinHz, so bin 8192 is 96000 Hz.
    static const DataArray bins = [] {
        DataArray b(TimeBins);
        for (int k = 0; k < TimeBins; ++k)
            b[static_cast<size_t>(k)] = k * TimeBinHz;
        return b;
    }();
    return bins;
}

/// Index into a grid of n points from a real position, clamped to 0..n-1 (NaN gives 0).
size_t ClampIndex(double x, size_t n) {
    // The negated test sends negative positions and NaN to 0; positions inside the grid truncate,
    // so 3.7 gives 3.
    if (!(x > 0.0))
        return 0;
    if (x >= static_cast<double>(n - 1))
        return n - 1;
    return static_cast<size_t>(x);
}

double Interpolate(double x0, double y0, double x1, double y1, double x) {
    if (x1 == x0)
        return y0;
    const double slope = (y1 - y0) / (x1 - x0);
    // NaN and infinite slopes fail this comparison and give y0; an x outside x0..x1 is
    // extrapolated along the line.
    if (!(std::fabs(slope) <= 9e19))
        return y0;
    return y0 + slope * (x - x0);
}

/// Automatic scale: trunc(target / largest), kept unrounded when that would give 0.
double AutoScale(double target, double largest) {
    // Example: a target of 27 * ImpulseDivisor = 13271040000 and a largest value of 5e9 give s =
    // 2.65, truncated to 2; s = 0.4 stays 0.4.
    const double s = target / largest;
    return s >= 1.0 ? std::trunc(s) : s;
}

/// Magnitude and unwrapped phase (degrees) of a curve's response; false when it has none.
bool CurveResponse(const Design& d, const AcousticTarget& t, DataArray& mag, DataArray& phase) {
    const size_t n = d.FreqGrid.size();
    // System curves use the design's summed response; arrays that do not match the frequency grid
    // make the caller skip the curve.
    if (t.System) {
        if (d.TotalMag.size() != n || d.TotalPhase.size() != n)
            return false;
        mag = d.TotalMag;
        phase = d.TotalPhase;
    } else {
        const cpxArray& g = t.Driver->GeoOutput;
        if (g.empty() || g.size() != n)
            return false;
        mag.resize(n);
        phase.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const Polar p = CpxToPolar(g[k]);
            mag[k] = p.mag;
            phase[k] = p.angle;
        }
    }
    UnwrapDegrees(phase);
    return true;
}

void FillImpulse(CurveRequest& c, const DataArray& h, bool autoScale) {
    GraphParams& g = *c.Graph;
    if (autoScale) {
        // Starting above zero keeps AutoScale's division finite when every sample is 0.
        double largest = 1e-9;
        for (double v : h)
            largest = std::max(largest, std::fabs(v));
        g.IrScale = AutoScale(27.0 * ImpulseDivisor, largest);
        g.AutoScalePending = false;
    }
    const double scale = g.IrScale / ImpulseDivisor;
    c.Mag.reserve(TimeSamples);
    // The transform is circular, and h needs at least TimeSamples values. Samples 16096 to 16383
    // are the 1.5 ms before t = 0 and are plotted first, at (k - 16384) / 192 ms; samples 0 to
    // 16095 follow from t = 0.
    for (int k = TimeSamples - SamplesBeforeZero; k < TimeSamples; ++k)
        c.Mag.push_back(Point{(k - TimeSamples) / SamplesPerMs, h[size_t(k)] * scale});
    for (int k = 0; k < TimeSamples - SamplesBeforeZero; ++k)
        c.Mag.push_back(Point{k / SamplesPerMs, h[size_t(k)] * scale});
}

void FillStep(CurveRequest& c, const DataArray& h, bool autoScale) {
    GraphParams& g = *c.Graph;
    // The scale search and the output both use this walk, so the largest value is taken over
    // exactly the running sums that get plotted.
    auto run = [&h](auto&& visit) {
        double sum = 0.0;
        for (int k = TimeSamples - SamplesBeforeZero; k < TimeSamples; ++k) {
            sum += h[size_t(k)];
            visit((k - TimeSamples) / SamplesPerMs, sum);
        }
        for (int k = 0; k <= StepSamplesAfterZero; ++k) {
            sum += h[size_t(k)];
            visit(k / SamplesPerMs, sum);
        }
    };
    if (autoScale) {
        double largest = 1e-9;
        run([&largest](double, double s) { largest = std::max(largest, std::fabs(s)); });
        g.IrScale = AutoScale(27.0 * StepDivisor, largest);
        g.AutoScalePending = false;
    }
    const double scale = g.IrScale / StepDivisor;
    c.Mag.reserve(SamplesBeforeZero + StepSamplesAfterZero + 1);
    run([&c, scale](double t, double s) { c.Mag.push_back(Point{t, s * scale}); });
}

void FillSquareWave(const Design& d, CurveRequest& c, const DataArray& mag, const DataArray& phase,
                    bool autoScale) {
    GraphParams& g = *c.Graph;
    const double f0 = g.TestFrequency;
    double m[SquareHarmonics], ph[SquareHarmonics];
    for (int i = 0; i < SquareHarmonics; ++i) {
        // Orders 1, 3, ..., 31. With f0 = 5000 Hz, order 21 lies at 105000 Hz, above
        // SquareTopFrequency, and gets zero amplitude; an f0 of 0 or below zeroes every order.
        const double fn = (2 * i + 1) * f0;
        if (fn > SquareTopFrequency || !(fn > 0.0)) {
            m[i] = 0.0;
            ph[i] = 0.0;
        } else {
            m[i] = GridValueAt(d.FreqGrid, mag, fn);
            ph[i] = GridValueAt(d.FreqGrid, phase, fn);
        }
    }
    // Take out the fundamental's delay, so the fundamental has phase 0.
    const double tau = -ph[0] / (f0 * 360.0);
    // Order n is shifted by n times the fundamental's phase, which is a pure time shift. Example:
    // ph[0] = -90 at 1000 Hz gives tau = 0.00025 s and adds 270 degrees to order 3.
    for (int i = 0; i < SquareHarmonics; ++i)
        ph[i] = (ph[i] + (2 * i + 1) * tau * f0 * 360.0) * RadPerDeg;
    // Each step j is 1/200 of the fundamental's period, so a TimeLength of 5 gives span 200, one
    // period on each side of 0.
    const int span = static_cast<int>(std::lround(std::clamp(g.TimeLength, 0.0, 1e6) * 40.0));
    if (autoScale) {
        double largest = 1e-9;
        for (int j = -span; j <= span; ++j)
            largest = std::max(largest, std::fabs(SquareWaveAt(m, ph, j)));
        g.IrScale = AutoScale(60.0 * SquareDivisor, largest);
        g.AutoScalePending = false;
    }
    const double scale = g.IrScale / SquareDivisor;
    c.Mag.reserve(static_cast<size_t>(2 * span + 1));
    for (int j = -span; j <= span; ++j)
        c.Mag.push_back(Point{double(j), SquareWaveAt(m, ph, j) * scale});
}

} // namespace

// A first point above 0.001 Hz marks the grid as logarithmic. Example: for the grid 10, 100, 1000,
// step = ln 10, and f = 300 gives position 1.48, so k = 1 and the value is interpolated in ln f
// between 100 and 1000.
double GridValueAt(const DataArray& grid, const DataArray& values, double f) {
    const size_t n = std::min(grid.size(), values.size());
    if (n == 0)
        return 0.0;
    if (n == 1)
        return values[0];
    if (grid[0] > 0.001) {
        const double step = std::log(grid[n - 1] / grid[0]) / double(n - 1);
        if (f <= 1e-12)
            return values[0];
        const size_t k = ClampIndex(std::log(f / grid[0]) / step, n);
        // At the top k2 equals k, so Interpolate sees equal ends and holds the last value; below
        // the grid k is 0 and the first segment is extrapolated.
        const size_t k2 = std::min(k + 1, n - 1);
        if (grid[k] <= 1e-12 || grid[k2] <= 1e-12)
            return values[k];
        return Interpolate(std::log(grid[k]), values[k], std::log(grid[k2]), values[k2],
                           std::log(f));
    }
    // The linear branch uses grid[1] as the spacing, which holds for a grid starting at 0 Hz.
    if (!(grid[1] > 0.0))
        return values[0];
    const size_t k = ClampIndex(f / grid[1], n);
    const size_t k2 = std::min(k + 1, n - 1);
    return Interpolate(grid[k], values[k], grid[k2], values[k2], f);
}

void MirrorSpectrum(DataArray& re, DataArray& im) {
    const size_t l = std::min(re.size(), im.size());
    if (l < 2)
        return;
    // Example: 8193 bins give 16384 points, and index 8193 takes the conjugate of bin 8191; bins 0
    // and l - 1 are not copied.
    const size_t total = 2 * l - 2;
    re.resize(total);
    im.resize(total);
    for (size_t k = l; k < total; ++k) {
        re[k] = re[total - k];
        im[k] = -im[total - k];
    }
}

bool ImpulseFromResponse(const DataArray& grid, const DataArray& mag, DataArray phase, DataArray& h,
                         MessageSink& sink) {
    const DataArray& bins = LinearBins();
    DataArray m, p;
    UnwrapDegrees(phase);
    if (!ResampleToGrid(grid, mag, bins, m, sink) || !ResampleToGrid(grid, phase, bins, p, sink))
        return false;
    // Bins 0 and 1 (0 Hz and 11.72 Hz) are removed; the top bin takes its neighbour's magnitude
    // with phase 0, so it is real after the conversion below.
    m[0] = 0.0;
    m[1] = 0.0;
    m[TimeBins - 1] = m[TimeBins - 2];
    p[TimeBins - 1] = 0.0;
    for (size_t k = 0; k < m.size(); ++k) {
        const Cpx z = CpxFromPolar(Polar{m[k], p[k]});
        m[k] = z.re;
        p[k] = z.im;
    }
    MirrorSpectrum(m, p);
    FftInverse16384(m, p);
    h = std::move(m);
    return true;
}

double SquareWaveAt(const double* mags, const double* phasesRad, int j) {
    double y = 0.0;
    for (int i = 0; i < SquareHarmonics; ++i) {
        const int n = 2 * i + 1;
        // Order n is weighted 1/n; n * j * pi / 100 puts 200 steps into one fundamental period.
        y += mags[i] / n * std::sin(n * j * M_PI / 100.0 + phasesRad[i]);
    }
    return y;
}

void ComputeTimeResponses(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink) {
    for (CurveRequest* c : curves) {
        if (!c || !c->Graph)
            continue;
        const int kind = c->Kind();
        if (kind != pkImpulse && kind != pkStep && kind != pkSquareWave)
            continue;
        const AcousticTarget t = ResolveAcousticCurve(d, *c);
        if (!t.Shows())
            continue;
        DataArray mag, phase;
        if (!CurveResponse(d, t, mag, phase))
            continue;
        // Counts every curve of any kind that draws on this graph, this one included.
        const long shown = std::count_if(curves.begin(), curves.end(), [c](const CurveRequest* o) {
            return o && o->Graph == c->Graph;
        });
        // The scale is chosen only when the graph asks for it and this curve is alone on it.
        const bool scale = c->Graph->AutoScalePending && shown == 1;
        if (kind == pkSquareWave) {
            c->Mag.clear();
            c->Phase.clear();
            // Square waves skip the impulse path and, unlike impulse and step, auto-scale driver
            // curves too.
            FillSquareWave(d, *c, mag, phase, scale);
            continue;
        }
        DataArray h;
        if (!ImpulseFromResponse(d.FreqGrid, mag, std::move(phase), h, sink))
            continue;
        // Old points are cleared only once the impulse exists, so a failed resample leaves them in
        // place.
        c->Mag.clear();
        c->Phase.clear();
        // Driver curves are never scaled automatically in the impulse and step graphs.
        if (kind == pkImpulse)
            FillImpulse(*c, h, scale && t.System);
        else
            FillStep(*c, h, scale && t.System);
    }
}

} // namespace vorn

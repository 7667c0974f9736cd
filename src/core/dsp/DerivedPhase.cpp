/*
 * Derives phase from magnitude alone. Magnitudes are splined onto the FFT bins of BinFrequencies
 * and extended beyond the data with straight dB-per-octave tails or an impedance trend. They are
 * then turned into natural-log magnitudes and passed to MinimumPhaseFromLog, and the unwrapped
 * phase of the first KeptBinCount bins is splined back onto the caller's frequencies. The two
 * loaders store a complex response or an admittance in the driver; PreviewDerivedPhase and
 * DeriveTablePhase return wrapped degrees. Every derivation shares the per-thread Scratch arrays,
 * so s.logMag must be filled before DeriveKeptPhase.
 */
#include "DerivedPhase.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "dsp/DriverLoaders.h"
#include "dsp/Fft.h"
#include "dsp/FrdZma.h"
#include "dsp/MinPhase.h"
#include "dsp/Resample.h"

namespace vorn {

namespace {

/// Bins below 23997.07 Hz, the range the derivation was first made for.
constexpr size_t MinKeptBins = 16383;
/// ln(10)/20: natural log of the linear magnitude per dB.
constexpr double LnPerDb = 0.11512925464970229;
/// The ZMA-derived phase stays within +-89.91 degrees.
constexpr double MaxZmaPhase = 1.5692255;

const char* const AbortText = "error-phase restore aborted!";

/// Large arrays of one derivation, kept between calls so that a derivation does not have to
/// fault in fresh memory every time the tails dialog asks for one.
struct Scratch {
    DataArray bins;   ///< values on the 131073 bins
    DataArray logMag; ///< log magnitude, 262144 after the transform
    DataArray phase;  ///< minimum phase at the bins
};

// Each thread has its own arrays. On one thread, each derivation overwrites the previous one's, so
// results are copied out before returning.
Scratch& ThreadScratch() {
    thread_local Scratch s;
    return s;
}

/// Octaves from b to a; 0 when either is below 1e-15.
double Log2Ratio(double a, double b) {
    if (a < 1e-15 || b < 1e-15)
        return 0.0;
    // The divisor is ln 2, giving octaves: 2000 Hz against 1000 Hz is 1.
    return std::log(a / b) / 0.69314718;
}

double DbToLn(double db) {
    // NaN fails the test and is also set to -400 dB.
    if (!(db >= -400.0))
        db = -400.0;
    if (db > 250.0)
        db = 250.0;
    return db * LnPerDb;
}

double LnOfMagnitude(double m) {
    const double a = std::fabs(m);
    // A zero magnitude gets a large finite negative log instead of minus infinity.
    return a == 0.0 ? -100000.0 : std::log(a);
}

size_t TopBin() {
    return static_cast<size_t>(FftHalfBins) - 1;
}

/// First bin at or above f; false when f lies above the top bin.
bool FirstBinAtOrAbove(double f, size_t& j) {
    const DataArray& b = BinFrequencies();
    const size_t top = TopBin();
    if (f > b[top])
        return false;
    if (f <= 0.0) {
        j = 0;
        return true;
    }
    // The estimate from the bin spacing is corrected both ways, ending at the smallest bin whose
    // frequency is at least f.
    j = std::min(top, static_cast<size_t>(std::ceil(f / FftBinHz)));
    while (j > 0 && b[j - 1] >= f)
        --j;
    while (j < top && b[j] < f)
        ++j;
    return true;
}

/// Last bin at or below f, scanning down from the top bin but not below bin 1.
size_t LastBinAtOrBelow(double f) {
    const DataArray& b = BinFrequencies();
    const size_t top = TopBin();
    if (f >= b[top])
        return top;
    if (f < b[1])
        return 1;
    size_t i = std::min(top, static_cast<size_t>(f / FftBinHz));
    while (i < top && b[i + 1] <= f)
        ++i;
    while (i > 1 && b[i] > f)
        --i;
    return i;
}

/// Last bin at or below f (bin 0 for f below the first bin's spacing).
size_t LastBinNotAbove(double f) {
    const DataArray& b = BinFrequencies();
    const size_t top = TopBin();
    if (f >= b[top])
        return top;
    // Zero, negative and NaN frequencies give bin 0.
    if (!(f > 0.0))
        return 0;
    size_t i = std::min(top, static_cast<size_t>(f / FftBinHz));
    while (i < top && b[i + 1] <= f)
        ++i;
    while (i > 0 && b[i] > f)
        --i;
    return i;
}

bool Finite(const ResponseTails& t) {
    return std::isfinite(t.LowFreq) && std::isfinite(t.HighFreq) && std::isfinite(t.LowSlope) &&
           std::isfinite(t.HighSlope) && std::isfinite(t.Delay);
}

bool AllFinite(const DataArray& a) {
    return std::all_of(a.begin(), a.end(), [](double v) { return std::isfinite(v); });
}

std::span<const double> KeptBins(size_t kept) {
    return {BinFrequencies().data(), kept};
}

/// Minimum phase of the log magnitudes in s.logMag (131073 bins); leaves the first `kept`
/// bins of the phase in s.phase, unwrapped, in radians.
void DeriveKeptPhase(Scratch& s, size_t kept) {
    // The phase is computed over all bins, then cut to the kept ones before unwrapping.
    MinimumPhaseFromLog(s.logMag, s.phase);
    s.phase.resize(kept);
    UnwrapRadians(s.phase);
}

/// Linear magnitudes given at rising frequencies: splined onto the bins, minimum phase, the
/// phase splined back onto `targets` in radians.
bool PhaseOfLinearPoints(const DataArray& freq, const DataArray& lin, const DataArray& targets,
                         double maxTarget, DataArray& phase) {
    Scratch& s = ThreadScratch();
    if (!SplineResampleInto(freq, lin, BinFrequencies(), s.bins))
        return false;
    s.logMag.resize(s.bins.size());
    for (size_t k = 0; k < s.bins.size(); ++k)
        s.logMag[k] = LnOfMagnitude(s.bins[k]);
    // Enough bins are kept for the highest target to lie inside them.
    const size_t kept = KeptBinCount(maxTarget);
    DeriveKeptPhase(s, kept);
    return SplineResample(KeptBins(kept), s.phase, targets, phase);
}

} // namespace

ResponseTails TailsOf(const TDriver& drv) {
    ResponseTails t;
    t.LowFreq = drv.HilbertLowFreq;
    t.HighFreq = drv.HilbertHighFreq;
    t.LowSlope = drv.HilbertLowSlope;
    t.HighSlope = drv.HilbertHighSlope;
    t.Invert = drv.HilbertInvert;
    t.Delay = drv.HilbertDelay;
    return t;
}

size_t KeptBinCount(double maxFreq) {
    const size_t all = static_cast<size_t>(FftHalfBins);
    // maxFreq at or above one bin past the top, or NaN, keeps every bin. Otherwise three bins of
    // margin are added, with at least MinKeptBins.
    if (!(maxFreq < FftBinHz * static_cast<double>(all)))
        return all;
    const double need = std::ceil(std::max(0.0, maxFreq) / FftBinHz) + 3.0;
    return std::clamp(static_cast<size_t>(need), MinKeptBins, all);
}

const DataArray& BinFrequencies() {
    // Bin k lies at k times FftBinHz, built once on first use.
    static const DataArray bins = [] {
        DataArray b(static_cast<size_t>(FftHalfBins));
        for (size_t k = 0; k < b.size(); ++k)
            b[k] = static_cast<double>(k) * FftBinHz;
        return b;
    }();
    return bins;
}

bool LoadDriverFrdDerived(TDriver& drv, const std::string& path, DataArray& grid,
                          const ResponseTails& tails, MessageSink& sink) {
    EnsureFreqGrid(grid);
    PointTable table;
    DataArray db, deg;
    if (!ReadDataFile(path, table, sink) ||
        !FrdTableToGrid(std::move(table), grid, true, db, deg, sink)) {
        sink.Show("File Load error: " + path);
        return false;
    }
    RectToPolarDb(db, deg); // the measured phase is not used
    // Non-finite corners would break the bin searches below.
    if (!Finite(tails)) {
        sink.Show(AbortText);
        return false;
    }
    Scratch& s = ThreadScratch();
    const DataArray& b = BinFrequencies();
    if (!SplineResampleInto(grid, db, b, s.bins)) {
        sink.Show("Math error during curve fitting!");
        return false;
    }
    DataArray& d = s.bins;
    const size_t top = TopBin();

    // Lower tail: straight in dB per octave below the first bin at the corner.
    const double lowCorner = tails.LowFreq == 0.0 ? grid[0] : tails.LowFreq;
    size_t j = 0;
    if (!FirstBinAtOrAbove(lowCorner, j)) {
        sink.Show(AbortText);
        return false;
    }
    const double lowLevel = d[j], lowFreq = b[j], lowSlope = std::fabs(tails.LowSlope);
    // Each bin below the corner lies lowSlope dB lower per octave down: with 12 dB, one octave
    // below is 12 dB under lowLevel. Bin 0 is set apart because Log2Ratio gives 0 there.
    for (size_t k = j; k > 1; --k)
        d[k - 1] = lowLevel + lowSlope * Log2Ratio(b[k - 1], lowFreq);
    d[0] = -200.0;

    // Upper tail from the last bin at or below the corner.
    const double highCorner = tails.HighFreq == 0.0 ? 20000.0 : tails.HighFreq;
    const size_t i = LastBinAtOrBelow(highCorner);
    // A corner below bin 2 leaves no room for an upper tail.
    if (i <= 1) {
        sink.Show(AbortText);
        return false;
    }
    const double highLevel = d[i], highFreq = b[i], highSlope = std::fabs(tails.HighSlope);
    for (size_t k = i + 1; k <= top; ++k)
        d[k] = highLevel - highSlope * Log2Ratio(b[k], highFreq);
    d[top] = d[top - 1];

    // The tailed magnitude is kept, linear, for the bins the grid reaches.
    const size_t kept = KeptBinCount(grid.back());
    DataArray lin(kept);
    for (size_t k = 0; k < kept; ++k)
        lin[k] = DbToLinear(d[k]);
    // Zero magnitude at 0 Hz.
    lin[0] = 0.0;
    // The transform needs every bin, not just the kept ones.
    s.logMag.resize(d.size());
    for (size_t k = 0; k < d.size(); ++k)
        s.logMag[k] = DbToLn(d[k]);
    DeriveKeptPhase(s, kept);

    DataArray mag, phase;
    if (!SplineResample(KeptBins(kept), lin, grid, mag) ||
        !SplineResample(KeptBins(kept), s.phase, grid, phase)) {
        sink.Show("Math error during curve fitting!");
        return false;
    }
    const double turn = tails.Invert ? 180.0 : 0.0;
    DataArray re(grid.size()), im(grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        // The delay term is Delay over SpeedOfSound, times frequency, times 360 degrees. Inversion
        // adds 180 degrees before wrapping.
        const double a = WrapTo(180.0, phase[k] * DegPerRad + turn -
                                           tails.Delay * grid[k] * 360.0 / SpeedOfSound);
        re[k] = mag[k] * std::cos(a * RadPerDeg);
        im[k] = mag[k] * std::sin(a * RadPerDeg);
    }
    // The driver is changed only after every value has proved finite.
    if (!AllFinite(re) || !AllFinite(im)) {
        sink.Show("File Load error: " + path);
        return false;
    }
    drv.FrdRe = std::move(re);
    drv.FrdIm = std::move(im);
    return true;
}

bool LoadDriverZmaDerived(TDriver& drv, const std::string& path, DataArray& grid,
                          MessageSink& sink) {
    EnsureFreqGrid(grid);
    PointTable raw;
    if (!RawZma(path, raw, sink))
        return false;
    SortByFrequency(raw);
    // At least two points are needed, since the first ohm value is replaced by the second.
    if (raw.size() < 2) {
        sink.Show("File Load error: " + path);
        return false;
    }
    const double lastFreq = raw.Freq.back();
    for (double& p : raw.Phase)
        p *= RadPerDeg;
    UnwrapRadians(raw.Phase);

    // Flat below the data: the first ohm value takes the second's.
    DataArray ohms = raw.Mag;
    ohms[0] = ohms[1];
    Scratch& s = ThreadScratch();
    const DataArray& b = BinFrequencies();
    if (!SplineResampleInto(raw.Freq, ohms, b, s.bins)) {
        sink.Show("Math error during curve fitting!");
        return false;
    }
    // Above the data the impedance keeps changing as over its top tenth, growing with the
    // 2.5th power of the octaves.
    DataArray& z = s.bins;
    const size_t top = TopBin();
    if (lastFreq < b[top]) {
        // The slope is taken from the bins nearest lastFreq and 0.9 times lastFreq.
        const size_t i = LastBinNotAbove(lastFreq);
        const size_t j = LastBinNotAbove(0.9 * lastFreq);
        const double octaves = Log2Ratio(b[i], b[j]);
        // A rise of 1 ohm over that span (about 0.15 octave) gives c near 111, so one octave above
        // the data adds about 111 ohm. When both frequencies fall in one bin, c is 0 and the tail
        // is flat.
        const double c = octaves > 0.0 ? (z[i] - z[j]) / std::pow(octaves, 2.5) : 0.0;
        for (size_t k = i + 1; k <= top; ++k)
            z[k] = z[i] + c * std::pow(Log2Ratio(b[k], b[i]), 2.5);
    }
    s.logMag.resize(z.size());
    for (size_t k = 0; k < z.size(); ++k)
        s.logMag[k] = LnOfMagnitude(z[k]);
    const size_t kept = KeptBinCount(grid.back());
    DeriveKeptPhase(s, kept);

    // The magnitude on the grid is the measured one.
    DataArray re = raw.Mag, im = raw.Phase;
    PolarToRect(re, im);
    DataArray gridRe, gridIm, phase;
    if (!SplineResample(raw.Freq, re, grid, gridRe) ||
        !SplineResample(raw.Freq, im, grid, gridIm) ||
        !SplineResample(KeptBins(kept), s.phase, grid, phase)) {
        sink.Show("Math error during curve fitting!");
        return false;
    }
    DataArray admRe(grid.size()), admIm(grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        // The measured magnitude is combined with the clamped derived phase and inverted: 8 ohm at
        // phase 0 gives 0.125.
        const double m = std::sqrt(gridRe[k] * gridRe[k] + gridIm[k] * gridIm[k]);
        const double a = std::clamp(phase[k], -MaxZmaPhase, MaxZmaPhase);
        const Cpx y = CpxDiv(Cpx{1.0, 0.0}, Cpx{m * std::cos(a), m * std::sin(a)});
        admRe[k] = y.re;
        admIm[k] = y.im;
    }
    if (!AllFinite(admRe) || !AllFinite(admIm)) {
        sink.Show("File Load error: " + path);
        return false;
    }
    drv.ZmaAdmRe = std::move(admRe);
    drv.ZmaAdmIm = std::move(admIm);
    return true;
}

bool PreviewDerivedPhase(const DataArray& grid, const DataArray& db, DataArray& deg,
                         const ResponseTails& tails, MessageSink& sink) {
    const size_t n = grid.size();
    // Needs at least three points, matching sizes, and strictly rising frequencies from a positive
    // second point.
    if (n < 3 || db.size() != n || !(grid[1] > 0.0))
        return false;
    for (size_t k = 2; k < n; ++k)
        if (!(grid[k] > grid[k - 1]))
            return false;
    if (!Finite(tails)) {
        sink.Show(AbortText);
        return false;
    }
    DataArray f = grid, d = db;
    // A first point near 0 Hz is moved to half the second, so its octave distance is not taken as
    // 0.
    if (f[0] < 0.01)
        f[0] = f[1] / 2;

    const double lowCorner = tails.LowFreq == 0.0 ? f[0] : tails.LowFreq;
    size_t i = 0;
    while (i < n && !(f[i] >= lowCorner))
        ++i;
    if (i == n) {
        sink.Show(AbortText);
        return false;
    }
    const double lowSlope = std::fabs(tails.LowSlope);
    for (size_t p = 0; p < i; ++p)
        d[p] = d[i] + lowSlope * Log2Ratio(f[p], f[i]);
    // When the data starts above 1 Hz, a point on the low tail line is added at 1 Hz.
    if (f[0] > 1.0) {
        const double at1 = d[i] + lowSlope * Log2Ratio(1.0, f[i]);
        f.insert(f.begin(), 1.0);
        d.insert(d.begin(), at1);
    }

    const double highCorner = tails.HighFreq == 0.0 ? f.back() : tails.HighFreq;
    size_t j = f.size() - 1;
    while (j >= 2 && f[j] > highCorner)
        --j;
    // Stops when the high corner lies below the third point.
    if (j < 2) {
        sink.Show(AbortText);
        return false;
    }
    const double highSlope = std::fabs(tails.HighSlope);
    const double fj = f[j], dj = d[j];
    for (size_t p = j + 1; p < f.size(); ++p)
        d[p] = dj - highSlope * Log2Ratio(f[p], fj);
    const double sixthOctave = std::pow(2.0, 1.0 / 6.0);
    // Data ending at 20000 Hz gets 14 sixth-octave points along the tail line up to 96000 Hz, then
    // one flat point at or above 192000 Hz.
    while (f.back() < 96000.0) {
        const double next = f.back() * sixthOctave;
        f.push_back(next);
        d.push_back(dj - highSlope * Log2Ratio(next, fj));
    }
    const double lastLevel = d.back();
    f.push_back(std::max(1.01 * f.back(), 192000.0));
    d.push_back(lastLevel);

    for (double& v : d)
        v = DbToLinear(v);
    DataArray phase;
    // The targets are the original grid, so the inserted and appended points only shape the
    // spline.
    if (!PhaseOfLinearPoints(f, d, grid, grid.back(), phase)) {
        sink.Show("Math error during curve fitting!");
        return false;
    }
    for (double& p : phase)
        p = WrapTo(180.0, p * DegPerRad);
    deg = std::move(phase);
    return true;
}

bool DeriveTablePhase(const DataArray& db, DataArray& deg, const DataArray& freq, bool invert) {
    const size_t n = freq.size();
    if (n < 4 || db.size() != n)
        return false;
    PointTable t;
    t.Freq = freq;
    t.Mag = db;
    // Sorting as a table keeps each level with its frequency.
    t.Phase.assign(n, 0.0);
    SortByFrequency(t);
    DataArray& f = t.Freq;
    DataArray& d = t.Mag;
    // A first point below one bin moves to half the second point or one bin, whichever is lower. A
    // first point above one bin gets a flat point at a tenth of a bin placed before it.
    if (f[0] < FftBinHz)
        f[0] = std::min(f[1] / 2, FftBinHz);
    if (f[0] > FftBinHz) {
        f.insert(f.begin(), FftBinHz / 10);
        d.insert(d.begin(), d[0]);
    }
    const double lastLevel = d.back();
    // Taken before the flat points are appended, so the kept bins follow the data, not 192000 Hz.
    const double maxFreq = f.back();
    for (double extra : {192000.0 - FftBinHz, 192000.0}) {
        if (extra > f.back()) {
            f.push_back(extra);
            d.push_back(lastLevel);
        }
    }
    for (double& v : d)
        v = DbToLinear(v);
    DataArray phase;
    // The phase comes back on the caller's freq points in their given order.
    if (!PhaseOfLinearPoints(f, d, freq, maxFreq, phase))
        return false;
    const double turn = invert ? 180.0 : 0.0;
    for (double& p : phase)
        p = WrapTo(180.0, p * DegPerRad + turn);
    deg = std::move(phase);
    return true;
}

} // namespace vorn

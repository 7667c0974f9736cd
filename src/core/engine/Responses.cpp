/*
 * Sums every driver's complex output at the microphone into the system response, then refreshes
 * the SPL and delay curves from those results. Both the sum and the curve refills skip any driver
 * whose GeoOutput length differs from the grid. The System curves read d.TotalMag and
 * d.TotalPhase, which TotalResponse writes. The two delay curves share one path: unwrap and smooth
 * the phase, then either differentiate it or divide it by frequency.
 */
#include "engine/Responses.h"

#include <algorithm>
#include <cmath>

#include "dsp/FrdZma.h"
#include "dsp/MinPhase.h"
#include "engine/PlottedDrivers.h"
#include "engine/Smoothing.h"
#include "engine/TimeResponses.h"

namespace vorn {

namespace {

/// Linear magnitude and angle in degrees of a driver's GeoOutput.
void GeoPolar(const TDriver& drv, DataArray& mag, DataArray& phase) {
    const size_t n = drv.GeoOutput.size();
    mag.resize(n);
    phase.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Polar p = CpxToPolar(drv.GeoOutput[k]);
        mag[k] = p.mag;
        phase[k] = p.angle;
    }
}

// Points are paired up to the shorter of grid and data; phase is written only when the request
// shows it, and never beyond the magnitude count.
void FillFrequencyCurve(CurveRequest& c, const DataArray& grid, const DataArray& mag,
                        const DataArray* phase) {
    c.Mag.clear();
    c.Phase.clear();
    const size_t n = std::min(grid.size(), mag.size());
    c.Mag.reserve(n);
    for (size_t k = 0; k < n; ++k)
        c.Mag.push_back(Point{grid[k], mag[k]});
    if (phase && c.ShowPhase) {
        const size_t m = std::min(n, phase->size());
        c.Phase.reserve(m);
        for (size_t k = 0; k < m; ++k)
            c.Phase.push_back(Point{grid[k], (*phase)[k]});
    }
}

// The System curve uses the stored sum, a DriverOnly curve the driver's raw FRD data without
// smoothing, and any other driver curve its smoothed GeoOutput. A sum or output of the wrong
// length leaves the curve untouched. Magnitudes are converted to dB only after smoothing.
void RefillSpl(const Design& d, CurveRequest& c, const AcousticTarget& t, MessageSink& sink) {
    const DataArray& grid = d.FreqGrid;
    const size_t n = grid.size();
    DataArray mag, phase;
    if (t.System) {
        if (d.TotalMag.size() != n || d.TotalPhase.size() != n)
            return;
        mag = d.TotalMag;
        phase = d.TotalPhase;
        SmoothCurve(grid, mag, phase, c.Smoothing, sink);
    } else if (c.DriverOnly) {
        const TDriver& drv = *t.Driver;
        const size_t m = std::min({n, drv.FrdRe.size(), drv.FrdIm.size()});
        mag.resize(m);
        phase.resize(m);
        for (size_t k = 0; k < m; ++k) {
            const Polar p = CpxToPolar(Cpx{drv.FrdRe[k], drv.FrdIm[k]});
            mag[k] = p.mag;
            phase[k] = p.angle;
        }
    } else {
        if (t.Driver->GeoOutput.size() != n)
            return;
        GeoPolar(*t.Driver, mag, phase);
        SmoothCurve(grid, mag, phase, c.Smoothing, sink);
    }
    for (double& m : mag)
        m = LinearToDb(m);
    FillFrequencyCurve(c, grid, mag, &phase);
}

void RefillDelay(const Design& d, CurveRequest& c, const AcousticTarget& t, bool group) {
    const DataArray& grid = d.FreqGrid;
    const size_t n = grid.size();
    // Central differences need at least three points.
    if (n < 3)
        return;
    DataArray phase;
    if (t.System) {
        if (d.TotalPhase.size() != n)
            return;
        phase = d.TotalPhase;
    } else {
        if (t.Driver->GeoOutput.size() != n)
            return;
        DataArray mag;
        GeoPolar(*t.Driver, mag, phase);
    }
    const DataArray us = group ? GroupDelayFromPhase(grid, std::move(phase))
                               : PhaseDelayFromPhase(grid, std::move(phase));
    FillFrequencyCurve(c, grid, us, nullptr);
}

/// Unwrapped phase smoothed by 1/6 octave, the first step of both delay curves.
DataArray SmoothedUnwrapped(DataArray phase) {
    UnwrapDegrees(phase);
    return SmoothArray(phase, GroupDelaySmoothing);
}

} // namespace

void TotalResponse(Design& d) {
    const DataArray& grid = d.FreqGrid;
    const size_t n = grid.size();
    d.TotalMag.assign(n, 0.0);
    d.TotalPhase.assign(n, 0.0);
    const double level = d.Source.Vrms / FrdReferenceVolts;
    for (size_t k = 0; k < n; ++k) {
        Cpx sum{};
        for (const auto& drv : d.Drivers) {
            if (drv->GeoOutput.size() != n)
                continue;
            Cpx z = drv->GeoOutput[k];
            // The acoustic factor is applied only when both of its arrays cover the grid;
            // otherwise the output enters unchanged.
            if (drv->AcouRe.size() == n && drv->AcouIm.size() == n)
                z = CpxMul(z, Cpx{drv->AcouRe[k], drv->AcouIm[k]});
            // Gain and level scale, the delays rotate by -360*t*f degrees (no polar round trip,
            // so outputs in exact antiphase still cancel exactly).
            const double g = drv->Gain * level;
            z = Cpx{z.re * g, z.im * g};
            const double t = d.OverallDelay + drv->Delay;
            if (t != 0.0) {
                // Example: t = 1 ms at 250 Hz gives a = −π/2, a quarter-turn lag.
                const double a = -TwoPi * t * grid[k];
                z = CpxMul(z, Cpx{std::cos(a), std::sin(a)});
            }
            sum = CpxAdd(sum, z);
        }
        const Polar p = CpxToPolar(sum);
        d.TotalMag[k] = p.mag;
        d.TotalPhase[k] = p.angle;
    }
}

DataArray GroupDelayFromPhase(const DataArray& grid, DataArray phase) {
    const size_t n = grid.size();
    const DataArray p = SmoothedUnwrapped(std::move(phase));
    DataArray g(n, 0.0);
    if (n < 3 || p.size() != n)
        return g;
    // This is a central difference in degrees per Hz, converted to microseconds. Example: a phase
    // falling 36° across 100 Hz gives 0.36 °/Hz, which is 1000 µs.
    for (size_t k = 1; k + 1 < n; ++k)
        g[k] = -(p[k + 1] - p[k - 1]) / (grid[k + 1] - grid[k - 1]) * 1e6 / 360.0;
    // The end points copy their neighbours because they lack a point on one side.
    g[0] = g[1];
    g[n - 1] = g[n - 2];
    return SmoothArray(g, GroupDelaySmoothing);
}

DataArray PhaseDelayFromPhase(const DataArray& grid, DataArray phase) {
    DataArray p = SmoothArray(SmoothedUnwrapped(std::move(phase)), GroupDelaySmoothing);
    // Example: −90° at 250 Hz gives 90/(360·250) s = 1000 µs.
    for (size_t k = 0; k < p.size() && k < grid.size(); ++k)
        p[k] = -p[k] / (360.0 * grid[k]) * 1e6;
    return p;
}

void RefillFrequencyCurves(const Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink) {
    for (CurveRequest* c : curves) {
        if (!c)
            continue;
        const int kind = c->Kind();
        // Only SPL and the two delay kinds are refilled; every other kind is skipped here.
        if (kind != pkSpl && kind != pkGroupDelay && kind != pkPhaseDelay)
            continue;
        const AcousticTarget t = ResolveAcousticCurve(d, *c);
        if (!t.Shows())
            continue;
        if (kind == pkSpl)
            RefillSpl(d, *c, t, sink);
        else
            RefillDelay(d, *c, t, kind == pkGroupDelay);
    }
}

void UpdateResponseGraphs(Design& d, std::vector<CurveRequest*>& curves, MessageSink& sink) {
    RefillFrequencyCurves(d, curves, sink);
    ComputeTimeResponses(d, curves, sink);
}

} // namespace vorn

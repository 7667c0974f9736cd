/*
 * Turns the point tables that ReadDataFile gives for FRD and ZMA files into complex arrays on a
 * frequency grid, and gives drivers default data when a load fails. Each loader reads the file and
 * hands the table to FrdTableToGrid or ZmaTableToGrid. Those sort the table, convert it to
 * rectangular form and resample the real and imaginary parts separately. The results are built in
 * locals and moved into the driver or out-arguments only after every step has succeeded. Driver
 * loaders share the caller's grid, creating it through EnsureFreqGrid; the polar and rect loaders
 * build a fresh StandardFreqGrid.
 */
#include "DriverLoaders.h"

#include <cmath>

#include "dsp/Resample.h"

namespace vorn {

namespace {

// Stops at the first NaN or infinity; an empty array counts as finite.
bool AllFinite(const DataArray& a) {
    for (double v : a)
        if (!std::isfinite(v))
            return false;
    return true;
}

/// Degrees to radians, rectangular form and resampling of a ZMA table onto `grid` (ohms).
bool ZmaTableToGrid(PointTable table, const DataArray& grid, DataArray& re, DataArray& im,
                    MessageSink& sink) {
    // The table is taken by value, so sorting and converting never touch the caller's copy. Unlike
    // the FRD path, the magnitude stays in ohms and nothing is added below the first point.
    if (table.empty())
        return false;
    SortByFrequency(table);
    for (double& p : table.Phase)
        p *= RadPerDeg;
    // From here on Mag is used as the real part and Phase as the imaginary part.
    PolarToRect(table.Mag, table.Phase);
    // The results go to locals first, so re and im are left unchanged if either resampling fails.
    DataArray r, i;
    if (!ResampleToGrid(table.Freq, table.Mag, grid, r, sink) ||
        !ResampleToGrid(table.Freq, table.Phase, grid, i, sink))
        return false;
    re = std::move(r);
    im = std::move(i);
    return true;
}

} // namespace

void SetDefaultResponse(TDriver& drv, DataArray& grid) {
    EnsureFreqGrid(grid);
    // A linear 10000 is 20*log10(10000) = 80 dB.
    drv.FrdRe.assign(grid.size(), 10000.0);
    drv.FrdIm.assign(grid.size(), 0.0);
}

void SetDefaultImpedance(TDriver& drv, DataArray& grid) {
    EnsureFreqGrid(grid);
    // An admittance of 0.125 S is an 8 ohm impedance.
    drv.ZmaAdmRe.assign(grid.size(), 0.125);
    drv.ZmaAdmIm.assign(grid.size(), 0.0);
}

void ApplyTailDefaults(TDriver& drv) {
    drv.HilbertLowFreq = 100.0;
    drv.HilbertHighFreq = 16000.0;
    drv.HilbertLowSlope = 24.0;
    drv.HilbertHighSlope = 42.0;
    drv.HilbertInvert = false;
    drv.HilbertDelay = 0.0;
}

bool FrdTableToGrid(PointTable table, const DataArray& grid, bool extendBelow, DataArray& re,
                    DataArray& im, MessageSink& sink) {
    if (table.empty())
        return false;
    SortByFrequency(table);
    for (double& p : table.Phase)
        p *= RadPerDeg;
    // For example, -6 dB becomes about 0.501 linear; the extension below then works on linear
    // magnitude and phase in radians.
    for (double& m : table.Mag)
        m = DbToLinear(m);
    if (extendBelow && !ExtendBelow(table.Freq, table.Mag, table.Phase))
        return false;
    PolarToRect(table.Mag, table.Phase);
    DataArray r, i;
    if (!ResampleToGrid(table.Freq, table.Mag, grid, r, sink) ||
        !ResampleToGrid(table.Freq, table.Phase, grid, i, sink))
        return false;
    re = std::move(r);
    im = std::move(i);
    return true;
}

bool LoadDriverFrd(TDriver& drv, const std::string& path, DataArray& grid, MessageSink& sink) {
    EnsureFreqGrid(grid);
    PointTable table;
    // A refused file replaces any previous response with the default at once.
    if (!ReadDataFile(path, table, sink)) {
        SetDefaultResponse(drv, grid);
        sink.Show("File Load error: " + path);
        drv.FrdFile.clear();
        drv.OffAxisFromFile = false;
        return false;
    }
    DataArray re, im;
    if (!FrdTableToGrid(std::move(table), grid, true, re, im, sink)) {
        sink.Show("File Load error: " + path);
        drv.FrdFile.clear();
        drv.OffAxisFromFile = false;
        // The previous response is kept only while its length matches the grid; otherwise the
        // default is used, so FrdRe/FrdIm always fit the grid.
        if (drv.FrdRe.size() != grid.size() || drv.FrdIm.size() != grid.size())
            SetDefaultResponse(drv, grid);
        return false;
    }
    drv.HilbertPhase = false;
    // A nonzero HilbertHighFreq means tail settings already exist, so they are kept.
    if (drv.HilbertHighFreq == 0.0)
        ApplyTailDefaults(drv);
    drv.FrdRe = std::move(re);
    drv.FrdIm = std::move(im);
    return true;
}

bool LoadDriverZma(TDriver& drv, const std::string& path, DataArray& grid, MessageSink& sink) {
    EnsureFreqGrid(grid);
    PointTable table;
    DataArray re, im;
    bool ok =
        ReadDataFile(path, table, sink) && ZmaTableToGrid(std::move(table), grid, re, im, sink);
    if (ok) {
        for (size_t k = 0; k < re.size(); ++k) {
            // Each bin's impedance is inverted to an admittance, for example 4+3j ohm gives
            // (4-3j)/25 = 0.16-0.12j S. One non-finite result fails the whole load.
            const Cpx y = CpxDiv(Cpx{1.0, 0.0}, Cpx{re[k], im[k]});
            re[k] = y.re;
            im[k] = y.im;
        }
        ok = AllFinite(re) && AllFinite(im);
    }
    if (!ok) {
        sink.Show("File Load error: " + path);
        drv.ZmaFile.clear();
        // Unlike the FRD loader, any failure here resets to the 8 ohm default instead of keeping
        // the previous data.
        SetDefaultImpedance(drv, grid);
        return false;
    }
    drv.ZmaAdmRe = std::move(re);
    drv.ZmaAdmIm = std::move(im);
    return true;
}

bool LoadAcousticEffect(TDriver& drv, const std::string& path, MessageSink& sink) {
    // The grid is private, so the caller's grid is neither created nor changed.
    const DataArray grid = StandardFreqGrid();
    PointTable table;
    DataArray re, im;
    if (!ReadDataFile(path, table, sink) ||
        !FrdTableToGrid(std::move(table), grid, true, re, im, sink)) {
        sink.Show("File Load error: " + path);
        return false;
    }
    drv.AcouRe = std::move(re);
    drv.AcouIm = std::move(im);
    return true;
}

bool LoadFrdPolar(const std::string& path, DataArray& grid, DataArray& db, DataArray& deg,
                  MessageSink& sink) {
    grid = StandardFreqGrid();
    PointTable table;
    DataArray re, im;
    if (!ReadDataFile(path, table, sink) ||
        !FrdTableToGrid(std::move(table), grid, true, re, im, sink)) {
        sink.Show("File Load error: " + path);
        db.clear();
        deg.clear();
        return false;
    }
    // Converts in place: afterwards re holds the level and im the phase, which are returned as db
    // and deg.
    RectToPolarDb(re, im);
    db = std::move(re);
    deg = std::move(im);
    return true;
}

bool LoadZmaPolar(const std::string& path, DataArray& grid, DataArray& ohms, DataArray& deg,
                  MessageSink& sink) {
    grid = StandardFreqGrid();
    PointTable table;
    DataArray re, im;
    if (!ReadDataFile(path, table, sink) || !ZmaTableToGrid(std::move(table), grid, re, im, sink)) {
        sink.Show("File Load error: " + path);
        ohms.clear();
        deg.clear();
        return false;
    }
    for (size_t k = 0; k < re.size(); ++k) {
        const double r = re[k], i = im[k];
        // For example, 3+4j gives 5 ohm and atan2 gives 53.13 degrees, always within -180..180.
        re[k] = std::sqrt(r * r + i * i);
        im[k] = std::atan2(i, r) * DegPerRad;
    }
    ohms = std::move(re);
    deg = std::move(im);
    return true;
}

bool LoadFrdRect(const std::string& path, DataArray& grid, DataArray& re, DataArray& im,
                 MessageSink& sink) {
    grid = StandardFreqGrid();
    PointTable table;
    // extendBelow is false here; on failure this function clears re and im itself.
    if (!ReadDataFile(path, table, sink) ||
        !FrdTableToGrid(std::move(table), grid, false, re, im, sink)) {
        sink.Show("File Load error: " + path);
        re.clear();
        im.clear();
        return false;
    }
    return true;
}

bool LoadSurfaceFrd(const std::string& path, DataArray& grid, DataArray& re, DataArray& im,
                    MessageSink& sink) {
    EnsureFreqGrid(grid);
    PointTable table;
    // A refused file returns without a message of its own; the reader has already reported it.
    if (!ReadDataFile(path, table, sink))
        return false;
    if (!FrdTableToGrid(std::move(table), grid, true, re, im, sink)) {
        sink.Show("File Load error: " + path);
        return false;
    }
    return true;
}

bool RawZma(const std::string& path, PointTable& table, MessageSink& sink) {
    return ReadDataFile(path, table, sink);
}

} // namespace vorn

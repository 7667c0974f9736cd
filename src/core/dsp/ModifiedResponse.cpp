/*
 * Builds a driver's modified response on a frequency grid and writes it. Each point's complex
 * response (or a flat default) becomes dB and degrees, and the acoustic effect, polarity, gain and
 * delay are added. SaveModifiedDriverResponse hands the arrays to WriteModifiedResponse.
 */
#include "ModifiedResponse.h"

#include <cmath>

#include "dsp/FrdZma.h"

namespace vorn {

void ModifiedDriverResponse(const TDriver& drv, const DataArray& grid, DataArray& db,
                            DataArray& deg) {
    const size_t n = grid.size();
    // A response array of any other length than the grid is ignored, not truncated or padded.
    const bool ownResponse = drv.FrdRe.size() == n && drv.FrdIm.size() == n;
    const bool withEffect = drv.AcouRe.size() == n && drv.AcouIm.size() == n;
    const double gainDb = LinearToDb(drv.Gain);
    db.resize(n);
    deg.resize(n);
    for (size_t k = 0; k < n; ++k) {
        // The default 10000 + 0j gives LinearToDb(10000) = 80 dB at 0 degrees.
        const double re = ownResponse ? drv.FrdRe[k] : 10000.0;
        const double im = ownResponse ? drv.FrdIm[k] : 0.0;
        double level = LinearToDb(std::hypot(re, im));
        double phase = std::atan2(im, re) * DegPerRad;
        if (withEffect) {
            level += LinearToDb(std::hypot(drv.AcouRe[k], drv.AcouIm[k]));
            phase += std::atan2(drv.AcouIm[k], drv.AcouRe[k]) * DegPerRad;
        }
        if (drv.Inverted)
            phase += 180.0;
        db[k] = level + gainDb;
        // The delay adds a phase that grows with frequency: at 1000 Hz a Delay of 0.0001 s
        // subtracts 36 degrees before wrapping.
        deg[k] = WrapTo(180.0, phase - 360.0 * grid[k] * drv.Delay);
    }
}

bool SaveModifiedDriverResponse(const TDriver& drv, const DataArray& grid,
                                const std::string& path) {
    DataArray db, deg;
    ModifiedDriverResponse(drv, grid, db, deg);
    return WriteModifiedResponse(path, drv.FrdFile, grid, db, deg);
}

} // namespace vorn

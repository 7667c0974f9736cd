// Phase derived from the magnitude alone (minimum phase on the 262144-point transform), with the
// magnitude continued outside a chosen band by straight tails in dB per octave.
#pragma once

#include <string>

#include "base/CpxMath.h"
#include "base/MessageSink.h"
#include "model/Driver.h"

namespace vorn {

/// The response-tail settings of a driver (its Hilbert fields).
struct ResponseTails {
    double LowFreq = 0.0;   ///< lower corner in Hz; 0 means the data's first frequency
    double HighFreq = 0.0;  ///< upper corner in Hz; 0 means 20 kHz (loader) or the grid's end
    double LowSlope = 0.0;  ///< dB per octave below the lower corner (sign ignored)
    double HighSlope = 0.0; ///< dB per octave above the upper corner (sign ignored)
    bool Invert = false;    ///< add 180 degrees
    double Delay = 0.0;     ///< extra path in inches (speed of sound 13543.28 in/s)
};

/// The tail settings stored in a driver's Hilbert fields.
ResponseTails TailsOf(const TDriver& drv);

/// Bins kept after a derivation for data up to `maxFreq` Hz: enough for the spline to reach
/// maxFreq from inner nodes, at least the 16383 bins below 24 kHz, at most all 131073.
size_t KeptBinCount(double maxFreq);

/// Frequencies of the 131073 one-sided bins, k * 1.46484375 Hz.
const DataArray& BinFrequencies();

/// Reads an FRD as LoadDriverFrd does, continues its magnitude with the tails and stores the
/// tailed magnitude with the derived phase (plus inversion and delay) in FrdRe/FrdIm. The
/// measured phase is discarded. On any failure the driver is unchanged: a refused file is
/// reported by the reader and "File Load error: " + path, a corner outside the bins by
/// "error-phase restore aborted!".
bool LoadDriverFrdDerived(TDriver& drv, const std::string& path, DataArray& grid,
                          const ResponseTails& tails, MessageSink& sink);

/// Reads a ZMA, keeps its measured magnitude and replaces its phase by the phase derived from
/// the magnitude (continued above the data the way its top tenth runs), clamped to +-89.91
/// degrees; stores 1/Z in ZmaAdmRe/ZmaAdmIm. On failure the driver is unchanged.
bool LoadDriverZmaDerived(TDriver& drv, const std::string& path, DataArray& grid,
                          MessageSink& sink);

/// The tails dialog's preview: derived phase (degrees, wrapped to -180..180, without delay and
/// inversion) of `db` given on `grid`, into `deg` (grid length). Uses the corners and slopes of
/// `tails`; an upper corner of 0 is the grid's last frequency. Shows "error-phase restore
/// aborted!" for a corner outside the data; false (deg unchanged) on any failure.
bool PreviewDerivedPhase(const DataArray& grid, const DataArray& db, DataArray& deg,
                         const ResponseTails& tails, MessageSink& sink);

/// The editor's derived phase for its own table (at least 4 points, dB and frequencies equally
/// long): degrees wrapped to -180..180 at the table's frequencies, plus 180 when `invert`.
/// False (deg unchanged) for a table that is too short or does not give finite phases.
bool DeriveTablePhase(const DataArray& db, DataArray& deg, const DataArray& freq, bool invert);

} // namespace vorn

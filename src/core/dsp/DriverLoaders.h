// Loading measured FRD and ZMA files onto the simulation grid, and the default data a driver has
// when no file is loaded. Every loader leaves a driver with valid data: on failure it keeps its
// previous arrays or gets the default ones, as each function states.
#pragma once

#include <string>

#include "base/CpxMath.h"
#include "base/MessageSink.h"
#include "dsp/FrdZma.h"
#include "model/Driver.h"

namespace vorn {

/// Every grid point 10000 + 0j (80 dB, 0 degrees). Creates the grid when it is missing.
void SetDefaultResponse(TDriver& drv, DataArray& grid);
/// Every grid point admittance 0.125 + 0j (8 ohm). Creates the grid when it is missing.
void SetDefaultImpedance(TDriver& drv, DataArray& grid);

/// The tail settings a driver gets from its first plain FRD load when HilbertHighFreq is 0.
void ApplyTailDefaults(TDriver& drv);

/// Plain FRD load into FrdRe/FrdIm (linear 10^(dB/20), measured phase), extended below the first
/// point. On success HilbertPhase is switched off and the tail defaults are applied when
/// HilbertHighFreq is 0. A file the reader refuses gives the default response; a file that reads
/// but cannot be resampled keeps the previous response (default when there was none). Either
/// failure shows "File Load error: " + path, clears FrdFile and OffAxisFromFile.
bool LoadDriverFrd(TDriver& drv, const std::string& path, DataArray& grid, MessageSink& sink);

/// Plain ZMA load into ZmaAdmRe/ZmaAdmIm (admittance 1/Z in siemens). On failure shows
/// "File Load error: " + path, clears ZmaFile and gives the 8 ohm default.
bool LoadDriverZma(TDriver& drv, const std::string& path, DataArray& grid, MessageSink& sink);

/// The acoustic-effect factor (an FRD whose 0 dB means no change) into AcouRe/AcouIm, on a
/// private grid. On failure shows "File Load error: " + path; the previous factor stays.
bool LoadAcousticEffect(TDriver& drv, const std::string& path, MessageSink& sink);

/// An FRD prepared as by LoadDriverFrd on a private grid, returned as grid, dB and degrees.
/// On failure shows "File Load error: " + path and returns the arrays empty.
bool LoadFrdPolar(const std::string& path, DataArray& grid, DataArray& db, DataArray& deg,
                  MessageSink& sink);

/// A ZMA resampled on a private grid, returned as grid, ohms and degrees.
/// On failure shows "File Load error: " + path and returns the arrays empty.
bool LoadZmaPolar(const std::string& path, DataArray& grid, DataArray& ohms, DataArray& deg,
                  MessageSink& sink);

/// An FRD on a private grid as real and imaginary parts, without the extension below its first
/// point (members of off-axis sets). On failure shows "File Load error: " + path, arrays empty.
bool LoadFrdRect(const std::string& path, DataArray& grid, DataArray& re, DataArray& im,
                 MessageSink& sink);

/// A boundary-surface response prepared as by LoadDriverFrd into re/im on `grid` (created when
/// missing). A refused file has only the reader's message; a file that cannot be resampled adds
/// "File Load error: " + path. re and im are unchanged on failure.
bool LoadSurfaceFrd(const std::string& path, DataArray& grid, DataArray& re, DataArray& im,
                    MessageSink& sink);

/// A ZMA file's points, not resampled, in file order (only the reader's message on failure).
bool RawZma(const std::string& path, PointTable& table, MessageSink& sink);

/// Steps shared by the FRD loaders: degrees to radians, dB to linear, optional extension below
/// the first point, rectangular form, resampling onto `grid`. False when the table is empty or
/// the resampling fails (after "Math error during curve fitting!"); re and im unchanged then.
bool FrdTableToGrid(PointTable table, const DataArray& grid, bool extendBelow, DataArray& re,
                    DataArray& im, MessageSink& sink);

} // namespace vorn

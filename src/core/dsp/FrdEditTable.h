// The table of the FRD/ZMA editor: points typed one by one or loaded onto the frequency grid,
// the edits applied to them (overall gain and delay, polarity, deleted ranges, derived phase)
// and the curves resampled onto the grid that are shown and saved.
#pragma once

#include <string>
#include <vector>

#include "base/CpxMath.h"
#include "base/MessageSink.h"
#include "dsp/FrdZma.h"

namespace vorn {

/// Kinds of file the editor makes; the values are the positions of the file-type choice.
enum EditorFileType : int { eftResponse = 0, eftAcoustic = 1, eftImpedance = 2 };

/// One table row: frequency (Hz), magnitude (dB, or ohms for impedance), phase (degrees).
struct EditorPoint {
    double Freq = 0.0, Mag = 0.0, Phase = 0.0;
};

/// Table cells hold FormatFixed text with 8 decimals; the value such a cell holds for `v`.
double EditorCellValue(double v);
/// The text of a table cell holding `v` (FormatFixed with 8 decimals).
std::string EditorCellText(double v);

/// Rows in ascending frequency, every value rounded as its cell text.
class FrdEditTable {
public:
    const std::vector<EditorPoint>& Rows() const { return rows_; }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void Clear() { rows_.clear(); }

    /// Replaces magnitude and phase of the row whose frequency cell equals that of `freq`, or
    /// inserts a row before the first one at a higher frequency. Returns the row's index.
    size_t Insert(double freq, double mag, double phase);
    /// Adds `deltaDb` to every magnitude.
    void AddGain(double deltaDb);
    /// Subtracts the phase of a delay of `deltaSeconds` (360*f*t degrees) from every phase,
    /// wrapped to -180..180.
    void AddDelay(double deltaSeconds);
    /// Adds 180 degrees to every phase, wrapped to -180..180.
    void InvertPolarity();
    /// Removes every row whose frequency lies within [lo, hi] (swapped when given the other
    /// way round); returns how many were removed.
    size_t DeleteRange(double lo, double hi);

    /// Replaces every phase by the phase derived from the magnitudes (ohms are taken as at
    /// least 0.0001 and turned into dB first), plus 180 degrees when `invert` (ignored for
    /// impedance), minus 360*f*`delaySeconds` (not for impedance), wrapped. False (table
    /// unchanged) for fewer than 3 rows or when no finite phase can be derived.
    bool ApplyDerivedPhase(bool impedance, bool invert, double delaySeconds);

    /// Replaces the table by one row per grid frequency: the file's magnitudes splined onto
    /// the grid, its phases unwrapped, splined and wrapped. On failure ("Math error during
    /// curve fitting!" through `sink`) the table is unchanged and false is returned.
    bool LoadOntoGrid(const PointTable& file, const DataArray& grid, MessageSink& sink);

    /// The rows as arrays; a row repeating the previous row's frequency is left out.
    PointTable Points() const;

private:
    std::vector<EditorPoint> rows_;
};

/// What the editor's graph shows: the table resampled onto the grid, and the table points
/// below the grid's first and above its last frequency, each closed by the nearest grid value.
struct EditorCurves {
    DataArray Mag, Phase; ///< grid length; phase wrapped to -180..180
    PointTable Below;     ///< phases unwrapped as in the table
    PointTable Above;     ///< phases wrapped to -180..180
    bool empty() const { return Mag.empty(); }
    void clear() {
        Mag.clear();
        Phase.clear();
        Below.clear();
        Above.clear();
    }
};

/// The table resampled onto `grid`. Needs at least 3 rows (false, curves cleared, nothing
/// shown otherwise); a failed spline is shown through `sink` and also clears the curves.
bool ComputeEditorCurves(const FrdEditTable& table, const DataArray& grid, EditorCurves& curves,
                         MessageSink& sink);

/// Writes the resampled curves to `path` with the editor's header (the ZMA one for
/// impedance). False, writing nothing, when the curves do not span the grid or the file cannot
/// be written; an existing file is then kept as it was.
bool SaveEditorCurves(const EditorCurves& curves, const DataArray& grid, bool impedance,
                      const std::string& path);

/// A frequency limit in the delete question: scaled into 1..1000 with an SI prefix letter,
/// up to 8 significant digits, a blank and the letter ("1.5 k", "100 ").
std::string RangeLimitText(double hz);

} // namespace vorn

/*
 * Implements the editor table, in which every stored value is passed through EditorCellValue so
 * that a row holds exactly what its cell text shows. The gain, delay, polarity and delete edits
 * change the rows in place. ApplyDerivedPhase pads the magnitudes at both ends and hands them to
 * DeriveTablePhase. LoadOntoGrid and ComputeEditorCurves spline the magnitude and the unwrapped
 * phase onto the grid, then wrap the phase again. SaveEditorCurves writes the result with the
 * editor header.
 */
#include "FrdEditTable.h"

#include <algorithm>
#include <cmath>

#include "base/NumberFormat.h"
#include "base/ValueText.h"
#include "dsp/DerivedPhase.h"
#include "dsp/MinPhase.h"
#include "dsp/Resample.h"

namespace vorn {

namespace {

constexpr int CellDecimals = 8;
/// Frequency of the point added above the table for the derivation (just above the grid).
constexpr double DerivationTopHz = 100000.1;
/// Impedances below this are taken as this before turning into dB.
constexpr double MinOhms = 0.0001;

} // namespace

// Round-trips the value through its 8-decimal cell text, so 2.000000004 comes back as 2; text that
// fails to parse yields 0.
double EditorCellValue(double v) {
    double out = 0.0;
    return ParseReal(EditorCellText(v), out) ? out : 0.0;
}

std::string EditorCellText(double v) {
    return FormatFixed(v, CellDecimals);
}

// The scan compares rounded frequencies, so two inputs that differ only beyond the 8th decimal
// land on the same row. The returned index is the same whether the row was replaced or inserted.
size_t FrdEditTable::Insert(double freq, double mag, double phase) {
    const EditorPoint p{EditorCellValue(freq), EditorCellValue(mag), EditorCellValue(phase)};
    size_t i = 0;
    while (i < rows_.size() && rows_[i].Freq < p.Freq)
        ++i;
    if (i < rows_.size() && rows_[i].Freq == p.Freq)
        rows_[i] = p;
    else
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), p);
    return i;
}

void FrdEditTable::AddGain(double deltaDb) {
    for (EditorPoint& r : rows_)
        r.Mag = EditorCellValue(r.Mag + deltaDb);
}

// Example: 1 ms at 250 Hz subtracts 90 degrees, while at 1000 Hz it subtracts 360 degrees and the
// wrapped phase is unchanged.
void FrdEditTable::AddDelay(double deltaSeconds) {
    for (EditorPoint& r : rows_)
        r.Phase = EditorCellValue(WrapTo(180.0, r.Phase - deltaSeconds * r.Freq * 360.0));
}

// Example: 90 degrees becomes 270, which wraps to -90.
void FrdEditTable::InvertPolarity() {
    for (EditorPoint& r : rows_)
        r.Phase = EditorCellValue(WrapTo(180.0, r.Phase + 180.0));
}

size_t FrdEditTable::DeleteRange(double lo, double hi) {
    if (lo > hi)
        std::swap(lo, hi);
    const size_t before = rows_.size();
    // Both bounds are inclusive, so DeleteRange(100, 100) removes the row at exactly 100 Hz.
    std::erase_if(rows_, [lo, hi](const EditorPoint& r) { return r.Freq >= lo && r.Freq <= hi; });
    return before - rows_.size();
}

bool FrdEditTable::ApplyDerivedPhase(bool impedance, bool invert, double delaySeconds) {
    const size_t n = rows_.size();
    if (n < 3)
        return false;
    // The derivation needs the magnitude beyond the table: one point below it (at most 0.1 Hz)
    // and one just above the grid, both at the level of the nearest row.
    DataArray freq, db;
    freq.reserve(n + 2);
    db.reserve(n + 2);
    auto level = [impedance](double mag) {
        return impedance ? LinearToDb(std::max(mag, MinOhms)) : mag;
    };
    // The low pad is 80% of the first frequency, capped at 0.1 Hz. A first row at 20 Hz gives 0.1
    // Hz, and one at 0.05 Hz gives 0.04 Hz.
    freq.push_back(std::min(0.8 * rows_.front().Freq, 0.1));
    db.push_back(level(rows_.front().Mag));
    for (const EditorPoint& r : rows_) {
        freq.push_back(r.Freq);
        db.push_back(level(r.Mag));
    }
    freq.push_back(DerivationTopHz);
    db.push_back(level(rows_.back().Mag));
    DataArray deg;
    // Inversion is passed only for non-impedance tables. The result must have one value per padded
    // point, so n + 2 of them.
    if (!DeriveTablePhase(db, deg, freq, invert && !impedance) || deg.size() != n + 2)
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The offset of 1 skips the low pad; the high pad's phase is dropped.
        double p = deg[i + 1];
        // Example: 0.5 ms at 1000 Hz subtracts 180 degrees before wrapping.
        if (!impedance)
            p -= delaySeconds * 360.0 * rows_[i].Freq;
        rows_[i].Phase = EditorCellValue(WrapTo(180.0, p));
    }
    return true;
}

bool FrdEditTable::LoadOntoGrid(const PointTable& file, const DataArray& grid, MessageSink& sink) {
    DataArray mag, phase;
    if (!ResampleToGrid(file.Freq, file.Mag, grid, mag, sink))
        return false;
    // Unwrapping first keeps the spline from interpolating across the jump between +180 and -180.
    DataArray unwrapped = file.Phase;
    UnwrapDegrees(unwrapped);
    if (!ResampleToGrid(file.Freq, unwrapped, grid, phase, sink))
        return false;
    WrapDegrees(phase);
    // The rows are cleared only after both resamples succeeded, so a failure leaves the old table
    // in place.
    rows_.clear();
    rows_.reserve(grid.size());
    for (size_t k = 0; k < grid.size(); ++k)
        rows_.push_back(
            {EditorCellValue(grid[k]), EditorCellValue(mag[k]), EditorCellValue(phase[k])});
    return true;
}

PointTable FrdEditTable::Points() const {
    PointTable t;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Only the first of consecutive rows with equal frequency is kept, because the resampler
        // gets one value per frequency.
        if (i > 0 && rows_[i].Freq == rows_[i - 1].Freq)
            continue;
        t.Freq.push_back(rows_[i].Freq);
        t.Mag.push_back(rows_[i].Mag);
        t.Phase.push_back(rows_[i].Phase);
    }
    return t;
}

bool ComputeEditorCurves(const FrdEditTable& table, const DataArray& grid, EditorCurves& curves,
                         MessageSink& sink) {
    curves.clear();
    // The row check counts rows before Points drops repeated frequencies.
    if (table.size() < 3 || grid.size() < 3)
        return false;
    const PointTable t = table.Points();
    DataArray unwrapped = t.Phase;
    UnwrapDegrees(unwrapped);
    DataArray mag, phase;
    if (!ResampleToGrid(t.Freq, t.Mag, grid, mag, sink) ||
        !ResampleToGrid(t.Freq, unwrapped, grid, phase, sink))
        return false;
    WrapDegrees(phase);
    curves.Mag = std::move(mag);
    curves.Phase = std::move(phase);

    // Table points below the first grid frequency keep their unwrapped phase. The segment is then
    // closed by the first grid point, whose phase is already wrapped.
    for (size_t i = 0; i < t.size() && t.Freq[i] < grid.front(); ++i) {
        curves.Below.Freq.push_back(t.Freq[i]);
        curves.Below.Mag.push_back(t.Mag[i]);
        curves.Below.Phase.push_back(unwrapped[i]);
    }
    if (!curves.Below.empty()) {
        curves.Below.Freq.push_back(grid.front());
        curves.Below.Mag.push_back(curves.Mag.front());
        curves.Below.Phase.push_back(curves.Phase.front());
    }
    size_t first = t.size();
    // Walks back from the end while the frequency exceeds the last grid frequency; this relies on
    // ascending rows. `first` ends at the first such point.
    while (first > 0 && t.Freq[first - 1] > grid.back())
        --first;
    if (first < t.size()) {
        curves.Above.Freq.push_back(grid.back());
        curves.Above.Mag.push_back(curves.Mag.back());
        curves.Above.Phase.push_back(curves.Phase.back());
        for (size_t i = first; i < t.size(); ++i) {
            curves.Above.Freq.push_back(t.Freq[i]);
            curves.Above.Mag.push_back(t.Mag[i]);
            curves.Above.Phase.push_back(WrapTo(180.0, unwrapped[i]));
        }
    }
    return true;
}

bool SaveEditorCurves(const EditorCurves& curves, const DataArray& grid, bool impedance,
                      const std::string& path) {
    // Curves left empty by a failed ComputeEditorCurves fail this check, so nothing is written.
    if (curves.Mag.size() != grid.size() || curves.Phase.size() != grid.size())
        return false;
    const std::vector<std::string> header = EditorFileHeader(impedance);
    return WriteDataFile(grid, curves.Mag, curves.Phase, &header, path);
}

// Engineering units give the SI-prefix scaling; ShowUnits off leaves only the prefix letter after
// the blank.
std::string RangeLimitText(double hz) {
    ValueTextFormat format;
    format.EngUnits = true;
    format.DefNumChars = 8;
    format.ShowUnits = false;
    return FormatValueText(hz, format);
}

} // namespace vorn

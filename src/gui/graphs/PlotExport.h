// Export of a graph curve to an FRD or ZMA file: the header, the magnitude points and (when
// the curve shows phase) the phase points, through the core's data file writer.
#pragma once

#include <QString>

#include <string>

namespace vorn {

class TPlotForm;
struct TSeriesDef;

/// Writes the curve's points to `path` with the graph export header (ZMA column titles when
/// `impedance`). The phase column is written only when the curve has more than one phase
/// point. False when nothing was written (fewer than 100 points, or the file failed).
bool WriteCurveFile(const TSeriesDef& curve, bool impedance, const std::string& path);

/// "Export system FRD file" (SPL) and "Export system ZMA file" (impedance): the System curve,
/// which must be displayed.
void ExportSystemCurve(TPlotForm& form, bool impedance);
/// An item of the filter graph's "Export FRD file" submenu: the curve of that name.
void ExportNamedCurve(TPlotForm& form, const QString& name);

} // namespace vorn

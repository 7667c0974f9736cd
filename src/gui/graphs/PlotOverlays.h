// The two overlays of a graph window that the recalculation never touches: the held copy of the
// System curve ("Hold", "Clear") and the curve read from an FRD or ZMA file, with its dB offset.
#pragma once

#include <QString>

#include <vector>

#include "engine/CurveRequest.h"

namespace vorn {

class TPlotForm;

class PlotOverlays {
public:
    explicit PlotOverlays(TPlotForm& form);

    /// Copies the displayed System curve into the hold series and draws them last; without a
    /// displayed System curve, hides "Hold".
    void HoldClick();
    /// Empties and hides the hold series and hides "Clear".
    void ClearClick();
    /// Gives the hold series the held points inside the bottom axis range again.
    void RefeedHold();

    /// The fixed file item: the curve dialog in file mode, then a load or a removal.
    void FileItemClick();
    /// Asks for a file ("File to Graph") and shows it in `colorIndex`, its phase when
    /// `showPhase`. A cancelled or failed load leaves no file curve.
    void LoadFileCurve(int colorIndex, bool showPhase);
    /// Removes the file curve and its points.
    void RemoveFileCurve();
    /// Refills the file series with FileOffset added to every magnitude.
    void ApplyFileOffset();
    /// Colour and phase of the file curve from the curve dialog (applied at once).
    void ApplyFileSettings(int colorIndex, bool showPhase);

private:
    void ClearFileSeries();
    TPlotForm& form_;
    std::vector<Point> heldMag_, heldPhase_; ///< the whole held copy of the System curve
};

} // namespace vorn

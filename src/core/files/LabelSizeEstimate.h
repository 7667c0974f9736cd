// A font-free size for label text, used by the readers when the caller has no fonts to measure
// with (the window passes its own measurement instead).
#pragma once

#include <algorithm>
#include <cmath>

#include "model/EditTypes.h"

namespace vorn {

/// Width 0.6 and height 1.5 times the drawn font size (FontSize * zoom / 10 pixels) per
/// character; sizes limited so that far-off values stay finite.
inline TextSize EstimateLabelSize(const TStext& t, int zoom) {
    const double font = std::max(
        1.0, std::round(std::clamp(t.FontSize, 1, 1000) * std::clamp(zoom, 1, 1000) / 10.0));
    const double w = std::min(1e8, 0.6 * font * static_cast<double>(t.Text.size()));
    return TextSize{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(1.5 * font))};
}

/// `measure` when set, else the estimate.
inline TextSize MeasureLabelOrEstimate(const LabelMeasure& measure, const TStext& t, int zoom) {
    return measure ? measure(t, zoom) : EstimateLabelSize(t, zoom);
}

} // namespace vorn

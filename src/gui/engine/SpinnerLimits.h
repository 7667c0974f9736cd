// Values shown in a spinner and taken from it stay within the spinner's limits, so a dialog never
// writes an out-of-range value into the object it edits, whatever the object held before.
#pragma once

#include <algorithm>
#include <cmath>

#include "controls/EditRealSpin.h"

namespace vorn {

/// v limited to [lo, hi]; a value that is not a number gives lo.
inline double LimitTo(double v, double lo, double hi) {
    if (std::isnan(v))
        return lo;
    return std::clamp(v, lo, hi);
}

/// Shows `v` in the spinner, limited to its range (fires nothing).
inline void ShowLimited(TEditRealSpin* s, double v) {
    s->SetRealValue(LimitTo(v, s->MinValue(), s->MaxValue()));
}

/// The spinner's value, limited to its range.
inline double LimitedValue(const TEditRealSpin* s) {
    return LimitTo(s->RealValue(), s->MinValue(), s->MaxValue());
}

} // namespace vorn

// Fixtures shared by the geometry tests: flat FRD files written into a scratch folder.
#pragma once

#include <string>

#include "base/NumberFormat.h"
#include "core/dsp/DspTestUtil.h"

namespace vorn::test {

/// FRD text with the same level (dB) and phase (degrees) at 13 points from 10 Hz to 100 kHz.
inline std::string FlatFrd(double db, double deg) {
    std::string text = "* flat test response\n";
    for (double f : {10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5})
        text += FormatGeneral(f) + "\t" + FormatGeneral(db) + "\t" + FormatGeneral(deg) + "\n";
    return text;
}

/// 10^(db/20).
inline double Linear(double db) {
    return std::pow(10.0, db / 20.0);
}

} // namespace vorn::test

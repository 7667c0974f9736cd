// One curve of a graph window: its two chart series, colour, phase and smoothing settings, the
// object it shows, and the request through which the recalculation fills it.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CurveRequest.h"

class QLineSeries;

namespace vorn {

struct TDriver;
struct TPart;
struct TPeq;

struct TSeriesDef {
    uint8_t DriverOnly = 0;             ///< 1 for an SPL graph's "(driver only)" curve
    std::string Text;                   ///< kept empty; not used by the graph window
    QLineSeries* MagSeries = nullptr;   ///< left axis, 2 pixel pen; owned by the chart
    QLineSeries* PhaseSeries = nullptr; ///< right axis, dotted pen; owned by the chart
    int ColorIndex = 0;                 ///< palette index of both series
    bool ShowPhase = false;             ///< PhaseSeries is shown only when set
    double Smoothing = 0.0;             ///< octaves: 0 none ... 1; 1000 auditory ERB
    QString CurveName; ///< "System", "S2", "S2 (driver only)", "S2 (lookback)", "C1", ...
    TPart* PartRef = nullptr;
    TDriver* DriverRef = nullptr;
    TPeq* PeqRef = nullptr;

    /// What the recalculation fills; refreshed from the fields above before every solve.
    CurveRequest Request;
    /// The curve's points (bottom-axis value, value) as last copied from Request; the series
    /// hold the part of them inside the bottom axis range.
    std::vector<Point> ShownMag, ShownPhase;
};

} // namespace vorn

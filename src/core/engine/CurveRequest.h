// The seam between the engine and whoever shows its results: a graph asks for curves, the
// recalculation fills their point lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct TDriver;
struct TPart;
struct TPeq;

/// Graph kinds: what a graph window shows and which curves it offers.
enum GraphKind : int {
    pkVoltage = 0,    ///< component voltage, peak volts
    pkCurrent = 1,    ///< component current, rms amperes
    pkSpl = 2,        ///< SPL, dB
    pkImpedance = 3,  ///< ohms
    pkPower = 4,      ///< watts
    pkFilter = 5,     ///< electrical transfer, dB
    pkImpulse = 6,
    pkStep = 7,
    pkGroupDelay = 8, ///< microseconds
    pkPhaseDelay = 9,
    pkSquareWave = 10,
};
inline constexpr int NumGraphKinds = 11;

/// One plotted point: bottom-axis value (Hz, ms or periods) and value.
struct Point {
    double X = 0.0;
    double Y = 0.0;
};

/// The settings of one graph window that the recalculation reads (and, for the automatic
/// time-domain scale, writes).
struct GraphParams {
    int Kind = pkSpl;
    double IrScale = 1.0;          ///< vertical scale of time-domain graphs
    double TimeLength = 10.0;      ///< ms shown by impulse and step graphs
    double TestFrequency = 1000.0; ///< square-wave fundamental, Hz
    bool AutoScalePending = false; ///< choose IrScale once at the next time-domain refill
};

/// One curve of one graph, as the engine needs it. `Mag` and `Phase` are filled exactly as a
/// graph window of that kind shows them (Phase only when ShowPhase and the kind has phase).
struct CurveRequest {
    std::string CurveName;     ///< "System", "S3", "S3 (driver only)", "S3 (lookback)", "R2", ...
    bool DriverOnly = false;
    bool ShowPhase = false;
    double Smoothing = 0.0;    ///< octaves; 1000 = auditory (ERB) smoothing
    TDriver* DriverRef = nullptr;
    TPart* PartRef = nullptr;
    TPeq* PeqRef = nullptr;
    GraphParams* Graph = nullptr; ///< the window it belongs to; must be set
    std::vector<Point> Mag, Phase;

    int Kind() const { return Graph ? Graph->Kind : pkSpl; }
};

} // namespace vorn

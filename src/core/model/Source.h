// The amplifier: one per design, a voltage source behind a small series resistance.
#pragma once

#include <cstdint>

#include "model/Geometry.h"

namespace vorn {

inline constexpr double DefaultVrms = 2.8284271247461903; ///< 1 W into 8 ohm

struct TSource {
    bool Placed = false;       ///< on the sheet; while true the source tool is disabled
    bool Inverted = false;
    TPoint Pos{SheetWidth / 2 - 10, SheetHeight / 2};
    TPoint ScreenPos;
    TRect Bounds;
    double Vrms = DefaultVrms; ///< open-circuit output in volts rms
    double Power = 1.0;        ///< W at PowerOhms; Vrms = sqrt(Power * PowerOhms)
    double PowerOhms = 8.0;
    TPoint Pin1, Pin2;         ///< plus and minus terminals
    int32_t Node1 = -1, Node2 = -1;
    bool Selected = false;
    double SourceR = 0.001;    ///< internal series resistance in ohm
    TPoint LastPos;
};

void UpdateSourceGeometry(TSource& s, int zoom);

} // namespace vorn

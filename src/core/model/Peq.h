// Active block: PEQ (biquad cascade), op-amp or analog filter. Four terminals: a differential
// input with input resistance and a differential output behind an output resistance.
#pragma once

#include <array>
#include <cstdint>

#include "base/CpxMath.h"
#include "model/Geometry.h"

namespace vorn {

enum BlockTypeCode : uint8_t { btPeq = 0, btOpAmp = 1, btFilter = 2 };
enum FilterShapeCode : uint8_t { fsButterworth = 0, fsBessel = 2, fsLinkwitzRiley = 3 };
enum FilterKindCode : uint8_t { fkLowPass = 0, fkHighPass = 1, fkBandPass = 2 };

inline constexpr int MaxBiQuads = 10;

/// One second-order section of a PEQ block.
struct TBiQuad {
    bool UnBypassed = false;
    double Freq = 1000.0; ///< Hz
    double Q = 1.0;
    double Gain = 0.0;    ///< dB
    uint8_t SectionType = 0;
    // Derived, not saved. A section realises
    // y = B0 x + B1 x[-1] + B2 x[-2] + A1 y[-1] + A2 y[-2].
    long double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    bool Stable = true;
};

struct TPeq {
    uint8_t BlockType = btPeq;
    bool Inverted = false;
    double InputR = 1e9;      ///< ohm
    double OutputR = 0.001;   ///< ohm
    double ScalarGain = 1.0;  ///< linear
    double TurnFreq = 50.0;   ///< Hz
    double Bandwidth = 100.0; ///< Hz
    double ChebyError = 0.0;  ///< stored, unused
    std::array<TBiQuad, MaxBiQuads> BiQuad{}; ///< sections 1..10 at indices 0..9
    int32_t SampleRate = 48000;
    int32_t NumSections = 10;
    uint8_t FilterShape = fsButterworth;
    uint8_t FilterKind = fkLowPass;
    int32_t FilterOrder = 1;
    double AdjustableDelay = 0.0; ///< s
    double InherentDelay = 0.0;   ///< s
    int32_t DspModel = 0;
    TPoint Pos, ScreenPos, LastPos;
    TPoint InPlusPin, InMinusPin, OutMinusPin, OutPlusPin;
    int32_t InPlusNode = -1, InMinusNode = -1, OutMinusNode = -1, OutPlusNode = -1;
    TRect Bounds;
    bool Selected = false;
    int32_t RefDes = 0;
    DataArray BlockRespRe, BlockRespIm; ///< transfer on the grid; recomputed when shorter
};

void UpdateActiveBlockGeometry(TPeq& b, int zoom);
/// Copies the persistent fields, keeping the target's RefDes, nodes and selection.
void CopyActiveBlock(const TPeq& from, TPeq& to);

} // namespace vorn

// Analog filter and op-amp transfer functions of active blocks.
#pragma once

#include <cstdint>

#include "base/CpxMath.h"
#include "model/Peq.h"

namespace vorn {

/// Highest filter order a block can hold; larger stored orders are limited to it.
inline constexpr int MaxFilterOrder = 40;

/// H(f) of a Butterworth, Linkwitz-Riley (shape 3, order halved then squared) or Bessel
/// (shape 2, low-pass only) filter of kind low/high/band-pass at turn frequency fc (Hz) with
/// pass-band bandwidth bw (Hz, band-pass only).
Cpx AnalogFilterAt(uint8_t shape, uint8_t kind, int order, double fc, double bw, double f);

/// Sets re and im to the grid length and fills them with AnalogFilterAt on every grid point.
void AnalogFilter(uint8_t shape, uint8_t kind, int order, double fc, double bw,
                  const DataArray& grid, DataArray& re, DataArray& im);

/// Transfer spectrum of an op-amp (single pole at TurnFreq, before its DC gain) or a filter
/// block, into BlockRespRe/BlockRespIm. PEQ blocks are computed by ComputePeqResponse.
void ComputeActiveResponse(TPeq& block, const DataArray& grid);

} // namespace vorn

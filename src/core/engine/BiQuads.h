// PEQ blocks: biquad section coefficients, their responses on the grid and the coefficient export.
#pragma once

#include <string>

#include "base/CpxMath.h"
#include "model/Peq.h"

namespace vorn {

/// Section-type bytes as stored in TBiQuad::SectionType.
enum SectionTypeCode : uint8_t {
    stLowPass2 = 0,
    stHighPass2 = 1,
    stNotch = 4,
    stPeaking = 5,
    stLowShelf = 6,
    stHighShelf = 7,
    stAllPass = 8,
    stLowPass1 = 9,
    stHighPass1 = 10,
};

/// True for the section-type bytes that have coefficient formulas (0, 1, 4..10).
bool IsValidSectionType(uint8_t type);

/// Computes the coefficients of one section at sample rate `fs` (Hz) and stores Stable. An invalid
/// type returns false and changes nothing. The stability result is also written into UnBypassed,
/// so an unstable section switches itself to bypassed.
bool CalcBiquad(TBiQuad& s, double fs);

/// H(e^jw) of a section with the coefficients it holds, w = 2*pi*f/fs.
Cpx BiquadResponseAt(const TBiQuad& s, double f, double fs);

/// Fills BlockRespRe/BlockRespIm with the cascade of the block's unbypassed sections on `grid`
/// (1 + 0j when none). False when a used section is unstable or invalid; it contributes nothing.
bool ComputePeqResponse(TPeq& block, const DataArray& grid);

/// The "Export EQ BiQuad Parameters" text of a block whose coefficients are current (after
/// ComputePeqResponse). With `gainInSection1` the block gain (linear `ScalarGain`) multiplies
/// the numerator of section 1.
std::string PeqExportText(const TPeq& block, bool gainInSection1);

/// Fixed-point text of v rounded to `significant` digits and shown with `decimals` decimals.
std::string FormatFixedSignificant(long double v, int significant, int decimals);

} // namespace vorn

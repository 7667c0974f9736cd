// Discrete Fourier transforms on split real/imaginary arrays and the sine tables they use.
// The forward transform uses e^(-i*2*pi*n*k/N), the inverse e^(+i*2*pi*n*k/N); neither scales.
#pragma once

#include <cstddef>

#include "base/CpxMath.h"

namespace vorn {

/// Length of the long transform: 384000 Hz over 262144 points.
inline constexpr int FftLength = 262144;
/// Bins from 0 Hz to half the rate (0 .. 192000 Hz).
inline constexpr int FftHalfBins = FftLength / 2 + 1;
/// Bin spacing of the long transform in Hz.
inline constexpr double FftBinHz = 384000.0 / FftLength;
/// Length of the time-response transform (192000 Hz rate).
inline constexpr int FftLength16384 = 16384;

/// sin(2*pi*k/262144) for k = 0..65536 (a quarter turn), built once.
const DataArray& SineTable();
/// sin(2*pi*k/16384) for k = 0..4096, built once.
const DataArray& SineTable16384();
/// Builds the sine tables and the plans of the standard lengths now rather than on first use.
void InitSineTables();

/// True for 1, 2, 4, 8, ...
bool IsPowerOfTwo(size_t n);

/// In-place forward transform of any power-of-two length (re and im equally long); does
/// nothing for other lengths.
void FftForward(DataArray& re, DataArray& im);
/// In-place inverse transform; does nothing unless both arrays hold exactly 262144 points.
void FftInverse(DataArray& re, DataArray& im);
/// In-place inverse transform; does nothing unless both arrays hold exactly 16384 points.
void FftInverse16384(DataArray& re, DataArray& im);

/// cos and sin of 2*pi*k/len from the sine table (len a power of two up to 262144), computed
/// directly for other lengths.
void UnitRootCosSin(size_t k, size_t len, double& c, double& s);

/// In-place transform of n points (n a power of two; other lengths are left untouched).
void FftTransform(double* re, double* im, size_t n, bool inverse);

} // namespace vorn

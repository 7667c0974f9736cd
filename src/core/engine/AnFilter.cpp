/*
 * Evaluates analog filter prototypes at single frequencies. Bessel comes from its normalised
 * polynomial, and the other shapes from Butterworth poles after a low-pass to high- or band-pass
 * substitution. Linkwitz-Riley is a squared Butterworth of half the order. AnalogFilter repeats
 * this over a grid into real and imaginary arrays, and ComputeActiveResponse chooses the settings
 * from a block's type.
 */
#include "AnFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/BiQuads.h"

namespace vorn {

Cpx AnalogFilterAt(uint8_t shape, uint8_t kind, int order, double fc, double bw, double f) {
    // A stored order outside 1..40 (from a damaged file) is limited instead of looping for ages.
    int n = std::clamp(order, 1, MaxFilterOrder);
    const Cpx s{0.0, f / fc}; // j*2*pi*f / (2*pi*fc)

    if (shape == fsBessel) {
        // Reverse Bessel polynomial normalised to a_0 = 1 (unit delay); evaluated by Horner.
        double a[MaxFilterOrder + 1];
        // Example for order 2: a1 = 2*2/(1*4) = 1 and a2 = 2*1/(2*3) = 1/3, so H = 1/(1 + s +
        // s²/3).
        a[0] = 1.0;
        for (int i = 1; i <= n; ++i)
            a[i] = a[i - 1] * 2.0 * (n - i + 1) / (double(i) * (2.0 * n - i + 1));
        Cpx sum{a[n], 0.0};
        for (int i = n - 1; i >= 0; --i)
            sum = CpxAdd(CpxMul(sum, s), Cpx{a[i], 0.0});
        return CpxDiv(Cpx{1.0, 0.0}, sum);
    }

    const bool lr = shape == fsLinkwitzRiley;
    // Order 4 becomes two cascaded second-order Butterworth sections.
    if (lr)
        n /= 2;
    Cpx z;
    switch (kind) {
    case fkHighPass:
        z = CpxDiv(Cpx{1.0, 0.0}, s);
        break;
    case fkBandPass: {
        // B is the bandwidth relative to fc; z = (1 + s²)/(B s) maps the low-pass onto a band
        // centred at fc.
        const double B = bw / fc;
        z = CpxDiv(CpxAdd(Cpx{1.0, 0.0}, CpxMul(s, s)), Cpx{B * s.re, B * s.im});
        break;
    }
    default:
        z = s;
        break;
    }
    // Normalised Butterworth poles on the unit circle; their product has magnitude 1 (G = 1).
    Cpx den{1.0, 0.0};
    for (int i = 1; i <= n; ++i) {
        // Poles -sin(theta) + j cos(theta) lie in the left half plane: for n = 2 they are -0.707 ±
        // 0.707j.
        const double theta = (2.0 * i - 1.0) * M_PI / (2.0 * n);
        den = CpxMul(den, CpxSub(z, Cpx{-std::sin(theta), std::cos(theta)}));
    }
    Cpx h = CpxDiv(Cpx{1.0, 0.0}, den);
    if (lr)
        h = CpxMul(h, h);
    return h;
}

void AnalogFilter(uint8_t shape, uint8_t kind, int order, double fc, double bw,
                  const DataArray& grid, DataArray& re, DataArray& im) {
    re.resize(grid.size());
    im.resize(grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        const Cpx h = AnalogFilterAt(shape, kind, order, fc, bw, grid[k]);
        re[k] = h.re;
        im[k] = h.im;
    }
}

void ComputeActiveResponse(TPeq& block, const DataArray& grid) {
    switch (block.BlockType) {
    case btOpAmp:
        // An op-amp block is a first-order Butterworth low-pass at TurnFreq.
        AnalogFilter(fsButterworth, fkLowPass, 1, block.TurnFreq, 0.0, grid, block.BlockRespRe,
                     block.BlockRespIm);
        break;
    case btFilter:
        AnalogFilter(block.FilterShape, block.FilterKind, block.FilterOrder, block.TurnFreq,
                     block.Bandwidth, grid, block.BlockRespRe, block.BlockRespIm);
        break;
    default:
        ComputePeqResponse(block, grid);
        break;
    }
}

} // namespace vorn

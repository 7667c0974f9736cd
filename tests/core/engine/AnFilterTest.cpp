#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "engine/AnFilter.h"

using namespace vorn;

namespace {
double Db(const Cpx& h) { return 20 * std::log10(CpxAbs(h)); }
double Deg(const Cpx& h) { return CpxToPolar(h).angle; }
} // namespace

TEST(AnFilter, TextbookValuesAtTheTurnFrequency) {
    EXPECT_NEAR(Db(AnalogFilterAt(fsButterworth, fkLowPass, 2, 1000, 0, 1000)), -3.0103, 1e-4);
    EXPECT_NEAR(Db(AnalogFilterAt(fsButterworth, fkHighPass, 3, 1000, 0, 1000)), -3.0103, 1e-4);
    const Cpx lr4 = AnalogFilterAt(fsLinkwitzRiley, fkLowPass, 4, 2000, 0, 2000);
    EXPECT_NEAR(CpxAbs(lr4), 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(Deg(lr4)), 180.0, 1e-9);
    // An odd stored Linkwitz-Riley order behaves as the even order below it.
    for (double f : {100.0, 1000.0, 5000.0}) {
        const Cpx a = AnalogFilterAt(fsLinkwitzRiley, fkLowPass, 3, 1000, 0, f);
        const Cpx b = AnalogFilterAt(fsLinkwitzRiley, fkLowPass, 2, 1000, 0, f);
        EXPECT_NEAR(a.re, b.re, 1e-15);
        EXPECT_NEAR(a.im, b.im, 1e-15);
    }
    // Band-pass: unity at fc whatever the bandwidth.
    for (double bw : {10.0, 100.0, 3000.0})
        EXPECT_NEAR(CpxAbs(AnalogFilterAt(fsButterworth, fkBandPass, 4, 1000, bw, 1000)), 1.0, 1e-12);
    // Bessel order 1 is the first-order low-pass.
    EXPECT_NEAR(CpxAbs(AnalogFilterAt(fsBessel, fkHighPass, 1, 500, 0, 500)), 1 / std::sqrt(2.0), 1e-12);
}

TEST(AnFilter, SlopesAndBesselDelay) {
    // Far in the stop band an order-n Butterworth falls 6n dB per octave.
    for (int n : {1, 2, 5, 8}) {
        const double d = Db(AnalogFilterAt(fsButterworth, fkLowPass, n, 100, 0, 51200)) -
                         Db(AnalogFilterAt(fsButterworth, fkLowPass, n, 100, 0, 25600));
        EXPECT_NEAR(d, -6.0206 * n, 0.01) << n;
    }
    // The Bessel polynomial is normalised for unit delay: group delay 1/(2*pi*fc) at low f.
    const double fc = 1000, f1 = 1, f2 = 2;
    const double p1 = std::arg(std::complex<double>(AnalogFilterAt(fsBessel, 0, 4, fc, 0, f1).re,
                                                    AnalogFilterAt(fsBessel, 0, 4, fc, 0, f1).im));
    const double p2 = std::arg(std::complex<double>(AnalogFilterAt(fsBessel, 0, 4, fc, 0, f2).re,
                                                    AnalogFilterAt(fsBessel, 0, 4, fc, 0, f2).im));
    EXPECT_NEAR(-(p2 - p1) / (TwoPi * (f2 - f1)), 1.0 / (TwoPi * fc), 1e-9);
}

TEST(AnFilter, BlockResponsesOnTheGrid) {
    const DataArray grid = StandardFreqGrid();
    TPeq op;
    op.BlockType = btOpAmp;
    op.TurnFreq = 50;
    ComputeActiveResponse(op, grid);
    ASSERT_EQ(op.BlockRespRe.size(), grid.size());
    EXPECT_NEAR(op.BlockRespRe[0], 1 / (1 + 1.0 / 2500), 1e-12); // 1/(1 + j f/fc) at 1 Hz
    TPeq filt;
    filt.BlockType = btFilter;
    filt.FilterOrder = 1000000000; // from a damaged file: limited, not a hang
    ComputeActiveResponse(filt, grid);
    EXPECT_EQ(filt.BlockRespRe.size(), grid.size());
    EXPECT_TRUE(std::isfinite(filt.BlockRespRe[100]));
}

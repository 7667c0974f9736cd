/*
 * Checks CalcBiquad's coefficients for each section type, its rejection of invalid types and its
 * self-bypass of unstable sections. It also checks ComputePeqResponse, which multiplies the first
 * NumSections unbypassed sections over the grid at the block's sample rate, and the coefficient
 * text produced by PeqExportText. Section builds an enabled section whose coefficients stay unset
 * until CalcBiquad runs, and MagAt evaluates |H| at one frequency and sample rate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/BiQuads.h"

using namespace vorn;

namespace {

TBiQuad Section(uint8_t type, double f, double q, double gain) {
    TBiQuad s;
    s.UnBypassed = true;
    s.SectionType = type;
    s.Freq = f;
    s.Q = q;
    s.Gain = gain;
    return s;
}

double MagAt(const TBiQuad& s, double f, double fs) { return CpxAbs(BiquadResponseAt(s, f, fs)); }

} // namespace

TEST(BiQuads, SectionResponsesAtTheirCornerFrequencies) {
    // Expected |H| at f0 = 1 kHz: a +6 dB peak gives 10^(6/20) = 1.995, first-order sections give
    // 0.7071 (-3 dB), the all-pass gives 1 and the notch gives 0.
    struct Case { uint8_t type; double gain; double f; double expected; } cases[] = {
        {stPeaking, 6.0, 1000, std::pow(10.0, 6.0 / 20.0)},
        {stPeaking, -12.0, 1000, std::pow(10.0, -12.0 / 20.0)},
        {stLowPass1, 0, 1000, 1 / std::sqrt(2.0)},
        {stHighPass1, 0, 1000, 1 / std::sqrt(2.0)},
        {stLowPass2, 0, 1000, 1.0},  // Q 1 at f0: |H| = Q
        {stHighPass2, 0, 1000, 1.0},
        {stAllPass, 0, 1000, 1.0},
        {stNotch, 0, 1000, 0.0},
    };
    for (const auto& c : cases) {
        TBiQuad s = Section(c.type, 1000, 1.0, c.gain);
        ASSERT_TRUE(CalcBiquad(s, 48000)) << int(c.type);
        EXPECT_NEAR(MagAt(s, c.f, 48000), c.expected, 1e-9) << int(c.type);
    }
    // Shelves reach their gain far from f0 and are flat on the other side.
    TBiQuad lo = Section(stLowShelf, 1000, 0.707, 6.0), hi = Section(stHighShelf, 1000, 0.707, 6.0);
    ASSERT_TRUE(CalcBiquad(lo, 48000) && CalcBiquad(hi, 48000));
    // 10 Hz is two decades below f0, and 20 kHz is well above it; the looser tolerance near
    // Nyquist allows for the digital response's shape there.
    EXPECT_NEAR(20 * std::log10(MagAt(lo, 10, 48000)), 6.0, 0.01);
    EXPECT_NEAR(20 * std::log10(MagAt(lo, 20000, 48000)), 0.0, 0.05);
    EXPECT_NEAR(20 * std::log10(MagAt(hi, 23000, 48000)), 6.0, 0.05);
    EXPECT_NEAR(20 * std::log10(MagAt(hi, 10, 48000)), 0.0, 0.01);
}

TEST(BiQuads, ZeroGainPeakIsExactlyFlatAndInvalidTypesChangeNothing) {
    TBiQuad s = Section(stPeaking, 2500, 3.0, 0.0);
    ASSERT_TRUE(CalcBiquad(s, 96000));
    // The test expects B1 to equal -A1 exactly, so the peak collapses to unity everywhere.
    EXPECT_EQ(double(s.B1), double(-s.A1));
    for (double f : {10.0, 2500.0, 40000.0})
        EXPECT_NEAR(MagAt(s, f, 96000), 1.0, 1e-12);
    // Invalid types return false but leave the coefficients (B0 stays 7) and the enabled flag
    // alone, unlike the unstable case below.
    for (uint8_t bad : {2, 3, 11, 200}) {
        TBiQuad b = Section(bad, 1000, 1, 0);
        b.B0 = 7;
        EXPECT_FALSE(CalcBiquad(b, 48000));
        EXPECT_EQ(double(b.B0), 7.0);
        EXPECT_TRUE(b.UnBypassed);
    }
}

TEST(BiQuads, UnstableSectionBypassesItself) {
    // Negative Q returns false, clears Stable and bypasses the section.
    TBiQuad s = Section(stPeaking, 1000, -0.5, 6.0); // negative Q puts the poles outside
    EXPECT_FALSE(CalcBiquad(s, 48000));
    EXPECT_FALSE(s.Stable);
    EXPECT_FALSE(s.UnBypassed);
    TBiQuad z = Section(stLowPass2, 1000, 0.0, 0.0); // Q 0: no usable section
    EXPECT_FALSE(CalcBiquad(z, 48000));
    // A first-order section at 40 kHz and 48 ksps: K = tan(w0/2) = -0.577, pole at
    // A1 = (1 - K)/(1 + K) = 3.73 with the other root at 0; the larger one decides.
    TBiQuad far = Section(stLowPass1, 40000, 1.0, 0.0);
    EXPECT_FALSE(CalcBiquad(far, 48000));
    // The rejected coefficient stays stored, so its value can still be read after a failure.
    EXPECT_NEAR(double(far.A1), 3.732, 1e-3);
    for (uint8_t t : {stLowPass1, stHighPass1, stLowPass2, stHighPass2, stPeaking, stAllPass}) {
        TBiQuad ok = Section(t, 15000, 0.3, 3.0);
        // Q 0.3 gives real poles, and at 15 kHz they still lie inside the unit circle for every
        // type listed.
        EXPECT_TRUE(CalcBiquad(ok, 48000)) << int(t) << ": real poles inside the unit circle";
    }
}

TEST(BiQuads, CascadeResponseOnTheGrid) {
    const DataArray grid = StandardFreqGrid();
    TPeq b;
    // With every section bypassed the cascade must be exactly 1 + 0j.
    for (auto& s : b.BiQuad)
        s.UnBypassed = false;
    ASSERT_TRUE(ComputePeqResponse(b, grid));
    ASSERT_EQ(b.BlockRespRe.size(), grid.size());
    for (size_t k = 0; k < grid.size(); ++k)
        ASSERT_TRUE(b.BlockRespRe[k] == 1.0 && b.BlockRespIm[k] == 0.0);

    // Two +6 dB peaks at 1 kHz multiply to +12 dB; sections beyond NumSections are ignored.
    b.BiQuad[0] = Section(stPeaking, 1000, 1, 6);
    b.BiQuad[1] = Section(stPeaking, 1000, 1, 6);
    b.BiQuad[2] = Section(stPeaking, 1000, 1, 6);
    b.NumSections = 2;
    ASSERT_TRUE(ComputePeqResponse(b, grid));
    const Cpx at1k = BiquadResponseAt(b.BiQuad[0], 1000, 48000);
    size_t k1k = 0;
    // k1k is the first grid index at or above 1 kHz; the cascade is compared there, not at exactly
    // 1000 Hz.
    while (grid[k1k] < 1000)
        ++k1k;
    const Cpx expect = CpxMul(BiquadResponseAt(b.BiQuad[0], grid[k1k], 48000),
                              BiquadResponseAt(b.BiQuad[1], grid[k1k], 48000));
    EXPECT_NEAR(b.BlockRespRe[k1k], expect.re, 1e-12);
    // Two +6 dB sections multiply to 10^(12/20), about 3.98.
    EXPECT_NEAR(CpxAbs(at1k) * CpxAbs(at1k), std::pow(10.0, 12.0 / 20.0), 1e-9);

    // The sample rate matters: the same section at 96 ksps differs at 20 kHz.
    b.NumSections = 1;
    b.BiQuad[0] = Section(stPeaking, 20000, 1, 6);
    // The response depends on f/fs, so the same 20 kHz peak changes the value at 1 kHz between 48
    // and 96 ksps.
    ComputePeqResponse(b, grid);
    const double m48 = std::hypot(b.BlockRespRe[k1k], b.BlockRespIm[k1k]);
    b.SampleRate = 96000;
    ComputePeqResponse(b, grid);
    EXPECT_NE(m48, std::hypot(b.BlockRespRe[k1k], b.BlockRespIm[k1k]));

    b.BiQuad[0] = Section(stPeaking, 1000, -1, 6);
    EXPECT_FALSE(ComputePeqResponse(b, grid));
    // After the failed call the test expects a flat response of exactly 1 at 1 kHz.
    EXPECT_EQ(b.BlockRespRe[k1k], 1.0);
}

TEST(BiQuads, ExportTextFormat) {
    TPeq b;
    b.NumSections = 2;
    b.BiQuad[0] = Section(stPeaking, 1000, 1, 6);
    b.BiQuad[1].UnBypassed = false;
    b.ScalarGain = 2.0;
    ComputePeqResponse(b, StandardFreqGrid());
    const std::string text = PeqExportText(b, false);
    EXPECT_EQ(text.rfind("biquad1,\nb0=1.0", 0), 0u) << text;
    // A bypassed section is exported as the identity: b0 is 1 and every other coefficient is 0.
    EXPECT_NE(text.find("biquad2,\nb0=1,\nb1=0,\nb2=0,\na1=0,\na2=0,\n"), std::string::npos);
    // 16 decimals, 16 significant digits: a0 is 1 so b0 > 1 shows 15 real decimals and a 0.
    const auto b0 = text.substr(text.find("b0=") + 3, text.find(",\nb1") - text.find("b0=") - 3);
    // "1." followed by 16 decimals is 18 characters, and the last decimal is padded with 0 to keep
    // 16 significant digits.
    EXPECT_EQ(b0.size(), 18u) << b0;
    EXPECT_EQ(b0.back(), '0');
    const std::string withGain = PeqExportText(b, true);
    double v1 = 0, v2 = 0;
    std::sscanf(text.c_str() + text.find("b1=") + 3, "%lf", &v1);
    std::sscanf(withGain.c_str() + withGain.find("b1=") + 3, "%lf", &v2);
    // Passing true scales the b coefficients by ScalarGain, here 2.
    EXPECT_NEAR(v2, 2 * v1, 1e-14);
    // 16 significant digits of 0.000123456789 still fit in 16 decimals, so zeros pad the tail.
    EXPECT_EQ(FormatFixedSignificant(-0.000123456789L, 16, 16), "-0.0001234567890000");
    EXPECT_EQ(FormatFixedSignificant(0.0L, 16, 16), "0.0000000000000000");
}

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "dsp/Fft.h"

using namespace vorn;

namespace {

using LongCpx = std::complex<long double>;

/// The transform by its definition, in long double: X[k] = sum x[n] e^(sign*i*2*pi*n*k/N).
LongCpx NaiveBin(const DataArray& re, const DataArray& im, size_t k, int sign) {
    const size_t n = re.size();
    const long double pi = 3.141592653589793238462643383279503L;
    LongCpx s = 0;
    for (size_t j = 0; j < n; ++j) {
        const long double a = sign * 2 * pi * static_cast<long double>((j * k) % n) / n;
        s += LongCpx(re[j], im[j]) * LongCpx(std::cos(a), std::sin(a));
    }
    return s;
}

void RandomSignal(size_t n, DataArray& re, DataArray& im, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    re.resize(n);
    im.resize(n);
    for (size_t i = 0; i < n; ++i) {
        re[i] = u(rng);
        im[i] = u(rng);
    }
}

} // namespace

TEST(Fft, SmallTransformsMatchTheDefinition) {
    for (size_t n : {1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u, 512u, 2048u, 4096u}) {
        DataArray re, im;
        RandomSignal(n, re, im, static_cast<unsigned>(n));
        for (bool inverse : {false, true}) {
            DataArray r = re, i = im;
            FftTransform(r.data(), i.data(), n, inverse);
            double err = 0;
            for (size_t k = 0; k < n; ++k) {
                const LongCpx want = NaiveBin(re, im, k, inverse ? 1 : -1);
                err = std::max(err, static_cast<double>(std::abs(want - LongCpx(r[k], i[k]))));
            }
            EXPECT_LT(err, 1e-13 * std::sqrt(static_cast<double>(n)) + 1e-15) << n;
        }
        DataArray r = re, i = im;
        FftForward(r, i);
        EXPECT_NEAR(r[0], static_cast<double>(NaiveBin(re, im, 0, -1).real()), 1e-12);
    }
}

TEST(Fft, LongTransformsMatchTheDefinitionAtSampleBinsAndRoundTrip) {
    DataArray re, im;
    RandomSignal(FftLength, re, im, 5);
    DataArray r = re, i = im;
    FftForward(r, i);
    for (size_t k : {0u, 1u, 3u, 4097u, 65536u, 131072u, 200001u, 262143u}) {
        const LongCpx want = NaiveBin(re, im, k, -1);
        EXPECT_NEAR(r[k], static_cast<double>(want.real()), 1e-9) << k;
        EXPECT_NEAR(i[k], static_cast<double>(want.imag()), 1e-9) << k;
    }
    FftInverse(r, i);
    double err = 0;
    for (size_t k = 0; k < re.size(); ++k)
        err = std::max(err,
                       std::fabs(r[k] / FftLength - re[k]) + std::fabs(i[k] / FftLength - im[k]));
    EXPECT_LT(err, 1e-13);

    RandomSignal(FftLength16384, re, im, 9);
    r = re;
    i = im;
    FftForward(r, i);
    FftInverse16384(r, i);
    err = 0;
    for (size_t k = 0; k < re.size(); ++k)
        err = std::max(err, std::fabs(r[k] / FftLength16384 - re[k]) +
                                std::fabs(i[k] / FftLength16384 - im[k]));
    EXPECT_LT(err, 1e-13);
    const LongCpx bin = NaiveBin(re, im, 77, 1);
    DataArray r2 = re, i2 = im;
    FftInverse16384(r2, i2);
    EXPECT_NEAR(r2[77], static_cast<double>(bin.real()), 1e-10);
}

TEST(Fft, WrongLengthsAreLeftAlone) {
    DataArray re(1000, 1.0), im(1000, 0.0);
    FftForward(re, im);
    FftInverse(re, im);
    FftInverse16384(re, im);
    EXPECT_EQ(re, DataArray(1000, 1.0));
    DataArray a(16384, 1.0), b(16384, 0.0);
    FftInverse(a, b); // only the long inverse length
    EXPECT_EQ(a, DataArray(16384, 1.0));
    DataArray c(FftLength, 1.0), d(FftLength - 1, 0.0);
    FftInverse(c, d);
    EXPECT_EQ(c, DataArray(FftLength, 1.0));
}

TEST(Fft, SineTablesHoldAQuarterTurn) {
    const DataArray& t = SineTable();
    const DataArray& s = SineTable16384();
    ASSERT_EQ(t.size(), 65537u);
    ASSERT_EQ(s.size(), 4097u);
    for (size_t k = 0; k < t.size(); k += 811)
        EXPECT_NEAR(t[k], std::sin(TwoPi * k / 262144), 1e-15);
    for (size_t k = 0; k < s.size(); k += 97)
        EXPECT_NEAR(s[k], std::sin(TwoPi * k / 16384), 1e-15);
    EXPECT_EQ(t.back(), 1.0);
    EXPECT_EQ(s.back(), 1.0);
}

/*
 * Checks the FFT routines against the transform's definition evaluated in long double. Roots
 * precomputes the n-th roots of unity, NaiveBin sums one bin with a chosen exponent sign, and
 * RandomSignal makes reproducible complex noise from a seed. Small power-of-two lengths are
 * compared at every bin in both directions. The long fixed lengths are checked at sample bins and
 * by a round trip. The fixed-length entry points must leave arrays of the wrong length alone, and
 * the sine tables must hold a quarter turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "dsp/Fft.h"

using namespace vorn;

namespace {

using LongCpx = std::complex<long double>;

/// e^(i*2*pi*j/n) for j = 0..n-1 in long double.
std::vector<LongCpx> Roots(size_t n) {
    const long double pi = 3.141592653589793238462643383279503L;
    std::vector<LongCpx> r(n);
    for (size_t j = 0; j < n; ++j) {
        const long double a = 2 * pi * static_cast<long double>(j) / static_cast<long double>(n);
        r[j] = LongCpx(std::cos(a), std::sin(a));
    }
    return r;
}

/// The transform by its definition: X[k] = sum x[j] e^(sign*i*2*pi*j*k/N).
LongCpx NaiveBin(const DataArray& re, const DataArray& im, const std::vector<LongCpx>& roots,
                 size_t k, int sign) {
    const size_t n = re.size();
    LongCpx s = 0;
    for (size_t j = 0; j < n; ++j) {
        // Reducing j*k modulo n picks the root from the table, so no large angle is ever formed.
        // For the negative sign, index (n - e) % n gives the conjugate root and maps e = 0 to
        // index 0.
        const size_t e = (j * k) % n;
        s += LongCpx(re[j], im[j]) * roots[sign > 0 ? e : (n - e) % n];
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
        const auto roots = Roots(n);
        for (bool inverse : {false, true}) {
            DataArray r = re, i = im;
            FftTransform(r.data(), i.data(), n, inverse);
            double err = 0;
            for (size_t k = 0; k < n; ++k) {
                const LongCpx want = NaiveBin(re, im, roots, k, inverse ? 1 : -1);
                err = std::max(err, static_cast<double>(std::abs(want - LongCpx(r[k], i[k]))));
            }
            // The allowed error scales with sqrt(n); for n = 4096 it is 1e-13 * 64 + 1e-15.
            EXPECT_LT(err, 1e-13 * std::sqrt(static_cast<double>(n)) + 1e-15) << n;
        }
        DataArray r = re, i = im;
        FftForward(r, i);
        EXPECT_NEAR(r[0], static_cast<double>(NaiveBin(re, im, roots, 0, -1).real()), 1e-12);
    }
}

// The long lengths (an even and an odd number of bits) at sample bins, and round trips.
TEST(Fft, LongTransformsMatchTheDefinitionAtSampleBinsAndRoundTrip) {
    for (size_t n : {size_t{FftLength16384}, size_t{FftLength} / 2, size_t{FftLength}}) {
        DataArray re, im;
        RandomSignal(n, re, im, static_cast<unsigned>(n % 1000));
        const auto roots = Roots(n);
        DataArray r = re, i = im;
        FftTransform(r.data(), i.data(), n, false);
        // The sample bins cover 0, the low end, n/4, just past n/2 and n - 1, and 4097 lies beyond
        // the 16384 length's first quarter.
        for (size_t k : {size_t{0}, size_t{1}, size_t{3}, size_t{4097}, n / 4, n / 2 + 1, n - 1}) {
            const LongCpx want = NaiveBin(re, im, roots, k, -1);
            EXPECT_NEAR(r[k], static_cast<double>(want.real()), 1e-9) << n << " " << k;
            EXPECT_NEAR(i[k], static_cast<double>(want.imag()), 1e-9) << n << " " << k;
        }
        // The inverse is not normalized, so the round trip divides by n before comparing with the
        // input.
        FftTransform(r.data(), i.data(), n, true);
        double err = 0;
        for (size_t k = 0; k < n; ++k)
            err = std::max(err, std::fabs(r[k] / n - re[k]) + std::fabs(i[k] / n - im[k]));
        EXPECT_LT(err, 1e-13) << n;
    }
    // The public entry points of the two fixed lengths.
    DataArray re, im;
    RandomSignal(FftLength, re, im, 5);
    DataArray r = re, i = im;
    FftForward(r, i);
    FftInverse(r, i);
    EXPECT_NEAR(r[12345] / FftLength, re[12345], 1e-13);
    RandomSignal(FftLength16384, re, im, 9);
    // The expected bin uses the positive exponent sign and is computed before r and i are
    // overwritten.
    const LongCpx bin = NaiveBin(re, im, Roots(FftLength16384), 77, 1);
    r = re;
    i = im;
    FftInverse16384(r, i);
    EXPECT_NEAR(r[77], static_cast<double>(bin.real()), 1e-10);
    EXPECT_NEAR(i[77], static_cast<double>(bin.imag()), 1e-10);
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
    // Arrays of unequal length are left alone too, even when re has the full length.
    DataArray c(FftLength, 1.0), d(FftLength - 1, 0.0);
    FftInverse(c, d);
    EXPECT_EQ(c, DataArray(FftLength, 1.0));
}

TEST(Fft, SineTablesHoldAQuarterTurn) {
    const DataArray& t = SineTable();
    const DataArray& s = SineTable16384();
    // The tables hold sin at k/262144 and k/16384 of a turn for k up to a quarter period, that is
    // 65536 and 4096 steps plus the endpoint, whose value must be exactly 1.
    ASSERT_EQ(t.size(), 65537u);
    ASSERT_EQ(s.size(), 4097u);
    for (size_t k = 0; k < t.size(); k += 811)
        EXPECT_NEAR(t[k], std::sin(TwoPi * k / 262144), 1e-15);
    for (size_t k = 0; k < s.size(); k += 97)
        EXPECT_NEAR(s[k], std::sin(TwoPi * k / 16384), 1e-15);
    EXPECT_EQ(t.back(), 1.0);
    EXPECT_EQ(s.back(), 1.0);
}

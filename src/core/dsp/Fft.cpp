/*
 * Computes complex FFTs in place on separate real and imaginary arrays, for power-of-two lengths
 * up to 2^30. Twiddles come from one quarter-wave sine table for FftLength (262144), so every
 * length that divides it uses the same values. Plans for 262144, 131072 and 16384 points are built
 * once and cached in function statics; any other length gets a temporary plan. A transform first
 * bit-reverses the data, then runs radix-2/radix-4 decimation-in-time stages depth first in leaves
 * of 4096 points, using AVX2/FMA kernels on x86-64 when the CPU has them. The inverse is the
 * forward transform with the parts swapped, and no 1/n scaling is applied.
 */
#include "Fft.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vorn {

namespace {

// Holds sin(2*pi*k/length) for k = 0..length/4. For example, length 16384 gives 4097 entries with
// t[4096] = 1.
DataArray BuildSineTable(int length) {
    const int quarter = length / 4;
    DataArray t(static_cast<size_t>(quarter) + 1);
    for (int k = 0; k <= quarter; ++k)
        t[k] = std::sin(TwoPi * k / length);
    // Exact values at the quarter points keep the symmetric look-ups exact.
    t[0] = 0.0;
    t[quarter] = 1.0;
    if (quarter % 2 == 0)
        t[quarter / 2] = std::sqrt(0.5);
    return t;
}

/// cos and sin of the angle 2*pi*k/len, len a power of two dividing 262144, read from the
/// quarter-wave sine table so that every transform length uses the same values.
void TableCosSin(size_t k, size_t len, double& c, double& s) {
    const DataArray& t = SineTable();
    const size_t n = FftLength;
    // Maps k onto the 262144-point index; for example, k = 1 with len = 16384 gives index 16.
    k = (k % len) * (n / len);
    const size_t q = n / 4;
    if (k <= q) {
        s = t[k];
        c = t[q - k];
    } else if (k <= 2 * q) {
        s = t[2 * q - k];
        c = -t[k - q];
    } else if (k <= 3 * q) {
        s = -t[k - 2 * q];
        c = -t[3 * q - k];
    } else {
        s = -t[n - k];
        c = t[k - 3 * q];
    }
}

} // namespace

void UnitRootCosSin(size_t k, size_t len, double& c, double& s) {
    // Lengths that do not divide 262144 fall back to long double cos/sin of the exact angle.
    if (len <= static_cast<size_t>(FftLength) && FftLength % len == 0) {
        TableCosSin(k, len, c, s);
    } else {
        const long double a = 2.0L * 3.141592653589793238462643383279503L *
                              static_cast<long double>(k % len) / static_cast<long double>(len);
        c = static_cast<double>(std::cos(a));
        s = static_cast<double>(std::sin(a));
    }
}

namespace {

/// Forward twiddles of one radix-4 stage that joins four transforms of length m:
/// w1 = W^j, w2 = W^2j, w3 = W^3j with W = e^(-i*2*pi/(4m)), j = 0..m-1.
struct Radix4Stage {
    std::vector<double> w1r, w1i, w2r, w2i, w3r, w3i;
};

struct FftPlan {
    // n is the transform length and bits its log2. For 262144 that is 18 bits (even), giving
    // radix-4 stages with m = 4, 16, ..., 65536. For 131072 it is 17 bits, giving one radix-2
    // stage and then m = 2, 8, ..., 32768.
    size_t n = 0;
    int bits = 0;
    bool radix2First = false; ///< odd number of bits: one radix-2 stage before the radix-4 ones
    std::vector<Radix4Stage> stages; ///< indexed by log2 of the span m
};

std::unique_ptr<FftPlan> MakePlan(size_t n) {
    auto p = std::make_unique<FftPlan>();
    p->n = n;
    while ((size_t{1} << p->bits) < n)
        ++p->bits;
    p->radix2First = (p->bits % 2) == 1;
    p->stages.resize(static_cast<size_t>(p->bits) + 1);
    // The last stage has 4m = n and joins the four quarters of the whole transform.
    for (size_t m = p->radix2First ? 2 : 4; 4 * m <= n; m *= 4) {
        int lg = 0;
        while ((size_t{1} << lg) < m)
            ++lg;
        Radix4Stage& st = p->stages[static_cast<size_t>(lg)];
        const size_t len = 4 * m;
        for (auto* v : {&st.w1r, &st.w1i, &st.w2r, &st.w2i, &st.w3r, &st.w3i})
            v->resize(m);
        for (size_t j = 0; j < m; ++j) {
            double c, s;
            UnitRootCosSin(j, len, c, s);
            st.w1r[j] = c;
            // The sine is negated because the forward transform uses e^(-i*angle).
            st.w1i[j] = -s;
            UnitRootCosSin(2 * j, len, c, s);
            st.w2r[j] = c;
            st.w2i[j] = -s;
            UnitRootCosSin(3 * j, len, c, s);
            st.w3r[j] = c;
            st.w3i[j] = -s;
        }
    }
    return p;
}

// Reverses the low `bits` bits; for example, v = 1 with bits = 3 gives 4.
uint32_t ReverseBits(uint32_t v, int bits) {
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b) {
        r = (r << 1) | (v & 1u);
        v >>= 1;
    }
    return r;
}

void BitReverseSimple(double* re, double* im, size_t n, int bits) {
    for (size_t i = 0; i < n; ++i) {
        const size_t j = ReverseBits(static_cast<uint32_t>(i), bits);
        // Swapping only when i < j moves each pair once and leaves fixed points in place.
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
}

/// Bit reversal in blocks: an index is split into q high bits, a middle and q low bits; each
/// middle value and its reverse exchange a 32x32 tile transposed, so that every memory access
/// reads or writes 32 neighbouring values.
void BitReverseBlocked(double* re, double* im, size_t n, int bits) {
    // An index is read as a*2^(bits-5) + b*32 + c. This needs bits >= 10, which the 12-bit
    // threshold in BitReverse guarantees. The four tiles take 32 KiB on the stack.
    constexpr int q = 5;
    constexpr size_t T = size_t{1} << q;
    const int midBits = bits - 2 * q;
    const size_t high = n >> q; // stride of one step of the high bits
    std::array<uint32_t, T> revq{};
    for (size_t i = 0; i < T; ++i)
        revq[i] = ReverseBits(static_cast<uint32_t>(i), q);
    alignas(64) double t1r[T * T], t1i[T * T], t2r[T * T], t2i[T * T];
    const size_t mids = size_t{1} << midBits;
    for (size_t b = 0; b < mids; ++b) {
        const size_t b2 = ReverseBits(static_cast<uint32_t>(b), midBits);
        // That pair was already exchanged when the loop reached the smaller middle value.
        if (b2 < b)
            continue;
        const size_t o1 = b << q, o2 = b2 << q;
        for (size_t a = 0; a < T; ++a) {
            const double* sr = re + a * high + o1;
            const double* si = im + a * high + o1;
            for (size_t c = 0; c < T; ++c) {
                t1r[a * T + c] = sr[c];
                t1i[a * T + c] = si[c];
            }
        }
        // Both tiles are copied before either is written, because writing tile 1 into o2
        // overwrites the source of tile 2.
        if (b2 != b) {
            for (size_t a = 0; a < T; ++a) {
                const double* sr = re + a * high + o2;
                const double* si = im + a * high + o2;
                for (size_t c = 0; c < T; ++c) {
                    t2r[a * T + c] = sr[c];
                    t2i[a * T + c] = si[c];
                }
            }
        }
        // Element (a, b, c) goes to (rev c, rev b, rev a).
        for (size_t c = 0; c < T; ++c) {
            double* dr = re + revq[c] * high + o2;
            double* di = im + revq[c] * high + o2;
            for (size_t a = 0; a < T; ++a) {
                dr[revq[a]] = t1r[a * T + c];
                di[revq[a]] = t1i[a * T + c];
            }
        }
        if (b2 != b) {
            for (size_t c = 0; c < T; ++c) {
                double* dr = re + revq[c] * high + o1;
                double* di = im + revq[c] * high + o1;
                for (size_t a = 0; a < T; ++a) {
                    dr[revq[a]] = t2r[a * T + c];
                    di[revq[a]] = t2i[a * T + c];
                }
            }
        }
    }
}

void BitReverse(double* re, double* im, size_t n, int bits) {
    // 12 bits means 4096 points; smaller arrays use the plain pairwise swap.
    if (bits >= 12)
        BitReverseBlocked(re, im, n, bits);
    else
        BitReverseSimple(re, im, n, bits);
}

// The first stage for odd bit counts: two-point transforms of neighbours, with no twiddles.
void Radix2First(double* __restrict re, double* __restrict im, size_t n) {
    for (size_t i = 0; i < n; i += 2) {
        const double ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
        re[i] = ar + br;
        im[i] = ai + bi;
        re[i + 1] = ar - br;
        im[i + 1] = ai - bi;
    }
}

/// Radix-4 butterflies of span 1 (all twiddles 1) over groups of four neighbours.
void Radix4FirstScalar(double* __restrict re, double* __restrict im, size_t begin, size_t n) {
    // `begin` lets the AVX2 path hand its leftover groups to this loop.
    for (size_t i = begin; i < n; i += 4) {
        const double x0r = re[i], x0i = im[i];
        const double x1r = re[i + 1], x1i = im[i + 1];
        const double x2r = re[i + 2], x2i = im[i + 2];
        const double x3r = re[i + 3], x3i = im[i + 3];
        const double s0r = x0r + x1r, s0i = x0i + x1i;
        const double d0r = x0r - x1r, d0i = x0i - x1i;
        const double s1r = x2r + x3r, s1i = x2i + x3i;
        const double d1r = x2r - x3r, d1i = x2i - x3i;
        // After bit reversal a group holds samples 0, 2, 1, 3, so s0 and s1 are the two-point
        // transforms of the even and odd samples. The odd part of X1 is multiplied by -i, which
        // gives the d1i/d1r cross terms.
        re[i] = s0r + s1r;
        im[i] = s0i + s1i;
        re[i + 2] = s0r - s1r;
        im[i + 2] = s0i - s1i;
        // (d0) - i*(d1) and (d0) + i*(d1)
        re[i + 1] = d0r + d1i;
        im[i + 1] = d0i - d1r;
        re[i + 3] = d0r - d1i;
        im[i + 3] = d0i + d1r;
    }
}

/// One radix-4 decimation-in-time stage over a block of 4m points: the four quarters hold
/// the transforms of the samples 0, 2, 1 and 3 modulo 4. Butterflies j = begin..m-1.
void Radix4BlockScalar(double* re, double* im, size_t m, size_t begin, const Radix4Stage& st) {
    double* r0 = re;
    double* r1 = re + m;
    double* r2 = re + 2 * m;
    double* r3 = re + 3 * m;
    double* i0 = im;
    double* i1 = im + m;
    double* i2 = im + 2 * m;
    double* i3 = im + 3 * m;
    for (size_t j = begin; j < m; ++j) {
        const double x0r = r0[j], x0i = i0[j];
        const double x1r = r1[j], x1i = i1[j];
        const double x2r = r2[j], x2i = i2[j];
        const double x3r = r3[j], x3i = i3[j];
        // Quarter 1 holds the samples that are 2 mod 4, so it takes W^2j; quarter 2 holds the
        // samples that are 1 mod 4, so it takes W^j.
        const double br = x1r * st.w2r[j] - x1i * st.w2i[j];
        const double bi = x1r * st.w2i[j] + x1i * st.w2r[j];
        const double cr = x2r * st.w1r[j] - x2i * st.w1i[j];
        const double ci = x2r * st.w1i[j] + x2i * st.w1r[j];
        const double dr = x3r * st.w3r[j] - x3i * st.w3i[j];
        const double di = x3r * st.w3i[j] + x3i * st.w3r[j];
        const double s0r = x0r + br, s0i = x0i + bi;
        const double d0r = x0r - br, d0i = x0i - bi;
        const double s1r = cr + dr, s1i = ci + di;
        const double d1r = cr - dr, d1i = ci - di;
        r0[j] = s0r + s1r;
        i0[j] = s0i + s1i;
        r2[j] = s0r - s1r;
        i2[j] = s0i - s1i;
        r1[j] = d0r + d1i;
        i1[j] = d0i - d1r;
        r3[j] = d0r - d1i;
        i3[j] = d0i + d1r;
    }
}

#if defined(__x86_64__)

// Processes four butterflies per iteration with unaligned loads. Fused multiply-subtract can
// differ from the scalar kernel in the last bit.
__attribute__((target("avx2,fma"))) void Radix4BlockAvx2(double* re, double* im, size_t m,
                                                         const Radix4Stage& st) {
    double* r0 = re;
    double* r1 = re + m;
    double* r2 = re + 2 * m;
    double* r3 = re + 3 * m;
    double* i0 = im;
    double* i1 = im + m;
    double* i2 = im + 2 * m;
    double* i3 = im + 3 * m;
    const double* w1r = st.w1r.data();
    const double* w1i = st.w1i.data();
    const double* w2r = st.w2r.data();
    const double* w2i = st.w2i.data();
    const double* w3r = st.w3r.data();
    const double* w3i = st.w3i.data();
    size_t j = 0;
    for (; j + 4 <= m; j += 4) {
        const __m256d x0r = _mm256_loadu_pd(r0 + j), x0i = _mm256_loadu_pd(i0 + j);
        const __m256d x1r = _mm256_loadu_pd(r1 + j), x1i = _mm256_loadu_pd(i1 + j);
        const __m256d x2r = _mm256_loadu_pd(r2 + j), x2i = _mm256_loadu_pd(i2 + j);
        const __m256d x3r = _mm256_loadu_pd(r3 + j), x3i = _mm256_loadu_pd(i3 + j);
        const __m256d a2r = _mm256_loadu_pd(w2r + j), a2i = _mm256_loadu_pd(w2i + j);
        const __m256d a1r = _mm256_loadu_pd(w1r + j), a1i = _mm256_loadu_pd(w1i + j);
        const __m256d a3r = _mm256_loadu_pd(w3r + j), a3i = _mm256_loadu_pd(w3i + j);
        const __m256d br = _mm256_fmsub_pd(x1r, a2r, _mm256_mul_pd(x1i, a2i));
        const __m256d bi = _mm256_fmadd_pd(x1r, a2i, _mm256_mul_pd(x1i, a2r));
        const __m256d cr = _mm256_fmsub_pd(x2r, a1r, _mm256_mul_pd(x2i, a1i));
        const __m256d ci = _mm256_fmadd_pd(x2r, a1i, _mm256_mul_pd(x2i, a1r));
        const __m256d dr = _mm256_fmsub_pd(x3r, a3r, _mm256_mul_pd(x3i, a3i));
        const __m256d di = _mm256_fmadd_pd(x3r, a3i, _mm256_mul_pd(x3i, a3r));
        const __m256d s0r = _mm256_add_pd(x0r, br), s0i = _mm256_add_pd(x0i, bi);
        const __m256d d0r = _mm256_sub_pd(x0r, br), d0i = _mm256_sub_pd(x0i, bi);
        const __m256d s1r = _mm256_add_pd(cr, dr), s1i = _mm256_add_pd(ci, di);
        const __m256d d1r = _mm256_sub_pd(cr, dr), d1i = _mm256_sub_pd(ci, di);
        _mm256_storeu_pd(r0 + j, _mm256_add_pd(s0r, s1r));
        _mm256_storeu_pd(i0 + j, _mm256_add_pd(s0i, s1i));
        _mm256_storeu_pd(r2 + j, _mm256_sub_pd(s0r, s1r));
        _mm256_storeu_pd(i2 + j, _mm256_sub_pd(s0i, s1i));
        _mm256_storeu_pd(r1 + j, _mm256_add_pd(d0r, d1i));
        _mm256_storeu_pd(i1 + j, _mm256_sub_pd(d0i, d1r));
        _mm256_storeu_pd(r3 + j, _mm256_sub_pd(d0r, d1i));
        _mm256_storeu_pd(i3 + j, _mm256_add_pd(d0i, d1r));
    }
    // Only the m = 2 stage of odd-bit lengths has j < m left over here.
    if (j < m)
        Radix4BlockScalar(re, im, m, j, st);
}

// Transposes a 4x4 block of doubles held in four registers, in place.
__attribute__((target("avx2,fma"))) inline void Transpose4(__m256d& a, __m256d& b, __m256d& c,
                                                           __m256d& d) {
    const __m256d t0 = _mm256_unpacklo_pd(a, b); // a0 b0 a2 b2
    const __m256d t1 = _mm256_unpackhi_pd(a, b); // a1 b1 a3 b3
    const __m256d t2 = _mm256_unpacklo_pd(c, d); // c0 d0 c2 d2
    const __m256d t3 = _mm256_unpackhi_pd(c, d); // c1 d1 c3 d3
    a = _mm256_permute2f128_pd(t0, t2, 0x20);    // a0 b0 c0 d0
    b = _mm256_permute2f128_pd(t1, t3, 0x20);    // a1 b1 c1 d1
    c = _mm256_permute2f128_pd(t0, t2, 0x31);    // a2 b2 c2 d2
    d = _mm256_permute2f128_pd(t1, t3, 0x31);    // a3 b3 c3 d3
}

/// Span-1 butterflies on four groups at a time: a 4x4 transpose puts equal positions of the
/// groups into one register, the butterflies run across registers, a second transpose stores.
__attribute__((target("avx2,fma"))) void Radix4FirstAvx2(double* re, double* im, size_t n) {
    size_t i = 0;
    // Each iteration handles 16 points, that is four groups of four; leftover points go to the
    // scalar loop.
    for (; i + 16 <= n; i += 16) {
        __m256d x0r = _mm256_loadu_pd(re + i), x1r = _mm256_loadu_pd(re + i + 4);
        __m256d x2r = _mm256_loadu_pd(re + i + 8), x3r = _mm256_loadu_pd(re + i + 12);
        __m256d x0i = _mm256_loadu_pd(im + i), x1i = _mm256_loadu_pd(im + i + 4);
        __m256d x2i = _mm256_loadu_pd(im + i + 8), x3i = _mm256_loadu_pd(im + i + 12);
        Transpose4(x0r, x1r, x2r, x3r);
        Transpose4(x0i, x1i, x2i, x3i);
        const __m256d s0r = _mm256_add_pd(x0r, x1r), s0i = _mm256_add_pd(x0i, x1i);
        const __m256d d0r = _mm256_sub_pd(x0r, x1r), d0i = _mm256_sub_pd(x0i, x1i);
        const __m256d s1r = _mm256_add_pd(x2r, x3r), s1i = _mm256_add_pd(x2i, x3i);
        const __m256d d1r = _mm256_sub_pd(x2r, x3r), d1i = _mm256_sub_pd(x2i, x3i);
        __m256d y0r = _mm256_add_pd(s0r, s1r), y0i = _mm256_add_pd(s0i, s1i);
        __m256d y2r = _mm256_sub_pd(s0r, s1r), y2i = _mm256_sub_pd(s0i, s1i);
        __m256d y1r = _mm256_add_pd(d0r, d1i), y1i = _mm256_sub_pd(d0i, d1r);
        __m256d y3r = _mm256_sub_pd(d0r, d1i), y3i = _mm256_add_pd(d0i, d1r);
        Transpose4(y0r, y1r, y2r, y3r);
        Transpose4(y0i, y1i, y2i, y3i);
        _mm256_storeu_pd(re + i, y0r);
        _mm256_storeu_pd(re + i + 4, y1r);
        _mm256_storeu_pd(re + i + 8, y2r);
        _mm256_storeu_pd(re + i + 12, y3r);
        _mm256_storeu_pd(im + i, y0i);
        _mm256_storeu_pd(im + i + 4, y1i);
        _mm256_storeu_pd(im + i + 8, y2i);
        _mm256_storeu_pd(im + i + 12, y3i);
    }
    Radix4FirstScalar(re, im, i, n);
}

bool CpuHasAvx2() {
    // Both features are required because the kernels use FMA instructions. The answer is computed
    // once and cached.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

#else

bool CpuHasAvx2() {
    return false;
}

#endif

void Radix4First(double* re, double* im, size_t n) {
#if defined(__x86_64__)
    if (CpuHasAvx2()) {
        Radix4FirstAvx2(re, im, n);
        return;
    }
#endif
    Radix4FirstScalar(re, im, 0, n);
}

void Radix4Block(double* re, double* im, size_t m, const Radix4Stage& st) {
#if defined(__x86_64__)
    if (CpuHasAvx2()) {
        Radix4BlockAvx2(re, im, m, st);
        return;
    }
#endif
    Radix4BlockScalar(re, im, m, 0, st);
}

// Gives the ceiling of log2, which is exact for the power-of-two spans used here.
int Log2(size_t m) {
    int lg = 0;
    while ((size_t{1} << lg) < m)
        ++lg;
    return lg;
}

// 4096 points in two arrays of 8-byte doubles take 64 KiB.
constexpr size_t LeafLength = 4096;

/// All stages of a block that fits the fast caches, one stage after the other.
void DitLeaf(double* re, double* im, size_t n, const FftPlan& p) {
    size_t m;
    // The flag comes from the whole plan. Each recursion level removes two bits, so every leaf has
    // the same parity as n.
    if (p.radix2First) {
        Radix2First(re, im, n);
        m = 2;
    } else {
        Radix4First(re, im, n);
        m = 4;
    }
    // Each pass joins four transforms of span m into one of 4m. For example, n = 4096 runs m = 4,
    // 16, 64, 256, 1024.
    for (; m < n; m *= 4) {
        const Radix4Stage& st = p.stages[static_cast<size_t>(Log2(m))];
        for (size_t b = 0; b < n; b += 4 * m)
            Radix4Block(re + b, im + b, m, st);
    }
}

/// Depth first: the four quarters are finished while they are still in the cache, then joined.
void DitRecursive(double* re, double* im, size_t n, const FftPlan& p) {
    if (n <= LeafLength) {
        DitLeaf(re, im, n, p);
        return;
    }
    // After bit reversal each quarter is the contiguous input of a sub-transform. One stage with
    // span q then joins the four quarters.
    const size_t q = n / 4;
    for (size_t k = 0; k < 4; ++k)
        DitRecursive(re + k * q, im + k * q, q, p);
    Radix4Block(re, im, q, p.stages[static_cast<size_t>(Log2(q))]);
}

void RunForward(double* re, double* im, const FftPlan& p) {
    // A length of 1 is its own transform, so nothing is done.
    if (p.n < 2)
        return;
    BitReverse(re, im, p.n, p.bits);
    DitRecursive(re, im, p.n, p);
}

const FftPlan& Plan262144() {
    // Function-local statics are initialised once, including when first used from several threads
    // at the same time.
    static const std::unique_ptr<FftPlan> plan = MakePlan(FftLength);
    return *plan;
}

const FftPlan& Plan16384() {
    static const std::unique_ptr<FftPlan> plan = MakePlan(FftLength16384);
    return *plan;
}

const FftPlan& Plan131072() {
    static const std::unique_ptr<FftPlan> plan = MakePlan(FftLength / 2);
    return *plan;
}

} // namespace

const DataArray& SineTable() {
    static const DataArray table = BuildSineTable(FftLength);
    return table;
}

const DataArray& SineTable16384() {
    static const DataArray table = BuildSineTable(FftLength16384);
    return table;
}

// Builds the tables and cached plans up front, so no later transform pays for creating them.
void InitSineTables() {
    SineTable();
    SineTable16384();
    Plan262144();
    Plan131072();
    Plan16384();
}

bool IsPowerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

void FftTransform(double* re, double* im, size_t n, bool inverse) {
    // Other lengths return silently. The 2^30 limit keeps every index within the 32 bits that
    // ReverseBits works on.
    if (!IsPowerOfTwo(n) || n > (size_t{1} << 30))
        return;
    std::unique_ptr<FftPlan> own;
    const FftPlan* p;
    if (n == static_cast<size_t>(FftLength))
        p = &Plan262144();
    else if (n == static_cast<size_t>(FftLength / 2))
        p = &Plan131072();
    else if (n == static_cast<size_t>(FftLength16384))
        p = &Plan16384();
    else {
        own = MakePlan(n);
        p = own.get();
    }
    // The inverse transform is the forward one with real and imaginary parts exchanged.
    if (inverse)
        RunForward(im, re, *p);
    else
        RunForward(re, im, *p);
}

void FftForward(DataArray& re, DataArray& im) {
    // Mismatched sizes or a length that is not a power of two leave the arrays untouched.
    if (re.size() != im.size() || !IsPowerOfTwo(re.size()))
        return;
    FftTransform(re.data(), im.data(), re.size(), false);
}

void FftInverse(DataArray& re, DataArray& im) {
    // Accepts only 262144-point arrays; any other size is left unchanged.
    if (re.size() != static_cast<size_t>(FftLength) || im.size() != re.size())
        return;
    FftTransform(re.data(), im.data(), re.size(), true);
}

void FftInverse16384(DataArray& re, DataArray& im) {
    // Accepts only 16384-point arrays; any other size is left unchanged.
    if (re.size() != static_cast<size_t>(FftLength16384) || im.size() != re.size())
        return;
    FftTransform(re.data(), im.data(), re.size(), true);
}

} // namespace vorn

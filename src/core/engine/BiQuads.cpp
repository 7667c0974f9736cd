/*
 * Designs the biquad sections of PEQ blocks, checks their stability, and multiplies their
 * responses on the frequency grid. It also writes the coefficient export text. CalcBiquad turns a
 * section's type, gain, frequency and Q into normalised coefficients and sets Stable and
 * UnBypassed. ComputePeqResponse calls it for each unbypassed section and multiplies
 * BiquadResponseAt into the block's running spectrum, so coefficients are only current after that
 * pass. FormatFixedSignificant serves two callers: the stability test, which reads its text back
 * through Reduce14, and PeqExportText.
 */
#include "BiQuads.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/NumberFormat.h"

namespace vorn {

namespace {

/// The value as fixed-point text of 15 significant digits and 14 decimals read back, as the
/// stability test compares it.
double Reduce14(long double v) {
    // Non-finite input is returned before formatting, so FormatFixedSignificant's "0" fallback for
    // non-finite values never reaches the pole test.
    if (!std::isfinite(static_cast<double>(v)))
        return static_cast<double>(v); // stays non-finite so the section counts as unstable
    // For |v| < 1 the fraction already holds 15 digits, more than the 14 decimals, so such values
    // take the FormatFixedExact branch instead of being zero-padded.
    const std::string text = FormatFixedSignificant(v, 15, 14);
    double r = 0.0;
    // If the text does not parse, the unrounded value is used instead.
    return ParseReal(text, r) ? r : static_cast<double>(v);
}

} // namespace

bool IsValidSectionType(uint8_t type) {
    return type == stLowPass2 || type == stHighPass2 || (type >= stNotch && type <= stHighPass1);
}

bool CalcBiquad(TBiQuad& s, double fs) {
    const uint8_t t = s.SectionType;
    if (!IsValidSectionType(t) || !(fs > 0.0))
        return false;
    using LD = long double;
    // A is the square root of the linear gain (gain/40 rather than gain/20). For 6 dB, A = 10^0.15
    // ≈ 1.413. A notch forces A = 1, so its gain has no effect and alpha/A reduces to alpha.
    const LD A = t == stNotch ? 1.0L : std::pow(10.0L, LD(s.Gain) / 40.0L);
    const LD w0 = LD(TwoPi) * LD(s.Freq) / LD(fs);
    // A Q of zero makes alpha infinite, which turns the coefficients into NaN and the pole test
    // into unstable.
    const LD alpha = std::sin(w0) / (2.0L * LD(s.Q));
    const LD c = std::cos(w0);
    // sqA is used only by the two shelf cases.
    const LD sqA = std::sqrt(A);
    LD b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, d = 1;

    // First-order types use the bilinear transform with prewarped K; Q and gain are not used.
    // Example: f = 12000, fs = 48000 gives w0 = pi/2 and K = 1, so a1 = 0 and the low-pass has b0
    // = b1 = 0.5, with DC gain (0.5 + 0.5)/1 = 1.
    if (t == stLowPass1 || t == stHighPass1) {
        const LD K = std::tan(w0 / 2.0L);
        a1 = (1.0L - K) / (1.0L + K);
        a2 = 0;
        b2 = 0;
        if (t == stLowPass1) {
            b0 = b1 = K / (1.0L + K);
        } else {
            b0 = 1.0L / (1.0L + K);
            b1 = -1.0L / (1.0L + K);
        }
        d = 1;
    } else {
        // Every denominator is stored with a1 and a2 negated, so the section reads (b0 + b1 z^-1 +
        // b2 z^-2) / (d - a1 z^-1 - a2 z^-2). BiquadResponseAt and the pole test both rely on that
        // sign.
        switch (t) {
        case stLowPass2:
            d = 1 + alpha;
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = b0;
            a1 = 2 * c;
            a2 = -(1 - alpha);
            break;
        case stHighPass2:
            d = 1 + alpha;
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = b0;
            a1 = 2 * c;
            a2 = -(1 - alpha);
            break;
        case stNotch:
            d = 1 + alpha / A;
            b0 = 1;
            b1 = -2 * c;
            b2 = 1;
            a1 = 2 * c;
            a2 = -(1 - alpha / A);
            break;
        case stPeaking:
            d = 1 + alpha / A;
            b0 = 1 + alpha * A;
            b1 = -2 * c;
            b2 = 1 - alpha * A;
            a1 = 2 * c;
            a2 = -(1 - alpha / A);
            break;
        case stLowShelf:
            d = (A + 1) + (A - 1) * c + 2 * sqA * alpha;
            b0 = A * ((A + 1) - (A - 1) * c + 2 * sqA * alpha);
            b1 = 2 * A * ((A - 1) - (A + 1) * c);
            b2 = A * ((A + 1) - (A - 1) * c - 2 * sqA * alpha);
            a1 = 2 * ((A - 1) + (A + 1) * c);
            a2 = -((A + 1) + (A - 1) * c - 2 * sqA * alpha);
            break;
        case stHighShelf:
            d = (A + 1) - (A - 1) * c + 2 * sqA * alpha;
            b0 = A * ((A + 1) + (A - 1) * c + 2 * sqA * alpha);
            b1 = -2 * A * ((A - 1) + (A + 1) * c);
            b2 = A * ((A + 1) + (A - 1) * c - 2 * sqA * alpha);
            a1 = -2 * ((A - 1) - (A + 1) * c);
            a2 = -((A + 1) - (A - 1) * c - 2 * sqA * alpha);
            break;
        case stAllPass:
            d = 1 + alpha;
            b0 = 1 - alpha;
            b1 = -2 * c;
            b2 = 1 + alpha;
            a1 = 2 * c;
            a2 = -(1 - alpha);
            break;
        default:
            return false;
        }
    }
    // Dividing by d makes the leading denominator coefficient 1, which both BiquadResponseAt and
    // the export assume.
    s.B0 = b0 / d;
    s.B1 = b1 / d;
    s.B2 = b2 / d;
    s.A1 = a1 / d;
    s.A2 = a2 / d;

    // Poles of z^2 + p z + q with p = -A1, q = -A2. Real poles: the larger magnitude of the two
    // decides (with p < 0 the root (-p - sqrt(disc))/2 alone would miss a pole outside, as for
    // a first-order section above three quarters of the sample rate).
    const double p = Reduce14(-s.A1), q = Reduce14(-s.A2);
    // For complex poles, q equals their squared magnitude, and the else branch's sqrt(p^2/4 -
    // disc/4) reduces to sqrt(q).
    const double disc = p * p - 4.0 * q;
    double tested;
    if (disc >= 0.0)
        tested = std::max(std::fabs((-p - std::sqrt(disc)) / 2.0),
                          std::fabs((-p + std::sqrt(disc)) / 2.0));
    else
        tested = std::sqrt((p / 2.0) * (p / 2.0) + (-disc) / 4.0);
    // A NaN (from a zero Q or frequency) must count as unstable, not slip through.
    s.Stable = std::fabs(tested) < 1.0;
    // An unstable section is bypassed, so the next ComputePeqResponse skips it instead of failing
    // again. An invalid type returns false earlier and keeps failing on every pass.
    s.UnBypassed = s.Stable;
    return s.Stable;
}

// Evaluates numerator and denominator at z = e^jw by expanding e^-jw as cos w - j sin w. At f = 0
// this gives (B0 + B1 + B2) / (1 - A1 - A2).
Cpx BiquadResponseAt(const TBiQuad& s, double f, double fs) {
    const double w = TwoPi * f / fs;
    const double c1 = std::cos(w), s1 = std::sin(w), c2 = std::cos(2 * w), s2 = std::sin(2 * w);
    const double B0 = double(s.B0), B1 = double(s.B1), B2 = double(s.B2);
    const double A1 = double(s.A1), A2 = double(s.A2);
    const Cpx n{B0 + B1 * c1 + B2 * c2, -(B1 * s1 + B2 * s2)};
    const Cpx d{1.0 - A1 * c1 - A2 * c2, A1 * s1 + A2 * s2};
    return CpxDiv(n, d);
}

bool ComputePeqResponse(TPeq& block, const DataArray& grid) {
    const size_t n = grid.size();
    // Starts from 1 + 0j so the product over sections is unity when none contribute.
    block.BlockRespRe.assign(n, 1.0);
    block.BlockRespIm.assign(n, 0.0);
    bool ok = true;
    // The section count is clamped to 1..MaxBiQuads. For example, NumSections 0 still handles
    // section 1.
    const int sections = block.NumSections < 1 ? 1 : (block.NumSections > MaxBiQuads ? MaxBiQuads
                                                                                     : block.NumSections);
    const double fs = block.SampleRate;
    for (int i = 0; i < sections; ++i) {
        TBiQuad& s = block.BiQuad[i];
        if (!s.UnBypassed)
            continue;
        // A failing section leaves the running product unchanged but makes the whole call return
        // false.
        if (!CalcBiquad(s, fs)) {
            ok = false;
            continue;
        }
        for (size_t k = 0; k < n; ++k) {
            const Cpx h = BiquadResponseAt(s, grid[k], fs);
            const Cpx r = CpxMul(Cpx{block.BlockRespRe[k], block.BlockRespIm[k]}, h);
            block.BlockRespRe[k] = r.re;
            block.BlockRespIm[k] = r.im;
        }
    }
    return ok;
}

std::string FormatFixedSignificant(long double v, int significant, int decimals) {
    if (!std::isfinite(static_cast<double>(v)))
        return "0";
    // Digits of v rounded to `significant` digits, then placed into a fixed-point text padded
    // with zeros, so no binary expansion digits appear beyond the significant ones.
    char buf[128];
    // Precision significant - 1 in scientific form yields exactly `significant` digits, for
    // example 1.23e-03 for three digits.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                             std::chars_format::scientific, significant - 1);
    if (res.ec != std::errc())
        return "0";
    std::string sci(buf, res.ptr);
    // The sign is held aside and only restored at the end, so a value that rounds to all zeros
    // prints without "-".
    const bool negative = sci[0] == '-';
    if (negative)
        sci.erase(0, 1);
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = 0;
    // std::from_chars does not accept a leading '+', so that character is skipped. A '-' is parsed
    // as part of the number.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    // value = 0.d1d2d3... * 10^(exponent + 1)
    const int pointPos = exponent + 1; // digits before the decimal point
    std::string intPart, fracPart;
    // Trace: v = 0.00123456 with 3 digits gives digits "123" and exponent -3, so pointPos is -2.
    // The fraction becomes "00" + "123", and with 5 decimals the result is "0.00123".
    if (pointPos <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= static_cast<int>(digits.size())) {
        intPart = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<size_t>(pointPos));
        fracPart = digits.substr(static_cast<size_t>(pointPos));
    }
    if (static_cast<int>(fracPart.size()) > decimals) {
        // More digits after the point than shown: round again at the last decimal.
        return FormatFixedExact(static_cast<double>(v), decimals);
    }
    fracPart.append(static_cast<size_t>(decimals) - fracPart.size(), '0');
    bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                   fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !allZero) ? "-" : "";
    out += intPart;
    if (decimals > 0)
        out += "." + fracPart;
    return out;
}

std::string PeqExportText(const TPeq& block, bool gainInSection1) {
    std::string text;
    const int sections = block.NumSections < 1 ? 1 : (block.NumSections > MaxBiQuads ? MaxBiQuads
                                                                                     : block.NumSections);
    auto line = [&text](const std::string& s) { text += s + "\n"; };
    for (int i = 0; i < sections; ++i) {
        const TBiQuad& s = block.BiQuad[i];
        // Each section prints a header and five lines. A bypassed section is written as the
        // identity b0 = 1 with all other coefficients 0.
        line("biquad" + std::to_string(i + 1) + ",");
        if (!s.UnBypassed) {
            line("b0=1,");
            line("b1=0,");
            line("b2=0,");
            line("a1=0,");
            line("a2=0,");
            continue;
        }
        // The block gain scales only the numerator of the first section, which scales the whole
        // cascade by the same factor.
        const long double g = (i == 0 && gainInSection1) ? static_cast<long double>(block.ScalarGain)
                                                         : 1.0L;
        auto value = [](long double v) { return FormatFixedSignificant(v, 16, 16); };
        line("b0=" + value(s.B0 * g) + ",");
        line("b1=" + value(s.B1 * g) + ",");
        line("b2=" + value(s.B2 * g) + ",");
        // a1 and a2 are written as stored, with the negated-denominator sign used by CalcBiquad.
        line("a1=" + value(s.A1) + ",");
        line("a2=" + value(s.A2) + ",");
    }
    return text;
}

} // namespace vorn

/*
 * Holds the preferred-value tables in hundredths of the mantissa and snaps a positive value to the
 * nearest member. SnapToSeries splits the value into a mantissa in [1, 10) and a decade, picks a
 * member by geometric mid-points between neighbours from ESeriesMembers, and rebuilds the value
 * with DecimalValue.
 */
#include "ESeries.h"

#include <array>
#include <cmath>

namespace vorn {

namespace {

constexpr std::array<int, 6> kE6{100, 150, 220, 330, 470, 680};

constexpr std::array<int, 12> kE12{100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};

constexpr std::array<int, 24> kE24{100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                   330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};

constexpr std::array<int, 48> kE48{100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                   178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                   316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                   562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};

constexpr std::array<int, 96> kE96{
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

/// 10^n as the double nearest to the exact decimal (division keeps 10^-n correctly rounded).
double Pow10(int n) {
    // Repeated multiplication by 10 stays exact up to 10^22; a negative power is one division of
    // that exact value.
    double p = 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        p *= 10.0;
    return n < 0 ? 1.0 / p : p;
}

} // namespace

double DecimalValue(long long digits, int exponent) {
    const double d = static_cast<double>(digits);
    // A negative exponent divides by an exact power of ten instead of multiplying by a rounded
    // 10^-n.
    return exponent >= 0 ? d * Pow10(exponent) : d / Pow10(-exponent);
}

std::span<const int> ESeriesMembers(ESeries series) {
    switch (series) {
    case ESeries::E6:
        return kE6;
    case ESeries::E12:
        return kE12;
    case ESeries::E24:
        return kE24;
    case ESeries::E48:
        return kE48;
    case ESeries::E96:
        // Any value not matched by a case, E96 included, returns the E96 table.
        break;
    }
    return kE96;
}

double SnapToSeries(double value, ESeries series) {
    if (!(value > 0.0) || !std::isfinite(value))
        return value;
    int exponent = static_cast<int>(std::floor(std::log10(value)));
    double mantissa = value / Pow10(exponent);
    // log10 may land one decade off near exact powers of ten.
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    } else if (mantissa < 1.0) {
        mantissa *= 10.0;
        --exponent;
    }
    const auto members = ESeriesMembers(series);
    const size_t n = members.size();
    // Stays 1000 when the mantissa passes the last mid-point: E12 with 9.5 compares 950 against
    // sqrt(820 * 1000), about 905.5, and the result is 10.
    int chosen = 1000;
    for (size_t i = 0; i < n; ++i) {
        const double next = i + 1 < n ? members[i + 1] : 1000.0;
        // E6 with 2.0: 200 is not below sqrt(150 * 220), about 181.7, but is below sqrt(220 *
        // 330), about 269.4, so 2.2 is chosen.
        if (mantissa * 100.0 < std::sqrt(members[i] * next)) {
            chosen = members[i];
            break;
        }
    }
    // chosen is the mantissa in hundredths: value = chosen * 10^(exponent - 2).
    const double snapped = DecimalValue(chosen, exponent - 2);
    // If rebuilding overflows or underflows, the input comes back unchanged.
    return std::isfinite(snapped) && snapped > 0.0 ? snapped : value;
}

} // namespace vorn

// Preferred-number series of component values (IEC 60063) and snapping a value onto them.
#pragma once

#include <span>

namespace vorn {

enum class ESeries { E6, E12, E24, E48, E96 };

/// The double nearest to digits * 10^exponent for |exponent| <= 22 (0.005 from 5 and -3, where
/// 5 * 0.001 may miss it by one unit in the last place).
double DecimalValue(long long digits, int exponent);

/// Members of one decade, as integers in hundredths of the mantissa (100 = 1.0, 464 = 4.64),
/// in increasing order from 100; the next decade starts at 1000.
std::span<const int> ESeriesMembers(ESeries series);

/// The member of `series` nearest to `value` on a logarithmic scale: the mantissa in [1, 10) is
/// matched against the geometric mid-points between neighbouring members (above the last one the
/// value goes to the next decade), then the decade is restored. E48 gives 4.7 -> 4.64 and
/// 0.0033 -> 0.00332. Zero, negative and non-finite values are returned unchanged.
double SnapToSeries(double value, ESeries series);

} // namespace vorn

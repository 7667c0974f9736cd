// Number texts of the program. Every conversion uses "." as the decimal mark, whatever the
// user's locale, so files written here read back everywhere.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

/// Engineering text: four significant digits and an SI prefix letter (6.8m, 15k, 2.2u, 500m).
std::string FormatEng(double v);

/// Fixed-point text with at most 8 significant digits and at most `decimals` decimals, trailing
/// zeros and a trailing point removed (1000.00000 -> "1000"); exponent form beyond 8 integer digits.
std::string FormatFixed(double x, int decimals);

/// General format with up to `digits` significant digits (shortest exact form when digits <= 0).
std::string FormatGeneral(double x, int digits = 15);

/// Fixed-point text with exactly `decimals` digits after the point (no trimming).
std::string FormatFixedExact(double x, int decimals);

/// Parses a whole text as a finite real ("." only, optional sign and exponent, no blanks).
bool ParseReal(std::string_view text, double& out);
/// Parses a whole text as a 32-bit signed decimal integer (optional sign, no blanks).
bool ParseInt(std::string_view text, int& out);

/// Removes blanks, tabs, CR and LF at both ends.
std::string_view Trim(std::string_view s);
/// ASCII upper case.
std::string UpperCase(std::string_view s);

} // namespace vorn

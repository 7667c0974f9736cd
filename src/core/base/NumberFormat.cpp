/*
 * Formats and parses numbers through std::to_chars and std::from_chars, so the text does not
 * depend on the locale; every formatter writes "0" for a non-finite value.
 */
#include "NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vorn {

namespace {

std::string ToChars(double x, std::chars_format fmt, int precision) {
    // A to_chars error, such as a full buffer, gives "0" rather than partial text.
    char buf[400];
    auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, x, fmt)
                             : std::to_chars(buf, buf + sizeof buf, x, fmt, precision);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

void TrimTrailingZeros(std::string& s) {
    // Numbers without a point or in exponent form keep their zeros; "12.500" becomes "12.5" and
    // "3.000" becomes "3".
    if (s.find('.') == std::string::npos || s.find_first_of("eE") != std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
}

} // namespace

std::string FormatGeneral(double x, int digits) {
    if (!std::isfinite(x))
        return "0";
    // A digits value of zero or less asks for the shortest text that reads back to the same
    // double.
    return ToChars(x, std::chars_format::general, digits <= 0 ? -1 : digits);
}

std::string FormatFixedExact(double x, int decimals) {
    if (!std::isfinite(x))
        return "0";
    return ToChars(x, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string FormatEng(double v) {
    if (!std::isfinite(v))
        return "0";
    double a = std::fabs(v);
    // Relative nudge, multiplied by ten on each retry until a value that rounds to "1000" crosses
    // into the next prefix: 999.96 first prints as "1000", and once the nudges carry it past 1000
    // it prints as "1k".
    double d = 1e-8;
    for (int attempt = 0; attempt < 12; ++attempt) {
        double scaled;
        const char* prefix;
        if (a >= 1e9) {
            scaled = a / 1e9;
            prefix = "G";
        } else if (a >= 1e6) {
            scaled = a / 1e6;
            prefix = "M";
        } else if (a >= 1e3) {
            scaled = a / 1e3;
            prefix = "k";
        } else if (a >= 1.0) {
            scaled = a;
            prefix = "";
        } else if (a >= 1e-3) {
            scaled = a * 1e3;
            prefix = "m";
        } else if (a >= 1e-6) {
            scaled = a * 1e6;
            prefix = "u";
        } else if (a >= 1e-9) {
            scaled = a * 1e9;
            prefix = "n";
        } else if (a >= 1e-12) {
            scaled = a * 1e12;
            prefix = "p";
        } else if (a <= 1e-15) {
            return "0";
        } else {
            scaled = a * 1e15;
            prefix = "f";
        }
        std::string text = FormatGeneral(scaled, 4);
        if (text == "1000") {
            // Rounding carried into the next prefix: nudge the value up and choose again.
            a *= 1.0 + d;
            d *= 10.0;
            continue;
        }
        // Caps the digits at five characters before the sign and prefix are added.
        if (text.size() > 5)
            text.resize(5);
        std::string out;
        out.reserve(text.size() + 2);
        if (v < 0)
            out += '-';
        out += text;
        out += prefix;
        return out;
    }
    return "0";
}

std::string FormatFixed(double x, int decimals) {
    if (!std::isfinite(x))
        return "0";
    const double a = std::fabs(x);
    std::string s;
    if (a >= 1e8) {
        s = ToChars(x, std::chars_format::scientific, 7);
    } else {
        // Caps the total at eight digits: 12345.6789 with six decimals has five integer digits,
        // keeps three decimals and prints "12345.679".
        const int intDigits = a < 1.0 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
        int dec = decimals < 0 ? 0 : decimals;
        if (dec > 8 - intDigits)
            dec = 8 - intDigits < 0 ? 0 : 8 - intDigits;
        s = ToChars(x, std::chars_format::fixed, dec);
        // Rounding may carry into a ninth integer digit (99999999.7 -> 100000000).
        const size_t digitsStart = s[0] == '-' ? 1 : 0;
        const size_t point = s.find('.');
        if ((point == std::string::npos ? s.size() : point) - digitsStart > 8)
            return ToChars(x, std::chars_format::scientific, 7);
        TrimTrailingZeros(s);
    }
    // A small negative value rounded to zero, e.g. -0.0001 with two decimals, gives "-0.00",
    // trimmed to "-0", and is written as "0".
    if (s.empty() || s == "-0")
        return std::string(1, '0');
    return s;
}

// Accepts an optional '+' or '-', then a digit or a point: "+1.5" and "-.5" pass, while "1.5x",
// "abc" and out-of-range values fail. `out` changes only on success.
bool ParseReal(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // from_chars would accept "inf" and "nan"; measurement data never holds them.
    const char c = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!(c == '.' || (c >= '0' && c <= '9')))
        return false;
    double v = 0.0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The same rules without the first-character check; a value outside int fails and leaves `out`
// unchanged.
bool ParseInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return false;
    out = v;
    return true;
}

// An empty or all-whitespace input gives an empty view; the result points into `s`, so it must not
// outlive that text.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Only ASCII a to z change; all other bytes, UTF-8 included, pass through.
std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

} // namespace vorn

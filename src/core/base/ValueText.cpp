/*
 * Converts between numbers and entry-field text with SI prefix letters. FormatValueText scales the
 * magnitude by a prefix, formats it with FormatGeneral, and retries when rounding reaches 1000.
 * ParseValueText keeps only number and prefix characters and reads them with ParseReal.
 * FilterEntryText rebuilds the text while the user types. All three share PrefixMultiplier's
 * letters and ValueTextSuffix's layout, so "4.7 u[F]" parses back as 4.7e-6: blanks are removed
 * and the text is cut at "[".
 */
#include "ValueText.h"

#include <algorithm>
#include <cmath>

#include "NumberFormat.h"

namespace vorn {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Scales a non-negative magnitude by the prefix of its range.
double ScaleByPrefix(double a, char& prefix) {
    // 4700 gives 'k' and 4.7; 0 gives 'p' and 0, which the caller turns into a plain 0.
    if (a >= 1e9) {
        prefix = 'G';
        return a / 1e9;
    }
    if (a >= 1e6) {
        prefix = 'M';
        return a / 1e6;
    }
    if (a >= 1e3) {
        prefix = 'k';
        return a / 1e3;
    }
    if (a >= 1.0) {
        prefix = 0;
        return a;
    }
    if (a >= 1e-3) {
        prefix = 'm';
        return a * 1e3;
    }
    if (a >= 1e-6) {
        prefix = 'u';
        return a * 1e6;
    }
    if (a >= 1e-9) {
        prefix = 'n';
        return a * 1e9;
    }
    prefix = 'p';
    return a * 1e12;
}

} // namespace

bool PrefixMultiplier(char c, double& multiplier) {
    switch (c) {
    case 'G':
        multiplier = 1e9;
        return true;
    case 'M':
        multiplier = 1e6;
        return true;
    case 'k':
        multiplier = 1e3;
        return true;
    case 'm':
        multiplier = 1e-3;
        return true;
    case 'u':
        multiplier = 1e-6;
        return true;
    case 'n':
        multiplier = 1e-9;
        return true;
    case 'p':
        multiplier = 1e-12;
        return true;
    default:
        return false;
    }
}

std::string ValueTextSuffix(char prefix, const ValueTextFormat& format) {
    // The blank comes first: 'k' with Units "Ohm" gives " k[Ohm]", and no prefix gives " [Ohm]".
    std::string s = " ";
    if (prefix != 0)
        s += prefix;
    if (format.ShowUnits)
        s += "[" + format.Units + "]";
    return s;
}

std::string FormatValueText(double value, const ValueTextFormat& format) {
    const int digits = std::clamp(format.DefNumChars, 1, 17);
    // Non-finite values show as 0. The sign is added back separately at the end.
    double v = std::isfinite(value) ? std::fabs(value) : 0.0;
    if (format.IntOnly)
        v = std::round(v);
    std::string number;
    char prefix = 0;
    if (!format.EngUnits) {
        number = FormatGeneral(v, digits);
    } else {
        double a = v;
        double d = 1e-8;
        for (int attempt = 0;; ++attempt) {
            double scaled = ScaleByPrefix(a, prefix);
            // Zero, and magnitudes far below the smallest prefix, show as a plain 0.
            if (scaled < 1e-13 || (format.IntOnly && std::round(scaled) == 0.0)) {
                prefix = 0;
                scaled = 0.0;
            }
            number = FormatGeneral(scaled, digits);
            double shown = 0.0;
            // Rounding to the digits shown carried into the next prefix: recompute from a value
            // nudged up a little more each time until the larger prefix is chosen.
            if (prefix != 'G' && attempt < 12 && ParseReal(number, shown) && shown >= 1000.0) {
                a = v * (1.0 + d);
                d *= 10.0;
                continue;
            }
            break;
        }
    }
    // A tiny negative value that shows "0" gets no minus sign.
    const bool negative = value < 0.0 && number != "0";
    return (negative ? "-" : "") + number + ValueTextSuffix(prefix, format);
}

ValueParse ParseValueText(std::string_view text, bool intOnly, double minValue, double maxValue) {
    std::string s;
    for (char c : text) {
        if (c == ' ')
            continue;
        double m;
        // A minus sign is accepted anywhere here; ParseReal rejects it later when it is not
        // leading.
        if (!(IsDigit(c) || c == '-' || c == '.' || PrefixMultiplier(c, m)))
            break;
        s += c;
    }
    ValueParse r;
    double number = 1.0;
    double multiplier = 1.0;
    // "." and "-." also read as 1, so "-" gives 1, not -1.
    if (!(s.empty() || s == "." || s == "-." || s == "-")) {
        // Only a final letter counts as a prefix: "4k7" keeps its 'k' in the middle, and ParseReal
        // rejects it.
        if (PrefixMultiplier(s.back(), multiplier))
            s.pop_back();
        if (!ParseReal(s, number)) {
            r.ErrCode = veNotANumber;
            return r;
        }
    }
    double v = number * multiplier;
    if (intOnly)
        v = std::round(v);
    r.Value = v;
    // Non-finite values are checked first, then the maximum, then the minimum. Value is kept in
    // every case.
    if (!std::isfinite(v))
        r.ErrCode = veNotANumber;
    else if (v > maxValue)
        r.ErrCode = veAboveMax;
    else if (v < minValue)
        r.ErrCode = veBelowMin;
    else
        r.Valid = true;
    return r;
}

FilteredEntry FilterEntryText(std::string_view text, std::size_t caret,
                              const ValueTextFormat& format) {
    std::string number;
    char prefix = 0;
    bool hasPoint = false;
    bool caretAfterPrefix = false;
    std::size_t keptBeforeCaret = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') {
            // The unit shown in brackets is not typed text; keys typed after it still count.
            const std::size_t close = text.find(']', i);
            // An unclosed bracket ends the text there.
            if (close == std::string_view::npos)
                break;
            i = close;
            continue;
        }
        double m;
        // Without EngUnits, prefix letters are dropped like any other character.
        if (format.EngUnits && PrefixMultiplier(c, m)) {
            prefix = c;
            caretAfterPrefix = i < caret;
            break;
        }
        bool keep = IsDigit(c);
        // A minus sign is kept only as the first kept character.
        if (c == '-')
            keep = number.empty();
        else if (c == '.' && !hasPoint)
            keep = hasPoint = true;
        if (keep) {
            number += c;
            if (i < caret)
                ++keptBeforeCaret;
        }
    }
    FilteredEntry r;
    r.Text = number + ValueTextSuffix(prefix, format);
    // "4k7" with the caret after 'k' gives "4 k[Units]" with caret 3: the number length plus the
    // blank and the letter.
    r.Caret = caretAfterPrefix ? number.size() + 2 : keptBeforeCaret;
    return r;
}

} // namespace vorn

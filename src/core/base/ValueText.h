// The text of a numeric entry field: showing a value with an SI prefix letter and a bracketed
// unit ("4.7 u[F]", "8 [Ohm]"), reading typed text back ("4k7" typed with prefixes gives 4 k),
// and cleaning the text while the user types. Always "." as the decimal mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

/// How an entry field shows its value.
struct ValueTextFormat {
    bool IntOnly = false;        ///< values are rounded to integers
    bool EngUnits = true;        ///< scale by an SI prefix letter (G M k m u n p)
    int DefNumChars = 8;         ///< significant digits shown
    std::string Units = "Units"; ///< unit name shown in brackets
    bool ShowUnits = true;       ///< append "[" + Units + "]"
};

/// Codes of a rejected entry, in the order the owners of the controls receive them.
enum ValueErrCode : int { veBelowMin = 0, veAboveMax = 1, veNotANumber = 2 };

/// Result of reading an entry. `Value` holds the number read even when it is out of range.
struct ValueParse {
    bool Valid = false;
    int ErrCode = veNotANumber; ///< meaningful only when not valid
    double Value = 0.0;
};

/// Multiplier of an SI prefix letter (G 1e9 ... p 1e-12); false for any other character.
bool PrefixMultiplier(char c, double& multiplier);

/// The text after the number: a blank, the prefix letter (0 for none) and, with ShowUnits,
/// the bracketed unit.
std::string ValueTextSuffix(char prefix, const ValueTextFormat& format);

/// The display text of a value. With EngUnits the magnitude is scaled into [1, 1000) by a
/// prefix letter; a value that rounds up to 1000 moves to the next prefix (999.9999999 with eight
/// digits shows "1 k"). A minus sign precedes negative values.
std::string FormatValueText(double value, const ValueTextFormat& format);

/// Reads an entry: blanks are removed, the text is cut at the first character that is not a
/// digit, "-", "." or a prefix letter (dropping the bracketed unit), an empty or sign-only
/// number reads as 1, a trailing prefix letter scales the number. Rounded when `intOnly`.
/// Invalid results carry veAboveMax, veBelowMin (range checked in that order) or veNotANumber.
ValueParse ParseValueText(std::string_view text, bool intOnly, double minValue, double maxValue);

/// A typed text rebuilt from its allowed characters, with the caret position in the new text.
struct FilteredEntry {
    std::string Text;
    std::size_t Caret = 0;
};

/// Cleans typed text: digits, "-" only as the first character and one "."; with EngUnits a
/// prefix letter ends the number; the bracketed unit already shown ("[...]") is skipped; other
/// characters are dropped. The suffix is appended again. `caret` is a byte offset into
/// `text`; the returned caret stays after the same kept character.
FilteredEntry FilterEntryText(std::string_view text, std::size_t caret,
                              const ValueTextFormat& format);

} // namespace vorn

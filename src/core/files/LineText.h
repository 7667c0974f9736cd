// The line-oriented text of design and block files: one value per line followed by a comment
// tag that begins with a blank and "//". Splitting a text into lines, taking values and keywords
// from lines, and building such a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

/// Splits a text into lines at CR LF, LF or a lone CR. A line break at the very end ends the
/// last line (no empty line follows it). The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

/// The value of a line: the text before its first "//", blanks and tabs removed at both ends.
/// A line without "//" has an empty value.
std::string_view FieldOf(std::string_view line);
/// The keyword of a line: the text after its last "//" (at most 1000 characters); empty
/// without "//".
std::string_view KeywordOf(std::string_view line);

/// Integer value of a line; 0 when it does not parse.
int IntOf(std::string_view line);
/// Real value of a line ("." as decimal mark); 0.0 when it does not parse.
double RealOf(std::string_view line);
/// True exactly when the value of the line is "T".
bool BoolOf(std::string_view line);

/// Text of a real: general format, up to 15 significant digits, "." as decimal mark.
std::string RealText(double x);
/// "T" or "F".
inline const char* BoolText(bool b) {
    return b ? "T" : "F";
}

/// The file name part of a path: the text after its last "/" or "\".
std::string_view FileNamePart(std::string_view path);

/// Reads a whole regular file (at most 1 GiB) into `text`. False when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

/// Builds a text of CR LF separated lines.
class LineWriter {
public:
    /// A value line: `prefix` blanks, the value, then the tag (which carries its own blank).
    void Text(int prefix, std::string_view value, std::string_view tag);
    void Int(int prefix, int value, std::string_view tag);
    void Real(int prefix, double value, std::string_view tag);
    void Bool(int prefix, bool value, std::string_view tag);
    /// A line stored whole. Line breaks inside it become blanks so that every later line keeps
    /// its position.
    void Raw(std::string_view line);

    const std::string& Result() const { return Text_; }
    std::string TakeResult() { return std::move(Text_); }

private:
    void Append(std::string_view s);
    std::string Text_;
};

} // namespace vorn

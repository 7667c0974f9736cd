/*
 * Reads and writes the line-oriented design text. SplitLines cuts a whole text into views, FieldOf
 * and KeywordOf split one line at its "//" markers, and the typed readers parse the field with a
 * zero fallback. LineWriter builds the output in one string, ending each line with CR LF and
 * turning any line break inside a value into a blank so the line count stays fixed.
 */
#include "LineText.h"

#include "base/NumberFormat.h"
#include "base/TextFileIo.h"

namespace vorn {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR LF counts as one break: in "a\r\nb" the break is found at i=1 and i jumps to 3,
            // so "b" starts the next line and no empty line appears between them.
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last break becomes a final line. A break at the very end leaves start == n,
    // so no empty line is added.
    if (start < n)
        lines.push_back(text.substr(start));
    return lines;
}

namespace {

std::string_view TrimBlanks(std::string_view s) {
    const char* ws = " \t";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

} // namespace

std::string_view FieldOf(std::string_view line) {
    // The field ends at the first "//" and the keyword starts after the last one: in "12 // a //
    // b" the field is "12" and the keyword is " b".
    const auto p = line.find("//");
    if (p == std::string_view::npos)
        return {};
    return TrimBlanks(line.substr(0, p));
}

std::string_view KeywordOf(std::string_view line) {
    const auto p = line.rfind("//");
    if (p == std::string_view::npos)
        return {};
    // p + 2 never exceeds the size, and substr with a count of 1000 caps the keyword length.
    return line.substr(p + 2, 1000);
}

int IntOf(std::string_view line) {
    int v = 0;
    // A failed parse also gives 0, so it cannot be told apart from a stored "0".
    return ParseInt(FieldOf(line), v) ? v : 0;
}

double RealOf(std::string_view line) {
    double v = 0.0;
    return ParseReal(FieldOf(line), v) ? v : 0.0;
}

bool BoolOf(std::string_view line) {
    // The comparison is exact and made after trimming: "t", "TRUE" or an empty field all read as
    // false.
    return FieldOf(line) == "T";
}

std::string RealText(double x) {
    return FormatGeneral(x, 15);
}

std::string_view FileNamePart(std::string_view path) {
    const auto p = path.find_last_of("/\\");
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    // The text is read into a local string so that `text` stays untouched when the read fails
    // partway.
    std::string out;
    const bool ok = ForEachFileChunk(path, [&](const char* data, size_t n) {
        out.append(data, n);
        return true;
    });
    if (!ok)
        return false;
    text = std::move(out);
    return true;
}

void LineWriter::Append(std::string_view s) {
    for (char c : s)
        Text_ += (c == '\r' || c == '\n') ? ' ' : c;
}

void LineWriter::Text(int prefix, std::string_view value, std::string_view tag) {
    // A negative prefix counts as no indentation.
    Text_.append(static_cast<size_t>(prefix < 0 ? 0 : prefix), ' ');
    Append(value);
    Append(tag);
    Text_ += "\r\n";
}

void LineWriter::Int(int prefix, int value, std::string_view tag) {
    Text(prefix, std::string_view(std::to_string(value)), tag);
}

void LineWriter::Real(int prefix, double value, std::string_view tag) {
    Text(prefix, std::string_view(RealText(value)), tag);
}

void LineWriter::Bool(int prefix, bool value, std::string_view tag) {
    Text(prefix, std::string_view(BoolText(value)), tag);
}

void LineWriter::Raw(std::string_view line) {
    Append(line);
    Text_ += "\r\n";
}

} // namespace vorn

/*
 * Reads and writes the frequency/value/phase text files used for responses and impedances, and
 * holds the level and phase conversions around them. DataTextScanner receives text in pieces, from
 * ForEachFileChunk or ParseDataText, and splits it at CR, LF or CR LF. It classifies each line by
 * its first non-blank character and passes data lines to ParseDataLine. Strict mode also demands
 * ascending frequencies and keeps the comment lines before the first data line as a header. The
 * first failure clears the outputs and stops further scanning. The writers build the whole text
 * first and hand it to SaveTextFileReplacing.
 */
#include "FrdZma.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "base/NumberFormat.h"
#include "base/TextFileIo.h"

namespace vorn {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}
// Only a digit or '.' opens a data line, so a line beginning with '-', '+' or a quote counts as a
// comment.
bool StartsDataLine(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

/// Comment text kept for the editor's header is capped; a file with more is no measurement.
constexpr size_t MaxHeaderBytes = size_t{1} << 20;

/// Reads a text line by line as it arrives in pieces, so that a file is never held whole:
/// comment lines are skipped without being stored, and a data line is kept only up to the
/// reader's length limit.
class DataTextScanner {
public:
    // A header is collected only in strict mode. The outputs are cleared at once, so a failed read
    // never leaves a previous table behind.
    DataTextScanner(bool strict, PointTable& table, std::vector<std::string>* header)
        : strict_(strict), limit_(strict ? StrictLineLimit : TolerantLineLimit), table_(table),
          header_(strict ? header : nullptr) {
        table_.clear();
        if (header_)
            header_->clear();
    }

    bool Failed() const { return status_ != DataReadStatus::Ok; }

    // lastWasCR_ carries a CR that ended the previous piece, so a LF opening this piece is taken
    // as the second half of one break. A whole non-empty line with nothing pending takes the fast
    // path. A line split across pieces, or an empty line, goes character by character through
    // AddChar and EndLine.
    void Feed(const char* p, size_t n) {
        size_t k = 0;
        while (k < n && !Failed()) {
            if (lastWasCR_) {
                lastWasCR_ = false;
                if (p[k] == '\n') { // second half of a CR LF pair
                    ++k;
                    continue;
                }
            }
            size_t end = k;
            while (end < n && p[end] != '\n' && p[end] != '\r')
                ++end;
            const bool complete = end < n;
            if (complete && !lineHasChars_ && end > k) {
                // A whole line inside this piece: classify it in place.
                ProcessCompleteLine(std::string_view(p + k, end - k));
            } else {
                for (size_t i = k; i < end && !Failed(); ++i) {
                    lineHasChars_ = true;
                    AddChar(p[i]);
                }
                if (complete && !Failed())
                    EndLine();
            }
            if (complete)
                lastWasCR_ = p[end] == '\r';
            // When no break was found, end equals n, so k passes n and the loop ends with the
            // partial line kept for the next piece.
            k = end + 1;
        }
    }

    // A last line without a terminator is flushed here. Blank and comment lines count toward the
    // two required lines, so a comment line plus one data line is enough.
    DataReadStatus Finish() {
        if (!Failed() && lineHasChars_)
            EndLine();
        if (!Failed() && lines_ < 2)
            Fail(DataReadStatus::TooFewLines);
        return status_;
    }

    // The first failure sticks and later calls do nothing. Clearing the table and header means
    // callers never see partial data.
    void Fail(DataReadStatus s) {
        if (Failed())
            return;
        status_ = s;
        table_.clear();
        if (header_)
            header_->clear();
    }

private:
    enum class Kind { Blank, Comment, Data };

    // Only comment lines before the first data line belong to the header.
    bool CollectingHeader() const { return header_ != nullptr && !seenData_; }

    void AddChar(char c) {
        // The raw text includes leading and trailing blanks, matching the untrimmed line the fast
        // path stores. Bytes beyond the cap only mark the line as overflowing.
        if (CollectingHeader() && kind_ != Kind::Data) {
            if (raw_.size() + headerBytes_ < MaxHeaderBytes)
                raw_.push_back(c);
            else
                rawOverflow_ = true;
        }
        switch (kind_) {
        case Kind::Blank:
            if (IsBlank(c))
                return;
            if (StartsDataLine(c)) {
                kind_ = Kind::Data;
                content_.push_back(c);
            } else {
                kind_ = Kind::Comment;
            }
            return;
        case Kind::Comment:
            return;
        case Kind::Data:
            // Blanks wait in pending_ and join the content only when a non-blank follows, so
            // trailing blanks never count toward the limit. Example with a limit of 5: "1 2  " is
            // kept as "1 2".
            if (IsBlank(c)) {
                // Trailing blanks do not count toward the length; keep them until a
                // non-blank character shows they were inside the line.
                if (pending_.size() <= limit_)
                    pending_.push_back(c);
                else
                    pendingOverflow_ = true;
                return;
            }
            // Checking before appending fails the line as soon as its trimmed length would pass
            // the limit. An overflowed pending_ already means the blanks alone passed it.
            if (pendingOverflow_ || content_.size() + pending_.size() + 1 > limit_) {
                Fail(DataReadStatus::LineTooLong);
                return;
            }
            content_ += pending_;
            pending_.clear();
            content_.push_back(c);
            return;
        }
    }

    void EndLine() {
        ++lines_;
        // A header line that hit the cap is dropped whole, while later lines that still fit are
        // kept.
        if (kind_ == Kind::Comment && CollectingHeader() && !rawOverflow_) {
            headerBytes_ += raw_.size();
            header_->push_back(raw_);
        } else if (kind_ == Kind::Data) {
            ProcessDataLine(content_);
        }
        kind_ = Kind::Blank;
        raw_.clear();
        rawOverflow_ = false;
        content_.clear();
        pending_.clear();
        pendingOverflow_ = false;
        lineHasChars_ = false;
    }

    /// A line that arrived whole: the same classification as AddChar and EndLine make.
    void ProcessCompleteLine(std::string_view raw) {
        ++lines_;
        size_t b = 0, e = raw.size();
        while (b < e && IsBlank(raw[b]))
            ++b;
        while (e > b && IsBlank(raw[e - 1]))
            --e;
        // Lines of blanks only are counted but otherwise ignored.
        if (b == e)
            return;
        if (!StartsDataLine(raw[b])) {
            if (CollectingHeader() && headerBytes_ + raw.size() <= MaxHeaderBytes) {
                headerBytes_ += raw.size();
                header_->emplace_back(raw);
            }
            return;
        }
        // The limit applies to the trimmed text, as in AddChar.
        if (e - b > limit_) {
            Fail(DataReadStatus::LineTooLong);
            return;
        }
        ProcessDataLine(raw.substr(b, e - b));
    }

    /// One trimmed data line. Upper-casing it first could only turn an exponent's "e" into
    /// "E", which converts alike, so the line is parsed as it is.
    void ProcessDataLine(std::string_view line) {
        // Lines are checked in order. A repeated frequency always fails, and a falling one fails
        // only in strict mode; previous_ starting at -1 lets the first frequency be 0. Frequencies
        // of 0 or below take part in the checks but are not stored, so lines at 0, 10 and 20 Hz
        // store two points.
        seenData_ = true;
        double f = 0, v2 = 0, v3 = 0;
        if (!ParseDataLine(line, f, v2, v3)) {
            Fail(DataReadStatus::BadLine);
            return;
        }
        if (f == previous_) {
            Fail(DataReadStatus::EqualFrequency);
            return;
        }
        if (strict_ && f < previous_) {
            Fail(DataReadStatus::NotAscending);
            return;
        }
        previous_ = f;
        if (f > 0) {
            if (table_.size() >= MaxFilePoints) {
                Fail(DataReadStatus::TooManyPoints);
                return;
            }
            table_.Freq.push_back(f);
            table_.Mag.push_back(v2);
            table_.Phase.push_back(v3);
        }
    }

    bool strict_;
    size_t limit_;
    PointTable& table_;
    std::vector<std::string>* header_;
    DataReadStatus status_ = DataReadStatus::Ok;
    size_t lines_ = 0;
    bool lastWasCR_ = false;
    bool lineHasChars_ = false;
    Kind kind_ = Kind::Blank;
    std::string raw_;
    bool rawOverflow_ = false;
    size_t headerBytes_ = 0;
    std::string content_;
    std::string pending_;
    bool pendingOverflow_ = false;
    bool seenData_ = false;
    double previous_ = -1.0;
};

DataReadStatus ReadFileWithScanner(const std::string& path, DataTextScanner& scanner) {
    // Returning false asks ForEachFileChunk to stop once the scanner has failed.
    const bool read = ForEachFileChunk(path, [&scanner](const char* p, size_t n) {
        scanner.Feed(p, n);
        return !scanner.Failed();
    });
    if (!read) {
        // Fail keeps any earlier scanner status, and the shown callers only test the result
        // against Ok.
        scanner.Fail(DataReadStatus::CannotRead);
        return DataReadStatus::CannotRead;
    }
    return scanner.Finish();
}

/// Converts one field; the whole text must be a finite number with "." as decimal mark.
bool ConvertField(std::string_view field, double& out) {
    return ParseReal(field, out);
}

std::string_view SkipBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

/// Takes the text up to the next separator as a number, then drops it and one character.
bool TakeField(std::string_view& s, double& out) {
    size_t end = 0;
    while (end < s.size() && !IsSeparator(s[end]))
        ++end;
    if (!ConvertField(s.substr(0, end), out))
        return false;
    s.remove_prefix(std::min(s.size(), end + 1));
    s = SkipBlanks(s);
    return true;
}

// Each line gets a trailing LF, and the reserve is the exact total.
std::string JoinLines(const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const auto& l : lines)
        total += l.size() + 1;
    std::string text;
    text.reserve(total);
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    return text;
}

constexpr const char* DegreeSign = "\xC2\xB0"; // UTF-8

} // namespace

DataReadStatus ParseDataText(std::string_view text, bool strict, PointTable& table,
                             std::vector<std::string>* header, size_t pieceSize) {
    DataTextScanner scanner(strict, table, header);
    // A piece size of 0 feeds the whole text at once; other sizes split it the way file chunks
    // would. Empty text feeds nothing and fails in Finish with TooFewLines.
    if (pieceSize == 0)
        pieceSize = text.size();
    for (size_t at = 0; at < text.size() && !scanner.Failed(); at += pieceSize)
        scanner.Feed(text.data() + at, std::min(pieceSize, text.size() - at));
    return scanner.Finish();
}

bool ReadDataFile(const std::string& path, PointTable& table, MessageSink& sink) {
    // Tolerant mode: no header, no ascending check. Any failure is reported only by the file
    // title.
    DataTextScanner scanner(false, table, nullptr);
    if (ReadFileWithScanner(path, scanner) != DataReadStatus::Ok) {
        sink.Show("file load error! -- " + FileTitle(path));
        return false;
    }
    return true;
}

bool ReadDataFileStrict(const std::string& path, PointTable& table,
                        std::vector<std::string>* header, MessageSink& sink) {
    DataTextScanner scanner(true, table, header);
    if (ReadFileWithScanner(path, scanner) != DataReadStatus::Ok) {
        sink.Show("file load error! -- " + FileTitle(path));
        return false;
    }
    return true;
}

// At least two fields are required; a missing third leaves value3 at 0 and anything after the
// third is ignored. "100\t85.2" gives 100, 85.2, 0, while "100" alone fails. The outputs change
// only on success.
bool ParseDataLine(std::string_view line, double& freq, double& value2, double& value3) {
    std::string_view s = SkipBlanks(line);
    if (s.empty() || s.front() == ',' || s.front() == ';')
        return false;
    double f = 0, v2 = 0, v3 = 0;
    if (!TakeField(s, f))
        return false;
    if (s.empty())
        return false;
    if (!TakeField(s, v2))
        return false;
    if (!s.empty()) {
        size_t end = 0;
        while (end < s.size() && !IsSeparator(s[end]))
            ++end;
        if (!ConvertField(s.substr(0, end), v3))
            return false;
    }
    freq = f;
    value2 = v2;
    value3 = v3;
    return true;
}

bool WriteDataFile(const DataArray& freq, const DataArray& mag, const DataArray& phase,
                   const std::vector<std::string>* header, const std::string& path) {
    // Fewer than 100 points are refused.
    if (mag.size() < 100 || path.empty())
        return false;
    // An empty phase array gives two columns, though a tab still follows the magnitude. Decimals
    // are 5 for frequency, 3 for magnitude and 2 for phase.
    const bool twoColumns = phase.empty();
    if (mag.size() != freq.size() || (!twoColumns && phase.size() != freq.size()))
        return false;
    std::string text;
    text.reserve(freq.size() * 32 + 256);
    if (header)
        text = JoinLines(*header);
    for (size_t i = 0; i < freq.size(); ++i) {
        text += FormatFixed(freq[i], 5);
        text += '\t';
        text += FormatFixed(mag[i], 3);
        text += '\t';
        if (!twoColumns)
            text += FormatFixed(phase[i], 2);
        text += '\n';
    }
    return SaveTextFileReplacing(path, text);
}

// Every line begins with a double quote, so reading the file back treats these lines as comments
// and a strict read returns them as its header.
std::vector<std::string> EditorFileHeader(bool impedance) {
    return {"\" file edited or created by Vorn ", "\"--------------------------------", "\"",
            impedance ? std::string("\" FREQ [Hz], IMPEDANCE [Ohms], ANGLE [") + DegreeSign + "]"
                      : std::string("\" FREQ [Hz], MAG [dB], ANGLE [") + DegreeSign + "]",
            "\""};
}

std::vector<std::string> GraphExportHeader(bool impedance, bool withPhase) {
    std::string columns = impedance ? "\" FREQ [Hz], IMPEDANCE [Ohms]" : "\" FREQ [Hz], MAG [dB]";
    if (withPhase)
        columns += std::string(", ANGLE [") + DegreeSign + "]";
    return {"\" file generated by Vorn4 ", "\"------------------------", "\"", columns, "\""};
}

std::string ModifiedResponseHeader(const std::string& frdPath) {
    // Only '/' is taken as a directory separator here, unlike FileTitle.
    const size_t slash = frdPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? frdPath : frdPath.substr(slash + 1);
    return "*** created from modification of data in file \"" + name + "\"";
}

bool WriteModifiedResponse(const std::string& path, const std::string& frdPath,
                           const DataArray& freq, const DataArray& db, const DataArray& deg) {
    // Unlike WriteDataFile there is no minimum point count. Values are written with 8 decimals,
    // separated by spaces, and the phase is wrapped.
    if (path.empty() || db.size() != freq.size() || deg.size() != freq.size())
        return false;
    std::string text = ModifiedResponseHeader(frdPath) + "\n";
    for (size_t i = 0; i < freq.size(); ++i) {
        text += FormatFixed(freq[i], 8);
        text += ' ';
        text += FormatFixed(db[i], 8);
        text += ' ';
        text += FormatFixed(WrapTo(180.0, deg[i]), 8);
        text += '\n';
    }
    return SaveTextFileReplacing(path, text);
}

std::string FileTitle(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return name;
    // The text up to the first occurrence of the extension.
    const std::string title = name.substr(0, name.find(name.substr(dot)));
    return title.empty() ? name : title;
}

double DbToLinear(double db) {
    // The negated test also sends NaN to -400 dB. The range -400..250 dB maps to 1e-20..10^12.5,
    // so the final floor matches the lower clamp.
    if (!(db >= -400.0))
        db = -400.0;
    if (db > 250.0)
        db = 250.0;
    const double v = std::pow(10.0, db / 20.0);
    return v < 1e-20 ? 1e-20 : v;
}

// The sign is ignored. Magnitudes below 1e-25 give -2000000 dB and those above 1e25 give +2000000
// dB.
double LinearToDb(double x) {
    const double a = std::fabs(x);
    double l;
    if (a < 1e-25)
        l = -100000.0;
    else if (a > 1e25)
        l = 100000.0;
    else
        l = std::log10(a);
    return 20.0 * l;
}

// The phase is taken in radians. Elements beyond the shorter array are left untouched.
void PolarToRect(DataArray& mag, DataArray& phase) {
    const size_t n = std::min(mag.size(), phase.size());
    for (size_t i = 0; i < n; ++i) {
        const double m = mag[i], p = phase[i];
        mag[i] = m * std::cos(p);
        phase[i] = m * std::sin(p);
    }
}

// The output is dB and degrees, unlike the radians PolarToRect takes.
void RectToPolarDb(DataArray& re, DataArray& im) {
    const size_t n = std::min(re.size(), im.size());
    for (size_t i = 0; i < n; ++i) {
        const double r = re[i], m = im[i];
        re[i] = LinearToDb(std::sqrt(r * r + m * m));
        im[i] = std::atan2(m, r) * DegPerRad;
    }
}

// Non-finite input, a non-positive range and magnitudes of 9.2e18 or more give 0. The magnitude is
// split into its nearest integer and the remainder so that fmod works on a whole number, and the
// sign is restored at the end. Example with a half range of 180: 190 gives fmod 190, above 180, so
// -170; -190 gives 170; 540 gives 180, which stays 180.
double WrapTo(double halfRange, double value) {
    if (!std::isfinite(value) || !(halfRange > 0) || !std::isfinite(halfRange))
        return 0.0;
    const double a = std::fabs(value);
    if (a >= 9.2e18)
        return 0.0;
    const double rounded = std::nearbyint(a); // ties to even
    const double r = a - rounded;
    const double full = 2.0 * halfRange;
    double w = std::fmod(rounded, full) + r;
    if (w > halfRange)
        w -= full;
    return value < 0 ? -w : w;
}

void WrapDegrees(DataArray& phase) {
    for (double& p : phase)
        p = WrapTo(180.0, p);
}

void SortByFrequency(PointTable& table) {
    const size_t n = table.size();
    // Already ascending tables are left as they are. The stable sort keeps equal frequencies in
    // their file order, and all three columns are permuted together.
    if (std::is_sorted(table.Freq.begin(), table.Freq.end()))
        return;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return table.Freq[a] < table.Freq[b]; });
    PointTable sorted;
    sorted.Freq.resize(n);
    sorted.Mag.resize(n);
    sorted.Phase.resize(n);
    for (size_t i = 0; i < n; ++i) {
        sorted.Freq[i] = table.Freq[order[i]];
        sorted.Mag[i] = table.Mag[order[i]];
        sorted.Phase[i] = table.Phase[order[i]];
    }
    table = std::move(sorted);
}

} // namespace vorn

// FRD and ZMA text files: one measurement point per line (frequency in Hz, magnitude in dB or
// ohms, phase in degrees). The readers, the writer, its header styles and the unit conversions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/CpxMath.h"
#include "base/MessageSink.h"

namespace vorn {

/// A file's points in file units: frequency (Hz), magnitude (dB or ohms), phase (degrees).
/// The three arrays are equally long; 0 Hz points are never stored.
struct PointTable {
    DataArray Freq, Mag, Phase;
    size_t size() const { return Freq.size(); }
    bool empty() const { return Freq.empty(); }
    void clear() {
        Freq.clear();
        Mag.clear();
        Phase.clear();
    }
};

/// Longest data line (after trimming) each reader accepts; comment lines may be any length.
inline constexpr size_t TolerantLineLimit = 60;
inline constexpr size_t StrictLineLimit = 120;
/// A file with more data points than this is refused (no measurement comes near it).
inline constexpr size_t MaxFilePoints = size_t{1} << 22;

/// Why a text was refused; Ok when it was read.
enum class DataReadStatus {
    Ok,
    TooFewLines,
    LineTooLong,
    BadLine,
    EqualFrequency,
    NotAscending,
    TooManyPoints,
    CannotRead
};

/// Parses a whole text held in memory with the rules of the tolerant (strict = false) or the
/// editor's reader. Shows nothing; on refusal the table (and header) are left empty. The header
/// receives, in the strict mode only, the comment lines before the first data line as read.
/// `pieceSize` > 0 hands the text over in pieces of that size, as a file arrives; the result
/// is the same.
DataReadStatus ParseDataText(std::string_view text, bool strict, PointTable& table,
                             std::vector<std::string>* header = nullptr, size_t pieceSize = 0);

/// The tolerant reader used for every kind of driver data. On refusal (also when the file cannot
/// be opened or read) shows "file load error! -- " + FileTitle(path) and leaves the table empty.
/// A file that holds no data line at all is read as an empty table (the caller decides).
bool ReadDataFile(const std::string& path, PointTable& table, MessageSink& sink);

/// The editor's reader: data lines up to 120 characters, strictly rising frequencies; `header`
/// (optional) receives the comment lines before the first data line, untrimmed.
bool ReadDataFileStrict(const std::string& path, PointTable& table,
                        std::vector<std::string>* header, MessageSink& sink);

/// Splits one trimmed data line into frequency, second and third value (third 0 when missing).
/// Fields are separated by one tab, blank, comma or semicolon followed by any blanks and tabs.
bool ParseDataLine(std::string_view line, double& freq, double& value2, double& value3);

/// Writes a table: header lines, then per point frequency (5 decimals), tab, magnitude
/// (3 decimals), tab, phase (2 decimals); with an empty phase array the line ends after the
/// magnitude's tab. Writes nothing (returns false) for fewer than 100 points, an empty path or
/// unequal lengths; false as well when the file cannot be written (an existing file is kept).
bool WriteDataFile(const DataArray& freq, const DataArray& mag, const DataArray& phase,
                   const std::vector<std::string>* header, const std::string& path);

/// Header of files written by the FRD/ZMA editor (impedance: ZMA column titles).
std::vector<std::string> EditorFileHeader(bool impedance);
/// Header of a graph curve export; `withPhase` when the curve has phase points.
std::vector<std::string> GraphExportHeader(bool impedance, bool withPhase);
/// The single header line of a modified driver response written from the FRD at `frdPath`.
std::string ModifiedResponseHeader(const std::string& frdPath);
/// Writes a modified driver response: the header line, then per point frequency, level (dB)
/// and phase (degrees, wrapped to -180..180), blank-separated with 8 decimals. False when the
/// arrays differ in length or the file cannot be written.
bool WriteModifiedResponse(const std::string& path, const std::string& frdPath,
                           const DataArray& freq, const DataArray& db, const DataArray& deg);

/// The file name without folder and without its extension; used in messages.
std::string FileTitle(const std::string& path);

/// 10^(dB/20) with dB clamped to -400..250; never below 1e-20.
double DbToLinear(double db);
/// 20*log10|x|; magnitudes below 1e-25 give -2000000 dB, above 1e25 +2000000 dB.
double LinearToDb(double x);
/// In place: mag becomes the real part, phase (radians) the imaginary part.
void PolarToRect(DataArray& mag, DataArray& phase);
/// In place: re becomes the level in dB, im the angle in degrees.
void RectToPolarDb(DataArray& re, DataArray& im);
/// Wraps a phase into -halfRange..+halfRange (180 for degrees); a value that cannot be wrapped
/// (not finite, or too large for whole turns to be counted) becomes 0.
double WrapTo(double halfRange, double value);
/// WrapTo(180, p) for every element.
void WrapDegrees(DataArray& phase);

/// Reorders a table by rising frequency (stable); tables read from files may run downwards.
void SortByFrequency(PointTable& table);

} // namespace vorn

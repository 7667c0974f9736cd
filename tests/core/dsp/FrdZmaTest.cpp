/*
 * Tests reading and writing FRD/ZMA text tables. ParseDataLine splits a single line. ParseDataText
 * classifies whole texts under a tolerant rule set and a strict one, and is also fed in small
 * pieces to show that chunked input gives the same outcome. ReadDataFile and ReadDataFileStrict
 * report failures by file title, while WriteDataFile and WriteModifiedResponse are checked for
 * writing everything or nothing and for headers that read back as comments. The remaining tests
 * cover unit conversion, wrapping and file titles, and confirm that a decimal-comma locale changes
 * neither reading nor writing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>

#include "base/MessageSink.h"
#include "base/NumberFormat.h"
#include "core/dsp/DspTestUtil.h"
#include "dsp/FrdZma.h"

using namespace vorn;
using vorn::test::ScratchDir;

namespace {

// Uses the tolerant reader unless told otherwise, reports the failing text, and returns whatever
// table it got.
PointTable ParseOk(const std::string& text, bool strict = false) {
    PointTable t;
    EXPECT_EQ(ParseDataText(text, strict, t), DataReadStatus::Ok) << text;
    return t;
}

} // namespace

TEST(FrdZmaReader, SeparatorsAndFieldsOfADataLine) {
    // Each case gives a line and its expected three fields. A missing third field comes back as 0.
    struct Case {
        const char* line;
        double f, v2, v3;
    } cases[] = {
        {"20 85.3", 20, 85.3, 0},          {"20,85.3,-12", 20, 85.3, -12},
        {"20;85.3;-12", 20, 85.3, -12},    {"20\t85.3\t-12", 20, 85.3, -12},
        {"20, 85.3,  -12", 20, 85.3, -12}, {"20 85.3 -12 99 7", 20, 85.3, -12},
        {".5 1E2 2.5e-1", 0.5, 100, 0.25}, {"20\t \t85.3", 20, 85.3, 0},
        {"1e3 -3", 1000, -3, 0},           {"+20 +1", 20, 1, 0},
    };
    for (const auto& c : cases) {
        // The fields are preset to -1 so a field the parser fails to write would show.
        double f = -1, v2 = -1, v3 = -1;
        ASSERT_TRUE(ParseDataLine(c.line, f, v2, v3)) << c.line;
        EXPECT_DOUBLE_EQ(f, c.f) << c.line;
        EXPECT_DOUBLE_EQ(v2, c.v2) << c.line;
        EXPECT_DOUBLE_EQ(v3, c.v3) << c.line;
    }
    // Rejected lines: a single field, a leading separator, a comma after a blank, a doubled point,
    // NaN, infinity, overflow, hex, trailing text, and an empty line. Extra numeric fields, by
    // contrast, are accepted and ignored.
    for (const char* bad : {"20", "20 ", "20 ,85", ",20 85", ";20 85", "20 85 ,1", "20 85..3",
                            "20 NAN", "20 INF", "20 1E999", "0x10 5", "20 85 abc", ""}) {
        double f, v2, v3;
        EXPECT_FALSE(ParseDataLine(bad, f, v2, v3)) << bad;
    }
}

TEST(FrdZmaReader, LineClassesAndTheRulesOfEachReader) {
    // Comments of every kind, blank lines, a 0 Hz line and leading/trailing blanks.
    const PointTable t = ParseOk("* header\r\n\"quote\r\n#hash\n!bang\nFreq dB\n-5 3\n+5 3\n\n"
                                 "   \t\r0 1 2\n  10\t80\t5  \t\n.5 70\r\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.Freq[0], 10);
    EXPECT_EQ(t.Mag[0], 80);
    EXPECT_EQ(t.Phase[0], 5);
    EXPECT_EQ(t.Freq[1], 0.5); // falling frequencies are accepted by the tolerant reader
    EXPECT_EQ(t.Phase[1], 0);

    // Each case gives the expected status from the tolerant reader and from the strict one. A
    // single data line is too few, adjacent equal frequencies fail both readers, and a falling
    // frequency fails only the strict one; text holding nothing but comments passes with no
    // points.
    struct Case {
        std::string text;
        DataReadStatus tolerant, strict;
    } cases[] = {
        {"100 80 0", DataReadStatus::TooFewLines, DataReadStatus::TooFewLines},
        {"100 80 0\r\n", DataReadStatus::TooFewLines, DataReadStatus::TooFewLines},
        {"", DataReadStatus::TooFewLines, DataReadStatus::TooFewLines},
        {"100 80\n100 81\n", DataReadStatus::EqualFrequency, DataReadStatus::EqualFrequency},
        {"0 80\n0 81\n", DataReadStatus::EqualFrequency, DataReadStatus::EqualFrequency},
        {"100 80\n50 81\n", DataReadStatus::Ok, DataReadStatus::NotAscending},
        {"100 80\n50 81\n100 82\n", DataReadStatus::Ok, DataReadStatus::NotAscending},
        {"100\n200 1\n", DataReadStatus::BadLine, DataReadStatus::BadLine},
        {"100 80\n200 1,,3\n", DataReadStatus::BadLine, DataReadStatus::BadLine},
        {"* only comments\n* nothing else\n", DataReadStatus::Ok, DataReadStatus::Ok},
        // 60 characters pass the tolerant reader, 61 do not; the strict one allows 120.
        {"1 " + std::string(58, '5') + "\n2 3\n", DataReadStatus::Ok, DataReadStatus::Ok},
        {"1 " + std::string(59, '5') + "\n2 3\n", DataReadStatus::LineTooLong, DataReadStatus::Ok},
        {"1 " + std::string(118, '5') + "\n2 3\n", DataReadStatus::LineTooLong, DataReadStatus::Ok},
        {"1 " + std::string(119, '5') + "\n2 3\n", DataReadStatus::LineTooLong,
         DataReadStatus::LineTooLong},
        // Blanks around a line do not count; a comment may be any length.
        {std::string(500, ' ') + "1 2" + std::string(500, '\t') + "\n2 3\n", DataReadStatus::Ok,
         DataReadStatus::Ok},
        {"1" + std::string(200, ' ') + "2\n2 3\n", DataReadStatus::LineTooLong,
         DataReadStatus::LineTooLong},
        {"*" + std::string(100000, 'x') + "\n2 3\n", DataReadStatus::Ok, DataReadStatus::Ok},
    };
    for (const auto& c : cases) {
        PointTable t1, t2;
        EXPECT_EQ(ParseDataText(c.text, false, t1), c.tolerant) << c.text.substr(0, 80);
        EXPECT_EQ(ParseDataText(c.text, true, t2), c.strict) << c.text.substr(0, 80);
        // On any failure the tolerant reader must leave all three columns empty, not a partial
        // table.
        if (c.tolerant != DataReadStatus::Ok) {
            EXPECT_TRUE(t1.Freq.empty() && t1.Mag.empty() && t1.Phase.empty());
        }
        // Read in small pieces, as a file arrives: the same outcome.
        for (size_t piece : {1u, 2u, 7u, 64u}) {
            PointTable p;
            // The fifth argument is the chunk size, so piece sizes of 1, 2, 7 and 64 bytes must
            // give the same status and frequencies as the whole text.
            EXPECT_EQ(ParseDataText(c.text, false, p, nullptr, piece), c.tolerant);
            EXPECT_EQ(p.Freq, t1.Freq);
        }
    }
}

TEST(FrdZmaReader, LineEndsOfEveryKindSplitLines) {
    // LF, CR and CRLF endings each split lines, and so do any mixture of them, with or without an
    // ending after the last line.
    for (const char* text :
         {"1 2\n2 3\n3 4", "1 2\r2 3\r3 4\r", "1 2\r\n2 3\r\n3 4\r\n", "1 2\r\n2 3\n3 4\r"}) {
        const PointTable t = ParseOk(text);
        EXPECT_EQ(t.size(), 3u);
    }
}

TEST(FrdZmaReader, StrictReaderKeepsTheHeaderAsRead) {
    std::vector<std::string> header;
    PointTable t;
    // Only the comment lines before the first data line are kept, exactly as written with their
    // blanks. The blank line and the comment after the data are left out.
    ASSERT_EQ(ParseDataText("  * Made by x  \n\n\"a\tb\n10 1\n* later\n20 2\n", true, t, &header),
              DataReadStatus::Ok);
    EXPECT_EQ(header, (std::vector<std::string>{"  * Made by x  ", "\"a\tb"}));
    EXPECT_EQ(t.size(), 2u);
}

TEST(FrdZmaReader, FilesReportFailuresByTitle) {
    ScratchDir dir;
    CollectingSink sink;
    PointTable t;
    t.Freq = {1};
    // The table is preset to one point so the test can show that a failed read clears it.
    EXPECT_FALSE(ReadDataFile(dir.Write("woofer.frd", "100 80\n100 81\n"), t, sink));
    EXPECT_TRUE(t.Freq.empty() && t.Mag.empty() && t.Phase.empty());
    EXPECT_FALSE(ReadDataFile(dir.Path("missing.zma"), t, sink));
    EXPECT_FALSE(ReadDataFile(dir.Folder().string(), t, sink)); // a folder is no file
    EXPECT_FALSE(ReadDataFileStrict(dir.Write("tw.frd", "1 2\n0.5 3\n"), t, nullptr, sink));
    // Each failure adds "file load error! -- " plus the title, which is the name without folder or
    // extension; for the folder it is the folder's own name.
    EXPECT_EQ(sink.Messages,
              (std::vector<std::string>{"file load error! -- woofer", "file load error! -- missing",
                                        "file load error! -- " + dir.Folder().filename().string(),
                                        "file load error! -- tw"}));
    ASSERT_TRUE(ReadDataFile(dir.Write("ok.frd", "* x\n20 85.3 -12\n"), t, sink));
    EXPECT_EQ(t.size(), 1u);
}

// The generator is seeded, so each of the 200 rounds is reproducible. About a quarter of the bytes
// come from a 22-character alphabet of number characters and separators, and the rest are random.
// Whatever is accepted must be finite, with positive frequencies.
TEST(FrdZmaReader, HostileInputNeverCrashesAndLeavesNothingBehind) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(rng() % 3000), '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng() % 4 == 0 ? "0123456789.,; \t\r\nEe-+"[rng() % 22]
                                                 : static_cast<char>(rng()));
        for (bool strict : {false, true}) {
            PointTable t;
            const DataReadStatus st = ParseDataText(bytes, strict, t);
            if (st != DataReadStatus::Ok) {
                EXPECT_TRUE(t.empty());
            }
            for (size_t i = 0; i < t.size(); ++i) {
                EXPECT_TRUE(std::isfinite(t.Freq[i]) && t.Freq[i] > 0);
                EXPECT_TRUE(std::isfinite(t.Mag[i]) && std::isfinite(t.Phase[i]));
            }
        }
    }
    // An embedded NUL is just a character: here it ends a number field.
    PointTable t;
    // The 9-character length keeps the NUL. It ends the field "3", so that line has one field and
    // the text is a BadLine.
    EXPECT_EQ(ParseDataText(std::string("1 2\n3\0 4\n", 9), false, t), DataReadStatus::BadLine);
}

TEST(FrdZmaReader, MoreThanTheLargestTableIsRefused) {
    std::string text;
    // Four characters per line, with room for MaxFilePoints + 1 lines.
    text.reserve((MaxFilePoints + 2) * 4);
    for (size_t i = 0; i <= MaxFilePoints; ++i)
        text += (i % 2) ? "1 0\n" : "2 0\n"; // alternating, so no two neighbours are equal
    PointTable t;
    // MaxFilePoints + 1 lines; falling steps are allowed by the tolerant reader, so only the count
    // can cause the refusal.
    EXPECT_EQ(ParseDataText(text, false, t), DataReadStatus::TooManyPoints);
    EXPECT_TRUE(t.empty());
}

TEST(FrdZmaWriter, WritesTheTableOrNothing) {
    ScratchDir dir;
    DataArray f(100), m(100), p(100);
    for (size_t i = 0; i < 100; ++i) {
        f[i] = 10.0 * (i + 1);
        m[i] = 80.1234 + i;
        p[i] = -12.345;
    }
    // Ninety-nine points are refused and no file appears, so at least 100 are needed.
    EXPECT_FALSE(WriteDataFile(DataArray(f.begin(), f.end() - 1), DataArray(m.begin(), m.end() - 1),
                               {}, nullptr, dir.Path("99.frd")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("99.frd")));
    // A phase column must be empty or as long as the frequencies. Mismatched magnitudes and an
    // empty path are refused as well.
    EXPECT_FALSE(WriteDataFile(f, m, DataArray(99, 0.0), nullptr, dir.Path("short.frd")));
    EXPECT_FALSE(WriteDataFile(f, DataArray(m.begin(), m.end() - 1), p, nullptr, dir.Path("x")));
    EXPECT_FALSE(WriteDataFile(f, m, p, nullptr, ""));

    ASSERT_TRUE(WriteDataFile(f, m, {}, nullptr, dir.Path("two.frd")));
    const std::string two = vorn::test::ReadAll(dir.Path("two.frd"));
    // Magnitudes are written with 3 decimals, and an empty phase leaves an empty third field after
    // the tab.
    EXPECT_EQ(two.substr(0, 20), "10\t80.123\t\n20\t81.123");

    const auto header = EditorFileHeader(false);
    ASSERT_TRUE(WriteDataFile(f, m, p, &header, dir.Path("three.frd")));
    const std::string three = vorn::test::ReadAll(dir.Path("three.frd"));
    // Phases are written with 2 decimals, and the first data row follows right after a header line
    // that ends with a quote.
    EXPECT_NE(three.find("\"\n10\t80.123\t-12.35\n"), std::string::npos);

    // Replacing an existing file.
    ASSERT_TRUE(WriteDataFile(f, m, {}, nullptr, dir.Path("three.frd")));
    // An existing file is replaced whole, so it ends up identical to the two-column file.
    EXPECT_EQ(vorn::test::ReadAll(dir.Path("three.frd")), two);
    // Exactly two files remain, so neither the refused writes nor the replacement left extra files
    // in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Folder()), {}), 2);
    // A folder that does not exist: nothing written, nothing left.
    EXPECT_FALSE(WriteDataFile(f, m, p, nullptr, dir.Path("no/such/x.frd")));
}

TEST(FrdZmaWriter, EveryHeaderStyleReadsBackAsComments) {
    ScratchDir dir;
    DataArray f(120), m(120), p(120);
    for (size_t i = 0; i < f.size(); ++i) {
        f[i] = 20.0 * std::pow(1.05, i);
        m[i] = 3 + 0.01 * i;
        p[i] = 45.0 - i;
    }
    const std::vector<std::vector<std::string>> headers = {
        EditorFileHeader(false),        EditorFileHeader(true),
        GraphExportHeader(true, true),  GraphExportHeader(true, false),
        GraphExportHeader(false, true), GraphExportHeader(false, false)};
    EXPECT_EQ(headers[0][0], "\" file edited or created by Vorn ");
    EXPECT_EQ(headers[0][1], "\"" + std::string(32, '-'));
    EXPECT_EQ(headers[2][0], "\" file generated by Vorn4 ");
    EXPECT_EQ(headers[3][3], "\" FREQ [Hz], IMPEDANCE [Ohms]");
    // Every header style has to come back through the strict reader as exactly the same comment
    // lines, with values within the written precision.
    for (const auto& h : headers) {
        const std::string path = dir.Path("h.zma");
        ASSERT_TRUE(WriteDataFile(f, m, p, &h, path));
        CollectingSink sink;
        PointTable t;
        std::vector<std::string> back;
        ASSERT_TRUE(ReadDataFileStrict(path, t, &back, sink));
        EXPECT_EQ(back, h);
        ASSERT_EQ(t.size(), f.size());
        EXPECT_NEAR(t.Freq[7], f[7], 1e-5);
        EXPECT_NEAR(t.Mag[7], m[7], 1e-3);
        EXPECT_NEAR(t.Phase[7], p[7], 1e-2);
    }
    // The modified-response file: one header line, 8 decimals, wrapped phases, any length.
    const std::string path = dir.Path("mod.frd");
    // Two points are accepted here, though WriteDataFile refuses fewer than 100. The header names
    // only the source's file name, values are written with spaces and up to 8 significant digits,
    // and 190 is wrapped to -170.
    ASSERT_TRUE(WriteModifiedResponse(path, "/data/woofer.frd", {20, 1000.5}, {90.123456789, 85},
                                      {190, -45}));
    EXPECT_EQ(vorn::test::ReadAll(path),
              "*** created from modification of data in file \"woofer.frd\"\n"
              "20 90.123457 -170\n1000.5 85 -45\n");
    PointTable t;
    CollectingSink sink;
    EXPECT_TRUE(ReadDataFile(path, t, sink));
    EXPECT_EQ(t.size(), 2u);
}

TEST(FrdZmaConversions, UnitsAndWrapping) {
    // Amplitude is 10^(dB/20). -1000 dB and NaN give the floor of 1e-20, and 1000 dB gives the
    // same as 250 dB.
    EXPECT_DOUBLE_EQ(DbToLinear(80), 10000.0);
    EXPECT_NEAR(DbToLinear(94), 50118.72, 0.01);
    EXPECT_DOUBLE_EQ(DbToLinear(-1000), 1e-20);
    EXPECT_DOUBLE_EQ(DbToLinear(std::nan("")), 1e-20);
    EXPECT_DOUBLE_EQ(DbToLinear(1000), DbToLinear(250));
    EXPECT_DOUBLE_EQ(LinearToDb(10000), 80.0);
    // The sign of the input is dropped. Zero and very large values are clamped to -2000000 and
    // +2000000 dB.
    EXPECT_DOUBLE_EQ(LinearToDb(-10), 20.0);
    EXPECT_DOUBLE_EQ(LinearToDb(0), -2000000.0);
    EXPECT_DOUBLE_EQ(LinearToDb(1e30), 2000000.0);

    DataArray a = {2, 1}, b = {0, -90 * RadPerDeg};
    // Polar form here is linear magnitude with phase in radians: (2, 0) and (1, -pi/2) become (2,
    // 0) and (0, -1). RectToPolarDb returns dB and degrees.
    PolarToRect(a, b);
    EXPECT_NEAR(a[0], 2, 1e-15);
    EXPECT_NEAR(b[1], -1, 1e-15);
    RectToPolarDb(a, b);
    EXPECT_NEAR(a[0], 20 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(b[1], -90, 1e-12);

    struct Case {
        double in, out;
    } wraps[] = {{190, -170},   {-190, 170},       {180, 180},
                 {-180, -180},  {540, 180},        {0.25, 0.25},
                 {359.5, -0.5}, {180.5, -179.5},   {-720.75, -0.75},
                 {1e300, 0},    {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
    // +180 and -180 stay as given, 540 wraps to 180, and non-finite or huge inputs give 0.
    for (const auto& c : wraps)
        EXPECT_DOUBLE_EQ(WrapTo(180, c.in), c.out) << c.in;
    DataArray ph = {190, -190};
    WrapDegrees(ph);
    EXPECT_EQ(ph, (DataArray{-170, 170}));

    // The title drops the folder, with either kind of slash, and everything from the first dot on.
    EXPECT_EQ(FileTitle("/home/u/drivers/woofer.frd"), "woofer");
    EXPECT_EQ(FileTitle("C:\\data\\tw.zma"), "tw");
    EXPECT_EQ(FileTitle("a.frd.b.frd"), "a");
    EXPECT_EQ(FileTitle("/x/noext"), "noext");
    EXPECT_EQ(FileTitle("/x/DCS255-4@0.frd"), "DCS255-4@0");
}

namespace {

/// Switches the C library to a locale with a decimal comma (building one in a scratch folder
/// when the system has none) and the C++ global locale to a comma facet; restores both.
class CommaLocale {
public:
    // Tries installed comma locales first. If none exists, it builds one with localedef in the
    // scratch folder and points LOCPATH there.
    explicit CommaLocale(const ScratchDir& dir) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        if (!active_) {
            const std::string cmd =
                "localedef -i de_DE -f UTF-8 '" + dir.Path("de_DE.UTF-8") + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) {
                setenv("LOCPATH", dir.Folder().c_str(), 1);
                active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
            }
        }
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
        };
        // The global locale owns the facet, and the previous locale is kept so the destructor can
        // restore it.
        old_ = std::locale::global(std::locale(std::locale::classic(), new Comma));
    }
    // Puts the C library back to "C", drops LOCPATH and restores the previous C++ global locale,
    // so later tests see the usual locale.
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        std::locale::global(old_);
    }
    // Being set is not enough: the C library must really report a comma as its decimal point.
    bool Active() const { return active_ && std::localeconv()->decimal_point[0] == ','; }

private:
    bool active_ = false;
    std::locale old_;
};

} // namespace

TEST(FrdZmaLocale, ReadingAndWritingIgnoreTheUsersDecimalComma) {
    ScratchDir dir;
    CommaLocale comma(dir);
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    // This shows the comma locale is in effect, since strtod now stops at the point, so the
    // successful parse below cannot come from the C library's default.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0); // the C library now stops at the point
    PointTable t;
    CollectingSink sink;
    ASSERT_TRUE(ReadDataFile(dir.Write("a.frd", "20.5 85.25 -12.75\n1e3 90 0\n"), t, sink));
    EXPECT_EQ(t.Freq, (DataArray{20.5, 1000}));
    EXPECT_EQ(t.Mag[0], 85.25);
    DataArray f(100), m(100, 85.25), p(100, -12.75);
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = 20.5 + i;
    ASSERT_TRUE(WriteDataFile(f, m, p, nullptr, dir.Path("b.frd")));
    // Output keeps the decimal point and trims trailing zeros, whatever the user's locale.
    EXPECT_EQ(vorn::test::ReadAll(dir.Path("b.frd")).substr(0, 18), "20.5\t85.25\t-12.75\n");
    EXPECT_EQ(FormatFixed(1234.5678, 2), "1234.57");
}

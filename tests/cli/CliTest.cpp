// vorn-cli's commands on the bundled examples: they are what their builders give, they simulate
// to a flat-ish sum with a sensible impedance, every curve a graph offers has points, and every
// failure exits non-zero with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "CliCommands.h"
#include "CurveCatalog.h"
#include "ExampleDesigns.h"
#include "base/MessageSink.h"
#include "base/NumberFormat.h"
#include "files/BlockFile.h"
#include "files/DesignFile.h"
#include "files/LineText.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Built from VORN_SOURCE_DIR, so the build has to define that macro. Only the regeneration branch
// of FilesAreWhatTheirBuildersGive writes here; every other test works on an ExampleCopies folder.
const fs::path Examples = fs::path(VORN_SOURCE_DIR) / "examples";

// Binary mode keeps the bytes exact for whole-file comparisons. A file that can't be opened yields
// an empty string rather than an error, so a comparison against it simply fails.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

/// A scratch folder holding copies of the examples (designs opened from here unpack beside
/// them, never into the source tree).
class ExampleCopies {
public:
    // Two random_device draws make the folder name, so separate test processes get separate
    // folders. data/ is copied first, then only the regular files at the top of examples/; other
    // subfolders are left out.
    ExampleCopies() {
        std::random_device rd;
        path_ =
            fs::temp_directory_path() / ("vorn-cli-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_ / "data");
        for (const auto& e : fs::directory_iterator(Examples / "data"))
            fs::copy_file(e.path(), path_ / "data" / e.path().filename());
        for (const auto& e : fs::directory_iterator(Examples))
            if (e.is_regular_file())
                fs::copy_file(e.path(), path_ / e.path().filename());
    }
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    ~ExampleCopies() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only joins the path, so the file need not exist; the failure test uses this for missing.dxo
    // and a missing subfolder.
    std::string operator()(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Folder() const { return path_; }

private:
    fs::path path_;
};

struct CliRun {
    int Code = 0;
    std::string Out, Err;
};

// RunCli writes into string streams instead of the console, so a test sees the exit code and both
// outputs without starting a process.
CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CliRun r;
    r.Code = RunCli(args, out, err);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}

struct CurvePoint {
    double X = 0, Y = 0, Phase = 0;
};

/// The points of a curve text; the header lines begin with a double quote.
std::vector<CurvePoint> Points(const std::string& text, int columns) {
    std::vector<CurvePoint> out;
    // Lines starting with a double quote are headers and are skipped. Every other line is parsed,
    // so an empty line fails both ParseReal and the column check.
    for (std::string_view line : SplitLines(text)) {
        if (!line.empty() && line[0] == '"')
            continue;
        std::vector<double> v;
        size_t start = 0;
        // Each field runs to the next tab or to the line end. After the last field, start moves
        // past line.size() and the loop ends. Example: "20\t85.1\t-12" gives three values.
        while (start <= line.size()) {
            size_t tab = line.find('\t', start);
            if (tab == std::string_view::npos)
                tab = line.size();
            double x = 0;
            EXPECT_TRUE(ParseReal(line.substr(start, tab - start), x)) << line;
            v.push_back(x);
            start = tab + 1;
        }
        EXPECT_EQ(static_cast<int>(v.size()), columns) << line;
        // Lines with at least two values become points. The third value is the phase; two-column
        // time curves leave it at 0.
        if (v.size() >= 2)
            out.push_back({v[0], v[1], v.size() > 2 ? v[2] : 0.0});
    }
    return out;
}

TEST(Examples, FilesAreWhatTheirBuildersGive) {
    // VORN_WRITE_EXAMPLES=1 writes them instead of comparing.
    const char* write = std::getenv("VORN_WRITE_EXAMPLES");
    // Only the exact value "1" switches to writing; any other value, or none, compares.
    const bool update = write && std::string(write) == "1";
    ExampleCopies copies;
    for (const ExampleDesign& e : ExampleDesigns()) {
        Design d;
        e.Build(d, (copies.Folder() / "data").string());
        CollectingSink sink;
        // Saved into built/ so the copy of the same name at the top of the scratch folder is not
        // overwritten.
        const std::string path = (copies.Folder() / "built" / e.FileName).string();
        fs::create_directories(copies.Folder() / "built");
        ASSERT_TRUE(SaveDesignFile(d, path, sink)) << e.FileName;
        // Regeneration overwrites the real files in examples/, not the copies.
        if (update)
            fs::copy_file(path, Examples / e.FileName, fs::copy_options::overwrite_existing);
        else
            EXPECT_TRUE(ReadAll(path) == ReadAll(Examples / e.FileName))
                << e.FileName << " differs from its builder (VORN_WRITE_EXAMPLES=1 rewrites it)";
    }
    TSubCkt header;
    Design sheet;
    BuildLPadBlock(header, sheet);
    // The block text is built at origin {0, 0} and compared byte for byte with LPad.vcb.
    const std::string block = BlockFileText(header, sheet, {0, 0});
    if (update)
        std::ofstream(Examples / LPadBlockFile, std::ios::binary) << block;
    else
        EXPECT_EQ(block, ReadAll(Examples / LPadBlockFile));
}

TEST(Examples, SimulateToAFlatSumAndASensibleImpedance) {
    ExampleCopies copies;
    for (const ExampleDesign& e : ExampleDesigns()) {
        // The curve is smoothed before the flatness check, so narrow ripples don't count against
        // the 3 dB limit.
        const CliRun spl = Cli({"simulate", copies(e.FileName), "--graph", "spl", "--curve",
                                "System", "--smoothing", "0.1666667"});
        ASSERT_EQ(spl.Code, ceOk) << e.FileName << spl.Err;
        EXPECT_EQ(spl.Err, "") << e.FileName;
        const std::vector<CurvePoint> p = Points(spl.Out, 3);
        // 769 is the size of the standard frequency grid, 1 Hz to 100 kHz.
        ASSERT_EQ(p.size(), 769u);
        // lo and hi start outside any plausible level, so the first point in the 200 Hz to 12 kHz
        // band sets both.
        double lo = 1e9, hi = -1e9;
        for (const CurvePoint& q : p)
            if (q.X >= 200 && q.X <= 12000) {
                lo = std::min(lo, q.Y);
                hi = std::max(hi, q.Y);
            }
        EXPECT_LT(hi - lo, 3.0) << e.FileName;
        EXPECT_GT(lo, 80.0) << e.FileName;
        EXPECT_LT(hi, 92.0) << e.FileName;

        const CliRun z =
            Cli({"simulate", copies(e.FileName), "--graph", "impedance", "--curve", "system"});
        ASSERT_EQ(z.Code, ceOk) << e.FileName << z.Err;
        // The fourth output line (index 3) is the column header. The curve name is given in lower
        // case here and is still accepted.
        EXPECT_EQ(SplitLines(z.Out)[3], "\" FREQ [Hz], IMPEDANCE [Ohms], ANGLE [\xC2\xB0]");
        const std::vector<CurvePoint> zp = Points(z.Out, 3);
        // rfind at position 0 is a prefix test: only ActiveTwoWay.dxo starts with "Active".
        if (e.FileName.rfind("Active", 0) == 0) {
            // The filters' inputs draw no current worth the name: no impedance to show.
            EXPECT_TRUE(zp.empty());
            // The run still exits with ceOk; the lack of points is only reported on the error
            // stream.
            EXPECT_NE(z.Err.find("has no points"), std::string::npos);
            continue;
        }
        ASSERT_EQ(zp.size(), 769u);
        double zmin = 1e300;
        for (const CurvePoint& q : zp)
            if (q.X >= 20 && q.X <= 20000)
                zmin = std::min(zmin, q.Y);
        // 4 ohms is the floor for the lowest impedance between 20 Hz and 20 kHz of each passive
        // example.
        EXPECT_GT(zmin, 4.0) << e.FileName;
    }
}

TEST(Examples, BlockExampleCarriesItsEvaluatedBlock) {
    ExampleCopies copies;
    Design d;
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(d, copies("TwoWayBlock.dxo"), sink));
    ASSERT_EQ(d.Blocks.size(), 1u);
    const TSubCkt& b = *d.Blocks[0];
    EXPECT_EQ(b.Title, "LPad");
    ASSERT_EQ(b.Parts.size(), 2u);
    // Atten 9 dB into 7 ohm: 4.516 and 3.850 ohm, snapped to the E48 values 4.42 and 3.83.
    EXPECT_NEAR(b.Parts[0]->ActualValue, 4.42, 1e-9);
    EXPECT_NEAR(b.Parts[1]->ActualValue, 3.83, 1e-9);
    TSubCkt fromFile;
    std::string error;
    // The block read from LPad.vcb must carry the same equation text as the block embedded in the
    // design.
    ASSERT_TRUE(ReadBlockFile(copies(LPadBlockFile), fromFile, -1, sink, {}, 10, &error)) << error;
    EXPECT_EQ(fromFile.Parts[0]->Equation1, b.Parts[0]->Equation1);
}

TEST(Cli, EveryOfferedCurveHasPoints) {
    ExampleCopies copies;
    for (const char* name : {"ThreeWay.dxo", "ActiveTwoWay.dxo"}) {
        Design d;
        CollectingSink sink;
        ASSERT_TRUE(OpenDesignFile(d, copies(name), sink));
        // Walks every graph kind and every curve name the design offers for it, so a curve listed
        // but not simulated fails here.
        for (int kind = 0; kind < NumGraphKinds; ++kind) {
            for (const std::string& curve : OfferedCurveNames(d, kind)) {
                const CliRun r =
                    Cli({"simulate", copies(name), "--graph", KindNames[kind], "--curve", curve});
                ASSERT_EQ(r.Code, ceOk) << name << ' ' << KindNames[kind] << ' ' << curve << r.Err;
                // Time-domain kinds print two columns (time, value); frequency kinds print three.
                const std::vector<CurvePoint> p = Points(r.Out, IsTimeKind(kind) ? 2 : 3);
                // The one known exception: the active design's system impedance has no points, as
                // checked in SimulateToAFlatSumAndASensibleImpedance.
                const bool noCurrent = kind == pkImpedance && curve == "System" &&
                                       std::string(name) == "ActiveTwoWay.dxo";
                if (!noCurrent) {
                    EXPECT_GT(p.size(), 10u) << KindNames[kind] << ' ' << curve;
                }
                bool finite = true;
                for (const CurvePoint& q : p)
                    finite = finite && std::isfinite(q.X) && std::isfinite(q.Y);
                EXPECT_TRUE(finite) << KindNames[kind] << ' ' << curve;
            }
        }
    }
}

TEST(Cli, CurveNamesFollowTheCurvesMenu) {
    ExampleCopies copies;
    Design d;
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(d, copies("TwoWay.dxo"), sink));
    // Order matters: the lists are compared with vector equality.
    EXPECT_EQ(
        OfferedCurveNames(d, pkSpl),
        (std::vector<std::string>{"System", "S1", "S2", "S1 (driver only)", "S2 (driver only)"}));
    EXPECT_EQ(OfferedCurveNames(d, pkImpedance),
              (std::vector<std::string>{"System", "S1 (driver only)", "S2 (driver only)",
                                        "S1 (lookback)", "S2 (lookback)"}));
    EXPECT_EQ(OfferedCurveNames(d, pkFilter), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(
        OfferedCurveNames(d, pkPower),
        (std::vector<std::string>{"S1", "S2", "C1", "C2", "C3", "L1", "L2", "R1", "R2", "R3"}));
    EXPECT_EQ(OfferedCurveNames(d, pkPhaseDelay), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(KindFromName("GroupDelay"), pkGroupDelay);
    // Kinds are also accepted by number; "10" is the last valid one and "11" is rejected with -1.
    EXPECT_EQ(KindFromName("10"), pkSquareWave);
    EXPECT_EQ(KindFromName("11"), -1);
    CurveRequest r;
    // Matching ignores case and the ampersand. The canonical name ends up in r, and the
    // driver-only flag and driver pointer are set from it.
    ASSERT_TRUE(BindCurve(d, pkSpl, "s2 (DRIVER &only)", r));
    EXPECT_EQ(r.CurveName, "S2 (driver only)");
    EXPECT_TRUE(r.DriverOnly);
    EXPECT_EQ(r.DriverRef, d.Drivers[1].get());
    // Current curves bind to parts: "L2" resolves to the inductor with RefDes 2.
    ASSERT_TRUE(BindCurve(d, pkCurrent, "L2", r));
    EXPECT_EQ(r.PartRef->PartType, ptInductor);
    EXPECT_EQ(r.PartRef->RefDes, 2);
    // Impedance offers no plain "S1" curve, and SPL offers no parts, so both binds fail.
    EXPECT_FALSE(BindCurve(d, pkImpedance, "S1", r));
    EXPECT_FALSE(BindCurve(d, pkSpl, "R1", r));
}

TEST(Cli, OptionsChangeTheCurveAsAsked) {
    ExampleCopies copies;
    const std::string design = copies("TwoWay.dxo");
    const auto level = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"simulate", design, "--graph", "spl", "--curve", "System"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.Code, ceOk) << r.Err;
        return Points(r.Out, 3);
    };
    const std::vector<CurvePoint> plain = level({});
    const std::vector<CurvePoint> louder = level({"--vrms", "5.66"});
    ASSERT_EQ(plain.size(), louder.size());
    // Doubling the drive voltage adds 20·log10(2) ≈ 6.02 dB, which holds only if the default drive
    // is 2.83 Vrms (5.66 / 2).
    EXPECT_NEAR(louder[400].Y - plain[400].Y, 20 * std::log10(2.0), 0.01);
    // The --option=value form is accepted as well as a separate value.
    const std::vector<CurvePoint> smooth = level({"--smoothing=1"});
    double roughPlain = 0, roughSmooth = 0;
    // Roughness is the summed point-to-point level change over indices 300 to 599; smoothing must
    // reduce it.
    for (size_t i = 300; i + 1 < 600; ++i) {
        roughPlain += std::fabs(plain[i + 1].Y - plain[i].Y);
        roughSmooth += std::fabs(smooth[i + 1].Y - smooth[i].Y);
    }
    EXPECT_LT(roughSmooth, roughPlain);

    const std::string out = (copies.Folder() / "curve.frd").string();
    const CliRun w = Cli({"simulate", design, "--graph", "spl", "--curve", "S1", "--out", out});
    ASSERT_EQ(w.Code, ceOk) << w.Err;
    // With --out, the curve goes to the file and nothing is printed.
    EXPECT_EQ(w.Out, "");
    const std::string text = ReadAll(out);
    EXPECT_EQ(text.rfind("\" file generated by Vorn4 \n\"------------------------\n\"\n", 0), 0u);
    EXPECT_EQ(Points(text, 3).size(), 769u);

    const CliRun imp = Cli({"simulate", design, "--graph", "impulse", "--curve", "System"});
    ASSERT_EQ(imp.Code, ceOk) << imp.Err;
    EXPECT_EQ(SplitLines(imp.Out)[3], "\" TIME [msec], VALUE");
    const std::vector<CurvePoint> h = Points(imp.Out, 2);
    ASSERT_FALSE(h.empty());
    // The impulse time axis starts before zero.
    EXPECT_LT(h.front().X, 0.0);
}

TEST(Cli, InfoAndBench) {
    ExampleCopies copies;
    const CliRun info = Cli({"info", copies("ThreeWay.dxo")});
    ASSERT_EQ(info.Code, ceOk) << info.Err;
    EXPECT_NE(info.Out.find("drivers 3\n"), std::string::npos);
    EXPECT_NE(info.Out.find("\"Midrange\""), std::string::npos);
    EXPECT_NE(info.Out.find("nodes 11\n"), std::string::npos);
    EXPECT_NE(info.Out.find("solve ok, 769 frequencies"), std::string::npos);

    const CliRun bench =
        Cli({"bench", copies("TwoWay.dxo"), "--repeat", "3", "--graphs", "spl, impedance,impulse"});
    ASSERT_EQ(bench.Code, ceOk) << bench.Err;
    std::vector<std::string> keys;
    // Each bench line is "key value" with a non-negative number; the keys are collected to check
    // their order.
    for (std::string_view line : SplitLines(bench.Out)) {
        const size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string_view::npos);
        double v = -1;
        EXPECT_TRUE(ParseReal(line.substr(blank + 1), v)) << line;
        EXPECT_GE(v, 0.0);
        keys.emplace_back(line.substr(0, blank));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"recalculate_median_us", "recalculate_min_us",
                                              "solve_loop_median_us", "responses_median_us",
                                              "time_domain_median_us", "frequencies"}));
    EXPECT_NE(bench.Out.find("frequencies 769\n"), std::string::npos);
}

TEST(Cli, FailuresExitNonZeroWithAMessage) {
    ExampleCopies copies;
    const std::string design = copies("TwoWay.dxo");
    Design empty;
    CollectingSink sink;
    // An empty design saves and loads but can't be solved, giving ceSolveFailed rather than
    // ceLoadFailed.
    ASSERT_TRUE(SaveDesignFile(empty, copies("empty.dxo"), sink));
    // A file holding only a single line, which must fail to load.
    std::ofstream(copies("broken.dxo")) << "1 //VoltageSource\n";
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{}, ceUsage},
        {{"render", design}, ceUsage},
        {{"simulate", design, "--graph", "spl"}, ceUsage},
        {{"simulate", design, "--graph", "loudness", "--curve", "System"}, ceUsage},
        {{"simulate", design, "--graph", "impedance", "--curve", "S1"}, ceUsage},
        {{"simulate", design, "--graph", "spl", "--curve", "System", "--colour", "red"}, ceUsage},
        {{"simulate", design, "--graph", "spl", "--curve", "System", "--vrms", "-1"}, ceUsage},
        {{"simulate", design, "--graph", "spl", "--curve", "System", "--smoothing", "x"}, ceUsage},
        {{"bench", design, "--repeat", "0"}, ceUsage},
        {{"bench", design, "--graphs", "spl,loud"}, ceUsage},
        {{"info"}, ceUsage},
        {{"info", copies("missing.dxo")}, ceLoadFailed},
        {{"info", copies("broken.dxo")}, ceLoadFailed},
        {{"simulate", copies("empty.dxo"), "--graph", "spl", "--curve", "System"}, ceSolveFailed},
        {{"info", copies("empty.dxo")}, ceSolveFailed},
        {{"simulate", design, "--graph", "spl", "--curve", "System", "--out",
          copies("no/such/folder/x.frd")},
         ceWriteFailed},
    };
    for (const auto& [args, code] : cases) {
        const CliRun r = Cli(args);
        std::string joined;
        for (const std::string& a : args)
            joined += a + ' ';
        EXPECT_EQ(r.Code, code) << joined;
        // Each failure must also explain itself on the error stream, not only set the exit code.
        EXPECT_FALSE(r.Err.empty()) << joined;
    }
}

} // namespace
} // namespace vorn::test

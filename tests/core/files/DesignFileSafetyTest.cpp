// Design files from elsewhere: broken, truncated, hostile. Reading never crashes, refuses what
// it cannot read without touching the disk, and writes only inside the design's data folder.
#include <gtest/gtest.h>

#include <random>

#include "FileTestUtil.h"
#include "files/DesignFile.h"
#include "files/EmbeddedData.h"

namespace vorn::test {
namespace {

// Lines of three numbers each, ending in CRLF, used as the FRD and ZMA data of every driver in
// SmallDesignText.
const std::string SmallFrd = "10 80 0\r\n100 85 -10\r\n1000 86 -40\r\n10000 84 -90\r\n"
                             "20000 80 -120\r\n";
const std::string SmallZma = "10 20 40\r\n100 8 5\r\n1000 7 10\r\n10000 20 40\r\n";

/// A small design text with one of each section and two drivers with embedded data.
std::string SmallDesignText(const FileScratch& s) {
    // Every driver shares the same FRD and ZMA files; only driver 0 keeps an acoustic file, so
    // that field is embedded once.
    Design d;
    BuildRichDesign(d, s);
    const std::string frd = s.Write("small/Small.frd", SmallFrd);
    const std::string zma = s.Write("small/Small.zma", SmallZma);
    for (auto& v : d.Drivers) {
        v->FrdFile = frd;
        v->ZmaFile = zma;
        v->AcouFile.clear();
    }
    d.Drivers[0]->AcouFile = s.Write("small/Acou.frd", SmallFrd);
    return TextOf(d);
}

/// Every file under the scratch folder, as paths relative to it.
std::vector<std::string> AllFiles(const FileScratch& s) {
    // Symlinks are listed even when they point at folders, because is_directory follows the link;
    // plain folders are skipped. The list is sorted so later calls can be compared entry by entry.
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(s.Folder());
         it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory() || it->is_symlink())
            out.push_back(fs::relative(it->path(), s.Folder()).string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DesignFileSafety, EveryTruncationReadsOrFailsWithoutTouchingTheDisk) {
    FileScratch s;
    const std::string text = SmallDesignText(s);
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::string path = s.Path("t/trunc.dxo");
    const std::string folder = DataFolderOf(path);
    int failures = 0;
    // n runs one past the last line so the full text is read as well; each boundary is also tried
    // three bytes further on, in the middle of a line.
    for (size_t n = 0; n <= lines.size(); ++n) {
        // Whole lines, and the same cut in the middle of the next line.
        const size_t end = n < lines.size() ? size_t(lines[n].data() - text.data()) : text.size();
        for (size_t cut : {end, std::min(text.size(), end + 3)}) {
            s.Write("t/trunc.dxo", text.substr(0, cut));
            std::error_code ec;
            // Removes the data folder an earlier successful read may have unpacked, so the exists
            // check below only sees what this cut created.
            fs::remove_all(s.Folder() / "t" / "!FRD&ZMA", ec);
            Design d;
            CollectingSink sink;
            // A refused cut must report "FileOpen failed" first and must not have created the data
            // folder; an accepted one records its path.
            if (!OpenDesignFile(d, path, sink)) {
                ++failures;
                ASSERT_FALSE(sink.Messages.empty());
                EXPECT_EQ(sink.Messages[0], "FileOpen failed") << "cut " << cut;
                EXPECT_FALSE(fs::exists(folder)) << "cut " << cut;
            } else {
                EXPECT_EQ(d.DesignFileName, path);
            }
        }
    }
    // Most prefixes of the text are expected to be refused.
    EXPECT_GT(failures, 100);
}

struct BadCase {
    const char* Name;
    std::string Text;
};

TEST(DesignFileSafety, BrokenFilesAreRefusedWithTheMessage) {
    FileScratch s;
    // The voltage-source section alone, with one record of 7 lines; on its own it is not a
    // complete design.
    const std::string source =
        "1 //VoltageSource\r\n7 //Lines\r\n  2.8 //Vrms\r\n  F //Inverted\r\n"
        "  118 //position X\r\n  64 //position Y\r\n  0 //overall delay\r\n"
        "  1 //Power\r\n  8 //Ohms for Power level\r\n";
    // A fixed seed keeps the bytes the same from run to run, and CR and LF are replaced so all
    // 5000 bytes form one line.
    std::mt19937 rng(7);
    std::string garbage; // one long line
    for (int i = 0; i < 5000; ++i) {
        const char ch = static_cast<char>(rng() & 0xff);
        garbage += ch == '\n' || ch == '\r' ? 'x' : ch;
    }
    // Apart from empty and binary input, each case follows the source with a count or record
    // length that is huge, zero or negative, or with a section cut short.
    const std::vector<BadCase> cases = {
        {"empty", ""},
        {"binary", garbage},
        {"only the source", source},
        {"huge count without records", source + "2000000000 //Passives\r\n20 //Lines\r\n"},
        {"count beyond the limit", source + "1000001 //Passives\r\n20 //Lines\r\n"},
        {"zero record length", source + "5 //Passives\r\n0 //Lines\r\n" + std::string(200, '\n')},
        {"negative record length", source + "5 //Passives\r\n-20 //Lines\r\n"},
        {"negative source length", "1 //VoltageSource\r\n-9 //Lines\r\n" + source},
        {"huge block count", source + "2147483647 //Subckts\r\n27 //Lines Per Subckt\r\n"},
        {"too many drivers",
         source + "0 //Passives\r\n20 //L\r\n0 //Grounds\r\n3 //L\r\n0 //Wires\r\n5 //L\r\n"
                  "20000 //drivers\r\n39 //L\r\n"},
        {"frd block without its name line",
         source +
             "0 //Passives\r\n20 //L\r\n0 //Grounds\r\n3 //L\r\n0 //Wires\r\n5 //L\r\n"
             "1 //drivers\r\n19 //L\r\n!driver 0\r\n" +
             std::string(18, '\n') + "**FRD 1 for driver 0"},
        {"baffle cut short",
         source + "0 //Passives\r\n20 //L\r\n0 //Grounds\r\n3 //L\r\n0 //Wires\r\n5 //L\r\n"
                  "0 //drivers\r\n39 //L\r\n1 //Setup\r\n0 //Lines for Setup\r\n1 //Baffle\r\n"
                  "28 //L\r\n  30 //h\r\n"},
        {"active block cut short",
         source + "0 //Passives\r\n20 //L\r\n0 //Grounds\r\n3 //L\r\n0 //Wires\r\n5 //L\r\n"
                  "0 //drivers\r\n39 //L\r\n1 //# of Active blocks\r\n68 //L\r\n  0 //t\r\n"},
    };
    for (const BadCase& c : cases) {
        const std::string path = s.Write("bad/bad.dxo", c.Text);
        Design d;
        CollectingSink sink;
        EXPECT_FALSE(OpenDesignFile(d, path, sink)) << c.Name;
        ASSERT_FALSE(sink.Messages.empty()) << c.Name;
        EXPECT_EQ(sink.Messages[0], "FileOpen failed") << c.Name;
        EXPECT_FALSE(fs::exists(DataFolderOf(path))) << c.Name;
    }
    Design d;
    CollectingSink sink;
    EXPECT_FALSE(OpenDesignFile(d, s.Path("bad/missing.dxo"), sink));
    ASSERT_FALSE(sink.Messages.empty());
    EXPECT_EQ(sink.Messages[0], "FileOpen failed");
    // A folder path is refused too.
    EXPECT_FALSE(OpenDesignFile(d, s.Folder().string(), sink)); // a folder is no design
}

TEST(DesignFileSafety, GarbageNeverCrashesTheReader) {
    // Values that do not parse read as 0, so garbage with enough lines opens as a design with
    // empty sections; everything else is refused.
    FileScratch s;
    // Seed 11 gives 40 reproducible inputs of 50 to 4049 bytes, about one in five a newline. A
    // refusal must carry a message; an accepted read is allowed.
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        const int n = 50 + static_cast<int>(rng() % 4000);
        for (int i = 0; i < n; ++i)
            bytes += static_cast<char>(rng() % 5 == 0 ? '\n' : rng() & 0xff);
        const std::string path = s.Write("g/garbage.dxo", bytes);
        Design d;
        CollectingSink sink;
        if (!OpenDesignFile(d, path, sink)) {
            ASSERT_FALSE(sink.Messages.empty());
        }
    }
}

TEST(DesignFileSafety, OddValuesReadAsDefaultsAndBadCodesAreReported) {
    FileScratch s;
    Design d0;
    BuildRichDesign(d0, s);
    std::string text = TextOf(d0);
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // Each edit changes only the first match in the text.
    replace("  6.8 //Value", "  six //Value"); // not a number: 0
    replace(" 1 //PartType", " 9 //PartType"); // no such type: a resistor
    replace("  2 //Active block Type", "  7 //Active block Type");
    replace("  2 //Filter Shape: BW, etc", "  5 //Filter Shape: BW, etc");
    replace("  1 //Filter Type: LP,HP,BP", "  3 //Filter Type: LP,HP,BP");
    replace("  5 ///BQ1 BiQuad type", "  8 ///BQ1 BiQuad type");
    // A member index naming no block makes an ordinary object.
    const size_t sub = text.find("  0 //Subckt#,-1 if none");
    text.replace(sub, 3, "  4");
    const std::string path = s.Write("odd/odd.dxo", text);
    Design d;
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(d, path, sink));
    int readErrors = 0;
    for (const std::string& m : sink.Messages)
        readErrors += m == "dxo file read error";
    // The edits must give exactly four read-error messages while the design still opens.
    EXPECT_EQ(readErrors, 4);
    EXPECT_DOUBLE_EQ(d.Parts[0]->Value, 0.0);
    EXPECT_EQ(d.Parts[2]->PartType, ptResistor);
    EXPECT_EQ(d.Parts[1]->SubcktIndex, -1);
    EXPECT_EQ(d.ActiveBlocks[2]->BlockType, btPeq); // left at the default
    EXPECT_EQ(d.ActiveBlocks[0]->BiQuad[0].SectionType, 5);
    // A bad section code leaves the section type at 0.
    EXPECT_EQ(d.ActiveBlocks[1]->BiQuad[0].SectionType, 0); // unchanged by the bad code
}

TEST(DesignFileSafety, EndMarkerMissingRunsToTheEndOfTheFile) {
    FileScratch s;
    Design one;
    TDriver& v = one.CreateDriver();
    v.FrdFile = s.Write("e/Small.frd", SmallFrd);
    v.ZmaFile = s.Write("e/Small.zma", SmallZma);
    std::string text = TextOf(one);
    // Cutting at the end marker removes it and every later section, so the reader takes the
    // embedded data up to the end of the file and the design has no active blocks.
    const size_t end = text.find("**END FRD 1 for driver 0");
    ASSERT_NE(end, std::string::npos);
    text.resize(end); // the rest of the file is gone with the end line
    const std::string path = s.Write("m/cut.dxo", text);
    Design d;
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(d, path, sink));
    ASSERT_EQ(d.Drivers.size(), 1u);
    EXPECT_NE(d.Drivers[0]->FrdRe[400], 10000.0);
    EXPECT_TRUE(d.ActiveBlocks.empty());
}

TEST(DesignFileSafety, AFailedReadLeavesTheDataFolderAlone) {
    FileScratch s;
    // An existing file inside the data folder, and a design cut at 300 bytes so the read fails
    // before any unpacking.
    const std::string keep = s.Write("k/!FRD&ZMA/Data!keep/woofer.frd", SmallFrd);
    const std::string path = s.Write("k/keep.dxo", SmallDesignText(s).substr(0, 300));
    Design d;
    CollectingSink sink;
    EXPECT_FALSE(OpenDesignFile(d, path, sink));
    EXPECT_EQ(ReadAll(keep), SmallFrd);
}

TEST(DesignFileSafety, AFailedSaveKeepsThePreviousFile) {
    FileScratch s;
    // The save fails because the driver's FRD folder holds nothing to embed; the old file must
    // keep its contents.
    const std::string target = s.Write("save/design.dxo", "previous contents");
    Design d;
    TDriver& v = d.CreateDriver();
    // A driver whose FRD "file" is a folder without FRD files: nothing to embed.
    v.FrdFile = s.Path("save/empty/x");
    fs::create_directories(v.FrdFile);
    v.FrdFolderFlag = "folder";
    CollectingSink sink;
    EXPECT_FALSE(SaveDesignFile(d, target, sink));
    // Both messages, in this order.
    EXPECT_EQ(sink.Messages, (std::vector<std::string>{"save error", "File Save failed!"}));
    EXPECT_EQ(ReadAll(target), "previous contents");
    // After a failed save the design keeps no file name.
    EXPECT_EQ(d.DesignFileName, "");
    EXPECT_EQ(fs::directory_iterator(s.Folder() / "save")->path().filename(), "design.dxo");
    // Only the design and the empty folder may remain in the folder, so no temporary file was left
    // behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(s.Folder() / "save"))
        ++entries;
    EXPECT_EQ(entries, 2u); // the design and the empty folder: no temporary file left

    CollectingSink sink2;
    Design plain;
    // When the parent folders are missing, only "File Save failed!" is reported.
    EXPECT_FALSE(SaveDesignFile(plain, s.Path("save") + "/no/such/folder/x.dxo", sink2));
    EXPECT_EQ(sink2.Messages, (std::vector<std::string>{"File Save failed!"}));
}

// Every embedded name is rewritten to point away from the data folder: relative climbs, the
// absolute path of victim.frd, a bare "..", and a floor reflection name whose data block is
// inserted after the back-wall line.
TEST(DesignFileSafety, EmbeddedNamesNeverLeadOutOfTheDataFolder) {
    FileScratch s;
    const std::string victim = s.Path("victim.frd");
    std::string text = SmallDesignText(s);
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search resumes after the inserted text, so a replacement that contains the searched
        // text is not replaced again.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to), at += to.size();
    };
    replaceAll("Small.frd //frd filename", "../../escape.frd //frd filename");
    replaceAll("  Small.frd //FRD filename", "  ../../escape.frd //FRD filename");
    replaceAll("  Small.zma //ZMA filename", "  " + victim + " //ZMA filename");
    replaceAll("  Acou.frd //ACOUstic", "  .. //ACOUstic");
    const std::string marker = " //OBS;Back Wall reflection response file\r\n";
    // Fills the blank floor reflection field with a name that climbs three folders.
    text.replace(text.find("   //OBS;Floor reflection"), 3, "  ../../../floor.frd");
    text.insert(text.find(marker) + marker.size(),
                "**data for Floor\r\n" + SmallFrd + "**end data for Floor\r\n");
    const std::string path = s.Write("d/evil.dxo", text);
    const std::vector<std::string> before = AllFiles(s);

    Design d;
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(d, path, sink));
    const std::string folder = DataFolderOf(path);
    // Names are cut to their last component inside the data folder: "../../escape.frd" becomes
    // escape.frd, the absolute path becomes victim.frd, and ".." leaves no acoustic file.
    EXPECT_EQ(d.Drivers[0]->FrdFile, folder + "escape.frd");
    EXPECT_EQ(d.Drivers[0]->ZmaFile, folder + "victim.frd");
    EXPECT_NE(d.Drivers[0]->FrdRe[400], 10000.0); // the unpacked copy loads
    EXPECT_TRUE(d.Drivers[0]->AcouFile.empty());
    EXPECT_EQ(d.Baffle.ReflFile[sfFloor], folder + "floor.frd");
    // Nothing is written at the absolute path named in the file.
    EXPECT_FALSE(fs::exists(victim));
    // Everything new lies inside the data folder.
    const std::string rel = fs::relative(folder, s.Folder()).string();
    for (const std::string& f : AllFiles(s)) {
        if (std::find(before.begin(), before.end(), f) == before.end()) {
            EXPECT_EQ(f.rfind(rel, 0), 0u) << f;
        }
    }
}

TEST(DesignFileSafety, LinkedDataFoldersAreNeitherFollowedNorDeleted) {
    FileScratch s;
    const std::string text = SmallDesignText(s);
    const std::string keep = s.Write("elsewhere/keep.txt", "keep me");
    // The link replaces either the design's own data subfolder or the whole !FRD&ZMA folder, each
    // pointing at the elsewhere folder.
    for (const char* linkAt : {"a/!FRD&ZMA/Data!x", "b/!FRD&ZMA"}) {
        const fs::path link = s.Folder() / linkAt;
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(s.Folder() / "elsewhere", link);
        // The first component, a or b, is the folder that holds the design.
        const std::string dir = fs::path(linkAt).begin()->string();
        const std::string path = s.Write(dir + "/x.dxo", text);
        Design d;
        CollectingSink sink;
        EXPECT_FALSE(OpenDesignFile(d, path, sink)) << linkAt;
        // The only message is DataFolderMessage, and both keep.txt and the link itself stay as
        // they were.
        EXPECT_EQ(sink.Messages, (std::vector<std::string>{DataFolderMessage})) << linkAt;
        EXPECT_EQ(ReadAll(keep), "keep me");
        EXPECT_TRUE(fs::is_symlink(link));
    }
    size_t inElsewhere = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(s.Folder() / "elsewhere"))
        ++inElsewhere;
    // elsewhere still holds only keep.txt, so nothing was written through either link.
    EXPECT_EQ(inElsewhere, 1u);
}

TEST(DesignFileSafety, OnlyDataFoldersArePrepared) {
    FileScratch s;
    const std::string keep = s.Write("plain/keep.txt", "keep me");
    // Refused: a folder that is not named Data!, and a Data! folder outside a !FRD&ZMA folder;
    // keep.txt shows nothing was emptied.
    EXPECT_FALSE(PrepareDataFolder(s.Path("plain") + "/"));
    EXPECT_FALSE(PrepareDataFolder((s.Folder() / "x" / "Data!plain").string() + "/"));
    EXPECT_EQ(ReadAll(keep), "keep me");
    s.Write("f/!FRD&ZMA/Data!file", "a file, not a folder");
    // A Data! name that is a file is refused; a real data folder is emptied (old.frd is gone) but
    // kept.
    EXPECT_FALSE(PrepareDataFolder((s.Folder() / "f" / "!FRD&ZMA" / "Data!file").string() + "/"));
    const std::string inside = s.Write("g/!FRD&ZMA/Data!g/old.frd", "old");
    EXPECT_TRUE(PrepareDataFolder((s.Folder() / "g" / "!FRD&ZMA" / "Data!g").string() + "/"));
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_TRUE(fs::is_directory(s.Folder() / "g" / "!FRD&ZMA" / "Data!g"));
}

TEST(DesignFileSafety, PlainFileNames) {
    // Surrounding blanks are trimmed, and both slash kinds separate the last component. Dot names,
    // a trailing slash, NUL or tab characters, and names longer than 255 characters give an empty
    // result.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"woofer.frd", "woofer.frd"},
        {"  woofer.frd ", "woofer.frd"},
        {"C:\\spk\\woofer.frd", "woofer.frd"},
        {"../../x.frd", "x.frd"},
        {"/etc/passwd", "passwd"},
        {"..", ""},
        {".", ""},
        {"a/..", ""},
        {"", ""},
        {"dir/", ""},
        {std::string("a\0b", 3), ""},
        {"tab\tname", ""},
        {std::string(256, 'n'), ""},
        {std::string(255, 'n'), std::string(255, 'n')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PlainFileName(in), out) << in;
}

} // namespace
} // namespace vorn::test

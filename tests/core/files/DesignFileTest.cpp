/*
 * Tests that design files written by SaveDesignFile or BuildDesignText and read by OpenDesignFile
 * keep a design's fields, accept older shorter records by filling defaults, and carry driver
 * measurement files inside the text. Each test builds a design in a FileScratch folder, saves it,
 * then opens it into a fresh Design and compares fields, bytes or embedded block headers. Opening
 * unpacks embedded FRD and ZMA data into a folder that DataFolderOf derives from the design path,
 * and points the drivers there. For that reason the expected file paths are built from that
 * folder. Off-axis sets, reflection names and block membership are checked across the same round
 * trip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FileTestUtil.h"
#include "dsp/DriverLoaders.h"
#include "files/DesignFile.h"
#include "files/EmbeddedData.h"
#include "geometry/OffAxis.h"
#include "model/BlockEdit.h"

namespace vorn::test {
namespace {

// Three saves go through three different folders and must give equal bytes, so the text can hold
// no folder-dependent name. The first save also records the path in DesignFileName and clears
// Modified.
TEST(DesignFile, RoundTripKeepsEveryFieldAndSecondSaveIsIdentical) {
    FileScratch s;
    Design original;
    BuildRichDesign(original, s);
    const std::string a = s.Path("one/a.dxo");
    SaveOk(original, a);
    EXPECT_EQ(original.DesignFileName, a);
    EXPECT_FALSE(original.Modified);

    Design opened;
    OpenOk(opened, a);
    const std::string b = s.Path("two/b.dxo");
    SaveOk(opened, b);
    Design again;
    OpenOk(again, b);
    const std::string c = s.Path("three/c.dxo");
    SaveOk(again, c);
    // Files a and b already differ in folder, so equal bytes show that embedded file names are
    // written without their folders.
    EXPECT_EQ(ReadAll(a), ReadAll(b));
    EXPECT_EQ(ReadAll(b), ReadAll(c));

    // The text covers the persistent fields; check the ones that change form on the way.
    ASSERT_EQ(again.Parts.size(), 4u);
    ASSERT_EQ(again.Drivers.size(), 2u);
    ASSERT_EQ(again.ActiveBlocks.size(), 3u);
    ASSERT_EQ(again.Blocks.size(), 1u);
    EXPECT_TRUE(again.Source.Placed);
    EXPECT_EQ(again.Source.Pos, (TPoint{40, 30}));
    EXPECT_DOUBLE_EQ(again.Source.Vrms, 4.0);
    // Gain passes through decibels in the file, so 0.5 comes back only to rounding, which is why
    // this uses a 1e-14 tolerance rather than exact equality.
    EXPECT_NEAR(again.Drivers[0]->Gain, 0.5, 1e-14);
    EXPECT_EQ(again.Drivers[0]->Pos, (TPoint{100, 40}));
    EXPECT_EQ(again.Drivers[0]->Bounds, original.Drivers[0]->Bounds);
    EXPECT_EQ(again.Parts[2]->Pin1, original.Parts[2]->Pin1);
    // The admittance is expected to follow from the 6.8 resistor value, giving 1/6.8 ≈ 0.147 to
    // within 1e-15.
    EXPECT_NEAR(again.Parts[0]->Admittance.re, 1 / 6.8, 1e-15);
    // A catalogue part saves its actual value; both fields read it back.
    EXPECT_DOUBLE_EQ(again.Parts[3]->Value, 0.0015);
    EXPECT_DOUBLE_EQ(again.Parts[3]->ESR, 0.21);
    EXPECT_EQ(again.Parts[3]->Vendor, "Coils & Co");
    EXPECT_EQ(again.Parts[2]->Equation1, "Le/(Re*Re)");
    EXPECT_EQ(again.Parts[0]->Equation1, "");
    // Index 3 was sm12345 while most of the other modes were smLog, so a mode lost to a default
    // would show here.
    EXPECT_EQ(again.Blocks[0]->VarStepMode[3], sm12345);
    EXPECT_EQ(again.Blocks[0]->VarHint[2], "voice coil resistance");
    EXPECT_EQ(again.ActiveBlocks[0]->BiQuad[3].SectionType, 8);
    EXPECT_EQ(again.ActiveBlocks[2]->FilterShape, 3);
    EXPECT_EQ(again.ActiveBlocks[1]->RefDes, 2);
    EXPECT_TRUE(again.UseGeoModel);
    EXPECT_DOUBLE_EQ(again.Baffle.Height2, 41.0);

    // Membership is rebuilt from the members' indices in array order, with the block bounds.
    const TSubCkt& blk = *again.Blocks[0];
    ASSERT_EQ(blk.Parts.size(), 2u);
    // BuildRichDesign created r1 first, so the block's first member part is Parts[1], the zr
    // resistor.
    EXPECT_EQ(blk.Parts[0], again.Parts[1].get());
    // BuildRichDesign listed only parts as members. The wire, ground and text each come back as
    // members because their SubcktIndex is 0, one of each.
    ASSERT_EQ(blk.Wires.size(), 1u);
    ASSERT_EQ(blk.Grounds.size(), 1u);
    ASSERT_EQ(blk.Texts.size(), 1u);
    // A fresh TSubCkt holding the same members gives the bounds and reference point that
    // ComputeBlockBounds derives, and the opened block must match them.
    TSubCkt expect;
    expect.Parts = blk.Parts;
    expect.Wires = blk.Wires;
    expect.Grounds = blk.Grounds;
    expect.Texts = blk.Texts;
    ComputeBlockBounds(expect);
    EXPECT_EQ(blk.Bounds, expect.Bounds);
    EXPECT_EQ(blk.RefPoint, expect.RefPoint);

    // Drivers load from the data folder beside the design they were opened from.
    const std::string folder = DataFolderOf(b);
    EXPECT_EQ(again.Drivers[0]->FrdFile, folder + "Woofer165.frd");
    EXPECT_EQ(again.Drivers[1]->ZmaFile, folder + "Tweeter25.zma");
    EXPECT_EQ(again.Drivers[0]->AcouFile, folder + "Room.frd");
    // The acoustic-effect file is loaded and sized to the grid even though UseAcouModel stays off.
    EXPECT_EQ(again.Drivers[0]->AcouRe.size(), again.FreqGrid.size());
    EXPECT_FALSE(again.Drivers[0]->UseAcouModel);
    // Each driver's FRD, ZMA admittance and response arrays must have the grid's length once
    // opening has loaded them.
    for (const auto& v : again.Drivers) {
        EXPECT_EQ(v->FrdRe.size(), again.FreqGrid.size());
        EXPECT_EQ(v->ZmaAdmRe.size(), again.FreqGrid.size());
        EXPECT_EQ(v->ResponseRe.size(), again.FreqGrid.size());
        EXPECT_EQ(v->ResponseIm.size(), again.FreqGrid.size());
    }
    // The unpacked response is the one the original file gives.
    TDriver direct;
    DataArray grid = again.FreqGrid;
    NullSink quiet;
    ASSERT_TRUE(LoadDriverFrd(direct, original.Drivers[0]->FrdFile, grid, quiet));
    EXPECT_EQ(direct.FrdRe, again.Drivers[0]->FrdRe);
    EXPECT_TRUE(again.Drivers[1]->HilbertPhase);
    EXPECT_FALSE(again.Drivers[1]->OffAxisFromFile);
}

} // namespace
} // namespace vorn::test

namespace vorn::test {
namespace {

/// The body lines of an example file, CR LF separated.
std::string ExampleBody(const std::string& name) {
    // Splitting the file and appending CR LF to every line, the last one included, gives the
    // example data the same line ending as the design text around it, whatever ending the example
    // file had.
    const std::string text = ReadAll(std::string(VORN_SOURCE_DIR) + "/examples/data/" + name);
    std::string out;
    for (std::string_view l : SplitLines(text)) {
        out.append(l);
        out += "\r\n";
    }
    return out;
}

// The hand-built text uses an older layout. It lacks the Subckts and Texts counts, several part
// and driver fields, and everything after the drivers. Opening must give each missing item its
// default and still load the embedded FRD and ZMA.
TEST(DesignFile, OlderShorterRecordsOpenWithTheirDefaults) {
    FileScratch s;
    // Each section gives a record count and then a line count per record, here 11 per passive and
    // 19 per driver. The fields beyond those lines are the ones this test expects at their
    // defaults.
    std::string t = "1 //VoltageSource\r\n5 //Lines\r\n  4 //Vrms\r\n  T //Inverted\r\n"
                    "  118 //position X\r\n  64 //position Y\r\n  0.001 //overall delay\r\n"
                    // No "Subckts" line: the passives follow at once.
                    "1 //Passives\r\n11 //Lines Per Passive\r\n 0 //PartType\r\n 3 //RefDes\r\n"
                    "   //Part#\r\n  8.2 //Value\r\n  -1 //ESR\r\n  20 //Rating\r\n"
                    "  90 //position X\r\n  64 //position Y\r\n  F  //Is Horizontal\r\n"
                    "  2 //StepMode\r\n  1 //0short/1val/2open\r\n"
                    "1 //Grounds\r\n2 //Lines Per Ground\r\n 100 //position X\r\n"
                    "  70 //position Y\r\n"
                    "1 //Wires\r\n4 //Lines Per Wire\r\n 121 //End1 X\r\n  62 //End1 Y\r\n"
                    "  121 //End2 X\r\n  66 //End2 Y\r\n"
                    // No "Texts" line: the drivers follow at once.
                    "1 //drivers\r\n19 //Lines Per driver\r\n!driver 0\r\n  1 //RefDes\r\n"
                    "  Woofer //Name\r\n   //PartNumber\r\n  100 //position X\r\n"
                    "  64 //position Y\r\n  F //Inverted\r\n  F //Muted\r\n  10 //Rating\r\n"
                    "  6 //dBGain\r\n  0 //Delay\r\n  0 //OBS;Xoffs\r\n  0 //OBS;Yoffs\r\n"
                    "  0 //OBS;Zoffs\r\n  0 //OBS;Htilt\r\n  0 //OBS;Vtilt\r\n  4 //OBS;dia\r\n"
                    "  w.frd //FRD filename\r\n  w.zma //ZMA filename\r\n"
                    "**FRD 1 for driver 0\r\nw.frd //frd filename\r\n";
    t += ExampleBody("Woofer200.frd");
    t += "**END FRD 1 for driver 0\r\n**ZMA Data for driver 0\r\n";
    t += ExampleBody("Woofer200.zma");
    t += "**END ZMA Data for driver 0\r\n"; // the file ends after the drivers
    const std::string path = s.Write("old/old.dxo", t);

    Design d;
    // These values are set before opening to show that opening resets fields absent from the file
    // instead of keeping what the Design already held.
    d.Baffle.Height = 99; // replaced by the default
    d.UseGeoModel = true;
    OpenOk(d, path);
    EXPECT_DOUBLE_EQ(d.Source.Vrms, 4.0);
    // The record has no power lines, so 2.0 and 8.0 come from defaults.
    EXPECT_DOUBLE_EQ(d.Source.Power, 2.0);
    EXPECT_DOUBLE_EQ(d.Source.PowerOhms, 8.0);
    EXPECT_TRUE(d.Source.Inverted);
    EXPECT_DOUBLE_EQ(d.OverallDelay, 0.001);
    EXPECT_TRUE(d.Blocks.empty());
    ASSERT_EQ(d.Parts.size(), 1u);
    const TPart& p = *d.Parts[0];
    EXPECT_EQ(p.RefDes, 3);
    EXPECT_DOUBLE_EQ(p.Value, 8.2);
    EXPECT_DOUBLE_EQ(p.ActualValue, 8.2);
    EXPECT_FALSE(p.IsHorizontal);
    // The part was stored at 90,64 with Is Horizontal set to F, and its first pin is expected 3
    // above that, at 90,61.
    EXPECT_EQ(p.Pin1, (TPoint{90, 61}));
    EXPECT_EQ(p.SubcktIndex, -1);
    EXPECT_TRUE(p.Equation1.empty());
    EXPECT_TRUE(p.Equation2.empty());
    EXPECT_FALSE(p.IsHighSpec);
    // The missing tolerance fields take 0.05, 0.05, 0.1 and -1 respectively.
    EXPECT_DOUBLE_EQ(p.ManufTolerance, 0.05);
    EXPECT_DOUBLE_EQ(p.SearchTolerance, 0.05);
    EXPECT_DOUBLE_EQ(p.ESRTolerance, 0.1);
    EXPECT_DOUBLE_EQ(p.ChosenTolerance, -1.0);
    EXPECT_TRUE(p.Vendor.empty());
    ASSERT_EQ(d.Grounds.size(), 1u);
    EXPECT_EQ(d.Grounds[0]->SubcktIndex, -1);
    ASSERT_EQ(d.Wires.size(), 1u);
    EXPECT_EQ(d.Wires[0]->End2, (TPoint{121, 66}));
    EXPECT_TRUE(d.Texts.empty());
    ASSERT_EQ(d.Drivers.size(), 1u);
    const TDriver& v = *d.Drivers[0];
    // The 6 dB in the file becomes the linear gain 10^(6/20) ≈ 1.9953.
    EXPECT_NEAR(v.Gain, std::pow(10.0, 6.0 / 20.0), 1e-12);
    // The obsolete dia line, 4, still fills Diameter.
    EXPECT_DOUBLE_EQ(v.Diameter, 4.0);
    EXPECT_FALSE(v.HilbertPhase);
    EXPECT_DOUBLE_EQ(v.HilbertLowFreq, 100.0);
    EXPECT_DOUBLE_EQ(v.HilbertHighFreq, 16000.0);
    EXPECT_DOUBLE_EQ(v.HilbertLowSlope, 24.0);
    EXPECT_DOUBLE_EQ(v.HilbertHighSlope, 36.0);
    // Baffle thickness 0 and SpareDouble 6.5 are defaults, since the old record has no lines for
    // them.
    EXPECT_DOUBLE_EQ(v.BaffleThickness, 0.0);
    EXPECT_DOUBLE_EQ(v.SpareDouble, 6.5);
    EXPECT_TRUE(v.AcouFile.empty());
    EXPECT_TRUE(v.AcouRe.empty());
    EXPECT_EQ(v.FrdFile, DataFolderOf(path) + "w.frd");
    EXPECT_EQ(v.ZmaFile, DataFolderOf(path) + "w.zma");
    EXPECT_NE(v.FrdRe[400], 10000.0); // loaded, not the default
    EXPECT_NE(v.ZmaAdmRe[400], 0.125);
    // The file ended after the drivers: default baffle, no active blocks.
    EXPECT_DOUBLE_EQ(d.Baffle.Height, 30.0);
    EXPECT_FALSE(d.UseGeoModel);
    EXPECT_TRUE(d.ActiveBlocks.empty());
}

// Gain is stored as 20·log10(Gain). A gain of 0.5 gives -6.0206 dB, which is the line prefix
// searched for.
TEST(DesignFile, DriverGainIsWrittenInDecibels) {
    FileScratch s;
    Design d;
    TDriver& v = d.CreateDriver();
    v.Gain = 0.5;
    const std::string text = TextOf(d);
    // Exactly one line starts with that value, and it must carry the dBGain label.
    const auto lines = LinesStarting(text, "  -6.0205999132796");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" //dBGain"), std::string::npos);
    v.Gain = 0.0; // no logarithm: written as the lowest level, read back as nearly silent
    SaveOk(d, s.Path("g.dxo"));
    Design r;
    OpenOk(r, s.Path("g.dxo"));
    // A linear gain below 1e-15 means the stored lowest level lies more than 300 dB down.
    EXPECT_LT(r.Drivers[0]->Gain, 1e-15);
}

// Two drivers naming the same FRD and ZMA must produce one embedded block of each. After
// reopening, both drivers must read the single unpacked copy.
TEST(DesignFile, TwoDriversSharingFilesEmbedThemOnce) {
    FileScratch s;
    Design d;
    const std::string frd = s.CopyExample("Mid100.frd", "src/Mid100.frd");
    const std::string zma = s.CopyExample("Mid100.zma", "src/Mid100.zma");
    for (int i = 0; i < 2; ++i) {
        TDriver& v = d.CreateDriver();
        v.FrdFile = frd;
        v.ZmaFile = zma;
    }
    // Letter case does not make another file of the same path.
    d.Drivers[1]->ZmaFile = s.Folder().string() + "/src/MID100.ZMA";
    const std::string text = TextOf(d);
    // There is only one FRD header and one ZMA header, both under driver 0. Driver 1's duplicates,
    // including the name that differs in letter case, add none.
    EXPECT_EQ(LinesStarting(text, "**FRD ").size(), 1u);
    EXPECT_EQ(LinesStarting(text, "**ZMA ").size(), 1u);
    EXPECT_EQ(LinesStarting(text, "**FRD 1 for driver 0").size(), 1u);

    const std::string path = s.Path("shared/two.dxo");
    SaveOk(d, path);
    Design r;
    CollectingSink sink;
    // OpenDesignFile is called directly rather than through OpenOk, so the sink can be checked at
    // the end.
    ASSERT_TRUE(OpenDesignFile(r, path, sink));
    ASSERT_EQ(r.Drivers.size(), 2u);
    const std::string folder = DataFolderOf(path);
    EXPECT_EQ(r.Drivers[1]->FrdFile, folder + "Mid100.frd");
    // Identical arrays show that both drivers loaded the same unpacked file.
    EXPECT_EQ(r.Drivers[0]->FrdRe, r.Drivers[1]->FrdRe);
    EXPECT_EQ(r.Drivers[0]->ZmaAdmRe, r.Drivers[1]->ZmaAdmRe);
    // A lone FRD file is a set without off-axis data.
    EXPECT_FALSE(OffAxisSetHasOffAxis(r.Drivers[0]->OffAxisIndex));
    EXPECT_FALSE(r.Drivers[0]->OffAxisFromFile);
    // The second driver's ZMA name differs in letter case; it finds the unpacked copy.
    EXPECT_EQ(r.Drivers[1]->ZmaFile, folder + "Mid100.zma");
    EXPECT_TRUE(sink.Messages.empty());
}

TEST(DesignFile, OffAxisMembersAreEmbeddedInEnumerationOrder) {
    FileScratch s;
    s.CopyExample("Woofer165.frd", "set/Woofer165.frd");
    s.CopyExample("Woofer165@15H.frd", "set/Woofer165@15H.frd");
    s.CopyExample("Woofer165@30H.frd", "set/woofer165@30h.FRD");
    s.CopyExample("Woofer165@45H.frd", "set/Woofer165@45H.frd");
    s.CopyExample("Woofer200.frd", "set/Woofer1650.frd"); // same start, no "@": not a member
    s.CopyExample("Tweeter25.frd", "set/Tweeter25.frd");
    // A file with the set's name but a .txt extension is left out, since only FRD files are
    // embedded.
    s.Write("set/Woofer165@60H.txt", "not an frd");
    Design d;
    d.CreateDriver().FrdFile = s.Path("set/Woofer165.frd");
    d.Drivers[0]->OffAxisFromFile = true;
    // A driver of the same set adds nothing: its files are all embedded already.
    d.CreateDriver().FrdFile = s.Path("set/Woofer165@15H.frd");
    const std::string text = TextOf(d);
    EXPECT_EQ(LinesStarting(text, "**FRD ").size(), 4u);
    // All four members are written as blocks numbered up to 4 under driver 0.
    EXPECT_EQ(LinesStarting(text, "**FRD 4 for driver 0").size(), 1u);
    // Driver 1 points at a member of the same set, so it gets no block of its own.
    EXPECT_TRUE(LinesStarting(text, "**FRD 1 for driver 1").empty());
    std::vector<std::string> all;
    for (std::string_view l : SplitLines(text))
        if (l.find(" //frd filename") != std::string_view::npos)
            all.emplace_back(l);
    EXPECT_EQ(all, (std::vector<std::string>{
                       "Woofer165.frd //frd filename", "Woofer165@15H.frd //frd filename",
                       "woofer165@30h.FRD //frd filename", "Woofer165@45H.frd //frd filename"}));

    const std::string path = s.Path("out/set.dxo");
    SaveOk(d, path);
    Design r;
    OpenOk(r, path);
    const std::string folder = DataFolderOf(path);
    for (const char* n :
         {"Woofer165.frd", "Woofer165@15H.frd", "woofer165@30h.FRD", "Woofer165@45H.frd"})
        EXPECT_TRUE(fs::is_regular_file(folder + n)) << n;
    // Tweeter25.frd sat in the same folder but belongs to no set, so it is neither embedded nor
    // unpacked.
    EXPECT_FALSE(fs::exists(folder + "Tweeter25.frd"));
    EXPECT_EQ(r.Drivers[1]->FrdFile, folder + "Woofer165@15H.frd");
    EXPECT_NE(r.Drivers[1]->FrdRe[300], 10000.0);
    // Both drivers find the set unpacked beside the design, with its off-axis members.
    EXPECT_GE(r.Drivers[0]->OffAxisIndex, 0);
    // Both drivers hold the same index, so a single set entry serves them both.
    EXPECT_EQ(r.Drivers[1]->OffAxisIndex, r.Drivers[0]->OffAxisIndex);
    EXPECT_TRUE(OffAxisSetHasOffAxis(r.Drivers[0]->OffAxisIndex));
    EXPECT_TRUE(r.Drivers[0]->OffAxisFromFile);
    EXPECT_TRUE(DriverUsesOffAxisSet(*r.Drivers[0]));
}

// A design copied to another folder and opened there, after the first folder is deleted, must
// unpack its embedded data beside the copy and load from it.
TEST(DesignFile, MovedDesignUnpacksBesideItsNewPlace) {
    FileScratch s;
    Design d;
    TDriver& v = d.CreateDriver();
    v.FrdFile = s.CopyExample("Tweeter25.frd", "first/src/Tweeter25.frd");
    v.ZmaFile = s.CopyExample("Tweeter25.zma", "first/src/Tweeter25.zma");
    SaveOk(d, s.Path("first/x.dxo"));
    Design first;
    OpenOk(first, s.Path("first/x.dxo"));
    fs::copy_file(s.Path("first/x.dxo"), s.Path("second/x.dxo"));
    // A leftover file placed in the new data folder checks that opening removes the old contents
    // before unpacking.
    const std::string stale = s.Write("second/!FRD&ZMA/Data!x/stale.frd", "old");
    fs::remove_all(s.Folder() / "first");

    Design r;
    OpenOk(r, s.Path("second/x.dxo"));
    const std::string folder = DataFolderOf(s.Path("second/x.dxo"));
    // The data folder for second/x.dxo is second/!FRD&ZMA/Data!x/ with a trailing slash. The
    // expected paths rely on that slash when they append a bare file name.
    EXPECT_EQ(folder, (s.Folder() / "second" / "!FRD&ZMA" / "Data!x").string() + "/");
    EXPECT_EQ(r.Drivers[0]->FrdFile, folder + "Tweeter25.frd");
    // Arrays equal to those of the first opening show that the data survived the deletion of the
    // source folder.
    EXPECT_EQ(r.Drivers[0]->FrdRe, first.Drivers[0]->FrdRe);
    EXPECT_EQ(r.Drivers[0]->ZmaAdmRe, first.Drivers[0]->ZmaAdmRe);
    EXPECT_FALSE(fs::exists(stale)); // opening empties the data folder first
}

// Baffle reflection file names are saved as bare names and reopened relative to the data folder,
// but saving does not embed their data. Only data blocks inserted into the text by hand are
// unpacked and loaded.
TEST(DesignFile, ReflectionNamesSurviveWithoutTheirData) {
    FileScratch s;
    Design d;
    d.Baffle.ReflFile[sfFloor] = s.CopyExample("Mid100.frd", "refl/floor.frd");
    // The ceiling file never existed, yet its name is saved all the same.
    d.Baffle.ReflFile[sfCeiling] = s.Path("refl/ceiling.frd");
    const std::string path = s.Path("r/room.dxo");
    SaveOk(d, path);
    // Saving keeps the names in the design.
    EXPECT_EQ(d.Baffle.ReflFile[sfFloor], s.Path("refl/floor.frd"));
    std::string text = ReadAll(path);
    EXPECT_EQ(LinesStarting(text, "  floor.frd //OBS;Floor reflection response file").size(), 1u);
    // No data block appears, so neither reflection file was embedded.
    EXPECT_TRUE(LinesStarting(text, "**data for").empty());

    Design r;
    OpenOk(r, path);
    const std::string folder = DataFolderOf(path);
    EXPECT_EQ(r.Baffle.ReflFile[sfFloor], folder + "floor.frd");
    EXPECT_EQ(r.Baffle.ReflFile[sfCeiling], folder + "ceiling.frd");
    // Nothing was unpacked, so the named file is absent and the floor response stays empty.
    EXPECT_FALSE(fs::exists(folder + "floor.frd"));
    EXPECT_TRUE(r.Baffle.ReflRe[sfFloor].empty());

    // Reflection blocks written by hand after the baffle record are unpacked and loaded; one
    // whose data do not load loses its name.
    const std::string marker = " //OBS;Back Wall reflection response file\r\n";
    // The data blocks are inserted directly after the back wall reflection line.
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The floor block holds real FRD lines. The ceiling block holds a single line that cannot be
    // read as data.
    text.insert(at + marker.size(), "**data for Floor\r\n" + ExampleBody("Mid100.frd") +
                                        "**end data for Floor\r\n**data for Ceiling\r\n"
                                        "garbage\r\n**end data for Ceiling\r\n");
    const std::string hand = s.Write("r/hand.dxo", text);
    Design h;
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(h, hand, sink));
    const std::string hf = DataFolderOf(hand);
    EXPECT_EQ(h.Baffle.ReflFile[sfFloor], hf + "floor.frd");
    EXPECT_EQ(h.Baffle.ReflRe[sfFloor].size(), h.FreqGrid.size());
    // The ceiling data failed to load, so its name is cleared and a message reaches the sink.
    EXPECT_TRUE(h.Baffle.ReflFile[sfCeiling].empty());
    EXPECT_TRUE(h.ActiveBlocks.empty()); // read on after the blocks
    EXPECT_FALSE(sink.Messages.empty());
}

// Deleting block 0 of three must drop its part and wire and renumber the remaining members'
// SubcktIndex from 1 and 2 to 0 and 1. Order and bounds must then survive a save and reopen.
TEST(DesignFile, DeletingTheFirstOfThreeBlocksRenumbersTheRest) {
    FileScratch s;
    Design d;
    for (int b = 0; b < 3; ++b) {
        auto blk = std::make_unique<TSubCkt>();
        blk->Title = "B" + std::to_string(b);
        // Block b gets a resistor at x = 20+20b with ActualValue 1+b, and a wire at x = 17+20b.
        TPart& p = d.CreatePart(ptResistor);
        d.SetPosition(p, {20 + 20 * b, 20});
        p.SubcktIndex = b;
        p.ActualValue = 1.0 + b;
        blk->Parts.push_back(&p);
        TWire& w = d.CreateWire({17 + 20 * b, 20}, {17 + 20 * b, 25});
        w.SubcktIndex = b;
        blk->Wires.push_back(&w);
        ComputeBlockBounds(*blk);
        d.Blocks.push_back(std::move(blk));
    }
    ASSERT_TRUE(DeleteBlock(d, 0));
    const std::string path = s.Path("blocks.dxo");
    SaveOk(d, path);
    Design r;
    OpenOk(r, path);
    ASSERT_EQ(r.Blocks.size(), 2u);
    EXPECT_EQ(r.Blocks[0]->Title, "B1");
    ASSERT_EQ(r.Parts.size(), 2u);
    EXPECT_EQ(r.Parts[0]->SubcktIndex, 0);
    EXPECT_EQ(r.Parts[1]->SubcktIndex, 1);
    // The first surviving part came from block 1, with ActualValue 2.0, and that value reads back
    // as Value.
    EXPECT_DOUBLE_EQ(r.Parts[0]->Value, 2.0);
    ASSERT_EQ(r.Blocks[1]->Parts.size(), 1u);
    EXPECT_EQ(r.Blocks[1]->Parts[0], r.Parts[1].get());
    ASSERT_EQ(r.Blocks[1]->Wires.size(), 1u);
    // The old block 2, now block 1, had its wire at x = 17+40 = 57.
    EXPECT_EQ(r.Blocks[1]->Wires[0]->End1, (TPoint{57, 20}));
    // The bounds computed in memory after the deletion must equal the bounds rebuilt on open.
    EXPECT_EQ(r.Blocks[1]->Bounds, d.Blocks[1]->Bounds);
}

} // namespace
} // namespace vorn::test

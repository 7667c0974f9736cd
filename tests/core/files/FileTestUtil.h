// Helpers of the design and block file tests: a scratch folder, the example driver files, a
// design with every kind of object, and text comparison of designs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/MessageSink.h"
#include "files/DesignFile.h"
#include "files/LineText.h"
#include "model/BlockEdit.h"
#include "model/Design.h"

namespace vorn::test {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary folder, removed with everything in it.
class FileScratch {
public:
    FileScratch() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("vorn-files-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~FileScratch() {
        std::error_code ec;
        // Folders a test made read-only must be writable again to be removed.
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    FileScratch(const FileScratch&) = delete;
    FileScratch& operator=(const FileScratch&) = delete;

    /// Path of `rel` inside the folder; its parent folders are created.
    std::string Path(const std::string& rel) const {
        const fs::path p = path_ / rel;
        fs::create_directories(p.parent_path());
        return p.string();
    }
    std::string Write(const std::string& rel, const std::string& bytes) const {
        const std::string p = Path(rel);
        std::ofstream f(p, std::ios::binary);
        f << bytes;
        return p;
    }
    /// Copies an example driver file (examples/data) into the folder under `rel`.
    std::string CopyExample(const std::string& exampleName, const std::string& rel) const {
        const std::string p = Path(rel);
        fs::copy_file(fs::path(VORN_SOURCE_DIR) / "examples" / "data" / exampleName, p,
                      fs::copy_options::overwrite_existing);
        return p;
    }
    const fs::path& Folder() const { return path_; }

private:
    fs::path path_;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

/// Lines of a text starting with `prefix`.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    for (std::string_view l : SplitLines(text))
        if (l.substr(0, prefix.size()) == prefix)
            out.emplace_back(l);
    return out;
}

/// The design's file text (fails the test when it cannot be built).
inline std::string TextOf(Design& d) {
    CollectingSink sink;
    std::string text;
    EXPECT_TRUE(BuildDesignText(d, text, sink));
    return text;
}

/// Opens a design file into `d`, expecting success and no message.
inline void OpenOk(Design& d, const std::string& path) {
    CollectingSink sink;
    ASSERT_TRUE(OpenDesignFile(d, path, sink)) << (sink.Messages.empty() ? "" : sink.Messages[0]);
    EXPECT_TRUE(sink.Messages.empty()) << sink.Messages[0];
}

inline void SaveOk(Design& d, const std::string& path) {
    CollectingSink sink;
    ASSERT_TRUE(SaveDesignFile(d, path, sink));
    EXPECT_TRUE(sink.Messages.empty());
}

/// A design with one of everything that the file holds: a Circuit Block with members and
/// equations, parts with and without part numbers, grounds, wires, labels, two drivers with
/// FRD, ZMA and an acoustic-effect file, changed baffle values and one active block of each
/// type. The driver files are copied into `scratch` under "drivers/".
inline void BuildRichDesign(Design& d, const FileScratch& scratch) {
    d.SetPosition(d.Source, {40, 30});
    d.Source.Vrms = 4.0;
    d.Source.Power = 2.0;
    d.Source.PowerOhms = 8.0;
    d.Source.Inverted = true;
    d.OverallDelay = 1.5e-4;

    auto blk = std::make_unique<TSubCkt>();
    blk->Title = "Zobel";
    blk->Expression[0] = "Re*1.25";
    blk->Expression[1] = "";
    blk->VarName = {"RZ", "", "Re", "Le", "", ""};
    blk->VarHint = {"", "", "voice coil resistance", "voice coil inductance", "", ""};
    blk->VarValue = {7.5, 0, 6.0, 0.0005, 0, 0};
    blk->VarStepMode = {smLog, smLog, smLog, sm12345, smLog, sm12345};
    d.Blocks.push_back(std::move(blk));

    TPart& r1 = d.CreatePart(ptResistor);
    d.SetPosition(r1, {60, 40});
    SetPartValue(r1, 6.8);
    r1.ActualValue = 6.8;
    TPart& zr = d.CreatePart(ptResistor);
    d.SetPosition(zr, {80, 50});
    zr.SubcktIndex = 0;
    zr.Equation1 = "RZ";
    zr.ActualValue = 7.5;
    SetPartValue(zr, 7.5);
    TPart& zc = d.CreatePart(ptCapacitor);
    zc.IsHorizontal = false;
    d.SetPosition(zc, {86, 54});
    zc.SubcktIndex = 0;
    zc.Equation1 = "Le/(Re*Re)";
    zc.Equation2 = "0.01";
    zc.ActualValue = 1.39e-5;
    zc.ActualESR = 0.01;
    TPart& l1 = d.CreatePart(ptInductor);
    d.SetPosition(l1, {50, 28});
    l1.PartNumber = "XL-1.5";
    l1.Vendor = "Coils & Co";
    l1.ActualValue = 0.0015;
    l1.ActualESR = 0.21;
    l1.ChosenTolerance = 0.02;
    l1.StepMode = smmCatalog;
    l1.ValueState = vsOpen;
    l1.IsHighSpec = true;

    d.CreateGround();
    d.SetPosition(*d.Grounds.back(), {40, 40});
    d.CreateGround();
    d.SetPosition(*d.Grounds.back(), {86, 60});
    d.Grounds.back()->SubcktIndex = 0;
    d.CreateWire({43, 28}, {47, 28});
    d.CreateWire({77, 50}, {86, 50});
    d.Wires.back()->SubcktIndex = 0;
    TStext& t1 = d.CreateText("Two-way crossover");
    t1.FontSize = 12;
    t1.Color = 255;
    d.SetPosition(t1, {70, 10}, 120, 14);
    TStext& t2 = d.CreateText("Zobel network");
    t2.SubcktIndex = 0;
    d.SetPosition(t2, {84, 46}, 70, 10);

    const std::string woofer = scratch.CopyExample("Woofer165.frd", "drivers/Woofer165.frd");
    const std::string wooferZ = scratch.CopyExample("Woofer165.zma", "drivers/Woofer165.zma");
    const std::string tweeter = scratch.CopyExample("Tweeter25.frd", "drivers/Tweeter25.frd");
    const std::string tweeterZ = scratch.CopyExample("Tweeter25.zma", "drivers/Tweeter25.zma");
    const std::string acou = scratch.CopyExample("Mid100.frd", "drivers/Room.frd");

    TDriver& w = d.CreateDriver();
    d.SetPosition(w, {100, 40});
    w.DriverName = "Woofer";
    w.PartNumber = "W165";
    w.Vendor = "Drivers Inc";
    w.FrdFile = woofer;
    w.ZmaFile = wooferZ;
    w.AcouFile = acou;
    w.Gain = 0.5;
    w.Delay = 2e-5;
    w.Diameter = 5.1;
    w.HilbertLowFreq = 20;
    w.HilbertHighFreq = 16000;
    w.ExtraText = "note";
    TDriver& tw = d.CreateDriver();
    d.SetPosition(tw, {100, 60});
    tw.DriverName = "Tweeter";
    tw.FrdFile = tweeter;
    tw.ZmaFile = tweeterZ;
    tw.Inverted = true;
    tw.HilbertPhase = true;
    tw.HilbertLowFreq = 1000;
    tw.HilbertHighFreq = 20000;
    tw.HilbertLowSlope = 12;
    tw.HilbertHighSlope = 24;

    d.Baffle.Height = 36;
    d.Baffle.Height2 = 41;
    d.Baffle.FloorOn = true;
    d.Baffle.LeftWallDist = 70.5;
    d.Baffle.RightWallModel = 2;
    d.UseGeoModel = true;

    TPeq& peq = d.CreateActiveBlock(btPeq);
    d.SetPosition(peq, {30, 80});
    peq.BiQuad[0] = TBiQuad{true, 2500.0, 2.5, -3.0, 5};
    peq.BiQuad[3] = TBiQuad{true, 60.0, 0.7, 6.0, 8};
    peq.NumSections = 4;
    peq.SampleRate = 96000;
    TPeq& op = d.CreateActiveBlock(btOpAmp);
    d.SetPosition(op, {50, 80});
    op.ScalarGain = 2.0;
    op.Inverted = true;
    TPeq& flt = d.CreateActiveBlock(btFilter);
    d.SetPosition(flt, {70, 80});
    flt.FilterShape = 3;
    flt.FilterKind = 1;
    flt.FilterOrder = 4;
    flt.TurnFreq = 2200;
    flt.AdjustableDelay = 1e-4;

    for (auto& b : d.Blocks) {
        b->ClearMembers();
        for (auto& p : d.Parts)
            if (p->SubcktIndex == 0)
                b->Parts.push_back(p.get());
        ComputeBlockBounds(*b);
    }
}

} // namespace vorn::test

/*
 * Turns a design file's text into a loaded design. The lines are parsed in memory first. Only when
 * that succeeds is the data folder beside the file prepared, the driver and surface file names
 * completed against it, the embedded data unpacked and the block member lists rebuilt.
 * OpenDesignFile reads the whole file and hands its text to ReadDesignText, which reports each
 * failure through the message sink and leaves the design incomplete.
 */
#include "DesignFile.h"

#include <filesystem>
#include <system_error>

#include "files/DesignReader.h"
#include "files/EmbeddedData.h"
#include "files/LineText.h"
#include "geometry/OffAxis.h"
#include "model/BlockEdit.h"

namespace vorn {

namespace {

/// The path made absolute, so that the data folder and the drivers' file names are full paths.
std::string AbsolutePath(const std::string& path) {
    // On error the path comes back as given; otherwise "." and ".." are resolved lexically, so
    // "/a/b/../c.dxo" becomes "/a/c.dxo".
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Completes each driver's FRD, ZMA and acoustic file names and each reflection file name against
// the data folder; it runs before unpacking, so the unpack steps receive the completed names.
void CompleteNames(Design& d, const std::string& folder) {
    for (auto& v : d.Drivers) {
        v->FrdFile = CompleteDataName(folder, v->FrdFile);
        v->ZmaFile = CompleteDataName(folder, v->ZmaFile);
        v->AcouFile = CompleteDataName(folder, v->AcouFile);
    }
    for (std::string& f : d.Baffle.ReflFile)
        f = CompleteDataName(folder, f);
}

/// Block membership from the members' SubcktIndex, in array order, then each block's bounds.
void RebuildMembership(Design& d) {
    // Member lists are cleared first so a rebuild never doubles them; an index outside the block
    // list leaves the object in no block.
    for (auto& b : d.Blocks)
        b->ClearMembers();
    const auto n = static_cast<int32_t>(d.Blocks.size());
    for (auto& p : d.Parts)
        if (p->SubcktIndex >= 0 && p->SubcktIndex < n)
            d.Blocks[p->SubcktIndex]->Parts.push_back(p.get());
    for (auto& w : d.Wires)
        if (w->SubcktIndex >= 0 && w->SubcktIndex < n)
            d.Blocks[w->SubcktIndex]->Wires.push_back(w.get());
    for (auto& g : d.Grounds)
        if (g->SubcktIndex >= 0 && g->SubcktIndex < n)
            d.Blocks[g->SubcktIndex]->Grounds.push_back(g.get());
    for (auto& t : d.Texts)
        if (t->SubcktIndex >= 0 && t->SubcktIndex < n)
            d.Blocks[t->SubcktIndex]->Texts.push_back(t.get());
    // Bounds come last, once every block's member lists are complete.
    for (auto& b : d.Blocks)
        ComputeBlockBounds(*b);
}

} // namespace

bool ReadDesignText(std::string_view text, const std::string& designPath, Design& d,
                    MessageSink& sink, const LabelMeasure& measure) {
    const std::vector<std::string_view> lines = SplitLines(text);
    DesignBlocks blocks;
    DesignReadError error;
    if (!ParseDesignLines(lines, d, blocks, sink, measure, error)) {
        sink.Show("FileOpen failed");
        sink.Show(error.Text);
        return false;
    }
    const std::string path = AbsolutePath(designPath);
    const std::string folder = DataFolderOf(path);
    if (!PrepareDataFolder(folder)) {
        sink.Show(DataFolderMessage);
        return false;
    }
    CompleteNames(d, folder);
    EnsureFreqGrid(d.FreqGrid);
    // The parser pushes each driver together with its data blocks, so blocks.Drivers[i] belongs to
    // d.Drivers[i].
    for (size_t i = 0; i < d.Drivers.size(); ++i)
        UnpackDriverData(*d.Drivers[i], blocks.Drivers[i], lines, folder, d.FreqGrid, sink);
    UnpackSurfaceData(d.Baffle, blocks.Surfaces, lines, folder, d.FreqGrid, sink);
    RebuildMembership(d);
    // Each driver's response starts as zero arrays sized to the frequency grid.
    for (auto& v : d.Drivers) {
        ApplyOffAxisAfterDesignLoad(*v, sink);
        v->ResponseRe.assign(d.FreqGrid.size(), 0.0);
        v->ResponseIm.assign(d.FreqGrid.size(), 0.0);
    }
    // The stored name is the absolute path, and the loaded design starts unmodified.
    d.DesignFileName = path;
    d.Modified = false;
    d.CircuitDirty = true;
    return true;
}

bool OpenDesignFile(Design& d, const std::string& path, MessageSink& sink,
                    const LabelMeasure& measure) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        sink.Show("FileOpen failed");
        sink.Show("Cannot read the file " + path);
        return false;
    }
    return ReadDesignText(text, path, d, sink, measure);
}

bool OpenDesignFile(Design& d, const std::string& path, MessageSink& sink) {
    return OpenDesignFile(d, path, sink, LabelMeasure{});
}

} // namespace vorn

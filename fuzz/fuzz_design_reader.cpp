// The design reader on arbitrary bytes. Every input is parsed; what the parser accepts is
// written out again and must parse again with the same objects. One input in eight also goes
// through the whole open, as a design file placed in a scratch folder (its data folder unpacked
// and the drivers loaded): whatever that refuses is refused with "FileOpen failed" or the
// data-folder message, whatever it reads is a consistent design.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "base/MessageSink.h"
#include "files/DesignFile.h"
#include "files/DesignReader.h"
#include "files/LineText.h"
#include "model/Design.h"

namespace {

const std::string& ScratchDesignPath() {
    static const std::string path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vorn-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        return tmpl + "/fuzz.dxo";
    }();
    return path;
}

template <class T> void CheckMembers(const vorn::Design& d, const T& arr) {
    for (const auto& o : arr)
        if (o->SubcktIndex < -1 || o->SubcktIndex >= static_cast<int>(d.Blocks.size()))
            std::abort();
}

void CheckDesign(const vorn::Design& d) {
    const size_t n = d.FreqGrid.size();
    for (const auto& v : d.Drivers) {
        if (v->FrdRe.size() != n || v->FrdIm.size() != n || v->ZmaAdmRe.size() != n ||
            v->ZmaAdmIm.size() != n || v->ResponseRe.size() != n || v->ResponseIm.size() != n)
            std::abort();
        if (v->FrdFile.empty() && (v->OffAxisFromFile || v->OffAxisIndex != vorn::NoOffAxisSet))
            std::abort();
    }
    CheckMembers(d, d.Parts);
    CheckMembers(d, d.Wires);
    CheckMembers(d, d.Grounds);
    CheckMembers(d, d.Texts);
    size_t members = 0;
    for (const auto& b : d.Blocks)
        members += b->Parts.size() + b->Wires.size() + b->Grounds.size() + b->Texts.size();
    size_t expected = 0;
    auto count = [&](const auto& arr) {
        for (const auto& o : arr)
            expected += o->SubcktIndex >= 0;
    };
    count(d.Parts);
    count(d.Wires);
    count(d.Grounds);
    count(d.Texts);
    if (members != expected)
        std::abort();
}

} // namespace

namespace {

/// The design's text parses again into the same number of objects of each kind.
void CheckWrittenAgain(vorn::Design& d) {
    vorn::NullSink quiet;
    std::string again;
    if (!vorn::BuildDesignText(d, again, quiet))
        return; // "save error": a driver file vanished between reading and writing
    const std::vector<std::string_view> lines = vorn::SplitLines(again);
    vorn::Design r;
    vorn::DesignBlocks blocks;
    vorn::DesignReadError error;
    if (!vorn::ParseDesignLines(lines, r, blocks, quiet, {}, error))
        std::abort();
    if (r.Parts.size() != d.Parts.size() || r.Drivers.size() != d.Drivers.size() ||
        r.Blocks.size() != d.Blocks.size() || r.Texts.size() != d.Texts.size() ||
        r.Wires.size() != d.Wires.size() || r.Grounds.size() != d.Grounds.size() ||
        r.ActiveBlocks.size() != d.ActiveBlocks.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        const std::vector<std::string_view> lines = vorn::SplitLines(text);
        vorn::Design d;
        vorn::DesignBlocks blocks;
        vorn::DesignReadError error;
        vorn::NullSink quiet;
        if (vorn::ParseDesignLines(lines, d, blocks, quiet, {}, error)) {
            if (error.Failed() || blocks.Drivers.size() != d.Drivers.size())
                std::abort();
            // Names as written are not yet inside a data folder: embedding them would read
            // whatever they name on this machine.
            for (auto& v : d.Drivers)
                v->FrdFile.clear(), v->ZmaFile.clear(), v->AcouFile.clear();
            CheckWrittenAgain(d);
        } else if (!error.Failed()) {
            std::abort();
        }
    }
    if (std::hash<std::string_view>{}(text) % 8 != 0)
        return 0;
    vorn::Design d;
    vorn::CollectingSink sink;
    if (!vorn::ReadDesignText(text, ScratchDesignPath(), d, sink)) {
        bool reported = false;
        for (const std::string& m : sink.Messages)
            reported = reported || m == "FileOpen failed" || m == vorn::DataFolderMessage;
        if (!reported)
            std::abort();
        return 0;
    }
    CheckDesign(d);
    CheckWrittenAgain(d);
    return 0;
}

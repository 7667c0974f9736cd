// The Circuit Block reader on arbitrary bytes. A block it accepts owns exactly the members it
// lists, each with the given member index; placed on a sheet and written again, it reads back
// with the same members.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/MessageSink.h"
#include "files/BlockFile.h"
#include "model/BlockEdit.h"
#include "model/Design.h"

namespace {

template <class T, class U> void CheckOwned(const T& listed, const U& owned, int index) {
    if (listed.size() != owned.size())
        std::abort();
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i] != owned[i].get() || listed[i]->SubcktIndex != index)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorn::TSubCkt b;
    std::string error;
    if (!vorn::ReadBlockText(text, b, 2, {}, 10, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    CheckOwned(b.Parts, b.OwnedParts, 2);
    CheckOwned(b.Wires, b.OwnedWires, 2);
    CheckOwned(b.Grounds, b.OwnedGrounds, 2);
    CheckOwned(b.Texts, b.OwnedTexts, 2);
    for (const vorn::TPart* p : b.Parts)
        if (p->PartType > vorn::ptInductor)
            std::abort();
    vorn::ComputeBlockBounds(b);
    vorn::Design sheet;
    const size_t parts = b.Parts.size(), wires = b.Wires.size(), grounds = b.Grounds.size(),
                 texts = b.Texts.size();
    vorn::PlaceBlock(sheet, b, -1, b.RefPoint, false, {});
    const std::string again = vorn::BlockFileText(b, sheet, b.RefPoint);
    vorn::TSubCkt r;
    if (!vorn::ReadBlockText(again, r, -1, {}, 10, &error))
        std::abort();
    if (r.Parts.size() != parts || r.Wires.size() != wires || r.Grounds.size() != grounds ||
        r.Texts.size() != texts || r.Title != b.Title || r.VarName != b.VarName)
        std::abort();
    return 0;
}

// The tolerant FRD/ZMA reader on arbitrary bytes: whatever it accepts is a table of finite
// numbers with positive frequencies (neighbours may share a frequency when a 0 Hz line stood
// between them), whatever it refuses leaves nothing behind, and the text read in small pieces
// (as a file arrives) gives the same result as read whole.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dsp/FrdZma.h"

namespace {

void CheckPieces(std::string_view text, vorn::DataReadStatus whole, const vorn::PointTable& t) {
    if (text.empty())
        return;
    const size_t piece = 1 + static_cast<unsigned char>(text[0]) % 97;
    vorn::PointTable p;
    if (vorn::ParseDataText(text, false, p, nullptr, piece) != whole || p.Freq != t.Freq ||
        p.Mag != t.Mag || p.Phase != t.Phase)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorn::PointTable t;
    const vorn::DataReadStatus st = vorn::ParseDataText(text, false, t);
    if (st != vorn::DataReadStatus::Ok) {
        if (!t.Freq.empty() || !t.Mag.empty() || !t.Phase.empty())
            std::abort();
        CheckPieces(text, st, t);
        return 0;
    }
    if (t.Mag.size() != t.size() || t.Phase.size() != t.size() || t.size() > vorn::MaxFilePoints)
        std::abort();
    for (size_t i = 0; i < t.size(); ++i) {
        if (!(t.Freq[i] > 0) || !std::isfinite(t.Freq[i]) || !std::isfinite(t.Mag[i]) ||
            !std::isfinite(t.Phase[i]))
            std::abort();
    }
    CheckPieces(text, st, t);
    return 0;
}

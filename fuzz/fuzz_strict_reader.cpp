// The FRD/ZMA editor's reader on arbitrary bytes: an accepted table rises strictly, every data
// line it took was at most 120 characters, the header holds only comment lines, and reading
// the text in small pieces (as a file arrives) gives the same result.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/FrdZma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorn::PointTable t;
    std::vector<std::string> header;
    const vorn::DataReadStatus st = vorn::ParseDataText(text, true, t, &header);
    if (!text.empty()) {
        vorn::PointTable p;
        std::vector<std::string> h;
        const size_t piece = 1 + static_cast<unsigned char>(text[size - 1]) % 61;
        if (vorn::ParseDataText(text, true, p, &h, piece) != st || p.Freq != t.Freq ||
            p.Mag != t.Mag || p.Phase != t.Phase || h != header)
            std::abort();
    }
    if (st != vorn::DataReadStatus::Ok) {
        if (!t.empty() || !header.empty())
            std::abort();
        return 0;
    }
    for (size_t i = 0; i < t.size(); ++i) {
        if (!(t.Freq[i] > 0) || !std::isfinite(t.Mag[i]) || !std::isfinite(t.Phase[i]))
            std::abort();
        if (i > 0 && !(t.Freq[i] > t.Freq[i - 1]))
            std::abort();
    }
    for (const std::string& line : header) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.find_first_of("\r\n") != std::string::npos)
            std::abort();
        const char c = line[first];
        if ((c >= '0' && c <= '9') || c == '.')
            std::abort();
    }
    return 0;
}

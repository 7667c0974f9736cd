// The Circuit Block expression evaluator on arbitrary bytes: the lines before the last define
// variables (the first six at most, with values 1 to 6), the last line is evaluated. It never
// crashes or runs away, and a failure always carries a message.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/TbcParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vorn::TbcParser p;
    for (int k = 0; k < 6; ++k) {
        const size_t nl = text.find('\n');
        if (nl == std::string_view::npos)
            break;
        if (!p.DefineVariable(text.substr(0, nl), k + 1.0) && p.LastError().empty())
            std::abort();
        text.remove_prefix(nl + 1);
    }
    double v = 0.0;
    if (!p.Evaluate(text, v) && p.LastError().empty())
        std::abort();
    p.ClearVariables();
    double pi = 0.0;
    if (!p.Evaluate("pi", pi) || pi != 3.14159265358979323846)
        std::abort();
    return 0;
}

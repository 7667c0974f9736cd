// Arbitrary bytes as an FRD and a ZMA file through the driver loaders: a driver always ends
// with finite arrays on the whole grid, loaded or default, and the derived-phase routines never
// leave anything but finite values behind.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/MessageSink.h"
#include "dsp/DerivedPhase.h"
#include "dsp/DriverLoaders.h"
#include "dsp/FrdZma.h"

namespace {

void RequireGridArrays(const vorn::DataArray& re, const vorn::DataArray& im, size_t n) {
    if (re.size() != n || im.size() != n)
        std::abort();
    for (size_t k = 0; k < n; ++k)
        if (!std::isfinite(re[k]) || !std::isfinite(im[k]))
            std::abort();
}

const std::string& ScratchFile() {
    static const std::string path =
        "/tmp/vorn-fuzz-loader-" + std::to_string(static_cast<long>(getpid())) + ".frd";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ScratchFile();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vorn::NullSink sink;
    vorn::DataArray grid;
    vorn::TDriver drv;
    vorn::LoadDriverFrd(drv, path, grid, sink);
    RequireGridArrays(drv.FrdRe, drv.FrdIm, grid.size());
    vorn::LoadDriverZma(drv, path, grid, sink);
    RequireGridArrays(drv.ZmaAdmRe, drv.ZmaAdmIm, grid.size());
    if (vorn::LoadAcousticEffect(drv, path, sink))
        RequireGridArrays(drv.AcouRe, drv.AcouIm, grid.size());

    // The transforms are slow; derive for a quarter of the inputs, with tails from the input.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    if (h % 4 == 0) {
        vorn::ResponseTails t;
        t.LowFreq = (h >> 4) % 3 == 0 ? 0.0 : static_cast<double>((h >> 6) % 2000);
        t.HighFreq = (h >> 8) % 3 == 0 ? 0.0 : static_cast<double>((h >> 10) % 200000);
        t.LowSlope = static_cast<double>((h >> 12) % 48);
        t.HighSlope = static_cast<double>((h >> 16) % 120);
        t.Invert = (h >> 20) & 1;
        t.Delay = static_cast<double>((h >> 21) % 80) - 40.0;
        vorn::LoadDriverFrdDerived(drv, path, grid, t, sink);
        RequireGridArrays(drv.FrdRe, drv.FrdIm, grid.size());
        vorn::LoadDriverZmaDerived(drv, path, grid, sink);
        RequireGridArrays(drv.ZmaAdmRe, drv.ZmaAdmIm, grid.size());
        vorn::PointTable table;
        if (vorn::ParseDataText(std::string_view(reinterpret_cast<const char*>(data), size), true,
                                table) == vorn::DataReadStatus::Ok) {
            vorn::DataArray deg;
            if (vorn::DeriveTablePhase(table.Mag, deg, table.Freq, t.Invert)) {
                if (deg.size() != table.size())
                    std::abort();
                for (double v : deg)
                    if (!(std::fabs(v) <= 180.0))
                        std::abort();
            }
        }
    }
    return 0;
}

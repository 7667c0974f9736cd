// Small helpers shared by the driver-data tests: a scratch folder and file writing.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/CpxMath.h"

namespace vorn::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("vorn-dsp-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// Writes `bytes` verbatim to a file of that name in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = (path_ / name).string();
        std::ofstream f(p, std::ios::binary);
        f << bytes;
        return p;
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Folder() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

/// Level in dB and phase in degrees of one grid point of a split complex array.
inline double LevelDb(const DataArray& re, const DataArray& im, size_t k) {
    return 20.0 * std::log10(std::hypot(re[k], im[k]));
}
inline double PhaseDeg(const DataArray& re, const DataArray& im, size_t k) {
    return std::atan2(im[k], re[k]) * DegPerRad;
}

/// Difference of two angles in degrees, folded into -180..180.
inline double AngleDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

} // namespace vorn::test

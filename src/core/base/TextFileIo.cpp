/*
 * Reads a file in 64 KiB pieces through a callback, and saves text by writing a temporary file
 * beside the target and renaming it over the target. FilePtr owns every open FILE, so each early
 * return closes it.
 */
#include "TextFileIo.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

namespace vorn {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool ForEachFileChunk(const std::string& path,
                      const std::function<bool(const char*, size_t)>& consume, uint64_t maxBytes) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || ec)
        return false;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    std::vector<char> buf(size_t{1} << 16);
    uint64_t total = 0;
    for (;;) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), f.get());
        if (n > 0) {
            total += n;
            // The piece that crosses maxBytes is never handed to consume.
            if (total > maxBytes)
                return false;
            // A callback that stops early still counts as a successful read.
            if (!consume(buf.data(), n))
                return true;
        }
        // A short read means either the end or an error; ferror is tested first so a failed read
        // is not reported as success.
        if (n < buf.size()) {
            if (std::ferror(f.get()))
                return false;
            if (std::feof(f.get()))
                return true;
        }
    }
}

bool SaveTextFileReplacing(const std::string& path, std::string_view text) {
    if (path.empty())
        return false;
    std::random_device rd;
    // The suffix is a number below 1000000 from std::random_device.
    const std::string tmp = path + ".tmp" + std::to_string(rd() % 1000000u);
    {
        FilePtr f(std::fopen(tmp.c_str(), "wb"));
        if (!f)
            return false;
        const bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size() &&
                        std::fflush(f.get()) == 0;
        // The handle is released so that fclose's own result can be checked, since closing can
        // report write errors; the deleter would discard that result.
        std::FILE* raw = f.release();
        if (std::fclose(raw) != 0 || !ok) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The rename replaces an existing path; on any failure the temporary file is removed.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace vorn

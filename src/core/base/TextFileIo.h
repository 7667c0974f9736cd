// Plain file reading in pieces and file saving that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorn {

/// Largest file the readers accept (1 GiB); nothing the program reads comes near it.
inline constexpr uint64_t MaxReadFileBytes = uint64_t{1} << 30;

/// Hands a regular file to `consume` in pieces of up to 64 KiB, in order, until the end or until
/// `consume` returns false. Returns false when the path is not a regular file, cannot be opened
/// or read (also when it vanishes while being read) or is longer than `maxBytes`.
bool ForEachFileChunk(const std::string& path,
                      const std::function<bool(const char*, size_t)>& consume,
                      uint64_t maxBytes = MaxReadFileBytes);

/// Writes `text` to a temporary file beside `path` and renames it over `path`, so an existing
/// file is replaced only by a complete new one. False (and `path` untouched) on any failure.
bool SaveTextFileReplacing(const std::string& path, std::string_view text);

} // namespace vorn

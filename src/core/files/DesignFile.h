// Design files (".dxo"): saving a design with its driver data embedded, and opening one into a
// fresh design, its data folder unpacked and every driver loaded.
#pragma once

#include <string>
#include <string_view>

#include "base/MessageSink.h"
#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// The text of a design file, CR LF separated, with the drivers' data files embedded. False
/// (after "save error") when a driver's FRD file exists but no FRD file could be found for it.
/// Clears every driver's FrdFolderFlag when it succeeds.
bool BuildDesignText(Design& d, std::string& text, MessageSink& sink);

/// Saves the design to `path`: the text is written to a temporary file beside it that then
/// replaces `path`, so a failed save leaves an existing file as it was. On success
/// DesignFileName becomes `path` and Modified is cleared; any failure shows "File Save failed!"
/// and returns false.
bool SaveDesignFile(Design& d, const std::string& path, MessageSink& sink);

/// Opens the design file at `path` into `d`, which should be freshly made. The whole file is
/// read and checked before anything on disk changes; then the design's data folder is
/// prepared, the embedded data unpacked into it and the drivers loaded. Label bounds are
/// measured with `measure` (a fixed-width estimate when empty). False on any failure, after
/// "FileOpen failed" (the file cannot be read or lacks a line it needs) or the data-folder
/// message; `d` is then incomplete and should be dropped.
bool OpenDesignFile(Design& d, const std::string& path, MessageSink& sink,
                    const LabelMeasure& measure);
bool OpenDesignFile(Design& d, const std::string& path, MessageSink& sink);

/// As OpenDesignFile, with the file's text given; `designPath` places the data folder.
bool ReadDesignText(std::string_view text, const std::string& designPath, Design& d,
                    MessageSink& sink, const LabelMeasure& measure = {});

/// The data-folder message of Open.
inline constexpr const char* DataFolderMessage =
    "      Unable to create support directory.\nDesign files must be on writable drive or media";

} // namespace vorn

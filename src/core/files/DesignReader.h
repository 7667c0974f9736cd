// Reading the lines of a design file into a design, without touching the disk: the objects go
// into the design, the driver and surface data blocks are noted for unpacking afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/MessageSink.h"
#include "files/EmbeddedData.h"
#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// Records a section may hold; a larger count is refused (no design comes near it).
inline constexpr int MaxSectionRecords = 1000000;
/// Drivers a design may hold; each carries several grid-long arrays once loaded.
inline constexpr int MaxDesignDrivers = 10000;

/// The data blocks of a design file, by driver index and surface.
struct DesignBlocks {
    std::vector<DriverBlocks> Drivers;
    SurfaceBlocks Surfaces;
};

/// Why a design file was refused; empty when it was read.
struct DesignReadError {
    std::string Text;
    bool Failed() const { return !Text.empty(); }
};

/// Reads every section into `d` (which should be fresh) and notes the data blocks. File names
/// of drivers and surfaces are left as written (completed later). Invalid codes in active
/// blocks show "dxo file read error" and reading goes on; a line the file lacks, an impossible
/// record length or count fails with `error` set. Label bounds use `measure`.
bool ParseDesignLines(const std::vector<std::string_view>& lines, Design& d, DesignBlocks& blocks,
                      MessageSink& sink, const LabelMeasure& measure, DesignReadError& error);

} // namespace vorn

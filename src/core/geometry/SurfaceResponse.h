// The boundary-surface response files of the geometric model (floor, ceiling, left and right
// wall; the back wall's name is kept but never used).
#pragma once

#include <cstddef>
#include <string>

#include "base/CpxMath.h"
#include "base/MessageSink.h"
#include "model/Baffle.h"

namespace vorn {

/// Loads an FRD file as the response of `surface` (an SurfaceIndex) onto `grid` (created when
/// missing), extended below its first point. On success the surface gets the file's full path
/// and the response. On failure "File Load error: " + path is shown (after the reader's own
/// message when the reader refused the file) and the surface is left without a response:
/// name cleared, arrays emptied.
bool LoadSurfaceResponse(TBaffle& baffle, int surface, const std::string& path, DataArray& grid,
                         MessageSink& sink);

/// Leaves `surface` without a response file.
void ClearSurfaceResponse(TBaffle& baffle, int surface);

/// True when `surface` has a file name and a response of `gridLength` points.
bool SurfaceHasResponse(const TBaffle& baffle, int surface, size_t gridLength);

} // namespace vorn

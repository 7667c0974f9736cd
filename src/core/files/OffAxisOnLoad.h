// The off-axis FRD sets of the drivers of a design that was just read.
#pragma once

#include "base/MessageSink.h"
#include "model/Design.h"

namespace vorn {

/// For every driver: without an FRD file, OffAxisIndex -42 and OffAxisFromFile false; with one,
/// OffAxisIndex names the driver's off-axis set (found without rescanning a known set) and
/// OffAxisFromFile is cleared when the set has no off-axis data.
void AssignOffAxisSetsOnLoad(Design& d, MessageSink& sink);

} // namespace vorn

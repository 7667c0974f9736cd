// Which drivers, passive parts and active blocks a delete command frees, so that whoever shows
// them (graph curves) can let go of them before they are gone.
#pragma once

#include <vector>

#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// The objects DeleteObject(d, ref) frees: a driver, a part or an active block, or every member
/// part of a Circuit Block. Empty for the other kinds and for a bad reference.
std::vector<const void*> ObjectsFreedByDelete(const Design& d, const ObjectRef& ref);

/// The objects DeleteSelected(d) frees: every selected driver, part and active block.
std::vector<const void*> ObjectsFreedBySelectionDelete(const Design& d);

/// Every driver, part and active block of the design (the sheet is cleared).
std::vector<const void*> AllCurveObjects(const Design& d);

} // namespace vorn

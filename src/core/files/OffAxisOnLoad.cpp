/*
 * For each driver of a freshly read design that has no FRD file, sets OffAxisIndex to NoOffAxisSet
 * and clears OffAxisFromFile.
 */
#include "OffAxisOnLoad.h"

namespace vorn {

void AssignOffAxisSetsOnLoad(Design& d, MessageSink&) {
    for (auto& v : d.Drivers) {
        if (v->FrdFile.empty()) {
            v->OffAxisIndex = NoOffAxisSet;
            v->OffAxisFromFile = false;
        }
    }
}

} // namespace vorn

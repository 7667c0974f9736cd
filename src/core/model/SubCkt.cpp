/*
 * Empties both the referring pointer lists and the owned lists; clearing the owned lists destroys
 * their copies.
 */
#include "SubCkt.h"

namespace vorn {

void TSubCkt::ClearMembers() {
    Parts.clear();
    Wires.clear();
    Grounds.clear();
    Texts.clear();
    Drivers.clear();
    ActiveBlocks.clear();
    OwnedParts.clear();
    OwnedWires.clear();
    OwnedGrounds.clear();
    OwnedTexts.clear();
    OwnedDrivers.clear();
    OwnedActiveBlocks.clear();
}

} // namespace vorn

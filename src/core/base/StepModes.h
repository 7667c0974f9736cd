// Step modes of the value spinners, stored by ordinal in parts, blocks and files.
#pragma once

#include <cstdint>

namespace vorn {

/// Step modes of a general value spinner.
enum StepModeT : uint8_t {
    smIntRound = 0,
    sm125 = 1,
    sm12345 = 2,
    smLog = 3,
    smReal = 4,
    smFine = 5,
};

/// Step modes of a part-value spinner: percentage steps, short/open toggles, catalogue values.
enum StepModeTm : uint8_t {
    smmPC1 = 0,
    smmPC2 = 1,
    smmPC5 = 2,
    smmPC10 = 3,
    smmPC20 = 4,
    smmPCshort = 5,
    smmPCopen = 6,
    smmCatalog = 7,
};

} // namespace vorn

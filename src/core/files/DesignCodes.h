// The numbers the design file uses for an active block's filter shape and biquad section types,
// which differ from the values the blocks hold.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

/// Section-type byte of each file code 0..7.
inline constexpr std::array<uint8_t, 8> SectionTypeOfFileCode = {5, 6, 7, 9, 10, 0, 1, 8};

/// File code of a section-type byte; a byte without a code (2, 3, 4 or unknown) is written as 0.
inline int SectionTypeFileCode(uint8_t sectionType) {
    for (int c = 0; c < static_cast<int>(SectionTypeOfFileCode.size()); ++c)
        if (SectionTypeOfFileCode[c] == sectionType)
            return c;
    return 0;
}

/// Filter shape of each file code 0..2.
inline constexpr std::array<uint8_t, 3> FilterShapeOfFileCode = {0, 2, 3};

/// File code of a filter shape; a shape without a code is written as 0.
inline int FilterShapeFileCode(uint8_t shape) {
    for (int c = 0; c < static_cast<int>(FilterShapeOfFileCode.size()); ++c)
        if (FilterShapeOfFileCode[c] == shape)
            return c;
    return 0;
}

} // namespace vorn

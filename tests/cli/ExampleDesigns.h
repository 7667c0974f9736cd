// The bundled example designs, built in code: a two-way and a three-way passive crossover, a
// two-way whose tweeter level is a Circuit Block, and an active two-way. The test beside it
// writes them into examples/ (VORN_WRITE_EXAMPLES=1) or checks that the files there are what
// these builders give.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Design.h"

namespace vorn::test {

/// One example: its file name in examples/ and how it is built, its drivers' files taken from
/// `dataDir` (a folder holding copies of examples/data).
struct ExampleDesign {
    std::string FileName;
    std::function<void(Design&, const std::string& dataDir)> Build;
};

/// Every example design, in a fixed order.
const std::vector<ExampleDesign>& ExampleDesigns();

/// The Circuit Block of the block example: a tweeter level control (L-pad) whose two resistors
/// follow the attenuation in dB and the load impedance. `header` receives title, variables and
/// expressions; `sheet` the two resistors, wires and ground around (0, 0).
void BuildLPadBlock(TSubCkt& header, Design& sheet);

/// File name of the L-pad block in examples/.
inline const char* LPadBlockFile = "LPad.vcb";

} // namespace vorn::test

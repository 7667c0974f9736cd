// Icons of the tool-bar buttons, drawn in code in the sheet's style.
#pragma once

#include <QIcon>

#include <cstdint>

namespace vorn {

/// Icon for the tool of an object kind (okResistor ... okActive); `blockType` chooses the active
/// block's icon (PEQ, op-amp, filter).
QIcon ToolIcon(int kind, uint8_t blockType = 0);

} // namespace vorn

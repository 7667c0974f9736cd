// A group of objects: a Circuit Block on the sheet, or the copy buffer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Driver.h"
#include "model/Geometry.h"
#include "model/Part.h"
#include "model/Peq.h"
#include "model/StepModes.h"
#include "model/Wire.h"

namespace vorn {

/// Number of variable slots: 0 and 1 intermediate, 2 to 4 user variables, 5 spare.
inline constexpr int NumBlockVars = 6;

struct TSubCkt {
    std::string Title;
    std::array<std::string, 2> Expression;       ///< define intermediate variables 0 and 1
    std::array<std::string, NumBlockVars> VarName;
    std::array<std::string, NumBlockVars> VarHint;
    std::array<double, NumBlockVars> VarValue{};
    std::array<uint8_t, NumBlockVars> VarStepMode{}; ///< ordinals of StepModeT
    bool NeedsEval = false;
    bool Selected = false;
    TPoint RefPoint;
    TRect Bounds;

    // Members. A Circuit Block refers to objects that the design owns (first four lists);
    // the copy buffer owns the copies in `Owned*` and lists them here as well.
    std::vector<TPart*> Parts;
    std::vector<TWire*> Wires;
    std::vector<TGround*> Grounds;
    std::vector<TStext*> Texts;
    std::vector<TDriver*> Drivers;
    std::vector<TPeq*> ActiveBlocks;

    std::vector<std::unique_ptr<TPart>> OwnedParts;
    std::vector<std::unique_ptr<TWire>> OwnedWires;
    std::vector<std::unique_ptr<TGround>> OwnedGrounds;
    std::vector<std::unique_ptr<TStext>> OwnedTexts;
    std::vector<std::unique_ptr<TDriver>> OwnedDrivers;
    std::vector<std::unique_ptr<TPeq>> OwnedActiveBlocks;

    /// Empties every member list and frees owned copies.
    void ClearMembers();
    bool HasMembers() const {
        return !Parts.empty() || !Wires.empty() || !Grounds.empty() || !Texts.empty() ||
               !Drivers.empty() || !ActiveBlocks.empty();
    }
};

} // namespace vorn

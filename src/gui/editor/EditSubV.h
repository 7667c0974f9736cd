// "Tune Circuit Block": spinners for the user variables of one Circuit Block, each labelled with
// its hint; a variable without a hint is not offered.
#pragma once

#include <array>

#include "editor/TuningDialogBase.h"

class QLabel;

namespace vorn {

struct TSubCkt;
class TEditRealSpin;

class TEditSubVform : public TuningDialogBase {
    Q_OBJECT
public:
    /// First and last user variable slot of a block.
    static constexpr int FirstUserVar = 2, LastUserVar = 4;
    static constexpr double MinVarValue = 0.0;
    static constexpr double MaxVarValue = 100000.0;
    /// Factor of the logarithmic step until the user picks another: 2^(1/32), a thirty-second
    /// of an octave per step.
    static constexpr double DefaultVarMult = 1.02189715;

    explicit TEditSubVform(TuningHost& host, QWidget* parent = nullptr);

    /// Shows the variables of a block of the design that have a hint. Returns false,
    /// showing nothing (and closing the dialog if it was showing), when none has one.
    bool Open(TSubCkt& block);
    /// The block being tuned, or nullptr when none is (or it has left the design).
    TSubCkt* Block() const;

    QLabel* stTitle;
    QLabel* stV2;
    QLabel* stV3;
    QLabel* stV4;
    TEditRealSpin* ersV2;
    TEditRealSpin* ersV3;
    TEditRealSpin* ersV4;

private:
    TEditRealSpin* createVarSpinner(bool engUnits);
    void buildLayout();
    /// Spinner and label of user variable slot k (2 to 4).
    TEditRealSpin* Spinner(int k) const;
    QLabel* HintLabel(int k) const;

    void VarValChange(int k, double value);
    /// Step modes of the offered spinners back into the block.
    void StoreStepModes(TSubCkt& b);

    TSubCkt* block_ = nullptr;
};

} // namespace vorn

// "Op Amp Setup": open-loop DC gain and corner frequency of an op-amp block. Every change is
// written into the block, its response recomputed and the circuit recalculated.
#pragma once

#include "editor/TuningDialogBase.h"

class QLabel;

namespace vorn {

struct TPeq;
class TEditRealSpin;

class TEditOpAmp : public TuningDialogBase {
    Q_OBJECT
public:
    // Limits of the controls: dB and Hz.
    static constexpr double MinGainDb = 0.0, MaxGainDb = 200.0, DefaultGainDb = 100.0;
    static constexpr double MinCorner = 0.1, MaxCorner = 40000.0, DefaultCorner = 50.0;

    explicit TEditOpAmp(TuningHost& host, QWidget* parent = nullptr);

    /// Shows the dialog for an op-amp block of the design (one of design().ActiveBlocks).
    void Open(TPeq& block);
    /// The block being tuned, or nullptr when none is (or it has left the design).
    TPeq* Block() const;

    QLabel* stRef;
    /// Open-loop DC gain in dB (stored linear in ScalarGain).
    TEditRealSpin* ersGain;
    /// Open-loop corner frequency in Hz (TurnFreq).
    TEditRealSpin* ersOLF;

private:
    void buildLayout();
    /// Writes both values into the block, recomputes its response and recalculates.
    void Changed();

    TPeq* block_ = nullptr;
};

} // namespace vorn

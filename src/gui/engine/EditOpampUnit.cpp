/*
 * Builds the op-amp dialog's two spinners, fills them from a block in Open, and writes them back
 * in Changed whenever either spinner fires. Block() checks the stored pointer against the design's
 * active blocks on every use. If the block is removed while the dialog is open, Changed hides the
 * dialog instead of writing into that block.
 */
#include "EditOpampUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/EditRealSpin.h"
#include "editor/TuningHost.h"
#include "dsp/FrdZma.h"
#include "engine/AnFilter.h"
#include "engine/SpinnerLimits.h"
#include "model/Design.h"

namespace vorn {

namespace {
// The gain spinner steps linearly by whole dB. The corner spinner instead steps logarithmically
// from MinCorner.
constexpr double GainDbStep = 1.0;
} // namespace

TEditOpAmp::TEditOpAmp(TuningHost& host, QWidget* parent) : TuningDialogBase(host, parent) {
    setWindowTitle(QStringLiteral("Op Amp Setup"));
    stRef = new QLabel(this);
    QFont bold = stRef->font();
    bold.setBold(true);
    stRef->setFont(bold);

    ersGain = new TEditRealSpin(this);
    ersGain->SetMinValue(MinGainDb);
    ersGain->SetMaxValue(MaxGainDb);
    ersGain->SetUnits(QStringLiteral("dB"));
    ersGain->SetEngUnits(false);
    ersGain->SetDefNumChars(5);
    ersGain->SetStepMode(smReal);
    ersGain->SetRealInc(GainDbStep);
    ersGain->SetRealValue(DefaultGainDb);
    ersGain->setMinimumWidth(120);

    ersOLF = new TEditRealSpin(this);
    ersOLF->SetMinValue(MinCorner);
    ersOLF->SetMaxValue(MaxCorner);
    ersOLF->SetUnits(QStringLiteral("Hz"));
    ersOLF->SetDefNumChars(5);
    ersOLF->SetStepMode(smLog);
    ersOLF->SetMinMag(MinCorner);
    ersOLF->SetRealValue(DefaultCorner);
    ersOLF->setMinimumWidth(120);

    for (TEditRealSpin* s : {ersGain, ersOLF})
        connect(s, &TEditRealSpin::OnValChange, this, &TEditOpAmp::Changed);
    btnClose = createCloseButton();
    buildLayout();
    WatchChildren();
}

void TEditOpAmp::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(stRef, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Open loop DC gain"), this), 1, 0);
    grid->addWidget(ersGain, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Open loop corner frequency"), this), 2, 0);
    grid->addWidget(ersOLF, 2, 1);
    grid->addWidget(btnClose, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

TPeq* TEditOpAmp::Block() const {
    if (!block_)
        return nullptr;
    return IndexOf(host_.design().ActiveBlocks, block_) >= 0 ? block_ : nullptr;
}

void TEditOpAmp::Open(TPeq& block) {
    // Switching to another block while the dialog is showing first closes the session on the old
    // block. Reopening the same block skips Closing.
    if (Showing() && block_ != &block)
        Closing();
    block_ = &block;
    stRef->setText(QStringLiteral("A%1").arg(IndexOf(design().ActiveBlocks, &block)));
    // The stored gain is linear and is shown in dB, clamped to 0..200, so an out-of-range stored
    // value never reaches the spinner.
    ShowLimited(ersGain, LinearToDb(block.ScalarGain));
    ShowLimited(ersOLF, block.TurnFreq);
    adjustSize();
    ShowTuning();
}

void TEditOpAmp::Changed() {
    TPeq* b = Block();
    if (!b) {
        hide();
        return;
    }
    // Converted back to linear from the limited value, so the gain written is at most 200 dB
    // whatever the spinner holds.
    b->ScalarGain = DbToLinear(LimitedValue(ersGain));
    b->TurnFreq = LimitedValue(ersOLF);
    // The response is recomputed on the design's frequency grid before ValueWritten, so anything
    // ValueWritten sets off already sees the new values.
    ComputeActiveResponse(*b, design().FreqGrid);
    ValueWritten();
}

} // namespace vorn

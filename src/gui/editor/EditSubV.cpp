/*
 * Runs the non-modal tuning dialog for the user variables 2 to 4 of one Circuit Block. Open fills
 * one spinner and hint label per slot and hides each slot without a hint. Each change to a
 * spinner's value or step mode is written straight back into the block. Every write goes through
 * Block(), which checks that the remembered block is still in the design's Blocks, so a block
 * removed after Open is never written to. A value change marks the block for evaluation and
 * reports to the tuning base through ValueWritten.
 */
#include "EditSubV.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "controls/EditRealSpin.h"
#include "editor/TuningHost.h"
#include "model/Design.h"

namespace vorn {

namespace {
/// Smallest magnitude a variable steps to from 0 (and drops to 0 below).
constexpr double VarMinMag = 0.5;
constexpr int VarDigits = 8;

// A stored step-mode byte beyond smFine falls back to the logarithmic mode, so the spinner is
// never given a value outside the enum's range.
StepModeT ValidStepModeT(uint8_t mode) {
    return mode <= smFine ? static_cast<StepModeT>(mode) : smLog;
}
} // namespace

TEditSubVform::TEditSubVform(TuningHost& host, QWidget* parent) : TuningDialogBase(host, parent) {
    setWindowTitle(QStringLiteral("Tune Circuit Block"));
    stTitle = new QLabel(this);
    QFont bold = stTitle->font();
    bold.setBold(true);
    stTitle->setFont(bold);
    stV2 = new QLabel(this);
    stV3 = new QLabel(this);
    stV4 = new QLabel(this);
    ersV2 = createVarSpinner(true);
    ersV3 = createVarSpinner(false);
    ersV4 = createVarSpinner(false);
    btnClose = createCloseButton();
    buildLayout();
    WatchChildren();
}

TEditRealSpin* TEditSubVform::createVarSpinner(bool engUnits) {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(MinVarValue);
    s->SetMaxValue(MaxVarValue);
    s->SetStepMode(smLog);
    s->SetRealMult(DefaultVarMult);
    s->SetMinMag(VarMinMag);
    s->SetDefNumChars(VarDigits);
    s->SetEngUnits(engUnits);
    s->SetShowUnits(false);
    s->SetRealValue(10);
    s->setMinimumWidth(130);
    // One lambda serves all three spinners. It finds the slot by comparing the sender with each
    // slot's spinner, so no slot number has to be captured.
    connect(s, &TEditRealSpin::OnValChange, this, [this](TEditRealSpin* sender, double v) {
        for (int k = FirstUserVar; k <= LastUserVar; ++k)
            if (Spinner(k) == sender)
                VarValChange(k, v);
    });
    // A step-mode change saves the modes of the offered spinners and marks the design modified. It
    // does not set NeedsEval, because no value has changed.
    connect(s, &TEditRealSpin::OnStepChange, this, [this](TEditRealSpin*) {
        if (TSubCkt* b = Block()) {
            StoreStepModes(*b);
            design().Modified = true;
        }
    });
    return s;
}

void TEditSubVform::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(stTitle, 0, 0, 1, 2);
    for (int k = FirstUserVar; k <= LastUserVar; ++k) {
        // Slot k goes to grid row k-1, so slots 2 to 4 fill rows 1 to 3 below the title in row 0.
        // The close button is then placed in row 4.
        grid->addWidget(HintLabel(k), k - 1, 0);
        grid->addWidget(Spinner(k), k - 1, 1);
    }
    grid->addWidget(btnClose, 4, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(320);
}

TEditRealSpin* TEditSubVform::Spinner(int k) const {
    // Any k other than 2 or 3 yields the slot-4 spinner, so callers keep k within
    // FirstUserVar..LastUserVar.
    return k == 2 ? ersV2 : k == 3 ? ersV3 : ersV4;
}

QLabel* TEditSubVform::HintLabel(int k) const {
    return k == 2 ? stV2 : k == 3 ? stV3 : stV4;
}

TSubCkt* TEditSubVform::Block() const {
    if (!block_)
        return nullptr;
    // A pointer kept from Open is used only while the design still lists it; after the block is
    // removed this returns nullptr.
    return IndexOf(host_.design().Blocks, block_) >= 0 ? block_ : nullptr;
}

bool TEditSubVform::Open(TSubCkt& block) {
    // Switching to another block while the dialog shows first ends the old tuning, before block_
    // is pointed at the new block.
    if (Showing() && block_ != &block)
        Closing();
    block_ = &block;
    stTitle->setText(QString::fromStdString(block.Title));
    int shown = 0;
    for (int k = FirstUserVar; k <= LastUserVar; ++k) {
        const bool offered = !block.VarHint[k].empty();
        TEditRealSpin* s = Spinner(k);
        HintLabel(k)->setText(QString::fromStdString(block.VarHint[k]));
        HintLabel(k)->setVisible(offered);
        s->setVisible(offered);
        s->SetStepMode(ValidStepModeT(block.VarStepMode[k]));
        s->SetRealValue(block.VarValue[k]);
        shown += offered ? 1 : 0;
    }
    // With no hinted variable, block_ is cleared, so a later spinner signal finds no block and
    // writes nothing.
    if (shown == 0) {
        block_ = nullptr;
        if (isVisible())
            CloseFromDialog();
        return false;
    }
    adjustSize();
    ShowTuning();
    return true;
}

void TEditSubVform::StoreStepModes(TSubCkt& b) {
    for (int k = FirstUserVar; k <= LastUserVar; ++k)
        if (Spinner(k)->isVisibleTo(this))
            b.VarStepMode[k] = Spinner(k)->StepMode();
}

void TEditSubVform::VarValChange(int k, double value) {
    TSubCkt* b = Block();
    if (!b) {
        // The block has left the design, so the dialog hides instead of writing into a freed
        // object.
        hide();
        return;
    }
    // The other spinners show the block's own values; the changed one is the only new value.
    b->VarValue[k] = std::clamp(value, MinVarValue, MaxVarValue);
    StoreStepModes(*b);
    b->NeedsEval = true;
    ValueWritten();
}

} // namespace vorn

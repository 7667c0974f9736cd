/*
 * Builds the PEQ tuning dialog, with one group box per biquad section plus controls for block
 * gain, delay, section count and sample rate. Open records the block, and Fill copies its fields
 * into the controls while filling_ makes every control handler return early. Each user change
 * reaches Changed, which checks that the block is still in the design and writes all controls back
 * through StoreInto. It then recomputes the response, mirrors back any bypass the computation
 * switched on, and reports through ValueWritten. ApplyVisibility reruns after these steps so the
 * shown sections and rows follow the count, type and bypass state. Export computes coefficients on
 * a copy and passes the text to the shared export window.
 */
#include "BiQuadControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "controls/EditRealSpin.h"
#include "editor/TuningHost.h"
#include "dsp/FrdZma.h"
#include "engine/BQExports.h"
#include "engine/BiQuads.h"
#include "engine/SpinnerLimits.h"
#include "model/Design.h"

namespace vorn {

namespace {

// Pairs the text of a type-list item with the section-type byte it stands for.
struct SectionItem {
    const char* Text;
    uint8_t Type;
};

/// The type lists' items in their order, with the section-type byte each one stands for.
constexpr std::array<SectionItem, 8> SectionItems{{
    {"PEQ", stPeaking},
    {"High Shelf", stHighShelf},
    {"Low Shelf", stLowShelf},
    {"LP 1pole", stLowPass1},
    {"HP 1pole", stHighPass1},
    {"LP 2pole", stLowPass2},
    {"HP 2pole", stHighPass2},
    {"All-pass", stAllPass},
}};

// One-pole low and high pass sections have no Q; every other type shows the Q row.
bool UsesQ(uint8_t type) {
    return type != stLowPass1 && type != stHighPass1;
}

// Only peaking and the two shelf types take a section gain; the other types hide the dB row.
bool UsesGain(uint8_t type) {
    return type == stPeaking || type == stLowShelf || type == stHighShelf;
}

/// Step factor of the frequency and Q spinners: a twelfth of an octave.
constexpr double LogStep = 1.0594630943593;
constexpr double SectionDbStep = 0.5;
constexpr double GainDbStep = 0.5;

} // namespace

TBQForm::TBQForm(TuningHost& host, TBQExportForm& exportForm, QWidget* parent)
    : TuningDialogBase(host, parent), exportForm_(exportForm) {
    setWindowTitle(QStringLiteral("PEQ element Tuning"));
    stRef = new QLabel(this);
    QFont bold = stRef->font();
    bold.setBold(true);
    stRef->setFont(bold);
    // createSection also fills cob, cbBypass, the three spinners and sectionForms_ at index n, so
    // all of these exist before buildLayout and ApplyVisibility run.
    for (int n = 0; n < MaxBiQuads; ++n)
        gbSection[n] = createSection(n);

    // The gain is edited in dB. StoreInto converts it with DbToLinear before writing ScalarGain.
    ersGain = createSpinner(MinGainDb, MaxGainDb, QStringLiteral("dB"), false);
    ersGain->SetStepMode(smReal);
    ersGain->SetRealInc(GainDbStep);
    ersGain->SetRealValue(0);
    ersDelay = createSpinner(MinDelay, MaxDelay, QStringLiteral("s"), true);
    ersDelay->SetStepMode(smReal);
    ersDelay->SetRealInc(DelayStep);
    ersDelay->SetRealValue(0);
    ersDelay->setToolTip(QStringLiteral("User adjustable delay of this block"));
    // The inherent delay spinner gets a range and step but is disabled here and hidden after
    // layout, so the user never edits it.
    ersDelayInh = createSpinner(MinInherentDelay, MaxInherentDelay, QStringLiteral("s"), true);
    ersDelayInh->SetStepMode(smReal);
    ersDelayInh->SetRealInc(DelayStep);
    ersDelayInh->SetRealValue(MinInherentDelay);
    ersDelayInh->setToolTip(QStringLiteral("This is the minimum delay of the DSP hardware"));
    ersDelayInh->setEnabled(false);

    seNumSections = new QSpinBox(this);
    seNumSections->setRange(1, MaxBiQuads);
    // Starts at the maximum count. Fill replaces it with the block's NumSections.
    seNumSections->setValue(MaxBiQuads);
    // Visibility is reapplied before Changed, so the shown sections match the new count before the
    // block is written.
    connect(seNumSections, &QSpinBox::valueChanged, this, [this] {
        if (filling_)
            return;
        ApplyVisibility();
        Changed();
    });

    ddboxSR = new QComboBox(this);
    // Item i stands for SampleRates[i]; for example 96000 shows as "DSP rate=96 ksps".
    // ItemOfSampleRate and StoreInto rely on this order.
    for (const int32_t rate : SampleRates)
        ddboxSR->addItem(QStringLiteral("DSP rate=%1 ksps").arg(rate / 1000));
    // Connected straight to Changed, which itself returns while filling_ is set.
    connect(ddboxSR, &QComboBox::currentIndexChanged, this, &TBQForm::Changed);

    cobDspModel = new QComboBox(this);
    cobDspModel->setEnabled(false);

    cbGainInSection1 = new QCheckBox(QStringLiteral("include overall gain in Section 1"), this);
    cbGainInSection1->setChecked(false);

    btnExport = new QPushButton(QStringLiteral("View/Export BiQuads"), this);
    btnExport->setAutoDefault(false);
    btnExport->setToolTip(
        QStringLiteral("Show the biquad coefficients as text, to load into a MiniDSP board"));
    connect(btnExport, &QPushButton::clicked, this, &TBQForm::btnExportClick);
    btnClose = createCloseButton();

    buildLayout();
    // Hidden after the layout took them in.
    ersDelayInh->setVisible(false);
    cbGainInSection1->setVisible(false);
    // Runs before any block is set, so Block() is null here and a section list with no current
    // item falls back to stPeaking.
    ApplyVisibility();
    WatchChildren();
}

TEditRealSpin* TBQForm::createSpinner(double lo, double hi, const QString& units,
                                      bool engUnits) {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetUnits(units);
    // Units are shown only when given; the Q spinner passes none and shows a bare number.
    s->SetShowUnits(!units.isEmpty());
    s->SetEngUnits(engUnits);
    s->SetDefNumChars(5);
    s->setMinimumWidth(110);
    // Every spinner built here reports its changes straight to Changed.
    connect(s, &TEditRealSpin::OnValChange, this, &TBQForm::Changed);
    return s;
}

QGroupBox* TBQForm::createSection(int n) {
    auto* box = new QGroupBox(QStringLiteral("Section %1").arg(n + 1), this);

    cob[n] = new QComboBox(box);
    for (const SectionItem& item : SectionItems)
        cob[n]->addItem(QString::fromLatin1(item.Text));
    // A type change reruns ApplyVisibility first, so the Q and dB rows match the new type before
    // the block is written.
    connect(cob[n], &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        ApplyVisibility();
        Changed();
    });
    cbBypass[n] = new QCheckBox(QStringLiteral("bypass"), box);
    connect(cbBypass[n], &QCheckBox::toggled, this, [this] {
        if (filling_)
            return;
        ApplyVisibility();
        Changed();
    });

    ersF[n] = createSpinner(MinFreq, MaxFreq, QStringLiteral("Hz"), true);
    ersF[n]->SetStepMode(smLog);
    // With LogStep as the step factor, twelve steps take 1000 Hz to 2000 Hz.
    ersF[n]->SetRealMult(LogStep);
    ersF[n]->SetMinMag(MinFreq);
    ersF[n]->SetRealValue(DefaultFreq);
    ersQ[n] = createSpinner(MinQ, MaxQ, QString(), false);
    ersQ[n]->SetStepMode(smLog);
    ersQ[n]->SetRealMult(LogStep);
    ersQ[n]->SetMinMag(MinQ);
    ersQ[n]->SetRealValue(DefaultQ);
    ersdB[n] = createSpinner(MinSectionDb, MaxSectionDb, QStringLiteral("dB"), false);
    ersdB[n]->SetStepMode(smReal);
    ersdB[n]->SetRealInc(SectionDbStep);
    ersdB[n]->SetRealValue(0);

    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(cob[n], 1);
    top->addWidget(cbBypass[n]);
    v->addLayout(top);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->addRow(QStringLiteral("F"), ersF[n]);
    form->addRow(QStringLiteral("Q"), ersQ[n]);
    form->addRow(QStringLiteral("dB"), ersdB[n]);
    v->addLayout(form);
    // The form is kept so ApplyVisibility can hide single rows of the section with setRowVisible.
    sectionForms_[n] = form;
    return box;
}

void TBQForm::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);

    auto* block = new QGridLayout;
    block->setVerticalSpacing(3);
    block->addWidget(stRef, 0, 0);
    block->addWidget(ddboxSR, 0, 1);
    block->addWidget(new QLabel(QStringLiteral("number of sections"), this), 0, 2,
                     Qt::AlignRight);
    block->addWidget(seNumSections, 0, 3);
    block->addWidget(new QLabel(QStringLiteral("DSP model"), this), 0, 4, Qt::AlignRight);
    block->addWidget(cobDspModel, 0, 5);
    block->addWidget(new QLabel(QStringLiteral("Gain"), this), 1, 0, Qt::AlignRight);
    block->addWidget(ersGain, 1, 1);
    block->addWidget(new QLabel(QStringLiteral("Delay"), this), 1, 2, Qt::AlignRight);
    block->addWidget(ersDelay, 1, 3);
    block->addWidget(ersDelayInh, 1, 4);
    block->addWidget(btnExport, 1, 5);
    block->addWidget(cbGainInSection1, 2, 0, 1, 3);
    outer->addLayout(block);

    // Sections in two rows of five.
    auto* sections = new QGridLayout;
    sections->setSpacing(4);
    for (int n = 0; n < MaxBiQuads; ++n)
        sections->addWidget(gbSection[n], n / 5, n % 5, Qt::AlignTop);
    outer->addLayout(sections);
    outer->addWidget(btnClose, 0, Qt::AlignRight);
}

// An index outside the list, including -1 for "no item", maps to stPeaking.
uint8_t TBQForm::SectionTypeOfItem(int item) {
    return item >= 0 && item < static_cast<int>(SectionItems.size()) ? SectionItems[item].Type
                                                                      : uint8_t{stPeaking};
}

// Returns -1 for a byte that no item stands for. Setting -1 as the current index leaves the list
// empty, and ApplyVisibility and StoreInto then keep the block's own byte.
int TBQForm::ItemOfSectionType(uint8_t type) {
    for (size_t i = 0; i < SectionItems.size(); ++i)
        if (SectionItems[i].Type == type)
            return static_cast<int>(i);
    return -1;
}

// An unknown rate shows as the first item. For example, 44100 shows as 48 ksps, and the next
// change writes 48000 into the block.
int TBQForm::ItemOfSampleRate(int32_t rate) {
    for (size_t i = 0; i < SampleRates.size(); ++i)
        if (SampleRates[i] == rate)
            return static_cast<int>(i);
    return 0;
}

// Block membership is checked again on each call, so a block removed from the design yields
// nullptr instead of the old pointer.
TPeq* TBQForm::Block() const {
    if (!block_)
        return nullptr;
    return IndexOf(host_.design().ActiveBlocks, block_) >= 0 ? block_ : nullptr;
}

void TBQForm::Open(TPeq& block) {
    // Switching to a different block while the dialog is shown ends the current tuning with
    // Closing before block_ changes. Reopening the same block only refills the controls.
    if (Showing() && block_ != &block)
        Closing();
    block_ = &block;
    // The label is "A" followed by the block's index in ActiveBlocks; for example, the third block
    // shows as "A2".
    stRef->setText(QStringLiteral("A%1").arg(IndexOf(design().ActiveBlocks, &block)));
    Fill(block);
    ApplyVisibility();
    // Resizing comes after ApplyVisibility so the window fits only the sections now visible.
    adjustSize();
    ShowTuning();
}

void TBQForm::Fill(const TPeq& b) {
    filling_ = true;
    // Every section is filled, including those beyond NumSections, so raising the count later
    // shows their stored values.
    for (int n = 0; n < MaxBiQuads; ++n) {
        const TBiQuad& s = b.BiQuad[n];
        ShowLimited(ersF[n], s.Freq);
        ShowLimited(ersQ[n], s.Q);
        ShowLimited(ersdB[n], s.Gain);
        cob[n]->setCurrentIndex(ItemOfSectionType(s.SectionType));
        cbBypass[n]->setChecked(!s.UnBypassed);
    }
    // The block holds a linear gain, which is shown in dB.
    ShowLimited(ersGain, LinearToDb(b.ScalarGain));
    ShowLimited(ersDelay, b.AdjustableDelay);
    ShowLimited(ersDelayInh, b.InherentDelay);
    // An out-of-range stored count is clamped for display; for example, 0 shows as 1.
    seNumSections->setValue(std::clamp<int>(b.NumSections, 1, MaxBiQuads));
    ddboxSR->setCurrentIndex(ItemOfSampleRate(b.SampleRate));
    filling_ = false;
}

void TBQForm::ApplyVisibility() {
    const int count = seNumSections->value();
    const TPeq* b = Block();
    for (int n = 0; n < MaxBiQuads; ++n) {
        gbSection[n]->setVisible(n < count);
        const bool on = !cbBypass[n]->isChecked();
        // A byte without an item (a notch) keeps its own type.
        const int item = cob[n]->currentIndex();
        // A section list with no current item and no block falls back to stPeaking.
        const uint8_t type = item >= 0 ? SectionTypeOfItem(item)
                             : b      ? b->BiQuad[n].SectionType
                                      : uint8_t{stPeaking};
        // A bypassed section keeps only its bypass box visible: the type list and all three rows
        // are hidden.
        cob[n]->setVisible(on);
        cob[n]->setEnabled(on);
        for (TEditRealSpin* s : {ersF[n], ersQ[n], ersdB[n]})
            s->setEnabled(on);
        sectionForms_[n]->setRowVisible(ersF[n], on);
        sectionForms_[n]->setRowVisible(ersQ[n], on && UsesQ(type));
        sectionForms_[n]->setRowVisible(ersdB[n], on && UsesGain(type));
    }
}

void TBQForm::StoreInto(TPeq& b) const {
    const int count = std::clamp(seNumSections->value(), 1, MaxBiQuads);
    // Only the first count sections are written. Sections beyond it keep their stored values, so
    // lowering and then raising the count brings them back.
    for (int n = 0; n < count; ++n) {
        TBiQuad& s = b.BiQuad[n];
        s.Freq = LimitedValue(ersF[n]);
        s.Q = LimitedValue(ersQ[n]);
        s.Gain = LimitedValue(ersdB[n]);
        // When the list has no current item, the block's own section-type byte is left unchanged.
        if (cob[n]->currentIndex() >= 0)
            s.SectionType = SectionTypeOfItem(cob[n]->currentIndex());
        s.UnBypassed = !cbBypass[n]->isChecked();
    }
    b.ScalarGain = DbToLinear(LimitedValue(ersGain));
    b.AdjustableDelay = LimitedValue(ersDelay);
    // The inherent delay has no visible control: the dialog leaves what the block holds.
    b.NumSections = count;
    const int rateItem = ddboxSR->currentIndex();
    // An out-of-range item falls back to the first rate.
    b.SampleRate = SampleRates[rateItem >= 0 && rateItem < int(SampleRates.size()) ? rateItem : 0];
}

void TBQForm::Changed() {
    if (filling_)
        return;
    TPeq* b = Block();
    // If the block has left the design, the dialog hides itself instead of writing.
    if (!b) {
        hide();
        return;
    }
    StoreInto(*b);
    ComputePeqResponse(*b, design().FreqGrid);
    // An unstable section has switched itself to bypassed.
    filling_ = true;
    // NumSections was just clamped by StoreInto, so this loop stays within the arrays. filling_
    // keeps the checkbox updates from starting another Changed.
    for (int n = 0; n < b->NumSections; ++n)
        cbBypass[n]->setChecked(!b->BiQuad[n].UnBypassed);
    filling_ = false;
    ApplyVisibility();
    ValueWritten();
}

void TBQForm::btnExportClick() {
    // Without a block in the design, the button does nothing.
    const TPeq* b = Block();
    if (!b)
        return;
    // Coefficients of the sections as they stand, worked out on a copy so that showing them
    // changes nothing in the design.
    TPeq current = *b;
    ComputePeqResponse(current, DataArray{});
    exportForm_.ShowText(
        QString::fromStdString(PeqExportText(current, cbGainInSection1->isChecked())));
}

} // namespace vorn

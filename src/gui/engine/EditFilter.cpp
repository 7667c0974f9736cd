/*
 * Builds the filter configuration dialog for one active filter block: a family list, a shape list,
 * and spinners for turn frequency, order, gain, delay and passband bandwidth. Open and Fill load
 * the block while filling_ makes the handlers return early. Each user change ends in Changed,
 * which writes every control back, recomputes the block's response on the design's frequency grid
 * and reports through ValueWritten. ApplyTypeRules links the controls: Bessel forces low pass and
 * disables the shape list, Linkwitz-Riley steps the order by two, and the bandwidth row shows only
 * for bandpass.
 */
#include "EditFilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "controls/EditRealSpin.h"
#include "editor/TuningHost.h"
#include "dsp/FrdZma.h"
#include "engine/AnFilter.h"
#include "engine/SpinnerLimits.h"
#include "model/Design.h"

namespace vorn {

namespace {
// Indices of the family list items; they must follow the addItems order in the constructor.
constexpr int ButterworthItem = 0, BesselItem = 1, LinkwitzRileyItem = 2;
// Indices of the shape list items; item 1 (High Pass) has no constant of its own.
constexpr int LowPassItem = 0, BandpassItem = 2;
constexpr double GainDbStep = 0.5;
} // namespace

TFilterForm::TFilterForm(TuningHost& host, QWidget* parent) : TuningDialogBase(host, parent) {
    setWindowTitle(QStringLiteral("Filter Configuration"));
    stRef = new QLabel(this);
    QFont bold = stRef->font();
    bold.setBold(true);
    stRef->setFont(bold);

    ersTF = createSpinner(MinTurnFreq, MaxTurnFreq, QStringLiteral("Hz"));
    ersTF->SetStepMode(smLog);
    ersTF->SetMinMag(MinTurnFreq);
    ersTF->SetRealValue(DefaultTurnFreq);

    ersOrder = new TEditRealSpin(this);
    ersOrder->SetMinValue(MinOrder);
    ersOrder->SetMaxValue(MaxOrder);
    ersOrder->SetStepMode(smIntRound);
    ersOrder->SetIntOnly(true);
    ersOrder->SetEngUnits(false);
    ersOrder->SetShowUnits(false);
    // Starts with a step of 1; ApplyTypeRules changes it to 2 for Linkwitz-Riley.
    ersOrder->SetCardInc(1);
    ersOrder->SetRealValue(MinOrder);
    ersOrder->setMinimumWidth(110);
    // The order goes to ersOrderValChange instead of straight to Changed, so the even-order rule
    // applies before the write.
    connect(ersOrder, &TEditRealSpin::OnValChange, this, &TFilterForm::ersOrderValChange);

    cobFilterType = new QComboBox(this);
    cobFilterType->addItems(
        {QStringLiteral("Butterworth"), QStringLiteral("Bessel"), QStringLiteral("Linkwitz-Riley")});
    connect(cobFilterType, &QComboBox::currentIndexChanged, this,
            &TFilterForm::cobFilterTypeChange);
    cobFilterShape = new QComboBox(this);
    cobFilterShape->addItems(
        {QStringLiteral("Low Pass"), QStringLiteral("High Pass"), QStringLiteral("Bandpass")});
    connect(cobFilterShape, &QComboBox::currentIndexChanged, this,
            &TFilterForm::cobFilterShapeChange);

    ersGain = createSpinner(MinGainDb, MaxGainDb, QStringLiteral("dB"));
    ersGain->SetEngUnits(false);
    ersGain->SetStepMode(smReal);
    ersGain->SetRealInc(GainDbStep);
    ersGain->SetRealValue(0);
    ersDelay = createSpinner(MinDelay, MaxDelay, QStringLiteral("s"));
    ersDelay->SetStepMode(smReal);
    ersDelay->SetRealInc(DelayStep);
    ersDelay->SetRealValue(0);
    ersDelay->setToolTip(QStringLiteral("User adjustable delay of this block"));
    stBW = new QLabel(QStringLiteral("passband bandwidth"), this);
    ersBW = createSpinner(MinBandwidth, MaxBandwidth, QStringLiteral("Hz"));
    ersBW->SetStepMode(smLog);
    ersBW->SetMinMag(MinBandwidth);
    ersBW->SetRealValue(DefaultBandwidth);

    btnClose = createCloseButton();
    buildLayout();
    // With the lists at their first items (Butterworth, Low Pass), the bandwidth row starts hidden
    // and the order steps by 1.
    ApplyTypeRules();
    WatchChildren();
}

TEditRealSpin* TFilterForm::createSpinner(double lo, double hi, const QString& units) {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetUnits(units);
    s->SetDefNumChars(5);
    s->setMinimumWidth(110);
    connect(s, &TEditRealSpin::OnValChange, this, &TFilterForm::Changed);
    return s;
}

void TFilterForm::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    int row = 0;
    grid->addWidget(stRef, row++, 0);
    // Each call puts a label in column 0 and its control in column 1, then moves to the next row.
    auto add = [&](const QString& label, QWidget* w) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add(QStringLiteral("filter type"), cobFilterType);
    add(QStringLiteral("filter shape"), cobFilterShape);
    add(QStringLiteral("turn frequency"), ersTF);
    add(QStringLiteral("filter order"), ersOrder);
    add(QStringLiteral("gain"), ersGain);
    add(QStringLiteral("Delay"), ersDelay);
    // The bandwidth label is kept in stBW so ApplyTypeRules can hide it together with its spinner.
    grid->addWidget(stBW, row, 0);
    grid->addWidget(ersBW, row++, 1);
    grid->addWidget(btnClose, row, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

// The stored FilterShape byte is looked up in ShapeOfItem to find the family item; a byte that is
// not found shows as Butterworth.
int TFilterForm::ItemOfShape(uint8_t filterShape) {
    for (size_t i = 0; i < ShapeOfItem.size(); ++i)
        if (ShapeOfItem[i] == filterShape)
            return static_cast<int>(i);
    return ButterworthItem;
}

int TFilterForm::ItemOfKind(uint8_t filterKind) {
    // FilterKind is used directly as the shape item. A value above 2 shows as Low Pass; for
    // example, 5 shows as item 0.
    return filterKind <= BandpassItem ? filterKind : LowPassItem;
}

TPeq* TFilterForm::Block() const {
    if (!block_)
        return nullptr;
    // Block membership is checked again on each call, so a block removed from the design yields
    // nullptr.
    return IndexOf(host_.design().ActiveBlocks, block_) >= 0 ? block_ : nullptr;
}

void TFilterForm::Open(TPeq& block) {
    // Switching to a different block while shown ends the current tuning with Closing before
    // block_ changes.
    if (Showing() && block_ != &block)
        Closing();
    block_ = &block;
    stRef->setText(QStringLiteral("A%1").arg(IndexOf(design().ActiveBlocks, &block)));
    Fill(block);
    adjustSize();
    ShowTuning();
}

void TFilterForm::Fill(const TPeq& b) {
    filling_ = true;
    ShowLimited(ersTF, b.TurnFreq);
    ShowLimited(ersOrder, b.FilterOrder);
    cobFilterType->setCurrentIndex(ItemOfShape(b.FilterShape));
    cobFilterShape->setCurrentIndex(ItemOfKind(b.FilterKind));
    ShowLimited(ersGain, LinearToDb(b.ScalarGain));
    ShowLimited(ersDelay, b.AdjustableDelay);
    ShowLimited(ersBW, b.Bandwidth);
    // The rules are applied while filling, so bandwidth visibility and order step match the loaded
    // block. A Bessel block stored as high pass shows as Low Pass, and the next change writes
    // FilterKind 0.
    ApplyTypeRules();
    filling_ = false;
}

void TFilterForm::ApplyTypeRules() {
    // The previous filling_ is saved and restored, so the shape change below starts no handler,
    // and a call from Fill leaves filling_ set.
    const bool wasFilling = filling_;
    filling_ = true;
    const int type = cobFilterType->currentIndex();
    if (type == BesselItem)
        cobFilterShape->setCurrentIndex(LowPassItem);
    cobFilterShape->setEnabled(type != BesselItem);
    ersOrder->SetCardInc(type == LinkwitzRileyItem ? 2 : 1);
    // The shape is read after the Bessel reset, so a Bessel filter never shows the bandwidth row.
    const bool bandpass = cobFilterShape->currentIndex() == BandpassItem;
    stBW->setVisible(bandpass);
    ersBW->setVisible(bandpass);
    filling_ = wasFilling;
}

void TFilterForm::EvenOrderForLinkwitzRiley() {
    if (cobFilterType->currentIndex() != LinkwitzRileyItem)
        return;
    // The order is rounded, and an odd value is raised by one up to MaxOrder; for example, 3
    // becomes 4.
    const long order = std::lround(LimitedValue(ersOrder));
    if (order % 2 != 0)
        ersOrder->SetRealValue(std::min<long>(order + 1, MaxOrder));
}

// The rules run first, then the even-order rule, so Changed writes an order that already suits the
// new family.
void TFilterForm::cobFilterTypeChange() {
    if (filling_)
        return;
    ApplyTypeRules();
    EvenOrderForLinkwitzRiley();
    Changed();
}

void TFilterForm::cobFilterShapeChange() {
    if (filling_)
        return;
    ApplyTypeRules();
    Changed();
}

void TFilterForm::ersOrderValChange() {
    // There is no filling_ check here; Changed returns on its own while filling_ is set.
    EvenOrderForLinkwitzRiley();
    Changed();
}

void TFilterForm::Changed() {
    if (filling_)
        return;
    // If the block has left the design, the dialog hides itself instead of writing.
    TPeq* b = Block();
    if (!b) {
        hide();
        return;
    }
    b->TurnFreq = LimitedValue(ersTF);
    b->FilterOrder = static_cast<int32_t>(std::lround(LimitedValue(ersOrder)));
    const int type = cobFilterType->currentIndex();
    // A list with no current item writes the Butterworth family and Low Pass shape.
    b->FilterShape = ShapeOfItem[type >= 0 ? type : ButterworthItem];
    const int kind = cobFilterShape->currentIndex();
    b->FilterKind = static_cast<uint8_t>(kind >= 0 ? kind : LowPassItem);
    b->ScalarGain = DbToLinear(LimitedValue(ersGain));
    b->AdjustableDelay = LimitedValue(ersDelay);
    // The bandwidth is stored even while its row is hidden.
    b->Bandwidth = LimitedValue(ersBW);
    ComputeActiveResponse(*b, design().FreqGrid);
    ValueWritten();
}

} // namespace vorn

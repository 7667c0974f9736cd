/*
 * Implements the dialog for the design's audio source: power into a load, polarity and the overall
 * delay. Open loads the spinners from the design; both power spinners feed PowerChanged, which
 * derives the RMS voltage and stores it with the power pair. The delay is shown in inches and
 * stored as OverallDelay, converting through SpeedOfSound each way, and a left click on the delay
 * label resets it to zero through eventFilter.
 */
#include "EditSource.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "base/CpxMath.h"
#include "base/NumberFormat.h"
#include "controls/EditRealSpin.h"
#include "editor/TuningHost.h"
#include "model/Design.h"

namespace vorn {

namespace {
// The Std pair: 1 W into 8 ohm is the square root of 8, about 2.83 V RMS.
constexpr double StdWatts = 1.0;
constexpr double StdOhms = 8.0;
} // namespace

TEditSrcForm::TEditSrcForm(TuningHost& host, QWidget* parent) : TuningDialogBase(host, parent) {
    setWindowTitle(QStringLiteral("Adjust the Audio Power Source"));
    ersWatts = createWattsSpinner();
    ersOhms = createOhmsSpinner();
    stVrms = new QLabel(this);
    btnStd = new QPushButton(QStringLiteral("Std"), this);
    btnStd->setAutoDefault(false);
    btnStd->setFocusPolicy(Qt::TabFocus);
    btnStd->setToolTip(QStringLiteral("set to 1W at 8 ohms (2.83V)"));
    connect(btnStd, &QPushButton::clicked, this, &TEditSrcForm::btnStdClick);
    cbInvert = new QCheckBox(QStringLiteral("invert polarity"), this);
    connect(cbInvert, &QCheckBox::clicked, this, &TEditSrcForm::cbInvertClick);
    stDelay = new QLabel(QStringLiteral("overall delay added"), this);
    stDelay->setCursor(Qt::PointingHandCursor);
    ersDelay = createDelaySpinner();
    btnClose = createCloseButton();
    buildLayout();
    WatchChildren();
}

TEditRealSpin* TEditSrcForm::createWattsSpinner() {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(MinWatts);
    s->SetMaxValue(MaxWatts);
    s->SetUnits(QStringLiteral("W"));
    s->SetStepMode(sm12345);
    s->setMinimumWidth(120);
    // Both power spinners feed PowerChanged, so the voltage is always derived from the current
    // pair.
    connect(s, &TEditRealSpin::OnValChange, this, &TEditSrcForm::PowerChanged);
    return s;
}

TEditRealSpin* TEditSrcForm::createOhmsSpinner() {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(MinOhms);
    s->SetMaxValue(MaxOhms);
    s->SetStepMode(smIntRound);
    s->SetIntOnly(true);
    s->SetUnits(QStringLiteral("Ohms"));
    s->setMinimumWidth(120);
    connect(s, &TEditRealSpin::OnValChange, this, &TEditSrcForm::PowerChanged);
    return s;
}

TEditRealSpin* TEditSrcForm::createDelaySpinner() {
    auto* s = createInchDelaySpinner(MinDelayInches, MaxDelayInches);
    // OnValChange also passes the spinner; the lambda keeps only the value in inches.
    connect(s, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersDelayValChange(v); });
    return s;
}

void TEditSrcForm::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(ersWatts, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("into"), this), 0, 1);
    grid->addWidget(ersOhms, 0, 2);
    grid->addWidget(btnStd, 0, 3);
    grid->addWidget(stVrms, 1, 0, 1, 2);
    grid->addWidget(cbInvert, 1, 2, 1, 2);
    grid->addWidget(stDelay, 2, 0, 1, 2);
    grid->addWidget(ersDelay, 2, 2);
    grid->addWidget(btnClose, 2, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void TEditSrcForm::Open() {
    RefreshFromDesign();
    ShowTuning();
}

void TEditSrcForm::RefreshFromDesign() {
    const Design& d = design();
    const TSource& s = d.Source;
    // With a negative Power no pair is stored: the spinners show 8 ohm and the power the stored
    // voltage gives into it, e.g. 4 V shows as 2 W.
    if (s.Power >= 0) {
        ersOhms->SetRealValue(s.PowerOhms);
        ersWatts->SetRealValue(s.Power);
    } else {
        ersOhms->SetRealValue(StdOhms);
        ersWatts->SetRealValue(s.Vrms * s.Vrms / StdOhms);
    }
    cbInvert->setChecked(s.Inverted);
    // OverallDelay is a time; multiplying by SpeedOfSound gives the inches the spinner shows.
    ersDelay->SetRealValue(d.OverallDelay * SpeedOfSound);
    ShowVrms();
}

void TEditSrcForm::ShowVrms() {
    stVrms->setText(QString::fromStdString(FormatFixed(design().Source.Vrms, 5)) +
                    QStringLiteral(" Volts RMS"));
}

void TEditSrcForm::PowerChanged() {
    // The spinners hold values from the design until the user steps them; only values within
    // the limits reach the source.
    const double watts = std::clamp(ersWatts->RealValue(), MinWatts, MaxWatts);
    const double ohms = std::round(std::clamp(ersOhms->RealValue(), MinOhms, MaxOhms));
    // A spinner is corrected only when clamping or rounding changed its value.
    if (watts != ersWatts->RealValue())
        ersWatts->SetRealValue(watts);
    if (ohms != ersOhms->RealValue())
        ersOhms->SetRealValue(ohms);
    TSource& s = design().Source;
    // E.g. 1 W into 8 ohm gives sqrt(8) = 2.828 V; Power and PowerOhms are kept too, so
    // RefreshFromDesign shows the same pair again.
    s.Vrms = std::sqrt(watts * ohms);
    s.Power = watts;
    s.PowerOhms = ohms;
    ShowVrms();
    ValueWritten();
}

void TEditSrcForm::btnStdClick() {
    ersWatts->SetRealValue(StdWatts);
    ersOhms->SetRealValue(StdOhms);
    // PowerChanged is called directly, so the source takes the standard pair in one step.
    PowerChanged();
}

void TEditSrcForm::cbInvertClick(bool checked) {
    design().Source.Inverted = checked;
    ValueWritten();
}

void TEditSrcForm::ersDelayValChange(double inches) {
    // E.g. an entry beyond 40 inches stores the 40-inch delay; the division turns inches back into
    // time.
    design().OverallDelay = std::clamp(inches, MinDelayInches, MaxDelayInches) / SpeedOfSound;
    ValueWritten();
}

void TEditSrcForm::stDelayClick() {
    // Clears both the spinner and the design's delay.
    ersDelay->SetRealValue(0);
    ersDelayValChange(0);
}

bool TEditSrcForm::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release inside the label counts, so pressing and dragging off the label
    // cancels the reset; the click is consumed, other events go to the base class.
    if (watched == stDelay && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        stDelay->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        stDelayClick();
        return true;
    }
    return TuningDialogBase::eventFilter(watched, event);
}

} // namespace vorn

/*
 * Runs a modal chart dialog where the user sets the low and high response tails (corner frequency
 * and slope) for a driver's derived phase, plus a delay and an inversion shown on that phase.
 * Execute loads the driver's FRD into frequency, dB and phase arrays, copies the driver's tail
 * settings into the spinners, draws the measured curve and the tails, and starts a single-shot
 * timer for the first derivation. Tail edits write into the driver, mark it as using derived phase
 * and derive again at once, while delay and invert edits only redraw. The driver pointer is held
 * only while the dialog runs, and done() writes the values back on accept and reject alike.
 */
#include "HilbertForm.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "base/NumberFormat.h"
#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "dsp/DataChart.h"
#include "dsp/DriverLoaders.h"
#include "dsp/FrdZma.h"
#include "editor/SchemPrompts.h"
#include "model/Driver.h"

namespace vorn {

namespace {

// Step factor of the log-stepped corner spinners; the slope and delay spinners step linearly by
// the next two constants.
constexpr double CornerStepFactor = 1.1;
constexpr double SlopeStep = 1.5;
constexpr double DelayStep = 0.01;
// Limits and step of the spinner that the Scale > Vertical Center menu opens.
constexpr double MinCenter = -30.0, MaxCenter = 200.0;
constexpr int CenterStep = 5;
const QColor DbColor(0, 0, 160);
const QColor MeasuredPhaseColor(128, 128, 128);
const QColor TailColor(255, 0, 0);
const QColor DerivedPhaseColor(0, 128, 0);

/// Octaves from b up to a; 0 when either is below 1e-15.
double Octaves(double a, double b) {
    // Guards the logarithm against zero or negative frequencies.
    if (a < 1e-15 || b < 1e-15)
        return 0.0;
    // Dividing by ln 2 gives octaves: Octaves(5, 40) = log(0.125)/0.693 = -3, so a point below b
    // gives a negative count.
    return std::log(a / b) / 0.69314718;
}

/// Phase curve on the grid: deg + 180 when inverted - the delay's 360*f*t, wrapped.
QList<QPointF> PhasePoints(const DataArray& grid, const DataArray& deg, bool invert,
                           double delayInches) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(deg.size()));
    // Stops at the shorter of the two arrays, so a phase array longer than the grid is cut off.
    for (size_t k = 0; k < deg.size() && k < grid.size(); ++k) {
        const double f = grid[k];
        // The delay is a path length, so dividing it by SpeedOfSound gives a time, and 360*f*t is
        // the phase lag in degrees at f; the lag grows linearly with frequency.
        const double p = deg[k] + (invert ? 180.0 : 0.0) - delayInches * f * 360.0 / SpeedOfSound;
        points.append(QPointF(f, WrapTo(180.0, p)));
    }
    return points;
}

} // namespace

THilbertConfig::THilbertConfig(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Define Response Tails"));
    setModal(true);
    // The two corner spinners step logarithmically because frequencies are spread on a log axis.
    ersLowerF = createSpinner(MinLowerF, MaxLowerF, QStringLiteral("Hz"));
    ersLowerF->SetStepMode(smLog);
    ersLowerF->SetRealMult(CornerStepFactor);
    ersLowerSlope = createSpinner(MinLowerSlope, MaxLowerSlope, QStringLiteral("dB/Oct"));
    ersLowerSlope->SetStepMode(smReal);
    ersLowerSlope->SetRealInc(SlopeStep);
    ersUpperF = createSpinner(MinUpperF, MaxUpperF, QStringLiteral("Hz"));
    ersUpperF->SetStepMode(smLog);
    ersUpperF->SetRealMult(CornerStepFactor);
    ersUpperSlope = createSpinner(MinUpperSlope, MaxUpperSlope, QStringLiteral("dB/Oct"));
    ersUpperSlope->SetStepMode(smReal);
    ersUpperSlope->SetRealInc(SlopeStep);
    ersDelayHP = createSpinner(MinDelay, MaxDelay, QStringLiteral("in"));
    ersDelayHP->SetStepMode(smReal);
    ersDelayHP->SetRealInc(DelayStep);
    ersDelayHP->SetEngUnits(false);
    InvertHP = new QCheckBox(QStringLiteral("invert"), this);
    ShowOrigP = new QCheckBox(QStringLiteral("show orig phase"), this);
    stDelayOP = new QLabel(QStringLiteral("delayed by"), this);
    ersDelayOP = createSpinner(MinDelay, MaxDelay, QStringLiteral("in"));
    ersDelayOP->SetStepMode(smReal);
    ersDelayOP->SetRealInc(DelayStep);
    ersDelayOP->SetEngUnits(false);
    ersDelayOP->SetRealValue(0);
    InvertOP = new QCheckBox(QStringLiteral("inverted"), this);
    BitBtn1 = new QPushButton(QStringLiteral("ok"), this);
    // Keeps the ok button from becoming the default on focus, so Return typed into a spinner does
    // not close the dialog.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    for (TEditRealSpin* s : {ersLowerF, ersLowerSlope, ersUpperF})
        connect(s, &TEditRealSpin::OnValChange, this, &THilbertConfig::TailChanged);
    // The upper slope goes through a lambda so a positive entry can be clamped before TailChanged
    // runs.
    connect(ersUpperSlope, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersUpperSlopeValChange(v); });
    // Delay and invert only shift how the derived phase is drawn, so they redraw it without a new
    // derivation.
    connect(ersDelayHP, &TEditRealSpin::OnValChange, this, &THilbertConfig::DerivedShiftChanged);
    connect(InvertHP, &QCheckBox::clicked, this, &THilbertConfig::DerivedShiftChanged);
    connect(ShowOrigP, &QCheckBox::clicked, this, &THilbertConfig::ShowOrigPClick);
    // The measured-phase delay and inversion are display-only and are never stored into the
    // driver.
    connect(ersDelayOP, &TEditRealSpin::OnValChange, this, &THilbertConfig::DrawMeasuredPhase);
    connect(InvertOP, &QCheckBox::clicked, this, &THilbertConfig::DrawMeasuredPhase);

    MainMenu = new QMenuBar(this);
    QMenu* scale = MainMenu->addMenu(QStringLiteral("Scale"));
    miVerticalCenter = scale->addAction(QStringLiteral("Vertical Center"));
    connect(miVerticalCenter, &QAction::triggered, this, &THilbertConfig::VerticalCenterClick);

    createChart();
    buildLayout();

    // The first derivation is delayed so the dialog can appear before the work runs; TailChanged
    // and DeriveNow can run it earlier.
    DeriveTimer.setSingleShot(true);
    DeriveTimer.setInterval(FirstDeriveDelayMs);
    connect(&DeriveTimer, &QTimer::timeout, this, &THilbertConfig::DeriveAndDraw);
    ReadoutTimer.setSingleShot(true);
    ReadoutTimer.setInterval(ReadoutHideMs);
    // Each mouse move restarts this timer, so the readout hides ReadoutHideMs after the last move.
    connect(&ReadoutTimer, &QTimer::timeout, Readout, &QWidget::hide);
}

THilbertConfig::~THilbertConfig() = default;

TEditRealSpin* THilbertConfig::createSpinner(double lo, double hi, const QString& units) {
    return MakeDataSpinner(this, lo, hi, units, 110);
}

void THilbertConfig::createChart() {
    const DataChart chart(GraphLowHz, GraphHighHz);
    Chart = chart.Chart;
    FreqAxis = chart.FreqAxis;
    DbAxis = chart.ValueAxis;
    PhaseAxis = chart.PhaseAxis;
    Chart->legend()->setAlignment(Qt::AlignTop);
    DbAxis->setLabelFormat(QStringLiteral("%.0f"));
    DbAxis->setTitleText(QStringLiteral("dB"));
    PhaseAxis->setRange(-180, 180);

    auto addSeries = [&chart](const QString& name, const QPen& pen, QValueAxis* y) {
        return chart.AddSeries(pen, y, name);
    };
    DbSeries = addSeries(QStringLiteral("dB and Derived Phase"), LinePen(DbColor, 2, Qt::SolidLine),
                         DbAxis);
    MeasuredPhaseSeries = addSeries(QStringLiteral("measured phase"),
                                    LinePen(MeasuredPhaseColor, 1, Qt::DotLine), PhaseAxis);
    LowerTailSeries =
        addSeries(QStringLiteral("lower tail"), LinePen(TailColor, 1, Qt::SolidLine), DbAxis);
    UpperTailSeries =
        addSeries(QStringLiteral("upper tail"), LinePen(TailColor, 1, Qt::SolidLine), DbAxis);
    DerivedPhaseSeries = addSeries(QStringLiteral("derived phase"),
                                   LinePen(DerivedPhaseColor, 1, Qt::DotLine), PhaseAxis);

    ChartView = new QChartView(Chart, this);
    ChartView->setMinimumSize(560, 340);
    ChartView->setMouseTracking(true);
    ChartView->viewport()->setMouseTracking(true);
    // Mouse moves and leaves over the plot area reach eventFilter for the frequency readout.
    ChartView->viewport()->installEventFilter(this);
    Readout = MakeReadoutLabel(ChartView, QColor(0, 255, 255));
    // Gives the dB axis a range from the member's starting centre before any driver is loaded.
    SetVerticalCenter(verticalCenter_);
}

void THilbertConfig::buildLayout() {
    auto* controls = new QGridLayout();
    controls->setHorizontalSpacing(6);
    controls->setVerticalSpacing(2);
    controls->addWidget(new QLabel(QStringLiteral("Lower Tail"), this), 0, 0);
    controls->addWidget(ersLowerF, 1, 0);
    controls->addWidget(new QLabel(QStringLiteral("Low Frequency Slope"), this), 0, 1);
    controls->addWidget(ersLowerSlope, 1, 1);
    controls->addWidget(new QLabel(QStringLiteral("Higher Tail"), this), 0, 2);
    controls->addWidget(ersUpperF, 1, 2);
    controls->addWidget(new QLabel(QStringLiteral("High Frequency Slope"), this), 0, 3);
    controls->addWidget(ersUpperSlope, 1, 3);
    controls->addWidget(new QLabel(QStringLiteral("delay by:"), this), 2, 0);
    controls->addWidget(ersDelayHP, 3, 0);
    controls->addWidget(InvertHP, 3, 1);
    controls->addWidget(ShowOrigP, 2, 2);
    controls->addWidget(stDelayOP, 2, 3);
    controls->addWidget(ersDelayOP, 3, 3);
    controls->addWidget(InvertOP, 3, 2);
    controls->addWidget(BitBtn1, 3, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ChartView, 1);
    layout->addLayout(controls);
}

bool THilbertConfig::Execute(TDriver& drv, bool showOrigPhase) {
    DeriveTimer.stop();
    Readout->hide();
    grid_.clear();
    db_.clear();
    deg_.clear();
    derived_.clear();
    MessageBoxSink sink(parentWidget());
    // On a failed load the dialog is not shown and driver_ and the spinners keep their previous
    // state.
    if (!LoadFrdPolar(drv.FrdFile, grid_, db_, deg_, sink))
        return false;
    driver_ = &drv;
    DbSeries->setName(QString::fromStdString(FileTitle(drv.FrdFile)) +
                      QStringLiteral(" dB and Derived Phase"));
    ersLowerF->SetRealValue(drv.HilbertLowFreq);
    // The lower slope is always shown as a positive number and the upper slope as a negative one,
    // matching the rising and falling tails; Tails() stores both as magnitudes.
    ersLowerSlope->SetRealValue(std::fabs(drv.HilbertLowSlope));
    ersUpperF->SetRealValue(drv.HilbertHighFreq);
    ersUpperSlope->SetRealValue(-std::fabs(drv.HilbertHighSlope));
    ersDelayHP->SetRealValue(drv.HilbertDelay);
    InvertHP->setChecked(drv.HilbertInvert);
    ShowOrigP->setChecked(showOrigPhase);
    // setChecked does not emit clicked, so the visibility and measured-phase curve are updated by
    // hand.
    ShowOrigPClick(showOrigPhase);

    // Centres the dB axis 25 dB below the highest finite level rounded to 5 dB: a peak of 92.4
    // gives round(18.48)*5 - 25 = 65. With no finite value the centre falls to -325.
    double maxDb = -300.0;
    for (double v : db_)
        if (std::isfinite(v))
            maxDb = std::max(maxDb, v);
    SetVerticalCenter(std::round(maxDb / 5.0) * 5.0 - 25.0);
    DrawMeasured();
    DrawTails();
    // Clears the previous driver's derived curve; derived_ itself is replaced only when the new
    // derivation succeeds.
    DerivedPhaseSeries->clear();
    DeriveTimer.start();
    // Blocks until the dialog closes; done() has already written the tails into the driver when
    // this returns.
    CurrentModalRunner().ExecDialog(*this);
    return true;
}

// accept() and reject() both end here, so cancelling also keeps the tail values.
void THilbertConfig::done(int result) {
    DeriveTimer.stop();
    ReadoutTimer.stop();
    Readout->hide();
    // The guard avoids a second store when done runs with no driver attached.
    if (driver_)
        StoreIntoDriver();
    driver_ = nullptr;
    QDialog::done(result);
}

ResponseTails THilbertConfig::Tails() const {
    ResponseTails t;
    t.LowFreq = std::fabs(ersLowerF->RealValue());
    t.HighFreq = std::fabs(ersUpperF->RealValue());
    t.LowSlope = std::fabs(ersLowerSlope->RealValue());
    t.HighSlope = std::fabs(ersUpperSlope->RealValue());
    t.Invert = InvertHP->isChecked();
    t.Delay = ersDelayHP->RealValue();
    return t;
}

void THilbertConfig::StoreIntoDriver() {
    const ResponseTails t = Tails();
    driver_->HilbertLowFreq = t.LowFreq;
    driver_->HilbertHighFreq = t.HighFreq;
    driver_->HilbertLowSlope = t.LowSlope;
    driver_->HilbertHighSlope = t.HighSlope;
    driver_->HilbertDelay = t.Delay;
    driver_->HilbertInvert = t.Invert;
}

// The !driver_ guard makes value changes outside Execute, such as those made while loading the
// spinners before driver_ is set, do nothing.
void THilbertConfig::TailChanged() {
    if (!driver_)
        return;
    StoreIntoDriver();
    driver_->HilbertPhase = true;
    DrawTails();
    // A change before the first derivation makes it run now, with the new tails.
    DeriveTimer.stop();
    DeriveAndDraw();
}

void THilbertConfig::ersUpperSlopeValChange(double value) {
    // The upper tail only falls: a rising slope is taken as flat.
    if (value > 0.0)
        ersUpperSlope->SetRealValue(0.0);
    TailChanged();
}

void THilbertConfig::DerivedShiftChanged() {
    if (!driver_)
        return;
    StoreIntoDriver();
    DrawDerivedPhase();
}

void THilbertConfig::ShowOrigPClick(bool checked) {
    stDelayOP->setVisible(checked);
    ersDelayOP->setVisible(checked);
    InvertOP->setVisible(checked);
    MeasuredPhaseSeries->setVisible(checked);
    DrawMeasuredPhase();
}

void THilbertConfig::SetVerticalCenter(double center) {
    verticalCenter_ = center;
    DbAxis->setRange(center - DbHalfSpan, center + DbHalfSpan);
}

// Moves the dB axis live as the value changes; the connection goes away with the local form.
void THilbertConfig::VerticalCenterClick() {
    TERSform1 form(this);
    form.setWindowTitle(QStringLiteral("Vertical Center value"));
    TEditRealSpin* s = form.ers;
    s->SetMinValue(MinCenter);
    s->SetMaxValue(MaxCenter);
    s->SetStepMode(smIntRound);
    s->SetIntOnly(true);
    s->SetCardInc(CenterStep);
    s->SetRealValue(verticalCenter_);
    connect(s, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { SetVerticalCenter(v); });
    form.Execute();
}

// Runs a pending first derivation at once; does nothing if it already ran or none is scheduled.
void THilbertConfig::DeriveNow() {
    if (DeriveTimer.isActive()) {
        DeriveTimer.stop();
        DeriveAndDraw();
    }
}

void THilbertConfig::DrawMeasured() {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(db_.size()));
    // grid_ and db_ come from the same load, so their indexes match.
    for (size_t k = 0; k < db_.size(); ++k)
        points.append(QPointF(grid_[k], db_[k]));
    DbSeries->replace(points);
    DrawMeasuredPhase();
}

void THilbertConfig::DrawMeasuredPhase() {
    if (!ShowOrigP->isChecked()) {
        MeasuredPhaseSeries->clear();
        return;
    }
    MeasuredPhaseSeries->replace(
        PhasePoints(grid_, deg_, InvertOP->isChecked(), ersDelayOP->RealValue()));
}

void THilbertConfig::DrawTails() {
    const size_t n = grid_.size();
    // At least three points are needed so that i - 1 and j + 1 stay inside the arrays.
    if (n < 3 || db_.size() != n) {
        LowerTailSeries->clear();
        UpperTailSeries->clear();
        return;
    }
    const ResponseTails t = Tails();
    // Lower tail: from the first grid point above the corner (at least the second point), at
    // the level of the point just below it, down to 5 Hz.
    size_t i = 1;
    // i stays in 1..n-2. With grid 10, 20, 40, 80 Hz and LowFreq 30, i stops at 2 (40 Hz) and the
    // level is db_[1], the 20 Hz value.
    while (i < n - 1 && !(grid_[i] > t.LowFreq))
        ++i;
    const double fi = grid_[i];
    const double low = db_[i - 1];
    LowerTailSeries->replace(
        {QPointF(GraphLowHz, low + t.LowSlope * Octaves(GraphLowHz, fi)), QPointF(fi, low)});
    // Upper tail: from the last grid point below the corner (not the last point), at the level
    // of the point just above it, up to 100 kHz.
    size_t j = 0;
    // j becomes the last point below HighFreq, or 0 when none is. With the grid above and HighFreq
    // 50, j is 2 (40 Hz) and the level is db_[3], the 80 Hz value.
    for (size_t k = 0; k < n; ++k)
        if (grid_[k] < t.HighFreq)
            j = k;
    if (j >= n - 1)
        j = n - 2;
    const double fj = grid_[j];
    const double high = db_[j + 1];
    UpperTailSeries->replace(
        {QPointF(fj, high), QPointF(GraphHighHz, high - t.HighSlope * Octaves(GraphHighHz, fj))});
}

void THilbertConfig::DeriveAndDraw() {
    if (!driver_)
        return;
    driver_->HilbertPhase = true;
    MessageBoxSink sink(this);
    DataArray deg;
    // When the preview fails, its messages are shown and the previous derived curve stays.
    if (PreviewDerivedPhase(grid_, db_, deg, Tails(), sink))
        derived_ = std::move(deg);
    DrawDerivedPhase();
}

void THilbertConfig::DrawDerivedPhase() {
    if (derived_.empty()) {
        DerivedPhaseSeries->clear();
        return;
    }
    DerivedPhaseSeries->replace(
        PhasePoints(grid_, derived_, InvertHP->isChecked(), ersDelayHP->RealValue()));
}

void THilbertConfig::MouseMovedOverChart(const QPoint& viewPos) {
    const QPointF scene = ChartView->mapToScene(viewPos);
    // Mapping against DbSeries reads y on the dB axis, so the inside test checks both the
    // frequency and dB ranges.
    const QPointF value = Chart->mapToValue(Chart->mapFromScene(scene), DbSeries);
    const bool inside = value.x() >= FreqAxis->min() && value.x() <= FreqAxis->max() &&
                        value.y() >= DbAxis->min() && value.y() <= DbAxis->max();
    if (!inside) {
        Readout->hide();
        ReadoutTimer.stop();
        return;
    }
    Readout->setText(QString::fromStdString(FormatEng(value.x())) + QStringLiteral("Hz"));
    Readout->adjustSize();
    // Places the readout at the top right of the chart, 5 pixels in from the edge.
    Readout->move(ChartView->width() - Readout->width() - 5, 1);
    Readout->show();
    Readout->raise();
    ReadoutTimer.start();
}

bool THilbertConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ChartView->viewport()) {
        if (event->type() == QEvent::MouseMove)
            MouseMovedOverChart(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            Readout->hide();
    }
    // Passes every event on, so the chart still gets its own mouse handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace vorn

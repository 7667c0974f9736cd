// The FRD/ZMA editor's graph: the table resampled onto the grid, its scale menu and the
// readout under the pointer.
#include "CreateFileUnit.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "base/NumberFormat.h"
#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "dsp/DataChart.h"
#include "editor/SchemPrompts.h"

namespace vorn {

namespace {

/// Lowest frequency the axis may start at, in Hz.
constexpr double MinLowHz = 5.0;
// The Below and Above curves are all drawn in OutsideColor, which sets them apart from the blue
// magnitude and green phase curves.
const QColor MagColor(0, 0, 160);
const QColor PhaseColor(0, 128, 0);
const QColor OutsideColor(255, 0, 0);

// Points are paired by index and stop at the shorter array, so arrays of unequal length drop the
// extra tail.
QList<QPointF> PointsOf(const DataArray& x, const DataArray& y) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(x.size()));
    for (size_t k = 0; k < x.size() && k < y.size(); ++k)
        points.append(QPointF(x[k], y[k]));
    return points;
}

} // namespace

void TCreateFileForm::createChart() {
    const DataChart chart(GraphLowHz, GraphHighHz);
    Chart = chart.Chart;
    FreqAxis = chart.FreqAxis;
    MagAxis = chart.ValueAxis;
    PhaseAxis = chart.PhaseAxis;
    Chart->legend()->hide();
    MagAxis->setLabelFormat(QStringLiteral("%g"));

    // Solid lines are 2 pixels wide and dotted ones 1, so the magnitude curves stand out over the
    // phase curves. Each series is tied to the axis it is passed.
    auto addSeries = [&chart](const QColor& color, Qt::PenStyle style, QValueAxis* y) {
        return chart.AddSeries(LinePen(color, style == Qt::SolidLine ? 2 : 1, style), y);
    };
    MagSeries = addSeries(MagColor, Qt::SolidLine, MagAxis);
    PhaseSeries = addSeries(PhaseColor, Qt::DotLine, PhaseAxis);
    BelowMagSeries = addSeries(OutsideColor, Qt::SolidLine, MagAxis);
    BelowPhaseSeries = addSeries(OutsideColor, Qt::DotLine, PhaseAxis);
    AboveMagSeries = addSeries(OutsideColor, Qt::SolidLine, MagAxis);
    AbovePhaseSeries = addSeries(OutsideColor, Qt::DotLine, PhaseAxis);

    ChartView = new QChartView(Chart, this);
    ChartView->setMinimumSize(520, 360);
    // Mouse tracking on the viewport delivers MouseMove without a button held. The event filter
    // hands these to MouseMovedOverChart.
    ChartView->setMouseTracking(true);
    ChartView->viewport()->setMouseTracking(true);
    ChartView->viewport()->installEventFilter(this);
    Readout = MakeReadoutLabel(ChartView, QColor(255, 255, 225));
}

void TCreateFileForm::RecomputeGraph() {
    // The derived phase needs at least 3 rows. It is recomputed from the table using the inversion
    // flag and the delay spinner's whole value, and written into the table. RefreshTable(-1) then
    // redraws the grid without scrolling it.
    if (table_.size() >= 3 && useHilbert_) {
        table_.ApplyDerivedPhase(fileType_ == eftImpedance, inverted_, ersAddDelay->RealValue());
        RefreshTable(-1);
    }
    MessageBoxSink sink(this);
    // Failures are reported through message boxes parented to this form. When the computation
    // fails, curves_ is left empty.
    ComputeEditorCurves(table_, grid_, curves_, sink);
    // With no curves, all six series are cleared, so no stale graph remains.
    if (curves_.empty()) {
        for (QLineSeries* s : {MagSeries, PhaseSeries, BelowMagSeries, BelowPhaseSeries,
                               AboveMagSeries, AbovePhaseSeries})
            s->clear();
        return;
    }
    // The main curves lie on the fixed grid_. The Below and Above parts carry their own frequency
    // arrays.
    MagSeries->replace(PointsOf(grid_, curves_.Mag));
    PhaseSeries->replace(PointsOf(grid_, curves_.Phase));
    BelowMagSeries->replace(PointsOf(curves_.Below.Freq, curves_.Below.Mag));
    BelowPhaseSeries->replace(PointsOf(curves_.Below.Freq, curves_.Below.Phase));
    AboveMagSeries->replace(PointsOf(curves_.Above.Freq, curves_.Above.Mag));
    AbovePhaseSeries->replace(PointsOf(curves_.Above.Freq, curves_.Above.Phase));
}

void TCreateFileForm::ApplyAxes() {
    // The impedance axis always starts at 0, for example 0..30 Ohm with a division of 5. The FRD
    // axes are centred, so a centre of 90 with a division of 10 gives 60..120.
    if (fileType_ == eftImpedance)
        MagAxis->setRange(0, 6 * verticalDivision_);
    else
        MagAxis->setRange(verticalCenter_ - 3 * verticalDivision_,
                          verticalCenter_ + 3 * verticalDivision_);
}

void TCreateFileForm::btnScaleClick() {
    QMenu menu(this);
    QAction* minF = menu.addAction(QStringLiteral("Min Frequency"));
    QAction* maxF = menu.addAction(QStringLiteral("Max Frequency"));
    QAction* center = nullptr;
    // Only FRD types offer a centre, because the impedance axis is pinned at 0.
    if (fileType_ != eftImpedance)
        center = menu.addAction(QStringLiteral("Vertical Center"));
    QMenu* scale = menu.addMenu(QStringLiteral("Vertical Scale"));
    const QList<int> divisions =
        fileType_ == eftImpedance ? QList<int>{1, 2, 5, 10, 20, 50} : QList<int>{1, 2, 3, 5, 10};
    for (int d : divisions) {
        QAction* a = scale->addAction(QString::number(d) + QStringLiteral(" per div"));
        a->setCheckable(true);
        a->setChecked(d == verticalDivision_);
        // Only the division actions carry data. isValid() below tells them apart from the other
        // menu entries.
        a->setData(d);
    }
    QAction* chosen =
        CurrentModalRunner().ExecMenu(menu, btnScale->mapToGlobal(QPoint(0, btnScale->height())));
    // nullptr means the menu was dismissed without a choice.
    if (!chosen)
        return;
    if (chosen == minF || chosen == maxF) {
        AskFrequencyLimit(chosen == minF);
    } else if (chosen == center) {
        AskVerticalCenter();
    } else if (chosen->data().isValid()) {
        verticalDivision_ = chosen->data().toInt();
        // Keep the centre on a whole number of divisions.
        verticalCenter_ = std::round(verticalCenter_ / verticalDivision_) * verticalDivision_;
        ApplyAxes();
    }
}

void TCreateFileForm::AskFrequencyLimit(bool minimum) {
    TERSform1 form(this);
    form.setWindowTitle(minimum ? QStringLiteral("Min Frequency")
                                : QStringLiteral("Max Frequency"));
    TEditRealSpin* s = form.ers;
    // The minimum may go from 5 Hz up to half the current maximum, and the maximum from twice the
    // current minimum up to GraphHighHz. This keeps at least a factor of 2 between the two ends.
    // For example, an axis of 20..20000 asks for the minimum within 5..10000.
    const double lo = minimum ? MinLowHz : 2.0 * FreqAxis->min();
    const double hi = minimum ? FreqAxis->max() / 2.0 : GraphHighHz;
    s->SetMinValue(lo);
    // Using max(lo, hi) keeps the range from turning inverted when half the maximum falls below 5
    // Hz.
    s->SetMaxValue(std::max(lo, hi));
    s->SetStepMode(sm12345);
    s->SetUnits(QStringLiteral("Hz"));
    s->SetRealValue(minimum ? FreqAxis->min() : FreqAxis->max());
    if (form.Execute() != QDialog::Accepted)
        return;
    // The answer is rounded to whole hertz and clamped back into the same range before it is set
    // on the axis.
    const double v = std::clamp(std::round(s->RealValue()), lo, std::max(lo, hi));
    if (minimum)
        FreqAxis->setMin(v);
    else
        FreqAxis->setMax(v);
}

void TCreateFileForm::AskVerticalCenter() {
    TERSform1 form(this);
    form.setWindowTitle(QStringLiteral("Vertical Center value"));
    TEditRealSpin* s = form.ers;
    s->SetMinValue(centerMin_);
    s->SetMaxValue(centerMax_);
    s->SetStepMode(smIntRound);
    s->SetIntOnly(true);
    s->SetCardInc(static_cast<int>(verticalDivision_));
    s->SetUnits(magUnits_);
    s->SetRealValue(verticalCenter_);
    // Each change in the spinner moves the centre and the axes at once while the form is open.
    // Execute's result is not checked, so a changed centre stays even if the form is cancelled.
    connect(s, &TEditRealSpin::OnValChange, this, [this](TEditRealSpin*, double v) {
        verticalCenter_ = v;
        ApplyAxes();
    });
    form.Execute();
}

void TCreateFileForm::MouseMovedOverChart(const QPoint& viewPos) {
    const QPointF scene = ChartView->mapToScene(viewPos);
    // The view position is mapped to the scene, then into the chart, then to values on MagSeries'
    // axes (frequency and magnitude).
    const QPointF value = Chart->mapToValue(Chart->mapFromScene(scene), MagSeries);
    const bool inside = value.x() >= FreqAxis->min() && value.x() <= FreqAxis->max() &&
                        value.y() >= MagAxis->min() && value.y() <= MagAxis->max();
    // Outside the plotted ranges the readout is hidden, and its timer is stopped so a pending
    // timeout does not act on it later.
    if (!inside) {
        Readout->hide();
        ReadoutTimer.stop();
        return;
    }
    const QString units =
        fileType_ == eftImpedance ? QStringLiteral(" Ohm") : QStringLiteral(" dB");
    Readout->setText(QString::fromStdString(FormatEng(value.x())) + QStringLiteral("Hz  ") +
                     QString::fromStdString(FormatFixed(value.y(), 2)) + units);
    Readout->adjustSize();
    // The readout sits in the top-right corner of the view, 5 pixels from the right edge.
    Readout->move(ChartView->width() - Readout->width() - 5, 1);
    Readout->show();
    Readout->raise();
    // The single-shot timer restarts on every move, so the readout hides once the pointer has
    // stayed still for ReadoutHideMs.
    ReadoutTimer.start();
}

} // namespace vorn

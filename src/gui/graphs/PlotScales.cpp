/*
 * Builds and runs the window's Scale menu. The constructor adds the items for every kind and hides
 * them all. LayOutForKind then sets each kind's axes, defaults and AutoSystem, and ends with
 * ApplyVerticalLayout, which shows the items that kind uses and derives the left axis range from
 * the form's step fields. A step submenu writes the picked value into a form field and reruns
 * ApplyVerticalLayout. The dialog items open a TERSform1 whose spin edit applies each change at
 * once: some reset an axis, others recalculate all graphs or refill the file curve.
 */
#include "PlotScales.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QValueAxis>

#include <cmath>
#include <memory>

#include "GraphKinds.h"
#include "PlotChartView.h"
#include "PlotCurvesMenu.h"
#include "PlotForm.h"
#include "PlotOverlays.h"
#include "PlotReadout.h"
#include "base/NumberFormat.h"
#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"

namespace vorn {

namespace {

/// Caption of a step item: the value followed by its unit text ("5dB", "2 ohm", "10V").
QString StepCaption(double value, const QString& unit) {
    // Uses FormatFixed with 3 as the precision, then appends the unit text as given, spacing
    // included.
    return QString::fromStdString(FormatFixed(value, 3)) + unit;
}

} // namespace

PlotScales::PlotScales(TPlotForm& form) : form_(form) {
    QMenu* menu = form.miScale;
    miMinFreq = menu->addAction(QStringLiteral("Min Frequency"));
    QObject::connect(miMinFreq, &QAction::triggered, &form, [this] { MinFrequencyClick(); });
    miMaxFreq = menu->addAction(QStringLiteral("Max Frequency"));
    QObject::connect(miMaxFreq, &QAction::triggered, &form, [this] { MaxFrequencyClick(); });
    // The checked value should equal the field's starting value (DbStep 5, OhmStep 2, AmpStep 2,
    // WattStep 2), so that the check mark matches the axis before any pick.
    miStepSize = AddStepMenu(QStringLiteral("vertical step size"), {1, 2, 3, 5, 10},
                             QStringLiteral("dB"), 5, &form.DbStep);
    miCenter = menu->addAction(QStringLiteral("vertical center"));
    QObject::connect(miCenter, &QAction::triggered, &form, [this] { VertCenterClick(); });
    miOhmScale = AddStepMenu(QStringLiteral("vertical scale"), {1, 2, 5, 10, 20, 50},
                             QStringLiteral(" ohm"), 2, &form.OhmStep);
    // The volt step starts at 10 V per division, and so does its check mark.
    miVoltScale = AddStepMenu(QStringLiteral("vertical scale"), {1, 2, 5, 10, 20, 50, 100},
                              QStringLiteral("V"), 10, &form.VoltStep);
    miAmpScale = AddStepMenu(QStringLiteral("vertical scale"), {1, 2, 5, 10, 20, 50},
                             QStringLiteral("A"), 2, &form.AmpStep);
    miWattScale = AddStepMenu(QStringLiteral("vertical scale"), {1, 2, 5, 10, 20, 50, 100},
                              QStringLiteral(" Watt"), 2, &form.WattStep);
    miIrScale = menu->addAction(QStringLiteral("vertical scale"));
    QObject::connect(miIrScale, &QAction::triggered, &form, [this] { IrScaleClick(); });
    miUsecScale = menu->addAction(QStringLiteral("vertical scale"));
    QObject::connect(miUsecScale, &QAction::triggered, &form, [this] { UsecScaleClick(); });
    AddTimeLengthMenu();
    miTestFreq = menu->addAction(QStringLiteral("Test Frequency"));
    QObject::connect(miTestFreq, &QAction::triggered, &form, [this] { TestFrequencyClick(); });
    miFileOffset = menu->addAction(QStringLiteral("Vertical offset for file data"));
    QObject::connect(miFileOffset, &QAction::triggered, &form, [this] { FileOffsetClick(); });

    // The actions include the menu actions of the submenus, so every item starts hidden until
    // ApplyVerticalLayout shows the ones the kind uses.
    for (QAction* a : menu->actions())
        a->setVisible(false);
}

QMenu* PlotScales::AddStepMenu(const QString& title, const std::vector<double>& values,
                               const QString& unit, double checked, double* target) {
    QMenu* sub = form_.miScale->addMenu(title);
    // The group is exclusive, so picking a step moves the check mark from the previous one.
    auto* group = new QActionGroup(sub);
    for (double v : values) {
        QAction* a = sub->addAction(StepCaption(v, unit));
        a->setCheckable(true);
        a->setChecked(v == checked);
        group->addAction(a);
        // The target points to a field of the form, which also owns the menu. The pick stores the
        // value and rebuilds the left axis from it.
        QObject::connect(a, &QAction::triggered, &form_, [this, v, target] {
            *target = v;
            ApplyVerticalLayout();
        });
    }
    return sub;
}

void PlotScales::AddTimeLengthMenu() {
    miTimeLength = form_.miScale->addMenu(QStringLiteral("Time Length"));
    auto* group = new QActionGroup(miTimeLength);
    for (double ms : {5.0, 20.0, 40.0}) {
        QAction* a = miTimeLength->addAction(StepCaption(ms, QStringLiteral(" msec")));
        a->setCheckable(true);
        a->setChecked(ms == 5.0);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, &form_, [this, ms] {
            form_.Params.TimeLength = ms;
            // The bottom axis keeps its start and ends at the new length; for example, picking 20
            // on an impulse graph gives -1.5 to 20. The new length is also used by the
            // recalculation, so all graphs are recalculated.
            form_.Chart->SetBottomRange(form_.Chart->BottomMin(), ms);
            form_.RecalculateAll();
        });
    }
}

void PlotScales::SetLeftRange(double min, double max, double increment) {
    PlotChartView::SetValueAxis(form_.Chart->LeftAxis(), min, max, increment);
}

void PlotScales::LayOutForKind() {
    TPlotForm& f = form_;
    PlotChartView& c = *f.Chart;
    const int kind = f.Kind;
    // Shows the Scale menu. Its items still have to be shown one by one by ApplyVerticalLayout.
    f.miScale->menuAction()->setVisible(true);
    c.SetLeftTitle(LeftAxisTitle(kind));
    f.Curves->miFile->setVisible(KindOffersFile(kind));
    switch (kind) {
    case pkVoltage:
    case pkCurrent:
        f.AutoSystem = false;
        break;
    case pkSpl:
        f.VertCenter = 90.0;
        f.AutoSystem = true;
        // SPL graphs start at 100 Hz and keep the current maximum.
        c.SetBottomRange(100.0, c.BottomMax());
        break;
    case pkImpedance:
        // The right axis shows the impedance phase from -90 to 90 degrees in 30-degree steps.
        PlotChartView::SetValueAxis(c.RightAxis(), -90.0, 90.0, 30.0);
        f.AutoSystem = true;
        break;
    case pkPower:
        c.SetRightVisible(false);
        f.AutoSystem = false;
        break;
    case pkFilter:
        f.VertCenter = 0.0;
        f.AutoSystem = false;
        break;
    case pkImpulse:
    case pkStep:
        c.SetLeftVisible(false);
        c.SetRightVisible(false);
        c.SetBottomTitle(QStringLiteral("time (msec)"));
        // Impulse graphs span -1.5 to 5 msec and step graphs -1.5 to 10 msec.
        c.SetBottomRange(-1.5, kind == pkImpulse ? 5.0 : 10.0);
        c.SetBottomIncrement(0.5);
        c.SetBottomGrid(false, false);
        // For the impulse, step, delay and square-wave kinds, the left ranges set in this switch
        // are replaced by ApplyVerticalLayout at the end.
        SetLeftRange(-1.0, 1.0, 0.5);
        f.AutoSystem = true;
        break;
    case pkGroupDelay:
    case pkPhaseDelay:
        c.SetLeftVisible(true);
        c.SetRightVisible(false);
        // UsecStep goes back to 200 on every layout, whatever was chosen before.
        f.UsecStep = 200.0;
        c.SetBottomGrid(false, true);
        SetLeftRange(-50.0, 50.0, 25.0);
        f.AutoSystem = true;
        break;
    case pkSquareWave:
        // The square wave has no popup menu, so the readout never activates one.
        f.Readout->SetPopupAvailable(false);
        c.SetLeftVisible(false);
        c.SetRightVisible(false);
        c.SetBottomTitle(QStringLiteral("(periods)"));
        c.SetBottomRange(-200.0, 200.0);
        c.SetBottomIncrement(20.0);
        c.SetBottomVisible(false);
        c.SetBottomGrid(false, false);
        SetLeftRange(-10.0, 10.0, 5.0);
        f.AutoSystem = true;
        break;
    default:
        break;
    }
    // Runs last, so that item visibility and the left range follow the values set above.
    ApplyVerticalLayout();
}

void PlotScales::ApplyVerticalLayout() {
    TPlotForm& f = form_;
    PlotChartView& c = *f.Chart;
    const int kind = f.Kind;
    const bool frequency = HasFrequencyAxis(kind);
    miMinFreq->setVisible(frequency);
    miMaxFreq->setVisible(frequency);
    miStepSize->menuAction()->setVisible(IsDbKind(kind));
    miCenter->setVisible(IsDbKind(kind));
    miOhmScale->menuAction()->setVisible(kind == pkImpedance);
    miVoltScale->menuAction()->setVisible(kind == pkVoltage);
    miAmpScale->menuAction()->setVisible(kind == pkCurrent);
    miWattScale->menuAction()->setVisible(kind == pkPower);
    miIrScale->setVisible(IsTimeKind(kind) || kind == pkSquareWave);
    miUsecScale->setVisible(IsDelayKind(kind));
    miTimeLength->menuAction()->setVisible(IsTimeKind(kind));
    miTestFreq->setVisible(kind == pkSquareWave);
    UpdateFileOffsetItem();

    switch (kind) {
    case pkSpl:
    case pkFilter:
        // Twelve divisions around the centre. For example, VertCenter 90 with DbStep 5 gives 60 to
        // 120; a filter graph centred at 0 gives -30 to 30.
        SetLeftRange(f.VertCenter - 6.0 * f.DbStep, f.VertCenter + 6.0 * f.DbStep, f.DbStep);
        break;
    case pkImpedance:
        // Twelve divisions up from zero; OhmStep 2 gives 0 to 24.
        SetLeftRange(0.0, 12.0 * f.OhmStep, f.OhmStep);
        break;
    case pkVoltage:
        SetLeftRange(0.0, 12.0 * f.VoltStep, f.VoltStep);
        break;
    case pkCurrent:
        SetLeftRange(0.0, 12.0 * f.AmpStep, f.AmpStep);
        break;
    case pkPower:
        SetLeftRange(0.0, 12.0 * f.WattStep, f.WattStep);
        break;
    case pkImpulse:
    case pkStep:
        // Scales with IrScale: 1 gives -30 to 30 in steps of 10, and 0.1 gives -3 to 3.
        SetLeftRange(-30.0 * f.Params.IrScale, 30.0 * f.Params.IrScale, 10.0 * f.Params.IrScale);
        c.SetLeftGrid(false);
        c.SetBottomGrid(false, false);
        break;
    case pkSquareWave:
        SetLeftRange(-100.0 * f.Params.IrScale, 100.0 * f.Params.IrScale, 20.0 * f.Params.IrScale);
        c.SetLeftGrid(false);
        c.SetBottomGrid(false, false);
        break;
    case pkGroupDelay:
    case pkPhaseDelay:
        // Delay kinds reset the bottom axis to 100 Hz to 100 kHz. The left axis takes two
        // divisions below zero and eight above, so UsecStep 200 gives -400 to 1600.
        c.SetBottomRange(100.0, 100000.0);
        SetLeftRange(-2.0 * f.UsecStep, 8.0 * f.UsecStep, f.UsecStep);
        break;
    default:
        break;
    }
}

void PlotScales::UpdateFileOffsetItem() {
    // The offset item appears only on dB kinds with at least two file points.
    miFileOffset->setVisible(IsDbKind(form_.Kind) && form_.FileFreq.size() > 1);
}

// Parented to the form, and placed 5 pixels up and left of the form's position. Each caller wraps
// the dialog in a unique_ptr, so it is deleted after Execute returns.
TERSform1* PlotScales::NewDialog(const QString& title) {
    auto* dialog = new TERSform1(&form_);
    dialog->setWindowTitle(title);
    dialog->move(form_.pos() - QPoint(5, 5));
    return dialog;
}

void PlotScales::MinFrequencyClick() {
    std::unique_ptr<TERSform1> d(NewDialog(QStringLiteral("Min Frequency")));
    TEditRealSpin* s = d->ers;
    PlotChartView* chart = form_.Chart;
    s->SetStepMode(sm12345);
    s->SetEngUnits(true);
    s->SetUnits(QStringLiteral("Hz"));
    s->SetShowUnits(true);
    s->SetMinValue(1.0);
    // The minimum may go up to half the current maximum; for example, a 20 kHz maximum allows at
    // most 10 kHz.
    s->SetMaxValue(chart->BottomMax() / 2.0);
    s->SetRealValue(chart->BottomMin());
    // Every value change moves the axis at once, while the dialog is still open.
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [chart](TEditRealSpin*, double v) {
        chart->SetBottomRange(v, chart->BottomMax());
    });
    d->Execute();
}

void PlotScales::MaxFrequencyClick() {
    std::unique_ptr<TERSform1> d(NewDialog(QStringLiteral("Max Frequency")));
    TEditRealSpin* s = d->ers;
    PlotChartView* chart = form_.Chart;
    s->SetStepMode(sm12345);
    s->SetEngUnits(true);
    s->SetUnits(QStringLiteral("Hz"));
    s->SetShowUnits(true);
    // The maximum must stay at least twice the current minimum, so the range never drops below one
    // octave.
    s->SetMinValue(2.0 * chart->BottomMin());
    s->SetMaxValue(100000.0);
    s->SetRealValue(chart->BottomMax());
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [chart](TEditRealSpin*, double v) {
        chart->SetBottomRange(chart->BottomMin(), v);
    });
    d->Execute();
}

void PlotScales::VertCenterClick() {
    std::unique_ptr<TERSform1> d(NewDialog(QStringLiteral("Vertical Center value")));
    TEditRealSpin* s = d->ers;
    s->SetMinValue(-200.0);
    s->SetMaxValue(200.0);
    s->SetUnits(QStringLiteral("dB"));
    s->SetStepMode(smIntRound);
    // The spin step is DbStep rounded to a whole number.
    s->SetCardInc(static_cast<int>(std::lround(form_.DbStep)));
    s->SetRealValue(form_.VertCenter);
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [this](TEditRealSpin*, double v) {
        form_.VertCenter = v;
        ApplyVerticalLayout();
    });
    d->Execute();
}

QString PlotScales::IrScaleTitle() const {
    switch (form_.Kind) {
    case pkImpulse:
        return QStringLiteral("Impulse Response Scale");
    case pkStep:
        return QStringLiteral("Step Response Scale");
    default:
        return QStringLiteral("Square Wave Response ") +
               QString::fromStdString(FormatEng(form_.Params.TestFrequency)) + QStringLiteral("Hz");
    }
}

void PlotScales::IrScaleClick() {
    std::unique_ptr<TERSform1> d(NewDialog(IrScaleTitle()));
    TEditRealSpin* s = d->ers;
    s->SetStepMode(smLog);
    s->SetEngUnits(false);
    s->SetUnits(QString());
    s->SetShowUnits(false);
    // Logarithmic steps from 0.001 to 100000. The recalculation reads IrScale, so each change
    // recalculates every graph.
    s->SetMinValue(0.001);
    s->SetMaxValue(100000.0);
    s->SetRealValue(form_.Params.IrScale);
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [this](TEditRealSpin*, double v) {
        form_.Params.IrScale = v;
        form_.RecalculateAll();
    });
    d->Execute();
}

void PlotScales::UsecScaleClick() {
    std::unique_ptr<TERSform1> d(NewDialog(QStringLiteral("usec per division")));
    TEditRealSpin* s = d->ers;
    s->SetStepMode(sm12345);
    s->SetUnits(QStringLiteral("usec"));
    s->SetShowUnits(true);
    s->SetMinValue(1.0);
    s->SetMaxValue(5000.0);
    s->SetRealValue(form_.UsecStep);
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [this](TEditRealSpin*, double v) {
        form_.UsecStep = v;
        // This dialog puts one division below zero and nine above; v 100 gives -100 to 900 in
        // steps of 100.
        SetLeftRange(-1.0 * v, 9.0 * v, v);
        form_.RecalculateAll();
    });
    d->Execute();
}

void PlotScales::TestFrequencyClick() {
    std::unique_ptr<TERSform1> d(NewDialog(QStringLiteral("Test Frequency")));
    TEditRealSpin* s = d->ers;
    s->SetStepMode(smLog);
    s->SetRealMult(1.02);
    s->SetUnits(QStringLiteral("Hz"));
    s->SetShowUnits(true);
    s->SetMinValue(5.0);
    // Limited to 5 Hz through 100000 / 3, about 33333 Hz, with a step factor of 1.02.
    s->SetMaxValue(100000.0 / 3.0);
    s->SetRealValue(form_.Params.TestFrequency);
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [this](TEditRealSpin*, double v) {
        form_.Params.TestFrequency = v;
        form_.RecalculateAll();
        // The title is renewed after the recalculation, because the square wave's title follows
        // TestFrequency.
        form_.RenewTitle();
    });
    d->Execute();
}

void PlotScales::FileOffsetClick() {
    std::unique_ptr<TERSform1> d(
        NewDialog(QStringLiteral("Vertical dB offset for \"from File\" curve")));
    TEditRealSpin* s = d->ers;
    s->SetMinValue(-150.0);
    s->SetMaxValue(150.0);
    s->SetUnits(QStringLiteral("dB"));
    s->SetStepMode(smReal);
    s->SetRealInc(1.0);
    s->SetRealValue(form_.FileOffset);
    QObject::connect(s, &TEditRealSpin::OnValChange, &form_, [this](TEditRealSpin*, double v) {
        form_.FileOffset = v;
        // Only the file magnitudes are refilled with the new offset; no graph is recalculated.
        form_.Overlays->ApplyFileOffset();
    });
    d->Execute();
}

} // namespace vorn

// Part-value control of the passive-component dialog: an arrow pair that steps the value through
// the preferred-number series of the chosen tolerance, and an entry field. The arrow menu picks
// 1 % to 20 % steps or marks the part "short" or "open".
#pragma once

#include <QWidget>

#include "base/StepModes.h"
#include "controls/EditReal.h"
#include "controls/SpinArrows.h"

namespace vorn {

/// Events are Qt signals carrying the sender first: OnValChange(sender, value) for every change
/// by a step, a series change or a committed entry; OnValErr(sender, code, value) for a rejected
/// entry; OnClick(sender) after an arrow click; OnDblClick(sender) after Enter or a double-click;
/// OnStepChange(sender) when the menu chose a percentage step.
class TPcs : public QWidget {
    Q_OBJECT
public:
    explicit TPcs(QWidget* parent = nullptr);

    double Valu() const { return edit_->RealValue(); }
    /// Stores and shows the value; fires nothing.
    void SetValu(double value) { edit_->SetRealValue(value); }
    double MinValue() const { return edit_->MinValue(); }
    void SetMinValue(double v) { edit_->SetMinValue(v); }
    double MaxValue() const { return edit_->MaxValue(); }
    void SetMaxValue(double v) { edit_->SetMaxValue(v); }
    bool EngUnits() const { return edit_->EngUnits(); }
    void SetEngUnits(bool on) { edit_->SetEngUnits(on); }
    int DefNumChars() const { return edit_->DefNumChars(); }
    void SetDefNumChars(int digits) { edit_->SetDefNumChars(digits); }
    QString Units() const { return edit_->Units(); }
    void SetUnits(const QString& units) { edit_->SetUnits(units); }
    bool ShowUnits() const { return edit_->ShowUnits(); }
    void SetShowUnits(bool on) { edit_->SetShowUnits(on); }
    /// Whether the tool tip (for example "Right-click arrows to change stepsize") is shown.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on) { showHint_ = on; }
    bool AvoidSetFocus() const { return avoidSetFocus_; }
    void SetAvoidSetFocus(bool on) { avoidSetFocus_ = on; }

    StepModeTm StepMode() const { return mode_; }
    /// smmPCshort shows "(short)" and smmPCopen "*open*" in place of the value; the other modes
    /// show the value.
    void SetStepMode(StepModeTm mode);
    /// The part is marked short (mode smmPCshort).
    bool IsShort() const { return mode_ == smmPCshort; }
    /// The part is marked open (mode smmPCopen).
    bool IsOpen() const { return mode_ == smmPCopen; }

    /// One step up (dir > 0) or down through the mode's series, as from a key or wheel notch.
    /// Short, open and catalogue modes do not step.
    void Step(int dir);
    /// Opens the step menu at the control's bottom-left corner.
    void ShowStepMenu();

    TEditReal* Edit() const { return edit_; }
    SpinArrows* Arrows() const { return arrows_; }

signals:
    void OnValChange(vorn::TPcs* sender, double value);
    void OnValErr(vorn::TPcs* sender, int errCode, double value);
    void OnClick(vorn::TPcs* sender);
    void OnDblClick(vorn::TPcs* sender);
    void OnStepChange(vorn::TPcs* sender);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    SpinArrows* createArrows();
    TEditReal* createEdit();
    /// Chooses a percentage mode: snaps the value to its series and fires OnStepChange, then
    /// OnValChange.
    void ChoosePercentMode(StepModeTm mode);

    SpinArrows* arrows_;
    TEditReal* edit_;
    WheelNotches wheel_;
    StepModeTm mode_ = smmPC5;
    bool showHint_ = true;
    bool avoidSetFocus_ = false;
};

} // namespace vorn

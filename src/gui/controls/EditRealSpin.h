// Value spinner: a TEditReal with an up/down arrow pair on its left and an optional small second
// pair on its right. Arrow clicks, Up/Page Up and Down/Page Down and wheel notches step the value
// by the chosen rule; a right-click on the arrows opens the step menu.
#pragma once

#include <QWidget>

#include "base/SpinStep.h"
#include "controls/EditReal.h"
#include "controls/SpinArrows.h"

namespace vorn {

/// Events are Qt signals carrying the sender first:
/// OnValChange(sender, value) for every change by a step, a menu jump or a committed entry;
/// OnValErr(sender, code, value) for a rejected entry (value unchanged); OnClick(sender) after an
/// arrow click; OnDblClick(sender) after Enter or a double-click in the edit;
/// OnStepChange(sender) when the step menu changed the rule; OnDotSpinUp/OnDotSpinDn(sender) for
/// the small arrows, and for the main arrows in smFine when connected.
class TEditRealSpin : public QWidget {
    Q_OBJECT
public:
    explicit TEditRealSpin(QWidget* parent = nullptr);

    double RealValue() const { return edit_->RealValue(); }
    /// Shows the value; the old value becomes the previous value and the last direction is
    /// cleared. Fires nothing.
    void SetRealValue(double value);
    double MinValue() const { return edit_->MinValue(); }
    void SetMinValue(double v) { edit_->SetMinValue(v); }
    double MaxValue() const { return edit_->MaxValue(); }
    void SetMaxValue(double v) { edit_->SetMaxValue(v); }
    bool IntOnly() const { return stepper_.IntOnly(); }
    /// Whole numbers only; smLog and smReal become smIntRound.
    void SetIntOnly(bool on);
    bool EngUnits() const { return edit_->EngUnits(); }
    void SetEngUnits(bool on) { edit_->SetEngUnits(on); }
    int DefNumChars() const { return edit_->DefNumChars(); }
    void SetDefNumChars(int digits) { edit_->SetDefNumChars(digits); }
    QString Units() const { return edit_->Units(); }
    void SetUnits(const QString& units) { edit_->SetUnits(units); }
    bool ShowUnits() const { return edit_->ShowUnits(); }
    void SetShowUnits(bool on) { edit_->SetShowUnits(on); }

    StepModeT StepMode() const { return stepper_.StepMode(); }
    /// Clears the last direction; smLog and smReal clear IntOnly.
    void SetStepMode(StepModeT mode);
    int CardInc() const { return stepper_.Rule().CardInc; }
    void SetCardInc(int inc) { stepper_.SetCardInc(inc); }
    double RealInc() const { return stepper_.Rule().RealInc; }
    void SetRealInc(double inc) { stepper_.SetRealInc(inc); }
    double RealMult() const { return stepper_.Rule().RealMult; }
    void SetRealMult(double mult) { stepper_.SetRealMult(mult); }
    double MinMag() const { return stepper_.Rule().MinMag; }
    void SetMinMag(double minMag) { stepper_.SetMinMag(minMag); }
    bool ShowDotSpin() const { return showDotSpin_; }
    void SetShowDotSpin(bool on);
    bool AvoidSetFocus() const { return avoidSetFocus_; }
    void SetAvoidSetFocus(bool on) { avoidSetFocus_ = on; }
    int LastDirection() const { return stepper_.LastDirection(); }
    double PreviousValue() const { return stepper_.PreviousValue(); }

    /// One step up (dir > 0) or down, as from a key or wheel notch.
    void Step(int dir);
    /// Value := MinValue (fires OnValChange); one step up from there stays at the minimum.
    void ToLowest();
    /// Value := MaxValue (fires OnValChange); one step down from there stays at the maximum.
    void ToHighest();
    /// Fires OnValChange with the current value (dialogs pass the final value on "ok").
    void FireValChange();
    /// Commits the typed text of the edit, as Enter does, without OnDblClick.
    void CommitText() { edit_->CommitText(); }
    /// Opens the step menu at the control's bottom-left corner.
    void ShowStepMenu();

    TEditReal* Edit() const { return edit_; }
    SpinArrows* Arrows() const { return arrows_; }
    SpinArrows* DotArrows() const { return dotArrows_; }

signals:
    void OnValChange(vorn::TEditRealSpin* sender, double value);
    void OnValErr(vorn::TEditRealSpin* sender, int errCode, double value);
    void OnClick(vorn::TEditRealSpin* sender);
    void OnDblClick(vorn::TEditRealSpin* sender);
    void OnStepChange(vorn::TEditRealSpin* sender);
    void OnDotSpinUp(vorn::TEditRealSpin* sender);
    void OnDotSpinDn(vorn::TEditRealSpin* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SpinArrows* createArrows();
    TEditReal* createEdit();
    SpinArrows* createDotArrows();
    /// Stores a value reached by a step or a jump and fires OnValChange when it changed.
    void ApplyValue(double value);

    SpinStepper stepper_;
    SpinArrows* arrows_;
    TEditReal* edit_;
    SpinArrows* dotArrows_;
    WheelNotches wheel_;
    double known_ = 1.0; ///< the value as last stored, to tell a typed commit's old value
    bool showDotSpin_ = false;
    bool avoidSetFocus_ = false;
};

} // namespace vorn

/*
 * Assembles the spinner from left arrows, a TEditReal and hidden right arrows, with stepping done
 * by SpinStepper. Arrow clicks, step keys filtered off the edit and wheel notches all end in Step.
 * Step asks the stepper for the next value within the edit's limits and stores it through
 * ApplyValue; committed typing arrives through the edit's OnValChange instead. The stepper keeps
 * the previous value and the last direction, so each path that sets a value tells it first,
 * through ValueSet or JumpedToLimit. known_ follows the last stored value.
 */
#include "EditRealSpin.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QWheelEvent>
#include <cmath>

#include "base/NumberFormat.h"
#include "controls/IncMultForm.h"
#include "controls/ModalRunner.h"

namespace vorn {

TEditRealSpin::TEditRealSpin(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    arrows_ = createArrows();
    edit_ = createEdit();
    dotArrows_ = createDotArrows();
    layout->addWidget(arrows_);
    layout->addWidget(edit_, 1);
    layout->addWidget(dotArrows_);
    known_ = edit_->RealValue();
}

SpinArrows* TEditRealSpin::createArrows() {
    auto* a = new SpinArrows(16, this);
    // Only mouse clicks fire OnClick; keyboard steps from the arrows (KeyStep) do not.
    connect(a, &SpinArrows::ArrowClicked, this, [this](int dir) {
        Step(dir);
        emit OnClick(this);
    });
    connect(a, &SpinArrows::KeyStep, this, &TEditRealSpin::Step);
    connect(a, &SpinArrows::MenuRequested, this, &TEditRealSpin::ShowStepMenu);
    return a;
}

TEditReal* TEditRealSpin::createEdit() {
    auto* e = new TEditReal(this);
    // Typing left in the box is committed when the user moves to another control.
    e->SetCommitOnFocusOut(true);
    // The filter lets the spinner take step keys before the edit's keyPressEvent sees them.
    e->installEventFilter(this);
    connect(e, &TEditReal::OnValChange, this, [this](TEditReal*, double v) {
        // A committed entry counts as setting the value: no step reverses across it.
        stepper_.ValueSet(known_);
        // Updated only after ValueSet, so the stepper records the pre-commit value as the previous
        // one.
        known_ = v;
        emit OnValChange(this, v);
    });
    connect(e, &TEditReal::OnValErr, this,
            [this](TEditReal*, int code, double v) { emit OnValErr(this, code, v); });
    connect(e, &TEditReal::OnDblClick, this, [this](TEditReal*) { emit OnDblClick(this); });
    return e;
}

SpinArrows* TEditRealSpin::createDotArrows() {
    auto* a = new SpinArrows(10, this);
    // Clicking the small arrows leaves the focus where it is.
    a->setFocusPolicy(Qt::NoFocus);
    a->setVisible(false);
    connect(a, &SpinArrows::ArrowClicked, this, [this](int dir) {
        if (dir > 0)
            emit OnDotSpinUp(this);
        else
            emit OnDotSpinDn(this);
    });
    return a;
}

void TEditRealSpin::SetRealValue(double value) {
    // The edit's current value is read before being replaced, so it becomes the stepper's previous
    // value.
    stepper_.ValueSet(edit_->RealValue());
    known_ = value;
    edit_->SetRealValue(value);
}

void TEditRealSpin::SetIntOnly(bool on) {
    stepper_.SetIntOnly(on);
    edit_->SetIntOnly(on);
}

void TEditRealSpin::SetStepMode(StepModeT mode) {
    stepper_.SetStepMode(mode);
    // The stepper may switch IntOnly along with the mode (smLog or smReal clears it), so the edit
    // is brought back in line.
    if (edit_->IntOnly() != stepper_.IntOnly())
        edit_->SetIntOnly(stepper_.IntOnly());
}

void TEditRealSpin::SetShowDotSpin(bool on) {
    showDotSpin_ = on;
    dotArrows_->setVisible(on);
}

void TEditRealSpin::ApplyValue(double value) {
    const double old = edit_->RealValue();
    known_ = value;
    edit_->SetRealValue(value);
    // Exact comparison: a step that stays at a limit fires nothing.
    if (value != old)
        emit OnValChange(this, value);
}

void TEditRealSpin::Step(int dir) {
    // Any positive value becomes 1, and zero or any negative value becomes -1.
    dir = dir > 0 ? 1 : -1;
    if (stepper_.StepMode() == smFine) {
        // In smFine, steps go to listeners of the dot-spin signals; with none connected, normal
        // stepping runs instead.
        const QMetaMethod event = dir > 0 ? QMetaMethod::fromSignal(&TEditRealSpin::OnDotSpinUp)
                                          : QMetaMethod::fromSignal(&TEditRealSpin::OnDotSpinDn);
        if (isSignalConnected(event)) {
            if (dir > 0)
                emit OnDotSpinUp(this);
            else
                emit OnDotSpinDn(this);
            return;
        }
    }
    // Step takes the limits by reference; they are written back to the edit so any change it makes
    // holds.
    double lo = edit_->MinValue();
    double hi = edit_->MaxValue();
    const double v = stepper_.Step(edit_->RealValue(), dir, lo, hi);
    edit_->SetMinValue(lo);
    edit_->SetMaxValue(hi);
    ApplyValue(v);
    if (!avoidSetFocus_)
        arrows_->setFocus(Qt::OtherFocusReason);
}

void TEditRealSpin::ToLowest() {
    const double lo = edit_->MinValue();
    ApplyValue(lo);
    // Called after the jump so the stepper knows the limit and its side; a further step outward
    // stays put.
    stepper_.JumpedToLimit(lo, -1);
}

void TEditRealSpin::ToHighest() {
    const double hi = edit_->MaxValue();
    ApplyValue(hi);
    stepper_.JumpedToLimit(hi, 1);
}

void TEditRealSpin::FireValChange() {
    emit OnValChange(this, edit_->RealValue());
}

void TEditRealSpin::ShowStepMenu() {
    QMenu menu(this);
    auto item = [&menu, this](const QString& text, bool checked) {
        QAction* a = menu.addAction(text);
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    const StepModeT mode = StepMode();
    QAction* intRound =
        item(QStringLiteral("&Integer round [+,-]: %1").arg(CardInc()), mode == smIntRound);
    QAction* pattern = item(QStringLiteral("1-2-5 &Pattern"), mode == sm125);
    QAction* highDigit = item(QStringLiteral("highdigit[+,-]"), mode == sm12345);
    QAction* floatAdd = nullptr;
    QAction* floatMult = nullptr;
    QAction* fine = nullptr;
    // Float and fine items exist only for non-integer spinners, and fine only while the small
    // arrows are shown.
    if (!IntOnly()) {
        floatAdd = item(QStringLiteral("&Float [+,-]: ") +
                            QString::fromStdString(FormatFixedExact(RealInc(), 5)),
                        mode == smReal);
        floatMult = item(QStringLiteral(" f&Loat [*,/]: ") +
                             QString::fromStdString(FormatFixedExact(RealMult(), 5)),
                         mode == smLog);
        if (showDotSpin_)
            fine = item(QStringLiteral("fine resolution"), mode == smFine);
    }
    menu.addSeparator();
    QAction* lowest = menu.addAction(QStringLiteral("To Lowest value"));
    QAction* highest = menu.addAction(QStringLiteral("To Highest value"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("cancel"));

    QAction* chosen = CurrentModalRunner().ExecMenu(menu, mapToGlobal(rect().bottomLeft()));
    // A menu closed without a choice returns null; "cancel" has no branch below, so it also does
    // nothing.
    if (!chosen)
        return;
    if (chosen == intRound) {
        double amount = CardInc();
        // Integer-only prompt in 1..100000; lround turns the committed double into the whole
        // increment.
        if (TForm2::AskAmount(this, QStringLiteral("Amount to Increment or Decrement"), 1, 100000,
                              true, amount)) {
            SetCardInc(static_cast<int>(std::lround(amount)));
            SetStepMode(smIntRound);
        }
    } else if (chosen == pattern || chosen == highDigit || chosen == fine) {
        SetStepMode(chosen == pattern ? sm125 : (chosen == highDigit ? sm12345 : smFine));
        emit OnStepChange(this);
    } else if (chosen == floatAdd) {
        double amount = RealInc();
        if (TForm2::AskAmount(this, QStringLiteral("Amount to Increment or Decrement"), 1e-6,
                              100000, false, amount)) {
            SetRealInc(amount);
            SetStepMode(smReal);
        }
        emit OnStepChange(this);
    } else if (chosen == floatMult) {
        double amount = RealMult();
        if (TForm2::AskAmount(this, QStringLiteral("Amount to Multiply or Divide"), 1.000001,
                              1000.1, false, amount)) {
            SetRealMult(amount);
            SetStepMode(smLog);
        }
        emit OnStepChange(this);
    } else if (chosen == lowest) {
        ToLowest();
    } else if (chosen == highest) {
        ToHighest();
    }
}

bool TEditRealSpin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        // A nonzero direction marks a step key; returning true keeps the edit from handling it.
        if (const int dir = StepKeyDirection(static_cast<QKeyEvent*>(event)->key())) {
            Step(dir);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TEditRealSpin::wheelEvent(QWheelEvent* event) {
    // WheelNotches gathers partial wheel deltas. Each whole notch is one step, and the sign gives
    // the direction.
    const int notches = wheel_.Add(event);
    for (int i = 0; i < std::abs(notches); ++i)
        Step(notches > 0 ? 1 : -1);
    event->accept();
}

void TEditRealSpin::changeEvent(QEvent* event) {
    // Disabled spinners rest pale yellow; SetRestColour applies the colour at once unless typing
    // is in progress.
    if (event->type() == QEvent::EnabledChange)
        edit_->SetRestColour(isEnabled() ? kEntryValidRgb : kEntryDisabledRgb);
    QWidget::changeEvent(event);
}

} // namespace vorn

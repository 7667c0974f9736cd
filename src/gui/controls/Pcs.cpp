/*
 * TPcs sets a SpinArrows pair to the left of a TEditReal field. It routes arrow clicks, step keys
 * typed into either part, wheel notches and the arrows' right-click into Step or ShowStepMenu.
 * Step asks PcsSeries whether the current mode has a series, finds the next value with
 * PcsStepCandidate and ApplyStepInRange, and writes the limits and the value back to the edit. The
 * menu either sets short or open, which only changes the text shown, or calls ChoosePercentMode,
 * which snaps the value onto the new series. The edit's own signals are re-emitted with the TPcs
 * as the sender.
 */
#include "Pcs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "base/SpinStep.h"
#include "controls/ModalRunner.h"

namespace vorn {

TPcs::TPcs(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    arrows_ = createArrows();
    edit_ = createEdit();
    layout->addWidget(arrows_);
    // Stretch factor 1 gives all spare width to the entry field, while the arrows keep their fixed
    // 16-pixel width.
    layout->addWidget(edit_, 1);
}

SpinArrows* TPcs::createArrows() {
    auto* a = new SpinArrows(16, this);
    connect(a, &SpinArrows::ArrowClicked, this, [this](int dir) {
        // In short or open mode there is no value to step, so an arrow click opens the menu
        // instead. OnClick is emitted in either case.
        if (IsShort() || IsOpen())
            ShowStepMenu();
        else
            Step(dir);
        emit OnClick(this);
    });
    // Keys typed on the arrows step directly without the short/open check. Step itself returns
    // unchanged when the mode has no series.
    connect(a, &SpinArrows::KeyStep, this, &TPcs::Step);
    connect(a, &SpinArrows::MenuRequested, this, &TPcs::ShowStepMenu);
    return a;
}

TEditReal* TPcs::createEdit() {
    auto* e = new TEditReal(this);
    e->SetDefNumChars(4);
    e->SetMinValue(1e-12);
    e->SetMaxValue(1e9);
    e->SetCommitOnFocusOut(true);
    // The filter (see eventFilter) takes Up, Down, Page Up and Page Down typed in the field and
    // turns them into steps before the field sees them.
    e->installEventFilter(this);
    connect(e, &TEditReal::OnValChange, this,
            [this](TEditReal*, double v) { emit OnValChange(this, v); });
    connect(e, &TEditReal::OnValErr, this,
            [this](TEditReal*, int code, double v) { emit OnValErr(this, code, v); });
    connect(e, &TEditReal::OnDblClick, this, [this](TEditReal*) { emit OnDblClick(this); });
    return e;
}

void TPcs::SetStepMode(StepModeTm mode) {
    mode_ = mode;
    edit_->SetOverrideText(mode == smmPCshort  ? QStringLiteral("(short)")
                           : mode == smmPCopen ? QStringLiteral("*open*")
                                               : QString());
}

void TPcs::Step(int dir) {
    ESeries series;
    // PcsSeries returns false for a mode without a series. Nothing is then changed and no signal
    // fires.
    if (!PcsSeries(mode_, series))
        return;
    double lo = edit_->MinValue();
    double hi = edit_->MaxValue();
    const double x = edit_->RealValue();
    // lo and hi are not const and are written back below, so any limits that ApplyStepInRange
    // adjusts reach the edit as well.
    const double v = ApplyStepInRange(x, PcsStepCandidate(x, dir, mode_), lo, hi);
    edit_->SetMinValue(lo);
    edit_->SetMaxValue(hi);
    edit_->SetRealValue(v);
    // OnValChange fires only on a real change. A step that stays at the end of the range emits
    // nothing.
    if (v != x)
        emit OnValChange(this, v);
    // Focus moves to the arrows so that the next key reaches their KeyStep, unless avoidSetFocus_
    // is set.
    if (!avoidSetFocus_)
        arrows_->setFocus(Qt::OtherFocusReason);
}

void TPcs::ChoosePercentMode(StepModeTm mode) {
    SetStepMode(mode);
    ESeries series;
    PcsSeries(mode, series);
    // The limits are ordered first so that std::clamp gets lo <= hi even if they were set the
    // wrong way round.
    double lo = std::min(edit_->MinValue(), edit_->MaxValue());
    double hi = std::max(edit_->MinValue(), edit_->MaxValue());
    edit_->SetRealValue(std::clamp(SnapToSeries(edit_->RealValue(), series), lo, hi));
    // OnStepChange comes before OnValChange. OnValChange fires even when snapping left the value
    // unchanged.
    emit OnStepChange(this);
    emit OnValChange(this, edit_->RealValue());
}

void TPcs::ShowStepMenu() {
    QMenu menu(this);
    struct Item {
        const char* text;
        StepModeTm mode;
    };
    static constexpr Item kItems[] = {{"1%", smmPC1},     {"2%", smmPC2},   {"5%", smmPC5},
                                      {"10%", smmPC10},   {"20%", smmPC20}, {"short", smmPCshort},
                                      {"open", smmPCopen}};
    // This array runs parallel to kItems, so the chosen action maps back to its mode by index.
    QAction* actions[std::size(kItems)];
    for (size_t i = 0; i < std::size(kItems); ++i) {
        actions[i] = menu.addAction(QString::fromLatin1(kItems[i].text));
        actions[i]->setCheckable(true);
        actions[i]->setChecked(mode_ == kItems[i].mode);
    }
    menu.addSeparator();
    // "cancel" is not in actions. Choosing it, like dismissing the menu (nullptr), matches no item
    // and leaves the mode as it is.
    menu.addAction(QStringLiteral("cancel"));

    QAction* chosen = CurrentModalRunner().ExecMenu(menu, mapToGlobal(rect().bottomLeft()));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        if (chosen != actions[i])
            continue;
        // Short and open only change the mode and the text shown; the stored value is kept. The
        // percentage modes also snap the value and emit signals.
        if (kItems[i].mode == smmPCshort || kItems[i].mode == smmPCopen)
            SetStepMode(kItems[i].mode);
        else
            ChoosePercentMode(kItems[i].mode);
    }
}

bool TPcs::event(QEvent* event) {
    // With the hint off, tool tip events are reported as handled, so QWidget never shows the tip.
    if (event->type() == QEvent::ToolTip && !showHint_) {
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

bool TPcs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        // A non-zero direction consumes the key, so the field never receives it. All other keys
        // pass through to normal handling.
        if (const int dir = StepKeyDirection(static_cast<QKeyEvent*>(event)->key())) {
            Step(dir);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPcs::wheelEvent(QWheelEvent* event) {
    // wheel_ adds up partial turns. For example, two events of 60 units give 0 notches and then 1,
    // and each notch is one Step.
    const int notches = wheel_.Add(event);
    for (int i = 0; i < std::abs(notches); ++i)
        Step(notches > 0 ? 1 : -1);
    // The event is accepted even when no whole notch has completed, so it does not go on to a
    // parent widget.
    event->accept();
}

} // namespace vorn

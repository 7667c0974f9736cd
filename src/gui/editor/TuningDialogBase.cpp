/*
 * Shared base of the tuning tool windows, tying them to a TuningHost. ShowTuning marks the design
 * modified, notifies the host and shows the window. ValueWritten redraws and re-solves after each
 * write. WatchChildren installs eventFilter on the dialog and its children, so keys and mouse
 * moves everywhere restart the host's mouse timer, and Enter and Esc are handled there. Whether a
 * close is refused is decided in closeEvent, using closingFromSelf_, which is set only during
 * CloseFromDialog. hideEvent commits pending typing, runs Closing, then notifies the host, once
 * per non-spontaneous show.
 */
#include "TuningDialogBase.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "controls/EditRealSpin.h"
#include "controls/Pcs.h"
#include "editor/TuningHost.h"
#include "model/Design.h"

namespace vorn {

TuningDialogBase::TuningDialogBase(TuningHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host) {}

Design& TuningDialogBase::design() {
    return host_.design();
}

bool TuningDialogBase::PointerOver() const {
    return isVisible() && frameGeometry().contains(QCursor::pos());
}

void TuningDialogBase::CloseFromDialog() {
    // close() delivers closeEvent before it returns, so the flag is seen there and reset right
    // after.
    closingFromSelf_ = true;
    close();
    closingFromSelf_ = false;
}

void TuningDialogBase::ShowTuning() {
    design().Modified = true;
    host_.TuningDialogOpened(this);
    show();
    raise();
    activateWindow();
}

void TuningDialogBase::ValueWritten() {
    design().Modified = true;
    host_.RedrawSheet();
    host_.SolveItClick();
}

TEditRealSpin* TuningDialogBase::createInchDelaySpinner(double lo, double hi) {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetStepMode(smReal);
    s->SetRealInc(0.01);
    s->SetEngUnits(false);
    s->SetUnits(QStringLiteral("in"));
    s->SetRealValue(0);
    s->setMinimumWidth(120);
    return s;
}

QPushButton* TuningDialogBase::createCloseButton() {
    auto* b = new QPushButton(QStringLiteral("close"), this);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QPushButton::clicked, this, &TuningDialogBase::CloseFromDialog);
    return b;
}

void TuningDialogBase::WatchChildren() {
    installEventFilter(this);
    setMouseTracking(true);
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
}

bool TuningDialogBase::CommitSpinnerOf(QWidget* w) {
    // Walks up from w, stopping at the dialog; the nearest spinner or TPcs ancestor is committed.
    for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
        if (auto* spin = qobject_cast<TEditRealSpin*>(p)) {
            spin->CommitText();
            return true;
        }
        if (auto* pcs = qobject_cast<TPcs*>(p)) {
            pcs->Edit()->CommitText();
            return true;
        }
    }
    return false;
}

void TuningDialogBase::UserActivity() {
    // Each key press or mouse move restarts the host timer with 2400 ms.
    host_.RestartMouseTimer(MouseTimerRestartMs);
    setCursor(Qt::ArrowCursor);
}

bool TuningDialogBase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter outside any spinner passes on unconsumed and does not count as user activity.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key reaches the focused control first.
            if (CommitSpinnerOf(qobject_cast<QWidget*>(watched)))
                return true;
            break;
        }
        if (key == Qt::Key_Escape) {
            // In contrast to a hide from elsewhere, where hideEvent commits pending typing, Esc
            // first calls Redisplay on every edit still being typed in.
            for (TEditReal* edit : findChildren<TEditReal*>())
                if (edit->IsTyping())
                    edit->Redisplay();
            CloseFromDialog();
            return true;
        }
        UserActivity();
        break;
    }
    case QEvent::MouseMove:
        UserActivity();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TuningDialogBase::closeEvent(QCloseEvent* event) {
    // Spontaneous closes come from the window system. Non-spontaneous closes not flagged as the
    // dialog's own come from close() calls elsewhere, and only these are refused while the pointer
    // is over the dialog. CloseBlocked refuses every kind.
    const bool fromOutside = !closingFromSelf_ && !event->spontaneous();
    if (CloseBlocked() || (fromOutside && PointerOver())) {
        event->ignore();
        return;
    }
    event->accept();
}

void TuningDialogBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show and hide events from the window system leave showing_ unchanged.
    if (!event->spontaneous())
        showing_ = true;
}

void TuningDialogBase::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Requiring showing_ makes Closing and TuningDialogClosed run once per show.
    if (event->spontaneous() || !showing_)
        return;
    showing_ = false;
    // Typing left in a spinner counts, as it would when the focus leaves it.
    for (TEditReal* edit : findChildren<TEditReal*>())
        if (edit->IsTyping())
            edit->CommitText();
    // Closing runs before the host hears of the close.
    Closing();
    host_.TuningDialogClosed(this);
}

} // namespace vorn

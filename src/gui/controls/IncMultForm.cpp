/*
 * Builds a small stay-on-top dialog with a two-line prompt, one TEditReal and Ok/Cancel. AskAmount
 * is the entry point: it sets limits and the start value, places the dialog under the calling
 * control, and runs it through the modal runner. It returns the committed amount only when the
 * dialog is accepted. Enter in the edit is caught by an event filter and treated as Ok.
 */
#include "IncMultForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "controls/EditReal.h"
#include "controls/ModalRunner.h"

namespace vorn {

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("customize control"));
    stLine1 = new QLabel(QStringLiteral("Amount to Increment or Decrement"), this);
    stLine2 = new QLabel(QStringLiteral("with each spinner click:"), this);
    erAmount = new TEditReal(this);
    // The amount is a bare number, so no unit is shown.
    erAmount->SetShowUnits(false);
    erAmount->installEventFilter(this);
    btnOk = createButton(QStringLiteral("Ok"));
    btnCancel = createButton(QStringLiteral("Cancel"));
    connect(btnOk, &QPushButton::clicked, this, &TForm2::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stLine1);
    layout->addWidget(stLine2);
    layout->addWidget(erAmount);
    layout->addLayout(buttons);
}

QPushButton* TForm2::createButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    // Enter belongs to the edit, which commits and closes the dialog itself.
    b->setAutoDefault(false);
    return b;
}

void TForm2::Setup(const QString& firstLine, double amount, double lo, double hi, bool intOnly) {
    stLine1->setText(firstLine);
    erAmount->SetMinValue(lo);
    erAmount->SetMaxValue(hi);
    erAmount->SetIntOnly(intOnly);
    erAmount->SetRealValue(amount);
}

void TForm2::PlaceAt(const QPoint& corner) {
    // Sizes the dialog first so width() and height() are real for the edge tests.
    adjustSize();
    QPoint pos = corner;
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        if (pos.x() + width() > area.right())
            pos.rx() -= 185;
        if (pos.y() + height() > area.bottom())
            pos.ry() -= 123;
    }
    move(pos);
}

double TForm2::Amount() const {
    return erAmount->RealValue();
}

void TForm2::btnOkClick() {
    // Commits first so Amount reads typed text. An invalid entry reverts to the earlier amount,
    // and the dialog still accepts with it.
    erAmount->CommitText();
    accept();
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus and full selection let typing replace the amount straight away.
    erAmount->setFocus(Qt::OtherFocusReason);
    erAmount->selectAll();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == erAmount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consumed here, so the edit's own Enter handling, which would also fire OnDblClick,
            // never runs.
            btnOkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm2::AskAmount(QWidget* control, const QString& firstLine, double lo, double hi,
                       bool intOnly, double& amount) {
    // A stack dialog parented to the control; it is destroyed when AskAmount returns.
    TForm2 form(control);
    form.Setup(firstLine, amount, lo, hi, intOnly);
    form.PlaceAt(control->mapToGlobal(control->rect().bottomLeft()));
    if (CurrentModalRunner().ExecDialog(form) != QDialog::Accepted)
        return false;
    // Written only on accept, so the caller's value is untouched after Cancel.
    amount = form.Amount();
    return true;
}

} // namespace vorn

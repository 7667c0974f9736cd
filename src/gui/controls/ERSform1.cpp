/*
 * Builds a one-spinner dialog whose spinner starts in dB with high-digit stepping. Execute runs it
 * through the shared modal runner, and "ok" commits pending typing before accepting, so the caller
 * sees the typed value.
 */
#include "ERSform1.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"

namespace vorn {

TERSform1::TERSform1(QWidget* parent) : QDialog(parent) {
    ers = createSpinner();
    btnOk = new QPushButton(QStringLiteral("ok"), this);
    // Not auto-default, so Enter is left to the spinner's edit, which commits on its own.
    btnOk->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TERSform1::btnOkClick);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ers, 1);
    layout->addWidget(btnOk);
}

TEditRealSpin* TERSform1::createSpinner() {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(-30);
    s->SetMaxValue(200);
    s->SetUnits(QStringLiteral("dB"));
    s->SetStepMode(sm12345);
    s->SetRealMult(kSemitoneFactor);
    s->SetRealInc(0.5);
    s->SetRealValue(90);
    s->setMinimumWidth(140);
    return s;
}

int TERSform1::Execute() {
    return CurrentModalRunner().ExecDialog(*this);
}

void TERSform1::btnOkClick() {
    // Commits before accept so OnValChange carries typed text while the dialog is still open.
    ers->CommitText();
    accept();
}

} // namespace vorn

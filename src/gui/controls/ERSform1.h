// Single-value dialog: one spinner and "ok". The calling window sets the caption and the
// spinner's rule, limits, units and value, connects the spinner's OnValChange to follow every
// change live, and runs the dialog; "ok" commits typed text and accepts.
#pragma once

#include <QDialog>

class QPushButton;

namespace vorn {

class TEditRealSpin;

class TERSform1 : public QDialog {
    Q_OBJECT
public:
    explicit TERSform1(QWidget* parent = nullptr);

    /// Runs the dialog modally through the current ModalRunner; QDialog::Accepted after "ok".
    int Execute();

    /// 90 dB in -30..200, sm12345, factor 2^(1/12), increment 0.5 until the caller sets it up.
    TEditRealSpin* ers;
    QPushButton* btnOk;

private:
    TEditRealSpin* createSpinner();
    void btnOkClick();
};

} // namespace vorn

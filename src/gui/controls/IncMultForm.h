// The "customize control" dialog: asks for the amount a spinner adds or multiplies by per step.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vorn {

class TEditReal;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    /// Sets the first line of the prompt, the amount shown and its limits.
    void Setup(const QString& firstLine, double amount, double lo, double hi, bool intOnly);
    /// Puts the dialog's top-left corner at `corner` (global pixels), 185 pixels further left if
    /// it would pass the screen's right edge and 123 pixels higher if it would pass the bottom.
    void PlaceAt(const QPoint& corner);
    /// The committed amount.
    double Amount() const;

    /// Runs the dialog at the bottom-left corner of `control`, starting from `amount`; on "Ok"
    /// (or Enter in the edit) stores the committed amount and returns true.
    static bool AskAmount(QWidget* control, const QString& firstLine, double lo, double hi,
                          bool intOnly, double& amount);

    QLabel* stLine1;
    QLabel* stLine2;
    TEditReal* erAmount;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* createButton(const QString& caption);
    void btnOkClick();
};

} // namespace vorn

// "Circuit Block Configuration Form": the title, user variables with their hints, values and step
// modes, and the two intermediate variables with their expressions, of the Circuit Block being
// designed in the Circuit Block Editor. Every edit is stored into the bound header at once.
#pragma once

#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;

namespace vorn {

struct TSubCkt;
class TEditRealSpin;

class TSubCDesForm : public QWidget {
    Q_OBJECT
public:
    /// Characters of a variable name field; each one a letter or a digit.
    static constexpr int VarNameLength = 6;
    static constexpr double MinVarValue = 0.0;
    static constexpr double MaxVarValue = 100000.0;
    /// Factor of the logarithmic step until the user picks another: a thirty-second of an octave.
    static constexpr double DefaultVarMult = 1.02189715;

    explicit TSubCDesForm(QWidget* parent = nullptr);

    /// Binds the form to a block header and shows its contents (storing nothing).
    void Bind(TSubCkt& header);
    /// The bound header, or nullptr.
    TSubCkt* Header() const { return header_; }
    /// Shows the bound header's contents again.
    void Fill();
    /// Runs after every edit stored into the header (the window marks its design modified).
    std::function<void()> OnHeaderEdited;

    /// The caption, drawn inside the borderless window; dragging it moves the window.
    QLabel* stCaption;
    QLineEdit* eTitle;
    /// User variables 2 to 4: names, hints and value spinners.
    QLineEdit* meV2;
    QLineEdit* meV3;
    QLineEdit* meV4;
    QLineEdit* eDesc2;
    QLineEdit* eDesc3;
    QLineEdit* eDesc4;
    TEditRealSpin* ersV2;
    TEditRealSpin* ersV3;
    TEditRealSpin* ersV4;
    /// Intermediate variables 0 and 1 and their expressions.
    QLineEdit* meV0;
    QLineEdit* meV1;
    QLineEdit* eExp0;
    QLineEdit* eExp1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* createNameField();
    QLineEdit* createTextField();
    TEditRealSpin* createVarSpinner(bool engUnits);
    void buildLayout();

    /// Name field and spinner of variable slot k.
    QLineEdit* NameField(int k) const;
    TEditRealSpin* Spinner(int k) const;

    /// Stores every field into the header.
    void StoreTexts();
    /// Stores the three values and the three step modes into the header.
    void StoreVariables();
    void Edited();

    TSubCkt* header_ = nullptr;
    bool filling_ = false;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace vorn

// "Tune passive component": the value, ESR or power rating and state of one resistor, capacitor
// or inductor, with its symbol, and in the Circuit Block Editor its two block expressions.
#pragma once

#include "editor/SchemFonts.h"
#include "editor/TuningDialogBase.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vorn {

struct TPart;
class TEditRealSpin;
class TPcs;

class TEditForm : public TuningDialogBase {
    Q_OBJECT
public:
    /// Dialog height in pixels outside and inside the Circuit Block Editor.
    static constexpr int PlainHeight = 145;
    static constexpr int BlockEditorHeight = 245;
    /// Pixels per grid unit of the symbol in the picture box.
    static constexpr int PictureZoom = 16;

    explicit TEditForm(TuningHost& host, QWidget* parent = nullptr);

    /// Shows the dialog for a part of the design (one of design().Parts). A part that is not in
    /// value state gets the mouse pointer moved onto it on the sheet.
    void Open(TPart& part);
    /// The part being tuned, or nullptr when none is (or it has left the design).
    TPart* Part() const;
    /// Shows the part's values and state again (after the main window changed the part); the
    /// spinners keep their step rules.
    void RefreshFromPart();
    /// "Find a Part#": the parts catalogue search for the tuned part.
    void BitBtn1Click();
    /// Family and style of the font of the symbol's labels (as on the sheet).
    void SetSheetFont(const QFont& font);

    QLabel* stRefDes;
    TPcs* pcsValue;
    QLabel* stESR;
    /// ESR in ohm (capacitor, inductor) or power rating in W (resistor).
    TEditRealSpin* ersESR;
    QRadioButton* rbValue;
    QRadioButton* rbOpen;
    QRadioButton* rbShort;
    QLabel* stValue;
    QLabel* stEsrPwr;
    QLabel* stPartNumber;
    QPushButton* BitBtn1;
    QPushButton* btnValuesOnly;
    QLabel* imgPart;
    QLabel* stEquation1;
    QLineEdit* eEquation1;
    QLabel* stEquation2;
    QLineEdit* eEquation2;

protected:
    void Closing() override;
    bool CloseBlocked() const override { return findingPart_; }

private:
    TPcs* createValueSpinner();
    TEditRealSpin* createSecondSpinner();
    QButtonGroup* createStateButtons();
    QPushButton* createTwoLineButton(const QString& text);
    QLineEdit* createEquationEdit(int which);
    void buildLayout();

    /// Step modes, limits and units of both spinners for the part (on opening only, so that a
    /// step rule the user picks holds while the dialog shows).
    void ConfigureSpinners(const TPart& p);
    /// Reference and the values of both spinners.
    void LoadValues(const TPart& p);
    /// Radio buttons, value texts, part number, visibility and picture from the part.
    void ShowPartState(const TPart& p);
    void DrawPicture(const TPart& p);

    void pcsValueValChange();
    void ersESRValChange();
    void rgStateClick(int valueState);
    void btnValuesOnlyClick();
    void EquationEdited(int which, const QString& text);

    TPart* part_ = nullptr;
    bool findingPart_ = false;
    SchemFonts fonts_;
};

} // namespace vorn

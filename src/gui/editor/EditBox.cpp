/*
 * Implements the tuning dialog for one resistor, capacitor or inductor of the design. Open binds
 * the part, sets the spinners' step rules, limits and units once, then loads values and state;
 * each spinner, radio button or button handler first asks Part() for the part, writes into it,
 * redraws labels and picture through ShowPartState and reports the change with ValueWritten.
 * Closing stores the step mode the user picked back into the part, so the next Open starts from
 * it.
 */
#include "EditBox.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "base/NumberFormat.h"
#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "controls/Pcs.h"
#include "editor/DialogPlacement.h"
#include "editor/SchemCanvas.h"
#include "editor/SchemStyle.h"
#include "editor/SchemSymbols.h"
#include "editor/TuningHost.h"
#include "model/Design.h"

namespace vorn {

namespace {

// Spinner limits; the change handlers clamp to the same limits, so a value outside them never
// reaches the part.
constexpr double MinPartValue = 1e-12;
constexpr double MaxPartValue = 1e9;
constexpr double MinESR = 1e-9;
constexpr double MaxESR = 50.0;
constexpr double MinRatingW = 1.0;
constexpr double MaxRatingW = 50.0;
// Size of the picture label, also passed to SymbolPicture as the largest picture, so a bigger
// symbol is scaled down to fit.
constexpr int PictureWidth = 120;
constexpr int PictureHeight = 104;

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

const char* RefLetter(uint8_t partType) {
    // Any part type other than capacitor or inductor is lettered as a resistor.
    return partType == ptCapacitor ? "C" : partType == ptInductor ? "L" : "R";
}

/// Unit shown in the value spinner: ohm, farad or henry.
const char* UnitLetter(uint8_t partType) {
    return partType == ptCapacitor ? "F" : partType == ptInductor ? "H" : "R";
}

StepModeTm ValidStepModeTm(uint8_t mode) {
    // A stored mode above smmCatalog falls back to smmPC5, so an out-of-range byte from the part
    // never becomes an invalid step mode.
    return mode <= smmCatalog ? static_cast<StepModeTm>(mode) : smmPC5;
}

/// stValue: the value the solver uses, or the state of a shorted or open part.
QString ValueText(const TPart& p) {
    if (p.ValueState == vsShort)
        return QStringLiteral("--SHORTED--");
    if (p.ValueState == vsOpen)
        return QStringLiteral("| open |");
    if (p.PartType == ptResistor)
        return Qs(FormatFixed(p.ActualValue, 3)) + QStringLiteral("ohm");
    // Farads and henries are far below one: three fixed decimals would show 0.
    return Qs(FormatEng(p.ActualValue)) + (p.PartType == ptCapacitor ? "F" : "H");
}

/// stEsrPwr: the ESR the solver uses, or a resistor's rating.
QString EsrPwrText(const TPart& p) {
    if (p.ValueState == vsShort)
        return QStringLiteral("--SHORTED--");
    if (p.ValueState == vsOpen)
        return QStringLiteral("| open |");
    if (p.PartType == ptResistor)
        return Qs(FormatFixed(p.UsesActual() ? p.ActualRating : p.Rating, 3)) + QStringLiteral("W");
    return Qs(FormatFixed(p.ActualESR, 3)) + QStringLiteral("ohm");
}

} // namespace

// Every widget is created before buildLayout places them, and WatchChildren runs last, after all
// children exist.
TEditForm::TEditForm(TuningHost& host, QWidget* parent) : TuningDialogBase(host, parent) {
    setWindowTitle(QStringLiteral("Tune passive component"));
    stRefDes = new QLabel(this);
    QFont bold = stRefDes->font();
    bold.setBold(true);
    stRefDes->setFont(bold);
    pcsValue = createValueSpinner();
    stESR = new QLabel(QStringLiteral("ESR"), this);
    ersESR = createSecondSpinner();
    createStateButtons();
    stValue = new QLabel(this);
    stEsrPwr = new QLabel(this);
    stPartNumber = new QLabel(this);
    BitBtn1 = createTwoLineButton(QStringLiteral("Find a\nPart#"));
    connect(BitBtn1, &QPushButton::clicked, this, &TEditForm::BitBtn1Click);
    btnValuesOnly = createTwoLineButton(QStringLiteral("deslect\npart#"));
    connect(btnValuesOnly, &QPushButton::clicked, this, &TEditForm::btnValuesOnlyClick);
    imgPart = new QLabel(this);
    // Fixed to the same size handed to SymbolPicture as its limit, so the picture always fits the
    // label.
    imgPart->setFixedSize(PictureWidth, PictureHeight);
    imgPart->setAlignment(Qt::AlignCenter);
    stEquation1 = new QLabel(QStringLiteral("Expression for Part Value:"), this);
    eEquation1 = createEquationEdit(1);
    stEquation2 = new QLabel(QStringLiteral("Expression for Part ESR or Rating:"), this);
    eEquation2 = createEquationEdit(2);
    btnClose = createCloseButton();
    buildLayout();
    WatchChildren();
}

TPcs* TEditForm::createValueSpinner() {
    auto* s = new TPcs(this);
    s->SetMinValue(MinPartValue);
    s->SetMaxValue(MaxPartValue);
    s->SetEngUnits(true);
    s->SetDefNumChars(4);
    s->setToolTip(QStringLiteral("Right-click arrows to change stepsize"));
    s->setMinimumWidth(120);
    connect(s, &TPcs::OnValChange, this, &TEditForm::pcsValueValChange);
    return s;
}

TEditRealSpin* TEditForm::createSecondSpinner() {
    auto* s = new TEditRealSpin(this);
    s->setMinimumWidth(120);
    connect(s, &TEditRealSpin::OnValChange, this, &TEditForm::ersESRValChange);
    return s;
}

QButtonGroup* TEditForm::createStateButtons() {
    rbValue = new QRadioButton(QStringLiteral("value"), this);
    rbOpen = new QRadioButton(QStringLiteral("open"), this);
    rbShort = new QRadioButton(QStringLiteral("short"), this);
    auto* group = new QButtonGroup(this);
    // The button ids are the value-state constants, so idClicked hands the new ValueState straight
    // to rgStateClick.
    group->addButton(rbValue, vsValue);
    group->addButton(rbOpen, vsOpen);
    group->addButton(rbShort, vsShort);
    connect(group, &QButtonGroup::idClicked, this, &TEditForm::rgStateClick);
    return group;
}

QPushButton* TEditForm::createTwoLineButton(const QString& text) {
    auto* b = new QPushButton(text, this);
    // Not auto-default, so these buttons do not become the dialog's default button and Enter in a
    // spinner does not press them; tab-only focus leaves the focus where it was on a click.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLineEdit* TEditForm::createEquationEdit(int which) {
    auto* e = new QLineEdit(this);
    // The captured index lets one slot serve both expressions; textEdited fires only on user
    // edits, so the setText calls in Open do not mark the design modified.
    connect(e, &QLineEdit::textEdited, this,
            [this, which](const QString& text) { EquationEdited(which, text); });
    return e;
}

void TEditForm::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(stRefDes, 0, 0);
    grid->addWidget(pcsValue, 0, 1, 1, 2);
    grid->addWidget(rbValue, 0, 3);
    grid->addWidget(stESR, 1, 0);
    grid->addWidget(ersESR, 1, 1, 1, 2);
    grid->addWidget(rbOpen, 1, 3);
    grid->addWidget(stValue, 2, 1);
    grid->addWidget(stEsrPwr, 2, 2);
    grid->addWidget(rbShort, 2, 3);
    grid->addWidget(stPartNumber, 3, 0, 1, 3);
    grid->addWidget(BitBtn1, 4, 0, 1, 2);
    grid->addWidget(btnValuesOnly, 4, 2);
    grid->addWidget(btnClose, 4, 3);
    // The picture spans the five rows of fields in the last column; the expression rows below span
    // all columns.
    grid->addWidget(imgPart, 0, 4, 5, 1, Qt::AlignCenter);
    grid->addWidget(stEquation1, 5, 0, 1, 5);
    grid->addWidget(eEquation1, 6, 0, 1, 5);
    grid->addWidget(stEquation2, 7, 0, 1, 5);
    grid->addWidget(eEquation2, 8, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(9, 1); // spare height of the taller dialog stays below the fields
    setFixedWidth(430);
    setFixedHeight(PlainHeight);
}

TPart* TEditForm::Part() const {
    if (!part_)
        return nullptr;
    // The pointer is handed out only while its address is still in design().Parts, so a part
    // removed from the design yields nullptr and the handlers hide the dialog instead of writing
    // into it.
    return IndexOf(host_.design().Parts, part_) >= 0 ? part_ : nullptr;
}

void TEditForm::Open(TPart& part) {
    // Switching to another part while showing runs Closing first, so the previous part keeps the
    // step mode chosen for it.
    if (Showing() && part_ != &part)
        Closing();
    part_ = &part;
    if (part.ValueState != vsValue)
        QCursor::setPos(host_.GridToGlobal(part.Pos.X, part.Pos.Y));
    // Spinners are configured before values are loaded, so the values go into spinners with this
    // part's limits and units.
    ConfigureSpinners(part);
    LoadValues(part);
    eEquation1->setText(Qs(part.Equation1));
    eEquation2->setText(Qs(part.Equation2));
    // The expression fields exist only in block editor mode; the fixed height follows, 245 pixels
    // there and 145 elsewhere.
    const bool blockEditor = host_.BlockEditorMode();
    for (QWidget* w : {static_cast<QWidget*>(stEquation1), static_cast<QWidget*>(eEquation1),
                       static_cast<QWidget*>(stEquation2), static_cast<QWidget*>(eEquation2)})
        w->setVisible(blockEditor);
    setFixedHeight(blockEditor ? BlockEditorHeight : PlainHeight);
    ShowPartState(part);
    ShowTuning();
}

void TEditForm::RefreshFromPart() {
    if (TPart* p = Part()) {
        LoadValues(*p);
        ShowPartState(*p);
    }
}

void TEditForm::ConfigureSpinners(const TPart& p) {
    pcsValue->SetStepMode(ValidStepModeTm(p.StepMode));
    pcsValue->SetUnits(QString::fromLatin1(UnitLetter(p.PartType)));
    // For a resistor the second spinner becomes a whole-watt rating from 1 to 50 W; otherwise it
    // edits ESR from 1e-9 to 50 ohm.
    if (p.PartType == ptResistor) {
        stESR->setText(QStringLiteral("Power"));
        ersESR->SetStepMode(smIntRound);
        ersESR->SetIntOnly(true);
        ersESR->SetMinValue(MinRatingW);
        ersESR->SetMaxValue(MaxRatingW);
        ersESR->SetUnits(QStringLiteral("W"));
    } else {
        stESR->setText(QStringLiteral("ESR"));
        ersESR->SetIntOnly(false);
        ersESR->SetStepMode(sm12345);
        ersESR->SetMinValue(MinESR);
        ersESR->SetMaxValue(MaxESR);
        ersESR->SetUnits(QStringLiteral("R"));
    }
}

void TEditForm::SetSheetFont(const QFont& font) {
    fonts_.SetBaseFont(font);
    // Redraws only while a part is still tuned; otherwise the font is just kept for the next
    // picture.
    if (TPart* p = Part())
        DrawPicture(*p);
}

void TEditForm::LoadValues(const TPart& p) {
    // E.g. a capacitor with RefDes 3 shows as C3.
    stRefDes->setText(QString::fromLatin1(RefLetter(p.PartType)) + QString::number(p.RefDes));
    pcsValue->SetValu(p.Value);
    ersESR->SetRealValue(p.PartType == ptResistor ? p.Rating : p.ESR);
}

void TEditForm::ShowPartState(const TPart& p) {
    rbValue->setChecked(p.ValueState == vsValue);
    rbOpen->setChecked(p.ValueState == vsOpen);
    rbShort->setChecked(p.ValueState == vsShort);
    const bool hasNumber = !p.PartNumber.empty();
    // The value labels show for a part with a part number or a part that is shorted or open; a
    // plain value-state part shows only its spinners.
    const bool showValues = hasNumber || p.ValueState != vsValue;
    stValue->setText(ValueText(p));
    stEsrPwr->setText(EsrPwrText(p));
    stValue->setVisible(showValues);
    stEsrPwr->setVisible(showValues);
    stPartNumber->setText(Qs(p.Vendor) + QStringLiteral(" #") + Qs(p.PartNumber));
    stPartNumber->setVisible(hasNumber);
    btnValuesOnly->setVisible(hasNumber);
    DrawPicture(p);
}

void TEditForm::DrawPicture(const TPart& p) {
    // The symbol is drawn alone, centred on the origin, first to measure it and then to paint.
    TPart symbol = p;
    symbol.Pos = {0, 0};
    symbol.Selected = false;
    UpdatePartGeometry(symbol, PictureZoom);
    imgPart->setPixmap(
        SymbolPicture(PictureZoom, QSize(PictureWidth, PictureHeight), [&](SchemCanvas& c) {
            // The lambda holds symbol by reference; SymbolPicture calls it only before returning,
            // while symbol still exists.
            DrawPartSymbol(c, fonts_, symbol, QPoint(0, 0), SchemColors::Normal);
            DrawPartPins(c, symbol, QPoint(0, 0));
        }));
}

void TEditForm::pcsValueValChange() {
    TPart* p = Part();
    if (!p) {
        hide();
        return;
    }
    // A shorted or open part ignores the spinner: its stored value is put back.
    if (p->ValueState != vsValue) {
        // A shorted or open part keeps its value: the spinner goes back to it.
        pcsValue->SetValu(p->Value);
        return;
    }
    // E.g. a typed 2e9 stores 1e9; a part that does not use actual values gets ActualValue set to
    // match, so the value label shows the new value.
    SetPartValue(*p, std::clamp(pcsValue->Valu(), MinPartValue, MaxPartValue));
    if (!p->UsesActual())
        p->ActualValue = p->Value;
    ShowPartState(*p);
    ValueWritten();
}

void TEditForm::ersESRValChange() {
    TPart* p = Part();
    if (!p) {
        hide();
        return;
    }
    // Both spinners go back to the stored values while the part is shorted or open.
    if (p->ValueState != vsValue) {
        pcsValue->SetValu(p->Value);
        ersESR->SetRealValue(p->PartType == ptResistor ? p->Rating : p->ESR);
        return;
    }
    if (p->PartType == ptResistor) {
        p->Rating = std::clamp(ersESR->RealValue(), MinRatingW, MaxRatingW);
        if (!p->UsesActual())
            p->ActualRating = p->Rating;
        // SetPartValue runs again with the unchanged value after Rating is written, so it works
        // from the new rating.
        SetPartValue(*p, p->Value);
    } else {
        p->ESR = std::clamp(ersESR->RealValue(), MinESR, MaxESR);
        if (!p->UsesActual())
            p->ActualESR = p->ESR;
    }
    ShowPartState(*p);
    ValueWritten();
}

void TEditForm::rgStateClick(int valueState) {
    TPart* p = Part();
    if (!p) {
        hide();
        return;
    }
    p->ValueState = valueState;
    // Returning to value state re-applies the stored value; open and short only change the state.
    if (valueState == vsValue)
        SetPartValue(*p, p->Value);
    ShowPartState(*p);
    ValueWritten();
}

void TEditForm::BitBtn1Click() {
    TPart* p = Part();
    // findingPart_ stops a second search from starting and, through CloseBlocked, keeps the dialog
    // open while the message box runs.
    if (!p || findingPart_)
        return;
    findingPart_ = true;
    const bool wasEnabled = isEnabled();
    setEnabled(false);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Find a Part#"),
                    QStringLiteral("No parts catalogue is installed, so no catalogue part can be "
                                   "chosen. Set the value with the value spinner."),
                    QMessageBox::Ok, this);
    CurrentModalRunner().ExecDialog(box);
    // The earlier enabled state is restored rather than forced on, and the part is read again once
    // the modal box returns.
    setEnabled(wasEnabled);
    findingPart_ = false;
    RefreshFromPart();
}

void TEditForm::btnValuesOnlyClick() {
    TPart* p = Part();
    if (!p) {
        hide();
        return;
    }
    // With the number gone, ShowPartState hides the part-number line and this button.
    p->PartNumber.clear();
    ShowPartState(*p);
    ValueWritten();
}

void TEditForm::EquationEdited(int which, const QString& text) {
    TPart* p = Part();
    if (!p)
        return;
    (which == 1 ? p->Equation1 : p->Equation2) = text.toStdString();
    // Expression edits mark the design modified but do not call ValueWritten.
    design().Modified = true;
}

void TEditForm::Closing() {
    if (TPart* p = Part())
        p->StepMode = pcsValue->StepMode();
}

} // namespace vorn

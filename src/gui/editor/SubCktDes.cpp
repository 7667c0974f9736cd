/*
 * Edits a Circuit Block header through slots 0..4: slots 0 and 1 are intermediate variables with
 * expressions, and slots 2..4 are user variables with hints, values and step modes. Bind keeps a
 * pointer to the header, and Fill copies the header into the widgets with filling_ set, so nothing
 * is written back meanwhile. Typing in a line edit runs StoreTexts, which copies only the fields
 * the user modified. A spinner change runs StoreVariables, which writes all three values and step
 * modes. Both then call OnHeaderEdited. The frameless window is moved by dragging its caption
 * label, through eventFilter.
 */
#include "SubCktDes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "controls/EditRealSpin.h"
#include "engine/SpinnerLimits.h"
#include "model/SubCkt.h"

namespace vorn {

namespace {

/// Smallest magnitude a variable steps to from 0 (and drops to 0 below).
constexpr double VarMinMag = 0.5;
// Default number of characters each spinner shows, and the value it holds before any Bind.
constexpr int VarDigits = 8;
constexpr double DefaultVarValue = 10.0;

StepModeT ValidStepModeT(uint8_t mode) {
    // Stored modes up to smFine are used as they are; any larger value falls back to smLog.
    return mode <= smFine ? static_cast<StepModeT>(mode) : smLog;
}

} // namespace

TSubCDesForm::TSubCDesForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Circuit Block Configuration Form"));
    stCaption = new QLabel(windowTitle(), this);
    QFont bold = stCaption->font();
    bold.setBold(true);
    stCaption->setFont(bold);
    stCaption->setAutoFillBackground(true);
    stCaption->setBackgroundRole(QPalette::Highlight);
    stCaption->setForegroundRole(QPalette::HighlightedText);
    stCaption->setContentsMargins(4, 2, 4, 2);
    stCaption->setCursor(Qt::SizeAllCursor);
    stCaption->installEventFilter(this);

    // Creation order also becomes the default Tab order: title, names 2..4, hints, spinners, then
    // names 0..1 and expressions.
    eTitle = createTextField();
    meV2 = createNameField();
    meV3 = createNameField();
    meV4 = createNameField();
    eDesc2 = createTextField();
    eDesc3 = createTextField();
    eDesc4 = createTextField();
    // Only variable 2's spinner uses engineering units.
    ersV2 = createVarSpinner(true);
    ersV3 = createVarSpinner(false);
    ersV4 = createVarSpinner(false);
    meV0 = createNameField();
    meV1 = createNameField();
    eExp0 = createTextField();
    eExp1 = createTextField();
    buildLayout();
}

QLineEdit* TSubCDesForm::createNameField() {
    auto* e = new QLineEdit(this);
    e->setMaxLength(VarNameLength);
    // Letters and digits only, as the expression evaluator takes names.
    static const QRegularExpression nameChars(QStringLiteral("[A-Za-z0-9]{0,6}"));
    e->setValidator(new QRegularExpressionValidator(nameChars, e));
    // The width fits VarNameLength + 1 widths of 'W' plus 8 px, which is 7 'W' advances.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * (VarNameLength + 1) + 8);
    // textEdited fires only on user edits, never on setText, so Fill does not trigger a store.
    connect(e, &QLineEdit::textEdited, this, &TSubCDesForm::StoreTexts);
    return e;
}

QLineEdit* TSubCDesForm::createTextField() {
    auto* e = new QLineEdit(this);
    connect(e, &QLineEdit::textEdited, this, &TSubCDesForm::StoreTexts);
    return e;
}

TEditRealSpin* TSubCDesForm::createVarSpinner(bool engUnits) {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(MinVarValue);
    s->SetMaxValue(MaxVarValue);
    s->SetStepMode(smLog);
    s->SetRealMult(DefaultVarMult);
    s->SetMinMag(VarMinMag);
    s->SetDefNumChars(VarDigits);
    s->SetEngUnits(engUnits);
    s->SetShowUnits(false);
    s->SetRealValue(DefaultVarValue);
    s->setMinimumWidth(130);
    // A change of value and a change of step mode both write back.
    connect(s, &TEditRealSpin::OnValChange, this, &TSubCDesForm::StoreVariables);
    connect(s, &TEditRealSpin::OnStepChange, this, &TSubCDesForm::StoreVariables);
    return s;
}

void TSubCDesForm::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 6, 6);
    grid->setVerticalSpacing(3);
    grid->addWidget(stCaption, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Circuit Block Title"), this), 1, 0);
    grid->addWidget(eTitle, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("User Variables"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Descriptions (user hints)"), this), 2, 1, 1, 3);
    const std::array<QLineEdit*, 3> hints{eDesc2, eDesc3, eDesc4};
    // Rows 3..5 hold name (column 0), hint (columns 1-2) and spinner (column 3).
    for (int k = 2; k <= 4; ++k) {
        grid->addWidget(NameField(k), k + 1, 0);
        grid->addWidget(hints[k - 2], k + 1, 1, 1, 2);
        grid->addWidget(Spinner(k), k + 1, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Intermediate Vars"), this), 6, 0);
    grid->addWidget(new QLabel(QStringLiteral("Math Expressions using User Variables"), this), 6,
                    1, 1, 3);
    const std::array<QLineEdit*, 2> expressions{eExp0, eExp1};
    // Rows 7 and 8 hold name, "=" and the expression across columns 2-3.
    for (int i = 0; i <= 1; ++i) {
        grid->addWidget(NameField(i), 7 + i, 0);
        grid->addWidget(new QLabel(QStringLiteral("="), this), 7 + i, 1);
        grid->addWidget(expressions[i], 7 + i, 2, 1, 2);
    }
    // Column 2, with the hints and expressions, takes the extra width.
    grid->setColumnStretch(2, 1);
    setMinimumWidth(520);
}

QLineEdit* TSubCDesForm::NameField(int k) const {
    switch (k) {
    case 0:
        return meV0;
    case 1:
        return meV1;
    case 2:
        return meV2;
    case 3:
        return meV3;
    // Any k other than 0..3 yields meV4. Spinner likewise yields ersV4 for anything but 2 and 3.
    default:
        return meV4;
    }
}

TEditRealSpin* TSubCDesForm::Spinner(int k) const {
    return k == 2 ? ersV2 : k == 3 ? ersV3 : ersV4;
}

void TSubCDesForm::Bind(TSubCkt& header) {
    // The form keeps only the pointer, so the header must outlive the binding.
    header_ = &header;
    Fill();
}

void TSubCDesForm::Fill() {
    if (!header_)
        return;
    const TSubCkt& h = *header_;
    // Spinner signals raised while the values are set would otherwise store half-filled values
    // into the header.
    filling_ = true;
    eTitle->setText(QString::fromStdString(h.Title));
    for (int k = 0; k <= 4; ++k)
        NameField(k)->setText(QString::fromStdString(h.VarName[k]));
    eDesc2->setText(QString::fromStdString(h.VarHint[2]));
    eDesc3->setText(QString::fromStdString(h.VarHint[3]));
    eDesc4->setText(QString::fromStdString(h.VarHint[4]));
    for (int k = 2; k <= 4; ++k) {
        // The step mode is set before the value it steps.
        Spinner(k)->SetStepMode(ValidStepModeT(h.VarStepMode[k]));
        ShowLimited(Spinner(k), h.VarValue[k]);
    }
    eExp0->setText(QString::fromStdString(h.Expression[0]));
    eExp1->setText(QString::fromStdString(h.Expression[1]));
    filling_ = false;
}

void TSubCDesForm::StoreTexts() {
    if (filling_ || !header_)
        return;
    TSubCkt& h = *header_;
    // Only what the user edited changes: a field still showing a name read from a file keeps it
    // as it was read.
    auto store = [](QLineEdit* e, std::string& field) {
        // isModified turns true on user edits and is cleared by setText, so Fill resets it.
        if (e->isModified())
            field = e->text().toStdString();
    };
    store(eTitle, h.Title);
    for (int k = 0; k <= 4; ++k)
        store(NameField(k), h.VarName[k]);
    store(eDesc2, h.VarHint[2]);
    store(eDesc3, h.VarHint[3]);
    store(eDesc4, h.VarHint[4]);
    store(eExp0, h.Expression[0]);
    store(eExp1, h.Expression[1]);
    Edited();
}

void TSubCDesForm::StoreVariables() {
    if (filling_ || !header_)
        return;
    TSubCkt& h = *header_;
    for (int k = 2; k <= 4; ++k) {
        // All three slots are rewritten, whichever spinner changed.
        h.VarValue[k] = LimitedValue(Spinner(k));
        h.VarStepMode[k] = Spinner(k)->StepMode();
    }
    Edited();
}

void TSubCDesForm::Edited() {
    // The callback may be unset; edits are then stored silently.
    if (OnHeaderEdited)
        OnHeaderEdited();
}

bool TSubCDesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stCaption) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                dragging_ = true;
                // Keeps the grabbed point under the cursor. Example: window at (100,50), press at
                // (130,60) gives offset (30,10); moving the cursor to (200,90) puts the window at
                // (170,80).
                dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
                // Returning true consumes the press and moves, so the label itself never handles
                // them.
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The release ends the drag but is not consumed.
            dragging_ = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn

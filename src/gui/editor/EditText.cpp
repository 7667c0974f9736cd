/*
 * Runs the modal Text Entry dialog for schematic labels. Load copies a label into the controls,
 * Run executes the dialog through the current modal runner, and StoreInto writes the controls
 * back. Execute applies that sequence to a label in the design, then recomputes its bounds at the
 * design's zoom and marks the design modified if a field changed. ExecuteNew applies it to a fresh
 * default label and returns the result to the caller. Return, Enter and Esc all accept the dialog,
 * both on the dialog itself and through an event filter on its children.
 */
#include "EditText.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "editor/SchemRender.h"
#include "editor/SchemStyle.h"
#include "editor/TuningHost.h"
#include "model/Design.h"

namespace vorn {

namespace {

constexpr int SwatchSize = 22;

/// A label is one line in the design and block files: line breaks and other control
/// characters become blanks.
std::string OneLineText(const QString& text) {
    QString s = text;
    // Every character below 0x20, and DEL, becomes one blank, so "a\nb" is stored as "a b" and the
    // length does not change.
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return s.toStdString();
}

int32_t ToColorRef(const QColor& c) {
    // Red goes into bits 0-7, green into 8-15 and blue into 16-23, with the top byte zero. For
    // example, pure red (255,0,0) gives 255 and pure blue (0,0,255) gives 16711680.
    return static_cast<int32_t>(uint32_t(c.red()) | (uint32_t(c.green()) << 8) |
                                (uint32_t(c.blue()) << 16));
}

} // namespace

TEditTextForm::TEditTextForm(TuningHost& host, SchemRender& render, QWidget* parent)
    : QDialog(parent), host_(host), render_(render) {
    setWindowTitle(QStringLiteral("Text Entry"));
    eText = createTextEdit();
    ersFontSize = createSizeSpinner();
    stColor = new QLabel(QStringLiteral("Color"), this);
    pnColor = createSwatch();
    btnOk = new QPushButton(QStringLiteral("ok"), this);
    // Auto-default is off, so Return is not turned into a click on the button that has focus.
    // Return and Enter are handled as accept by the line edit and the key handlers.
    btnOk->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    buildLayout();
    // The filter is installed on the children that exist after buildLayout. Keys typed into the
    // line edit or the size spinner therefore reach eventFilter before the child handles them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The swatch starts as navy, so color_ is set even before the first Load.
    SetSwatch(LabelColor(NavyColor));
}

QLineEdit* TEditTextForm::createTextEdit() {
    auto* e = new QLineEdit(this);
    e->setMinimumWidth(260);
    connect(e, &QLineEdit::returnPressed, this, &QDialog::accept);
    return e;
}

TEditRealSpin* TEditTextForm::createSizeSpinner() {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(MinFontSize);
    s->SetMaxValue(MaxFontSize);
    s->SetStepMode(smIntRound);
    s->SetIntOnly(true);
    s->SetEngUnits(false);
    s->SetShowUnits(false);
    s->SetRealValue(DefaultFontSize);
    s->setFixedWidth(90);
    return s;
}

QPushButton* TEditTextForm::createSwatch() {
    auto* b = new QPushButton(this);
    b->setAutoDefault(false);
    b->setFixedSize(SwatchSize + 8, SwatchSize + 4);
    b->setToolTip(QStringLiteral("Color"));
    connect(b, &QPushButton::clicked, this, &TEditTextForm::pnColorClick);
    return b;
}

void TEditTextForm::buildLayout() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->addWidget(eText, 0, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Font Size"), this), 1, 0);
    grid->addWidget(ersFontSize, 1, 1);
    grid->addWidget(stColor, 1, 2, Qt::AlignRight);
    grid->addWidget(pnColor, 1, 3);
    grid->addWidget(btnOk, 1, 4);
    grid->setColumnStretch(2, 1);
}

int32_t TEditTextForm::ColorRef() const {
    return ToColorRef(color_);
}

void TEditTextForm::SetSwatch(const QColor& c) {
    color_ = c;
    QPixmap swatch(SwatchSize, SwatchSize);
    swatch.fill(c);
    pnColor->setIcon(QIcon(swatch));
    pnColor->setIconSize(swatch.size());
}

void TEditTextForm::pnColorClick() {
    QColorDialog dialog(color_, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The swatch changes only when the colour dialog is accepted with a valid colour; cancelling
    // keeps the previous colour.
    if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted &&
        dialog.selectedColor().isValid())
        SetSwatch(dialog.selectedColor());
}

void TEditTextForm::Load(const TStext& label) {
    eText->setText(QString::fromStdString(label.Text));
    // The loaded size is remembered separately from the spinner, so StoreInto can tell an
    // untouched size from one the user edited.
    loadedFontSize_ = label.FontSize;
    ersFontSize->SetRealValue(label.FontSize);
    SetSwatch(LabelColor(label.Color));
}

void TEditTextForm::Run() {
    eText->selectAll();
    eText->setFocus(Qt::OtherFocusReason);
    CurrentModalRunner().ExecDialog(*this);
    // However the dialog closed, typing left in the size field counts, as when its focus
    // leaves; an entry out of range is refused there and the shown size stays.
    if (ersFontSize->Edit()->IsTyping())
        ersFontSize->CommitText();
}

void TEditTextForm::StoreInto(TStext& label) const {
    label.Text = OneLineText(eText->text());
    // An untouched size is kept even when a file gave one beyond the dialog's range.
    const auto size = static_cast<int32_t>(std::lround(ersFontSize->RealValue()));
    if (size != loadedFontSize_)
        label.FontSize = std::clamp(size, int32_t{MinFontSize}, int32_t{MaxFontSize});
    label.Color = ColorRef();
}

void TEditTextForm::Execute(TStext& label) {
    Load(label);
    Run();
    // The copy taken before storing lets the three stored fields be compared, so opening and
    // closing without a change leaves Modified as it was.
    const TStext before = label;
    StoreInto(label);
    Design& d = host_.design();
    // Bounds are recomputed after every run, because a change of text or font size changes the
    // measured width and height at the current zoom.
    const QSize size = render_.MeasureLabel(label, d.Zoom);
    UpdateLabelBounds(label, d.Zoom, size.width(), size.height());
    if (label.Text != before.Text || label.FontSize != before.FontSize ||
        label.Color != before.Color)
        d.Modified = true;
    host_.RedrawSheet();
}

TStext TEditTextForm::ExecuteNew() {
    TStext label;
    label.Text.clear();
    label.FontSize = DefaultFontSize;
    label.Color = NavyColor;
    Load(label);
    Run();
    StoreInto(label);
    return label;
}

bool TEditTextForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Esc accepts rather than rejects, so the shown fields are stored whichever key closes
            // the dialog. Returning true keeps the key from reaching the focused child.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditTextForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Keys that reach the dialog itself rather than a filtered child are treated the same way, so
    // Esc cannot reject here either.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vorn

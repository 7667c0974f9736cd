/*
 * Tunes one driver of the design, chosen by index through EditDriver. RefreshFromDriver copies the
 * driver into the widgets. Most control handlers write their value straight back into the driver
 * and report it through ValueWritten, or through Written, which refreshes the widgets first. File
 * loads go through LoadFrd and LoadZma; when a measured-phase load fails, these restore the data
 * the driver had before. Nested dialogs run inside RunModalStep, which disables the window and
 * refuses a second step while one is running. Optional callbacks (the FRD/ZMA editor, geometry
 * setup, part finder and off-axis notice) pass work to the rest of the program; when a tool's
 * callback is not set, a message is shown instead.
 */
#include "EditDrv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/CpxMath.h"
#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "dsp/CompanionZma.h"
#include "dsp/DerivedPhase.h"
#include "dsp/DriverLoaders.h"
#include "dsp/FrdZma.h"
#include "dsp/HilbertForm.h"
#include "dsp/ModifiedResponse.h"
#include "editor/DialogPlacement.h"
#include "editor/SchemCanvas.h"
#include "editor/SchemPrompts.h"
#include "editor/SchemStyle.h"
#include "editor/SchemSymbols.h"
#include "editor/TuningHost.h"
#include "geometry/OffAxis.h"
#include "model/Design.h"

namespace vorn {

namespace {

// Increment given to the sensitivity spinner, in dB.
constexpr double DbStep = 0.25;
// Fixed pixel size of pbPix; the symbol pixmap is drawn at the same size.
constexpr int PictureWidth = 110;
constexpr int PictureHeight = 96;

// The FRD name is drawn in this colour, while the acoustic and ZMA names use FileNameColor. Any
// name field with no file turns grey.
const QColor LoadedNameColor(255, 0, 0);
const QColor FileNameColor(0, 0, 0);
const QColor NoFileColor(128, 128, 128);

/// Resistor colour code of a digit, for the last digit of the reference number.
QColor DigitColor(int digit) {
    static const std::array<QColor, 10> colors = {
        QColor(0, 0, 0),       QColor(128, 0, 0),    QColor(255, 0, 0), QColor(255, 128, 0),
        QColor(255, 255, 0),   QColor(0, 128, 0),    QColor(0, 0, 255), QColor(234, 0, 234),
        QColor(128, 128, 128), QColor(255, 255, 255)};
    // The clamp keeps out-of-range digits inside the table: 12 gives index 9 and -3 gives index 0.
    // RefreshFromDriver already passes 0..9.
    return colors[static_cast<size_t>(std::clamp(digit, 0, 9))];
}

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Shows only the file name and puts the full path in the tooltip. An empty path shows the `none`
// text in grey with no tooltip.
void SetNameField(QLabel* field, const std::string& path, const char* none,
                  const QColor& fileColor) {
    QPalette pal = field->palette();
    if (path.empty()) {
        field->setText(QString::fromLatin1(none));
        field->setToolTip(QString());
        pal.setColor(QPalette::WindowText, NoFileColor);
    } else {
        field->setText(QFileInfo(Qs(path)).fileName());
        field->setToolTip(Qs(path));
        pal.setColor(QPalette::WindowText, fileColor);
    }
    field->setPalette(pal);
}

// The file name and both data arrays are cleared together, so no effect data stays behind without
// its name.
void RemoveAcousticEffect(TDriver& drv) {
    drv.AcouFile.clear();
    drv.AcouRe.clear();
    drv.AcouIm.clear();
}

/// The 3-D restriction on derived FRD phase, one text line per entry.
QString DerivedIn3DText() {
    return QStringLiteral("In 3D (Geometric) mode, the FRD phase source can not be \"derived\" "
                          "when\n"
                          "the off-axis curves are based on an FRD file set.  (See the Baffle "
                          "forms for settings\n"
                          "on this driver");
}

} // namespace

TEditDrvForm::TEditDrvForm(TuningHost& host, QWidget* parent) : TuningDialogBase(host, parent) {
    setWindowTitle(QStringLiteral("Tune Driver"));
    stRefDes = new QLabel(this);
    QFont bold = stRefDes->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    stRefDes->setFont(bold);
    pnRefDesColor = new QFrame(this);
    pnRefDesColor->setFrameShape(QFrame::Box);
    pnRefDesColor->setFixedSize(14, 14);
    pnRefDesColor->setAutoFillBackground(true);
    Edit1 = new QLineEdit(this);
    connect(Edit1, &QLineEdit::textEdited, this, &TEditDrvForm::Edit1Edited);
    cbInvert = new QCheckBox(QStringLiteral("invert polarity"), this);
    connect(cbInvert, &QCheckBox::clicked, this, &TEditDrvForm::cbInvertClick);
    cbMute = new QCheckBox(QStringLiteral("mute"), this);
    connect(cbMute, &QCheckBox::clicked, this, &TEditDrvForm::cbMuteClick);
    stDB = new QLabel(QStringLiteral("modify sensitivity"), this);
    stDB->setToolTip(QStringLiteral("Gain added to Response File"));
    // The pointing cursor marks the label as clickable; a left click on it resets the value to 0
    // (see eventFilter).
    stDB->setCursor(Qt::PointingHandCursor);
    ersDB = createDbSpinner();
    stDelay = new QLabel(QStringLiteral("modify delay"), this);
    stDelay->setToolTip(QStringLiteral("Positive delay moves the driver away from the mic"));
    stDelay->setCursor(Qt::PointingHandCursor);
    ersDelay = createDelaySpinner();
    pnFiles = createFilePanel();
    btnSaveModFRD = createButton(QStringLiteral("Save Modified\nResponse   as\nnew  FRD  file"));
    btnSaveModFRD->setToolTip(QStringLiteral("File will include effects of Sensitivity,\n"
                                             " delay, Invert, ACOUSTIC EFFECT,\n"
                                             "       and FRD phase source"));
    connect(btnSaveModFRD, &QPushButton::clicked, this, &TEditDrvForm::btnSaveModFRDClick);
    btnFRDZMAfromText = createButton(QStringLiteral("Edit or Create FRD/ZMA"));
    connect(btnFRDZMAfromText, &QPushButton::clicked, this, &TEditDrvForm::btnFRDZMAfromTextClick);
    bbtnBaffleConfig = createButton(QStringLiteral("config Baffle"));
    connect(bbtnBaffleConfig, &QPushButton::clicked, this, &TEditDrvForm::bbtnBaffleConfigClick);
    btnFindPN = createButton(QStringLiteral("Find a\nPart#"));
    connect(btnFindPN, &QPushButton::clicked, this, &TEditDrvForm::btnFindPNClick);
    btnValuesOnly = createButton(QStringLiteral("deslect\npart#"));
    connect(btnValuesOnly, &QPushButton::clicked, this, &TEditDrvForm::btnValuesOnlyClick);
    pPartNumber = new QFrame(this);
    StaticText4 = new QLabel(pPartNumber);
    Memo1 = new QPlainTextEdit(pPartNumber);
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(60);
    auto* pnLayout = new QVBoxLayout(pPartNumber);
    pnLayout->setContentsMargins(0, 0, 0, 0);
    pnLayout->addWidget(StaticText4);
    pnLayout->addWidget(Memo1);
    pbPix = new QLabel(this);
    pbPix->setFixedSize(PictureWidth, PictureHeight);
    pbPix->setAlignment(Qt::AlignCenter);
    btnClose = createCloseButton();
    // One button serves as both btnOK and btnClose; buildLayout places it under the btnOK name.
    btnOK = btnClose;
    tails_ = new THilbertConfig(this);
    buildLayout();
    // This must run after every child, tails_ included, has been created. The lines after it then
    // take the filter back off the tails dialog and its children.
    WatchChildren();
    // The tails dialog is a window of its own: its keys are not this dialog's.
    tails_->removeEventFilter(this);
    for (QWidget* w : tails_->findChildren<QWidget*>())
        w->removeEventFilter(this);
}

TEditDrvForm::~TEditDrvForm() = default;

TEditRealSpin* TEditDrvForm::createDbSpinner() {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(MinDb);
    s->SetMaxValue(MaxDb);
    s->SetStepMode(smReal);
    s->SetRealInc(DbStep);
    s->SetRealMult(kSemitoneFactor);
    s->SetEngUnits(false);
    s->SetUnits(QStringLiteral("dB"));
    // The starting value is set before the connection below, so no handler receives it.
    s->SetRealValue(0);
    s->setToolTip(QStringLiteral("Right-click arrows to change stepsize"));
    s->setMinimumWidth(120);
    connect(s, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersDBValChange(v); });
    return s;
}

TEditRealSpin* TEditDrvForm::createDelaySpinner() {
    // The spinner works in inches; ersDelayValChange converts the value to seconds for the driver.
    auto* s = createInchDelaySpinner(MinDelayInches, MaxDelayInches);
    s->setToolTip(QStringLiteral("Right-click arrows to change stepsize"));
    connect(s, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersDelayValChange(v); });
    return s;
}

QPushButton* TEditDrvForm::createButton(const QString& text) {
    auto* b = new QPushButton(text, this);
    // With autoDefault off, a focused button does not become the dialog's default, so pressing
    // Enter does not click it. TabFocus stops a mouse click from taking focus away from the
    // spinners and the name field.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QGroupBox* TEditDrvForm::createPhaseChoice(const QString& title, QRadioButton*& measured,
                                           QRadioButton*& derived,
                                           void (TEditDrvForm::*handler)(int)) {
    auto* box = new QGroupBox(title, this);
    box->setToolTip(QStringLiteral("Use phase from file or from Hilbert Transform"));
    measured = new QRadioButton(QStringLiteral("as measured"), box);
    derived = new QRadioButton(QStringLiteral("derived"), box);
    measured->setChecked(true);
    auto* group = new QButtonGroup(box);
    group->addButton(measured, psMeasured);
    group->addButton(derived, psDerived);
    // idClicked fires only on a user click, not on setChecked. So RefreshFromDriver can set these
    // radios without starting a reload.
    connect(group, &QButtonGroup::idClicked, this, handler);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(measured);
    layout->addWidget(derived);
    return box;
}

QFrame* TEditDrvForm::createFilePanel() {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    btnFRDLoad = createButton(QStringLiteral("FRD Response File"));
    connect(btnFRDLoad, &QPushButton::clicked, this, &TEditDrvForm::btnFRDLoadClick);
    stFRD = new QLabel(panel);
    rgFRD = createPhaseChoice(QStringLiteral("FRD phase source"), rbFrdMeasured, rbFrdDerived,
                              &TEditDrvForm::rgFRDClick);
    btnAcousLoad = createButton(QStringLiteral("ACOUSTIC EFFECT (0dB nominal FRD) file"));
    btnAcousLoad->setToolTip(
        QStringLiteral("optional FRD file  applied to Response file (for baffle or grille "
                       "effects)"));
    connect(btnAcousLoad, &QPushButton::clicked, this, &TEditDrvForm::btnAcousLoadClick);
    stAcous = new QLabel(panel);
    btnZMALoad = createButton(QStringLiteral("ZMA Impedance File"));
    connect(btnZMALoad, &QPushButton::clicked, this, &TEditDrvForm::btnZMALoadClick);
    stZMA = new QLabel(panel);
    rgZMA = createPhaseChoice(QStringLiteral("ZMA phase source"), rbZmaMeasured, rbZmaDerived,
                              &TEditDrvForm::rgZMAClick);
    // Each of the three name labels gets the same minimum width and cannot be selected as text.
    for (QLabel* name : {stFRD, stAcous, stZMA}) {
        name->setMinimumWidth(200);
        name->setTextInteractionFlags(Qt::NoTextInteraction);
    }

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(btnFRDLoad, 0, 0);
    grid->addWidget(stFRD, 0, 1);
    // Each phase choice spans both columns under its file row.
    grid->addWidget(rgFRD, 1, 0, 1, 2);
    grid->addWidget(btnAcousLoad, 2, 0);
    grid->addWidget(stAcous, 2, 1);
    grid->addWidget(btnZMALoad, 3, 0);
    grid->addWidget(stZMA, 3, 1);
    grid->addWidget(rgZMA, 4, 0, 1, 2);
    // Column 1 stretches, so the file names take any extra width.
    grid->setColumnStretch(1, 1);
    return panel;
}

void TEditDrvForm::buildLayout() {
    auto* top = new QHBoxLayout();
    top->addWidget(stRefDes);
    top->addWidget(pnRefDesColor);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Name"), this));
    top->addWidget(Edit1, 1);

    auto* values = new QGridLayout();
    values->setVerticalSpacing(2);
    values->addWidget(stDB, 0, 0);
    values->addWidget(ersDB, 0, 1);
    values->addWidget(cbInvert, 0, 2);
    values->addWidget(stDelay, 1, 0);
    values->addWidget(ersDelay, 1, 1);
    values->addWidget(cbMute, 1, 2);

    auto* tools = new QVBoxLayout();
    tools->addWidget(pbPix, 0, Qt::AlignHCenter);
    tools->addWidget(btnSaveModFRD);
    tools->addWidget(btnFRDZMAfromText);
    tools->addWidget(bbtnBaffleConfig);
    auto* partButtons = new QHBoxLayout();
    partButtons->addWidget(btnFindPN);
    partButtons->addWidget(btnValuesOnly);
    tools->addLayout(partButtons);
    tools->addStretch(1);
    tools->addWidget(btnOK);

    auto* left = new QVBoxLayout();
    left->addLayout(top);
    left->addLayout(values);
    left->addWidget(pnFiles);
    left->addWidget(pPartNumber);
    left->addStretch(1);

    // The left column gets the stretch; the tool column keeps its natural width, with the close
    // button pushed to its bottom.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addLayout(left, 1);
    layout->addLayout(tools);
}

// Returns null whenever DriverIndex does not name a driver in the design, for example after the
// driver list shrinks. Every handler checks for this before use.
TDriver* TEditDrvForm::Driver() const {
    const auto& drivers = host_.design().Drivers;
    if (DriverIndex < 0 || DriverIndex >= static_cast<int>(drivers.size()))
        return nullptr;
    return drivers[static_cast<size_t>(DriverIndex)].get();
}

void TEditDrvForm::EditDriver(int driverIndex) {
    const auto& drivers = design().Drivers;
    if (driverIndex < 0 || driverIndex >= static_cast<int>(drivers.size()))
        return;
    // An invalid index is ignored above. While the window is showing another driver, Closing runs
    // before the index changes.
    if (Showing() && driverIndex != DriverIndex)
        Closing();
    DriverIndex = driverIndex;
    RefreshFromDriver();
    ShowTuning();
}

void TEditDrvForm::RefreshFromDriver() {
    const TDriver* drv = Driver();
    if (!drv)
        return;
    stRefDes->setText(QStringLiteral("S") + QString::number(drv->RefDes));
    QPalette pal = pnRefDesColor->palette();
    // `%` keeps the sign of a negative number, so abs is needed: RefDes -23 gives -3, then digit
    // 3.
    pal.setColor(QPalette::Window, DigitColor(std::abs(drv->RefDes % 10)));
    pnRefDesColor->setPalette(pal);
    // The text is replaced only when it differs, so a refresh while the user types does not reset
    // the edit's text and cursor.
    if (Edit1->text() != Qs(drv->DriverName))
        Edit1->setText(Qs(drv->DriverName));
    cbInvert->setChecked(drv->Inverted);
    cbMute->setChecked(drv->Muted);
    // The driver stores gain as a linear factor and the spinner shows dB.
    ersDB->SetRealValue(LinearToDb(drv->Gain));
    // The driver stores delay in seconds and the spinner shows inches. This multiplies by
    // SpeedOfSound; ersDelayValChange divides by it.
    ersDelay->SetRealValue(drv->Delay * SpeedOfSound);
    (drv->HilbertPhase ? rbFrdDerived : rbFrdMeasured)->setChecked(true);
    (drv->HilbertZPhase ? rbZmaDerived : rbZmaMeasured)->setChecked(true);
    ShowFileNames(*drv);
    const bool hasNumber = !drv->PartNumber.empty();
    // A driver with a part number hides the file panel and shows the vendor and part text, along
    // with the deselect button.
    pnFiles->setVisible(!hasNumber);
    pPartNumber->setVisible(hasNumber);
    btnValuesOnly->setVisible(hasNumber);
    StaticText4->setText(Qs(drv->Vendor) + QStringLiteral(" #") + Qs(drv->PartNumber));
    Memo1->setPlainText(Qs(drv->ExtraText));
    // The baffle button is shown only when the design uses the geometric model.
    bbtnBaffleConfig->setVisible(design().UseGeoModel);
    DrawPicture(*drv);
}

void TEditDrvForm::ShowFileNames(const TDriver& drv) {
    SetNameField(stFRD, drv.FrdFile, NoFrdText, LoadedNameColor);
    SetNameField(stAcous, drv.AcouFile, NoAcousticText, FileNameColor);
    SetNameField(stZMA, drv.ZmaFile, NoZmaText, FileNameColor);
}

void TEditDrvForm::DrawPicture(const TDriver& drv) {
    // The symbol is drawn alone, centred on the origin, first to measure it and then to paint.
    TDriver symbol;
    // Only the fields the symbol needs are copied into a fresh TDriver placed at the origin.
    // UpdateDriverGeometry therefore never touches the real driver's position or geometry.
    symbol.RefDes = drv.RefDes;
    symbol.PartNumber = drv.PartNumber;
    symbol.Gain = drv.Gain;
    symbol.Delay = drv.Delay;
    symbol.AcouFile = drv.AcouFile;
    symbol.UseAcouModel = drv.UseAcouModel;
    symbol.Pos = {0, 0};
    UpdateDriverGeometry(symbol, PictureZoom);
    pbPix->setPixmap(
        SymbolPicture(PictureZoom, QSize(PictureWidth, PictureHeight), [&](SchemCanvas& c) {
            DrawDriverSymbol(c, fonts_, symbol, QPoint(0, 0), SchemColors::Normal);
            DrawDriverPins(c, symbol, QPoint(0, 0));
        }));
}

void TEditDrvForm::Written() {
    // Refreshes the widgets before reporting the write, so they show the driver as it now is.
    RefreshFromDriver();
    ValueWritten();
}

void TEditDrvForm::RunModalStep(const std::function<void()>& step) {
    // Re-entry guard: while one step runs, a second call returns without running its step. For
    // example, AskOpenFile then returns an empty path, just as if the user had cancelled.
    if (modalStep_)
        return;
    modalStep_ = true;
    const bool wasEnabled = isEnabled();
    setEnabled(false);
    step();
    // The window returns to its earlier enabled state rather than being forced on.
    setEnabled(wasEnabled);
    modalStep_ = false;
}

// ---------------------------------------------------------------------------------------------
// Values

void TEditDrvForm::Edit1Edited(const QString& text) {
    if (TDriver* drv = Driver()) {
        drv->DriverName = text.toStdString();
        // Unlike the other values, a name change only marks the design modified and does not call
        // ValueWritten.
        design().Modified = true;
    }
}

void TEditDrvForm::cbInvertClick(bool checked) {
    if (TDriver* drv = Driver()) {
        drv->Inverted = checked;
        ValueWritten();
    }
}

void TEditDrvForm::cbMuteClick(bool checked) {
    if (TDriver* drv = Driver()) {
        drv->Muted = checked;
        ValueWritten();
    }
}

void TEditDrvForm::ersDBValChange(double db) {
    if (TDriver* drv = Driver()) {
        // The value is clamped to MinDb..MaxDb before conversion. The picture is redrawn because
        // DrawPicture copies Gain into the symbol.
        drv->Gain = DbToLinear(std::clamp(db, MinDb, MaxDb));
        DrawPicture(*drv);
        ValueWritten();
    }
}

void TEditDrvForm::ersDelayValChange(double inches) {
    if (TDriver* drv = Driver()) {
        // The value is clamped in inches, then divided by SpeedOfSound to store seconds, the
        // inverse of RefreshFromDriver.
        drv->Delay = std::clamp(inches, MinDelayInches, MaxDelayInches) / SpeedOfSound;
        DrawPicture(*drv);
        ValueWritten();
    }
}

bool TEditDrvForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == stDB || watched == stDelay) && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        // Only a left-button release inside the label counts, so pressing on the label and
        // dragging off it does nothing.
        if (me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) {
            TEditRealSpin* spin = watched == stDB ? ersDB : ersDelay;
            spin->SetRealValue(0);
            // The handler is called directly, so the driver receives 0 whether or not SetRealValue
            // reports the change. The event is then consumed.
            if (watched == stDB)
                ersDBValChange(0);
            else
                ersDelayValChange(0);
            return true;
        }
    }
    return TuningDialogBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Loading files

QString TEditDrvForm::AskOpenFile(const char* title, const char* filter, const char* suffix,
                                  const std::string& current) {
    QFileDialog dialog(this, QString::fromLatin1(title));
    // Qt's own dialog is used. The filter change below then lets the name filter match ".FRD" as
    // well as ".frd".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromLatin1(suffix));
    dialog.setNameFilter(QString::fromLatin1(filter));
    // Measurement programs write ".FRD" as often as ".frd".
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // The dialog starts in the folder of the driver's current file, or else in the last folder a
    // file was chosen from.
    const QString folder = current.empty() ? lastFolder_ : QFileInfo(Qs(current)).absolutePath();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    QString path;
    RunModalStep([&] {
        if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted &&
            !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    });
    // lastFolder_ changes only when a file was actually chosen.
    if (!path.isEmpty())
        lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

bool TEditDrvForm::LoadFrd(TDriver& drv, const std::string& path, MessageSink& sink) {
    DataArray& grid = design().FreqGrid;
    // The derived branch uses the driver's tails settings. On success it records the file, sets
    // HilbertPhase and clears OffAxisFromFile. On failure it returns without restoring anything
    // itself.
    if (rbFrdDerived->isChecked()) {
        if (!LoadDriverFrdDerived(drv, path, grid, TailsOf(drv), sink))
            return false;
        drv.FrdFile = path;
        drv.HilbertPhase = true;
        drv.OffAxisFromFile = false;
        return true;
    }
    // The plain loader falls back to the default response on failure; a file that cannot be
    // loaded must not cost the driver the response it has.
    DataArray re = drv.FrdRe, im = drv.FrdIm;
    const std::string file = drv.FrdFile;
    const bool offAxis = drv.OffAxisFromFile;
    if (!LoadDriverFrd(drv, path, grid, sink)) {
        drv.FrdRe = std::move(re);
        drv.FrdIm = std::move(im);
        drv.FrdFile = file;
        drv.OffAxisFromFile = offAxis;
        return false;
    }
    // A measured load sets only the file name; the callers decide HilbertPhase.
    drv.FrdFile = path;
    return true;
}

bool TEditDrvForm::LoadZma(TDriver& drv, const std::string& path, bool resetPhaseSource,
                           MessageSink& sink) {
    // With resetPhaseSource set, a newly chosen file always loads with measured phase. rgZMAClick
    // passes false, so the radio the user just clicked decides the branch.
    if (resetPhaseSource)
        rbZmaMeasured->setChecked(true);
    DataArray& grid = design().FreqGrid;
    if (rbZmaDerived->isChecked()) {
        if (!LoadDriverZmaDerived(drv, path, grid, sink))
            return false;
        drv.ZmaFile = path;
        drv.HilbertZPhase = true;
        return true;
    }
    // As for the response: a failed load keeps the impedance the driver has.
    DataArray re = drv.ZmaAdmRe, im = drv.ZmaAdmIm;
    const std::string file = drv.ZmaFile;
    if (!LoadDriverZma(drv, path, grid, sink)) {
        drv.ZmaAdmRe = std::move(re);
        drv.ZmaAdmIm = std::move(im);
        drv.ZmaFile = file;
        return false;
    }
    drv.ZmaFile = path;
    // A measured load also clears the derived-phase flag, unlike LoadFrd.
    drv.HilbertZPhase = false;
    return true;
}

bool TEditDrvForm::LoadFrdForDriver(const std::string& path) {
    TDriver* drv = Driver();
    if (!drv)
        return false;
    MessageBoxSink sink(this);
    const bool ok = LoadFrd(*drv, path, sink);
    // On failure the refresh puts the widgets, such as a radio the user just clicked, back to the
    // driver's actual state.
    if (ok)
        Written();
    else
        RefreshFromDriver();
    return ok;
}

bool TEditDrvForm::LoadZmaForDriver(const std::string& path, bool resetPhaseSource) {
    TDriver* drv = Driver();
    if (!drv)
        return false;
    MessageBoxSink sink(this);
    const bool ok = LoadZma(*drv, path, resetPhaseSource, sink);
    if (ok)
        Written();
    else
        RefreshFromDriver();
    return ok;
}

void TEditDrvForm::btnFRDLoadClick() {
    TDriver* drv = Driver();
    if (!drv)
        return;
    const QString chosen = AskOpenFile(FrdDialogTitle, FrdDialogFilter, "frd", drv->FrdFile);
    MessageBoxSink sink(this);
    // Measured is checked before loading, so LoadFrd takes the plain branch whether or not a file
    // is chosen.
    rbFrdMeasured->setChecked(true);
    if (chosen.isEmpty()) {
        // An empty choice clears the response file. The driver falls back to the default response
        // and loses its off-axis set, derived phase and acoustic effect.
        drv->FrdFile.clear();
        SetDefaultResponse(*drv, design().FreqGrid);
        drv->OffAxisIndex = NoOffAxisSet;
        drv->OffAxisFromFile = false;
        drv->HilbertPhase = false;
        RemoveAcousticEffect(*drv);
        if (OffAxisDataChanged)
            OffAxisDataChanged(DriverIndex);
        Written();
        return;
    }
    const std::string path = chosen.toStdString();
    if (!LoadFrd(*drv, path, sink)) {
        RefreshFromDriver();
        return;
    }
    // After a successful load, the off-axis data is applied first and the acoustic effect is
    // dropped, and only then is the off-axis change announced.
    ApplyOffAxisAfterFrdLoad(*drv, design().FreqGrid, sink);
    RemoveAcousticEffect(*drv);
    drv->HilbertPhase = false;
    if (OffAxisDataChanged)
        OffAxisDataChanged(DriverIndex);
    const std::string companion = FindCompanionZma(path);
    // A matching ZMA, if found, is loaded with the current ZMA phase choice. Its result is ignored
    // apart from any messages the sink shows.
    if (!companion.empty())
        LoadZma(*drv, companion, false, sink);
    Written();
}

void TEditDrvForm::rgFRDClick(int id) {
    TDriver* drv = Driver();
    if (!drv)
        return;
    // Without a response file, the radio only changes what is shown; nothing in the driver
    // changes.
    if (drv->FrdFile.empty())
        return;
    const std::string path = drv->FrdFile;
    if (id == psMeasured) {
        LoadFrdForDriver(path);
        return;
    }
    // Derived phase is refused while the off-axis curves come from a file; the radio and the flag
    // go back to measured.
    if (drv->OffAxisFromFile) {
        RunModalStep([this] { ShowMessage(this, DerivedIn3DText()); });
        rbFrdMeasured->setChecked(true);
        drv->HilbertPhase = false;
        return;
    }
    // The tails dialog sets HilbertPhase while it derives; should the response then not load,
    // the driver keeps its response and the flag that describes it.
    const bool wasDerived = drv->HilbertPhase;
    // The dialog is hidden while the tails dialog runs, and modalStep_ blocks other steps. The
    // earlier modalStep_ value is restored afterwards rather than cleared.
    hide();
    bool loaded = false;
    {
        const bool wasStep = modalStep_;
        modalStep_ = true;
        const bool tailsShown = tails_->Execute(*drv, true);
        modalStep_ = wasStep;
        if (tailsShown) {
            MessageBoxSink sink(this);
            // Here rbFrdDerived is checked, so LoadFrd takes the derived branch with the tails
            // settings just chosen.
            loaded = LoadFrd(*drv, path, sink);
        }
    }
    if (!loaded)
        drv->HilbertPhase = wasDerived;
    RefreshFromDriver();
    // The dialog is shown again whatever happened; ValueWritten runs only after a successful load.
    ShowTuning();
    if (loaded)
        ValueWritten();
}

void TEditDrvForm::btnAcousLoadClick() {
    TDriver* drv = Driver();
    if (!drv)
        return;
    const QString chosen = AskOpenFile(FrdDialogTitle, FrdDialogFilter, "frd", drv->AcouFile);
    // Cancelling the file dialog removes the acoustic effect.
    if (chosen.isEmpty()) {
        RemoveAcousticEffect(*drv);
        Written();
        return;
    }
    MessageBoxSink sink(this);
    if (!LoadAcousticEffect(*drv, chosen.toStdString(), sink)) {
        // The loader keeps the previous effect; so does its name.
        RefreshFromDriver();
        return;
    }
    // The new name is stored only after the effect has loaded.
    drv->AcouFile = chosen.toStdString();
    Written();
}

void TEditDrvForm::btnZMALoadClick() {
    TDriver* drv = Driver();
    if (!drv)
        return;
    const QString chosen = AskOpenFile(ZmaDialogTitle, ZmaDialogFilter, "zma", drv->ZmaFile);
    rbZmaMeasured->setChecked(true);
    // Cancelling resets the driver to the default impedance with measured phase.
    if (chosen.isEmpty()) {
        drv->ZmaFile.clear();
        SetDefaultImpedance(*drv, design().FreqGrid);
        drv->HilbertZPhase = false;
        Written();
        return;
    }
    LoadZmaForDriver(chosen.toStdString(), true);
}

// The clicked id is not needed: LoadZma reads the radios, which already show the new choice.
void TEditDrvForm::rgZMAClick(int) {
    TDriver* drv = Driver();
    if (!drv || drv->ZmaFile.empty())
        return;
    const std::string path = drv->ZmaFile;
    LoadZmaForDriver(path, false);
}

void TEditDrvForm::LoadFrdFromEditor(const std::string& path) {
    TDriver* drv = Driver();
    if (!drv)
        return;
    // Loads with measured phase. Unlike btnFRDLoadClick, it leaves the acoustic effect in place
    // and does not apply off-axis data or look for a companion ZMA.
    rbFrdMeasured->setChecked(true);
    MessageBoxSink sink(this);
    if (!LoadFrd(*drv, path, sink)) {
        RefreshFromDriver();
        return;
    }
    drv->HilbertPhase = false;
    if (OffAxisDataChanged)
        OffAxisDataChanged(DriverIndex);
    Written();
}

void TEditDrvForm::LoadZmaFromEditor(const std::string& path) {
    LoadZmaForDriver(path, true);
}

void TEditDrvForm::LoadAcousticFromEditor(const std::string& path) {
    TDriver* drv = Driver();
    if (!drv)
        return;
    MessageBoxSink sink(this);
    if (!LoadAcousticEffect(*drv, path, sink)) {
        RefreshFromDriver();
        return;
    }
    drv->AcouFile = path;
    Written();
}

// ---------------------------------------------------------------------------------------------
// Tools

void TEditDrvForm::btnSaveModFRDClick() {
    TDriver* drv = Driver();
    if (!drv)
        return;
    QFileDialog dialog(this, QString::fromLatin1(SaveModFrdTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("frd"));
    dialog.setNameFilter(QString::fromLatin1(SaveModFrdFilter));
    // Turning DontConfirmOverwrite off makes the dialog ask before overwriting an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    QString target;
    RunModalStep([&] {
        if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted &&
            !dialog.selectedFiles().isEmpty())
            target = dialog.selectedFiles().first();
    });
    if (target.isEmpty())
        return;
    // A name with no suffix gets ".frd", so "woofer" is saved as "woofer.frd". A name that already
    // has a suffix keeps it.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".frd");
    lastFolder_ = QFileInfo(target).absolutePath();
    DataArray& grid = design().FreqGrid;
    // The grid is passed through EnsureFreqGrid before the save reads it.
    EnsureFreqGrid(grid);
    if (!SaveModifiedDriverResponse(*drv, grid, target.toStdString()))
        RunModalStep([this] { ShowMessage(this, QStringLiteral("File Save failed!")); });
}

void TEditDrvForm::btnFRDZMAfromTextClick() {
    if (!Driver())
        return;
    if (OpenFrdZmaEditor) {
        OpenFrdZmaEditor(DriverIndex);
        // The refresh shows whatever the editor left in the driver.
        RefreshFromDriver();
        return;
    }
    RunModalStep([this] {
        ShowMessage(this, QStringLiteral("The FRD/ZMA editor is not available in this version. "
                                         "Load the driver's files with the buttons of this "
                                         "dialog."));
    });
}

void TEditDrvForm::bbtnBaffleConfigClick() {
    if (!Driver())
        return;
    if (OpenGeometrySetup) {
        OpenGeometrySetup(DriverIndex);
        return;
    }
    RunModalStep([this] {
        ShowMessage(this, QStringLiteral("The geometry setup is not available in this version."));
    });
}

void TEditDrvForm::btnFindPNClick() {
    if (!Driver())
        return;
    if (!FindDriverPart) {
        RunModalStep([this] {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Find a Part#"),
                            QStringLiteral("No parts catalogue is installed, so no catalogue "
                                           "driver can be chosen. Load the driver's FRD and ZMA "
                                           "files instead."),
                            QMessageBox::Ok, this);
            CurrentModalRunner().ExecDialog(box);
        });
        return;
    }
    // The callback runs outside this code, so the driver is looked up again afterwards. Written
    // runs only if the index still names a driver.
    RunModalStep([this] { FindDriverPart(DriverIndex); });
    // The catalogue may have written a part number, values and data into the driver.
    if (Driver())
        Written();
}

void TEditDrvForm::btnValuesOnlyClick() {
    TDriver* drv = Driver();
    if (!drv)
        return;
    // The catalogue's data go with the part number; the driver is left as without files.
    drv->PartNumber.clear();
    drv->FrdFile.clear();
    drv->ZmaFile.clear();
    drv->HilbertPhase = false;
    drv->HilbertZPhase = false;
    drv->OffAxisIndex = NoOffAxisSet;
    drv->OffAxisFromFile = false;
    SetDefaultResponse(*drv, design().FreqGrid);
    SetDefaultImpedance(*drv, design().FreqGrid);
    if (OffAxisDataChanged)
        OffAxisDataChanged(DriverIndex);
    Written();
}

} // namespace vorn

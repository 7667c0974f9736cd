/*
 * TCreateFileForm is a modal dialog that edits a table of frequency, magnitude and phase points
 * for one of three file types. Entry spinners insert rows. Gain, delay, inversion and
 * derived-phase controls change the whole table, range deletion and a table popup remove rows, and
 * a file can be loaded onto the fixed frequency grid. Each table edit ends in MarkTableChanged,
 * which marks the table unsaved, takes the current spinner values as the Last* baseline and
 * recomputes the graph; RefreshTable then redraws the grid. SetFileType resets everything to the
 * chosen type's layout. Saving writes the resampled curves and can hand the file to LoadIntoDriver
 * and close the dialog.
 */
#include "CreateFileUnit.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLogValueAxis>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "dsp/DataChart.h"
#include "editor/SchemPrompts.h"

namespace vorn {

namespace {

// Entry steps are 1 degree for phase, 0.25 dB for gain and 0.00001 s for delay.
constexpr double PhaseStep = 1.0;
constexpr double GainStep = 0.25;
constexpr double DelayStep = 0.00001;
// After an insert, this many rows stay visible above the new row when the grid scrolls to it.
constexpr int RowsAboveInsert = 5;
// The grid always shows at least this many rows, even for an empty table.
constexpr int EmptyTableRows = 2;

/// Magnitude spinner, axis and texts of one file type.
struct TypeLayout {
    const char* MagLabel;
    const char* GraphTitle;
    const char* SaveCaption;
    double MagMin, MagMax, MagDefault;
    const char* MagUnits;
    bool EngUnits;
    // ApplyAxes ignores Center for impedance, where the axis starts at 0.
    double Center, Division; ///< magnitude axis at start
    double PhaseLimit;       ///< right axis runs -limit..limit
    double CenterMin, CenterMax;
};

const TypeLayout& LayoutOf(int type) {
    // Entries are in the order of TypeCaptions and the radio button ids: response, acoustic,
    // impedance.
    static const TypeLayout layouts[] = {
        {"Decibels SPL", "Response FRD Data", "Save New Response FRD file", -50, 200, 90, "dBSPL",
         false, 90, 10, 180, 30, 150},
        {"Decibels", "Acoustic Effect FRD Data", "Save New Acoustic Effect FRD file", -50, 150, 0,
         "dB", false, 0, 10, 180, -40, 150},
        {"Ohms", "Impedance ZMA Data", "Save New ZMA Impedance file", 0, 100000, 10, "Ohm", true,
         15, 5, 90, 0, 0},
    };
    // An out-of-range type falls back to the nearest entry; for example, 5 gives the impedance
    // layout.
    return layouts[std::clamp(type, 0, 2)];
}

const char* const TypeCaptions[] = {"Response File FRD", "Acoustic Effect FRD",
                                    "ZMA Impedance File"};

/// Cell values compared as their cell texts.
bool SameCell(double a, double b) {
    // Values that print the same count as equal. A change below the cell precision therefore
    // neither enables Insert nor moves the gain or delay.
    return EditorCellText(a) == EditorCellText(b);
}

/// A question with two buttons; true when `yesText` was chosen.
bool AskChoice(QWidget* parent, const QString& text, const QString& noText,
               const QString& yesText) {
    // NoButton leaves only the two buttons added below.
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(AppTitle), text,
                    QMessageBox::NoButton, parent);
    box.addButton(noText, QMessageBox::RejectRole);
    QPushButton* yes = box.addButton(yesText, QMessageBox::AcceptRole);
    CurrentModalRunner().ExecDialog(box);
    // Any outcome other than a click on `yesText` returns false, including a box closed without a
    // choice.
    return box.clickedButton() == yes;
}

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

QString EditorTypeShortName(int type) {
    static const char* const names[] = {"FRD Response", "FRD Acoustic", "ZMA Impedance"};
    return QString::fromLatin1(names[std::clamp(type, 0, 2)]);
}

QString EditorTypeLongName(int type) {
    static const char* const names[] = {"Frequency Response FRD file", "Acoustic Effect FRD file",
                                        "ZMA Impedance file"};
    return QString::fromLatin1(names[std::clamp(type, 0, 2)]);
}

TCreateFileForm::TCreateFileForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit or Create new FRD or ZMA file"));
    setModal(true);
    // grid_ is the fixed frequency grid that every curve is resampled onto and that loaded files
    // are mapped to.
    grid_ = StandardFreqGrid();

    rgFileType = new QGroupBox(QStringLiteral("File Type to Create"), this);
    fileTypeGroup = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(rgFileType);
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromLatin1(TypeCaptions[i]), rgFileType);
        // Each button id is its type index, so idClicked hands the type straight to
        // rgFileTypeClick.
        fileTypeGroup->addButton(rb, i);
        typeLayout->addWidget(rb);
    }
    connect(fileTypeGroup, &QButtonGroup::idClicked, this, &TCreateFileForm::rgFileTypeClick);

    sg = new QTableWidget(EmptyTableRows, 3, this);
    sg->horizontalHeader()->hide();
    // Cells are read-only. Points change only through the spinners, the buttons and the popup.
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With contiguous selection, a selection is a single block of rows, and sgPopup reads its
    // first range.
    sg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A custom menu request reports its position in viewport coordinates, which sgPopup uses with
    // rowAt.
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    sg->verticalHeader()->setDefaultSectionSize(20);
    sg->setMinimumWidth(330);
    connect(sg, &QWidget::customContextMenuRequested, this, &TCreateFileForm::sgPopup);

    stFreq = new QLabel(QStringLiteral("Frequency"), this);
    stMag = new QLabel(this);
    stDeg = new QLabel(QStringLiteral("Phase"), this);
    ersFreq = createSpinner(MinFreq, MaxFreq, QStringLiteral("Hz"));
    // Frequency steps on a log scale by FreqStepFactor per step.
    ersFreq->SetStepMode(smLog);
    ersFreq->SetRealMult(FreqStepFactor);
    ersFreq->SetRealValue(1000);
    // SetFileType replaces these magnitude limits and units with those of the chosen type.
    ersMag = createSpinner(-50, 200, QStringLiteral("dBSPL"));
    ersMag->SetStepMode(smReal);
    ersMag->SetRealInc(0.5);
    ersDeg = createSpinner(-180, 180, QStringLiteral("deg"));
    ersDeg->SetStepMode(smReal);
    ersDeg->SetRealInc(PhaseStep);
    ersDeg->SetEngUnits(false);
    // Any change in the entry spinners re-checks whether Insert should be enabled.
    for (TEditRealSpin* s : {ersFreq, ersMag, ersDeg})
        connect(s, &TEditRealSpin::OnValChange, this, &TCreateFileForm::EntryChanged);
    btnAddToList = new QPushButton(QStringLiteral("Insert"), this);
    connect(btnAddToList, &QPushButton::clicked, this, &TCreateFileForm::btnAddToListClick);
    btnLoadFromFile = new QPushButton(QStringLiteral("  Load\nfrom File"), this);
    connect(btnLoadFromFile, &QPushButton::clicked, this, &TCreateFileForm::btnLoadFromFileClick);

    pnGainDelay = new QFrame(this);
    pnGainDelay->setFrameShape(QFrame::StyledPanel);
    stAddDbGain = new QLabel(QStringLiteral("Add overall Gain"), pnGainDelay);
    stAddDelay = new QLabel(QStringLiteral("Add overall Delay"), pnGainDelay);
    for (QLabel* l : {stAddDbGain, stAddDelay}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("click to set 0"));
        // These labels act as reset-to-zero buttons through eventFilter.
        l->installEventFilter(this);
    }
    ersAddDbGain = createSpinner(-150, 150, QStringLiteral("dB"));
    // Both spinners are reparented into the panel, so they hide with it for impedance.
    ersAddDbGain->setParent(pnGainDelay);
    ersAddDbGain->SetStepMode(smReal);
    ersAddDbGain->SetRealInc(GainStep);
    ersAddDbGain->SetEngUnits(false);
    ersAddDelay = createSpinner(-10, 10, QStringLiteral("s"));
    ersAddDelay->setParent(pnGainDelay);
    ersAddDelay->SetStepMode(smReal);
    ersAddDelay->SetRealInc(DelayStep);
    ersAddDelay->SetEngUnits(true);
    connect(ersAddDbGain, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersAddDbGainValChange(v); });
    connect(ersAddDelay, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersAddDelayValChange(v); });

    ersClearFrom = createSpinner(MinFreq, MaxFreq, QStringLiteral("Hz"));
    ersClearFrom->SetStepMode(smLog);
    ersClearFrom->SetRealMult(FreqStepFactor);
    ersClearFrom->SetRealValue(MinFreq);
    ersClearTo = createSpinner(MinFreq, MaxFreq, QStringLiteral("Hz"));
    ersClearTo->SetStepMode(smLog);
    ersClearTo->SetRealMult(FreqStepFactor);
    // The delete range starts at MinFreq..10 Hz.
    ersClearTo->SetRealValue(10);
    btnDeleteRange = new QPushButton(QStringLiteral("Delete"), this);
    connect(btnDeleteRange, &QPushButton::clicked, this, &TCreateFileForm::btnDeleteRangeClick);

    cbUseHilbert = new QCheckBox(QStringLiteral("Use Hilbert Phase"), this);
    connect(cbUseHilbert, &QCheckBox::clicked, this, &TCreateFileForm::cbUseHilbertClick);
    cbInvert = new QCheckBox(QStringLiteral("Invert Polarity"), this);
    connect(cbInvert, &QCheckBox::clicked, this, &TCreateFileForm::cbInvertClick);
    btnSaveToFile = new QPushButton(this);
    connect(btnSaveToFile, &QPushButton::clicked, this, &TCreateFileForm::btnSaveToFileClick);
    btnScale = new QPushButton(QStringLiteral("Scale"), this);
    connect(btnScale, &QPushButton::clicked, this, &TCreateFileForm::btnScaleClick);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b :
         {btnAddToList, btnLoadFromFile, btnDeleteRange, btnSaveToFile, btnScale, btnClose})
        b->setAutoDefault(false);

    // The chart must exist before buildLayout places ChartView and before the timer below connects
    // to Readout.
    createChart();
    buildLayout();

    ReadoutTimer.setSingleShot(true);
    ReadoutTimer.setInterval(ReadoutHideMs);
    connect(&ReadoutTimer, &QTimer::timeout, Readout, &QWidget::hide);
    // StartNew runs last, because SetFileType touches the chart axes, the spinners and the table
    // widget.
    StartNew();
}

TCreateFileForm::~TCreateFileForm() = default;

TEditRealSpin* TCreateFileForm::createSpinner(double lo, double hi, const QString& units) {
    return MakeDataSpinner(this, lo, hi, units, 120);
}

void TCreateFileForm::buildLayout() {
    auto* entry = new QGridLayout();
    entry->setVerticalSpacing(2);
    entry->addWidget(stFreq, 0, 0);
    entry->addWidget(ersFreq, 1, 0);
    entry->addWidget(stMag, 2, 0);
    entry->addWidget(ersMag, 3, 0);
    entry->addWidget(stDeg, 4, 0);
    entry->addWidget(ersDeg, 5, 0);
    entry->addWidget(btnAddToList, 6, 0);
    entry->addWidget(btnLoadFromFile, 7, 0);

    auto* gd = new QVBoxLayout(pnGainDelay);
    gd->setContentsMargins(4, 2, 4, 2);
    gd->addWidget(stAddDbGain);
    gd->addWidget(ersAddDbGain);
    gd->addWidget(stAddDelay);
    gd->addWidget(ersAddDelay);

    auto* del = new QGridLayout();
    del->addWidget(new QLabel(QStringLiteral("Delete from:"), this), 0, 0);
    del->addWidget(ersClearFrom, 0, 1);
    del->addWidget(new QLabel(QStringLiteral("to"), this), 1, 0);
    del->addWidget(ersClearTo, 1, 1);
    del->addWidget(btnDeleteRange, 2, 1);

    auto* controls = new QVBoxLayout();
    controls->addWidget(rgFileType);
    controls->addLayout(entry);
    controls->addWidget(pnGainDelay);
    controls->addLayout(del);
    controls->addWidget(cbUseHilbert);
    controls->addWidget(cbInvert);
    controls->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(btnScale);
    buttons->addStretch(1);
    buttons->addWidget(btnSaveToFile);
    buttons->addWidget(btnClose);
    auto* right = new QVBoxLayout();
    // The chart takes all spare height on the right.
    right->addWidget(ChartView, 1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(sg);
    layout->addLayout(controls);
    layout->addLayout(right, 1);
}

// ---------------------------------------------------------------------------------------------
// State

void TCreateFileForm::StartNew() {
    SetFileType(eftResponse);
}

void TCreateFileForm::Execute() {
    // The readout is hidden before and after the dialog runs. The timer is stopped so a pending
    // timeout does not fire after close.
    Readout->hide();
    CurrentModalRunner().ExecDialog(*this);
    ReadoutTimer.stop();
    Readout->hide();
}

void TCreateFileForm::SetFileType(int type) {
    // setChecked does not emit idClicked, so checking the button here does not call
    // rgFileTypeClick again.
    fileType_ = std::clamp(type, 0, 2);
    if (QAbstractButton* b = fileTypeGroup->button(fileType_))
        b->setChecked(true);
    const TypeLayout& l = LayoutOf(fileType_);
    const bool frd = fileType_ != eftImpedance;
    stMag->setText(QString::fromLatin1(l.MagLabel));
    ersMag->SetMinValue(l.MagMin);
    ersMag->SetMaxValue(l.MagMax);
    ersMag->SetUnits(QString::fromLatin1(l.MagUnits));
    ersMag->SetEngUnits(l.EngUnits);
    // FRD magnitudes step by a fixed increment; impedance uses sm125 stepping.
    ersMag->SetStepMode(frd ? smReal : sm125);
    ersMag->SetRealValue(l.MagDefault);
    Chart->setTitle(QString::fromLatin1(l.GraphTitle));
    btnSaveToFile->setText(QString::fromLatin1(l.SaveCaption));
    // The impedance axis is titled "Ohms" rather than with its unit text "Ohm".
    MagAxis->setTitleText(QString::fromLatin1(frd ? l.MagUnits : "Ohms"));
    PhaseAxis->setRange(-l.PhaseLimit, l.PhaseLimit);
    centerMin_ = l.CenterMin;
    centerMax_ = l.CenterMax;
    magUnits_ = QString::fromLatin1(l.MagUnits);
    verticalCenter_ = l.Center;
    verticalDivision_ = l.Division;
    // The frequency axis returns to its full range, which drops any limits set from the Scale
    // menu.
    FreqAxis->setRange(GraphLowHz, GraphHighHz);
    ApplyAxes();
    // Gain, delay and invert exist only for FRD types. Their handlers also ignore impedance.
    pnGainDelay->setVisible(frd);
    cbInvert->setVisible(frd);

    table_.Clear();
    curves_.clear();
    ResetSwitches();
    ersAddDbGain->SetRealValue(0);
    ersAddDelay->SetRealValue(0);
    // Outside every spinner's range: any entry differs, so "Insert" starts enabled.
    LastFreq = -1;
    LastMag = -1e9;
    LastDeg = 1000;
    // The gain and delay baselines match the spinners just set to 0, so later changes are measured
    // from zero.
    LastGain = LastDelay = 0;
    Changed = false;
    // A fresh table has nothing to save, so Save is disabled.
    SetSaved(true);
    btnAddToList->setEnabled(true);
    RefreshTable();
    RecomputeGraph();
}

void TCreateFileForm::ResetSwitches() {
    useHilbert_ = false;
    inverted_ = false;
    cbUseHilbert->setChecked(false);
    cbUseHilbert->setEnabled(true);
    cbInvert->setChecked(false);
    ersDeg->setEnabled(true);
    ersDeg->SetRealValue(0);
}

void TCreateFileForm::SetSaved(bool saved) {
    btnSaveToFile->setEnabled(!saved);
    // Unsaved changes show as an enabled Save button with dark red text.
    btnSaveToFile->setStyleSheet(saved ? QString() : QStringLiteral("color: rgb(139, 0, 0)"));
}

void TCreateFileForm::MarkTableChanged() {
    SetSaved(false);
    Changed = true;
    // An emptied table drops the derived phase and inversion, so Hilbert phase can be chosen again
    // and phase entry works again.
    if (table_.empty()) {
        ResetSwitches();
    }
    // These snapshots are the baseline. Insert stays disabled until an entry differs from them,
    // and gain and delay apply only their change from them; for example, gain moved 0→3 adds 3,
    // and then 3→1 adds -2.
    LastFreq = ersFreq->RealValue();
    LastMag = ersMag->RealValue();
    LastDeg = ersDeg->RealValue();
    LastGain = ersAddDbGain->RealValue();
    LastDelay = ersAddDelay->RealValue();
    RecomputeGraph();
}

void TCreateFileForm::RefreshTable(int visibleRow) {
    const auto& rows = table_.Rows();
    const int n = static_cast<int>(rows.size());
    // Repainting is held off while every cell is rebuilt.
    sg->setUpdatesEnabled(false);
    sg->clearContents();
    // clearContents deletes the old items. The row count never drops below EmptyTableRows.
    sg->setRowCount(std::max(n, EmptyTableRows));
    for (int i = 0; i < n; ++i) {
        const EditorPoint& p = rows[static_cast<size_t>(i)];
        sg->setItem(i, 0, new QTableWidgetItem(Qs(EditorCellText(p.Freq))));
        sg->setItem(i, 1, new QTableWidgetItem(Qs(EditorCellText(p.Mag))));
        sg->setItem(i, 2, new QTableWidgetItem(Qs(EditorCellText(p.Phase))));
    }
    sg->setUpdatesEnabled(true);
    // The scroll leaves RowsAboveInsert rows above the target; for example, row 12 scrolls to 7. A
    // negative row keeps the current position.
    if (visibleRow >= 0)
        sg->verticalScrollBar()->setValue(std::max(0, visibleRow - RowsAboveInsert));
}

// ---------------------------------------------------------------------------------------------
// Table edits

void TCreateFileForm::rgFileTypeClick(int type) {
    // Clicking the type already shown does nothing.
    if (type == fileType_)
        return;
    if (Changed) {
        const QString text = QStringLiteral("Table has changed, are you sure you want to\r\nedit "
                                            "a different File Type?\r\n\r\n- changes will be "
                                            "lost -");
        if (!AskChoice(this, text,
                       QStringLiteral("No, stay in\r\n") + EditorTypeShortName(fileType_),
                       QStringLiteral("Edit other type\r\nand lose changes"))) {
            // The button group has already checked the clicked button, so the current type's
            // button is checked again.
            if (QAbstractButton* b = fileTypeGroup->button(fileType_))
                b->setChecked(true);
            return;
        }
    }
    // SetFileType discards the table along with the other state.
    SetFileType(type);
}

void TCreateFileForm::EntryChanged() {
    btnAddToList->setEnabled(!SameCell(ersFreq->RealValue(), LastFreq) ||
                             !SameCell(ersMag->RealValue(), LastMag) ||
                             !SameCell(ersDeg->RealValue(), LastDeg));
}

void TCreateFileForm::btnAddToListClick() {
    // The row index that Insert returns is used below to scroll the new point into view.
    const size_t row =
        table_.Insert(ersFreq->RealValue(), ersMag->RealValue(), ersDeg->RealValue());
    // Insert stays disabled until an entry changes, because MarkTableChanged makes the current
    // entries the baseline.
    btnAddToList->setEnabled(false);
    MarkTableChanged();
    RefreshTable(static_cast<int>(row));
}

void TCreateFileForm::ersAddDbGainValChange(double value) {
    // Impedance has no gain. Only the difference from the baseline is applied; for example, 2→2.5
    // adds 0.5 dB to each row.
    if (fileType_ == eftImpedance || SameCell(value, LastGain))
        return;
    table_.AddGain(value - LastGain);
    MarkTableChanged();
    RefreshTable();
}

void TCreateFileForm::ersAddDelayValChange(double value) {
    if (fileType_ == eftImpedance || SameCell(value, LastDelay))
        return;
    // With the derived phase the graph recomputation applies the spinner's whole value.
    if (!useHilbert_)
        table_.AddDelay(value - LastDelay);
    MarkTableChanged();
    RefreshTable();
}

void TCreateFileForm::cbInvertClick(bool checked) {
    // Each click flips the stored table. With derived phase, polarity reaches the graph only
    // through inverted_ in ApplyDerivedPhase.
    if (!useHilbert_)
        table_.InvertPolarity();
    inverted_ = checked;
    MarkTableChanged();
    RefreshTable();
}

void TCreateFileForm::cbUseHilbertClick(bool checked) {
    // Only a fresh check starts the switch. Once derived phase is on, the box is disabled until
    // ResetSwitches.
    if (!checked || useHilbert_)
        return;
    const QString text = QStringLiteral(
        "**WARNING**\r\n\r\nAfter switching to\r\nHilbert Phase,\r\nyou cannot switch back without "
        "starting again with new data.\r\nAre you sure you want to convert to Hilbert Phase?");
    if (!AskChoice(this, text, QStringLiteral("No, keep the phase\r\nvalues I entered"),
                   QStringLiteral("Yes, change to\r\nHilbert Phase"))) {
        // On refusal the box is unchecked again, since the click has already checked it.
        cbUseHilbert->setChecked(false);
        return;
    }
    // Phase entry is fixed at 0 and disabled, and the box is locked. Only ResetSwitches (an
    // emptied table, a load or a type change) undoes this.
    ersDeg->SetRealValue(0);
    ersDeg->setEnabled(false);
    cbUseHilbert->setEnabled(false);
    cbInvert->setChecked(false);
    inverted_ = false;
    useHilbert_ = true;
    // MarkTableChanged recomputes the graph, which writes the derived phase into the table once
    // there are at least 3 rows.
    MarkTableChanged();
    RefreshTable();
}

void TCreateFileForm::DeleteRows(double lo, double hi) {
    table_.DeleteRange(lo, hi);
    MarkTableChanged();
    RefreshTable();
}

void TCreateFileForm::btnDeleteRangeClick() {
    double lo = ersClearFrom->RealValue();
    double hi = ersClearTo->RealValue();
    // The two spinners may be set in either order.
    if (lo > hi)
        std::swap(lo, hi);
    const QString text = QStringLiteral("Are you sure that you want to\r\nDelete ALL "
                                        "Entries\r\nfrom\r\n\r\n") +
                         Qs(RangeLimitText(lo)) + QStringLiteral("Hz\r\n\r\nto\r\n\r\n") +
                         Qs(RangeLimitText(hi)) + QStringLiteral("Hz?");
    if (!AskChoice(this, text, QStringLiteral("No, DO NOT\r\ndelete entries"),
                   QStringLiteral("DELET all those\r\nentries")))
        return;
    DeleteRows(lo, hi);
}

void TCreateFileForm::sgPopup(const QPoint& viewportPos) {
    const auto& rows = table_.Rows();
    const int n = static_cast<int>(rows.size());
    int first = -1, last = -1;
    // Only the first selected range is read; contiguous selection allows just one.
    const QList<QTableWidgetSelectionRange> ranges = sg->selectedRanges();
    if (!ranges.isEmpty()) {
        first = ranges.first().topRow();
        last = ranges.first().bottomRow();
    }
    const int under = sg->rowAt(viewportPos.y());
    // A click outside the selection acts on the row under the pointer alone. Below the last row
    // rowAt gives -1, and the check below returns.
    if (first < 0 || under < first || under > last)
        first = last = under;
    // The placeholder rows beyond the table are cut off. For an empty table, n = 0, so last
    // becomes -1 and nothing is shown.
    last = std::min(last, n - 1);
    if (first < 0 || first >= n || last < first)
        return;
    const EditorPoint lo = rows[static_cast<size_t>(first)];
    const EditorPoint hi = rows[static_cast<size_t>(last)];
    const bool single = first == last;

    QMenu menu(this);
    QAction* header =
        menu.addAction(single ? QStringLiteral("[ frequency ") + Qs(EditorCellText(lo.Freq)) +
                                    QStringLiteral(" Hz ]")
                              : QStringLiteral("[ Range:  ") + Qs(EditorCellText(lo.Freq)) +
                                    QStringLiteral(" Hz to ") + Qs(EditorCellText(hi.Freq)) +
                                    QStringLiteral(" Hz ]"));
    // The header only tells what the menu acts on.
    header->setEnabled(false);
    menu.addSeparator();
    QAction* del = menu.addAction(single ? QStringLiteral("Delete this data point")
                                         : QStringLiteral("Delete selected RANGE"));
    QAction* edit = single ? menu.addAction(QStringLiteral("Edit this data point")) : nullptr;
    QAction* sendFrom = menu.addAction(QStringLiteral("Send to \"Delete from\" box"));
    QAction* sendTo = menu.addAction(QStringLiteral("Send to \"Delete to\" box"));
    QAction* chosen = CurrentModalRunner().ExecMenu(menu, sg->viewport()->mapToGlobal(viewportPos));
    if (!chosen)
        return;
    if (chosen == del) {
        // A range is first copied into the delete spinners. A single point deletes
        // lo.Freq..lo.Freq, that frequency only.
        if (!single) {
            ersClearFrom->SetRealValue(lo.Freq);
            ersClearTo->SetRealValue(hi.Freq);
        }
        DeleteRows(lo.Freq, hi.Freq);
    } else if (chosen == edit) {
        ersFreq->SetRealValue(lo.Freq);
        ersMag->SetRealValue(lo.Mag);
        // Phase is copied only while phase entry is enabled, that is, without derived phase.
        if (ersDeg->isEnabled())
            ersDeg->SetRealValue(lo.Phase);
        // Insert becomes enabled only if the copied values differ from the baseline.
        EntryChanged();
    } else if (chosen == sendFrom) {
        ersClearFrom->SetRealValue(lo.Freq);
    } else if (chosen == sendTo) {
        ersClearTo->SetRealValue(hi.Freq);
    }
}

// ---------------------------------------------------------------------------------------------
// Files

void TCreateFileForm::btnLoadFromFileClick() {
    // Confirmation is asked only when there are unsaved changes.
    if (Changed &&
        !AskChoice(this,
                   QStringLiteral("You made some changes to the table that were not saved -- Are "
                                  "you sure\r\nyou want to load a file and overwrite the "
                                  "table?\r\n\r\n*(NOTE: New file data will be mapped to system "
                                  "frequency points)*"),
                   QStringLiteral("No, do not load\r\nthe file yet"),
                   QStringLiteral("Load it and\r\noverwrite the table")))
        return;
    const bool zma = fileType_ == eftImpedance;
    QFileDialog dialog(this, zma ? QStringLiteral("Select ZMA file to be loaded")
                                 : QStringLiteral("Select FRD file to be loaded"));
    // Qt's own dialog is used, and the case-insensitive filter set below is applied to its
    // listing.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(zma ? QStringLiteral("zma") : QStringLiteral("frd"));
    dialog.setNameFilter(zma ? QStringLiteral("ZMA Impedance files (*.zma)")
                             : QStringLiteral("FRD response files (*.frd)"));
    // Measurement programs write ".FRD" as often as ".frd".
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // lastFolder_ is shared by load and save, so each opens in the folder used last.
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    lastFolder_ = QFileInfo(path).absolutePath();

    MessageBoxSink sink(this);
    PointTable file;
    if (!ReadDataFileStrict(path.toStdString(), file, nullptr, sink))
        return;
    FrdEditTable loaded;
    // The file is mapped into a temporary table, so a failed read or mapping leaves the current
    // table untouched.
    if (!loaded.LoadOntoGrid(file, grid_, sink))
        return;
    table_ = std::move(loaded);
    // A fresh table carries neither a derived phase nor an inversion.
    ResetSwitches();
    // The load counts as an unsaved change. RefreshTable(0) scrolls to the top.
    MarkTableChanged();
    RefreshTable(0);
}

void TCreateFileForm::btnSaveToFileClick() {
    // Full curves exist only after ComputeEditorCurves succeeded, which needs at least 3 points.
    if (curves_.Mag.size() != grid_.size()) {
        ShowMessage(this, QStringLiteral("The table needs at least 3 data points to be saved."));
        return;
    }
    const bool zma = fileType_ == eftImpedance;
    QString title = zma ? QStringLiteral("save data to ZMA impedance file")
                        : QStringLiteral("save data to FRD response file");
    if (fileType_ == eftAcoustic)
        title = QStringLiteral("save data to FRD Acoustic Effect file");
    QFileDialog dialog(this, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(zma ? QStringLiteral("zma") : QStringLiteral("frd"));
    dialog.setNameFilter(zma ? QStringLiteral("ZMA files (*.zma)")
                             : QStringLiteral("FRD files (*.frd)"));
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().first();
    // A missing suffix is added here as well, covering a path returned without one.
    if (QFileInfo(path).suffix().isEmpty())
        path += zma ? QStringLiteral(".zma") : QStringLiteral(".frd");
    lastFolder_ = QFileInfo(path).absolutePath();
    // The resampled curves on grid_ are written, not the table rows.
    if (!SaveEditorCurves(curves_, grid_, zma, path.toStdString())) {
        ShowMessage(this, QStringLiteral("File Save failed!"));
        return;
    }
    LastSavedFile = path.toStdString();
    SetSaved(true);
    Changed = false;

    // The hand-off is offered only when a driver is targeted and the callback is set.
    if (TargetDriver < 0 || !LoadIntoDriver)
        return;
    const QString number = QString::number(TargetRefDes);
    const QString text = QStringLiteral("Load this ") + EditorTypeLongName(fileType_) +
                         QStringLiteral(" to Driver S") + number +
                         QStringLiteral("\r\n, and Return back to the Driver Tune window?");
    if (!AskChoice(this, text, QStringLiteral("No, stay in\r\nCreate/Edit tool"),
                   QStringLiteral("Load to Driver S") + number))
        return;
    LoadIntoDriver(fileType_, LastSavedFile);
    // The dialog closes as Accepted after the file is handed over.
    accept();
}

bool TCreateFileForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == stAddDbGain || watched == stAddDelay) &&
        event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        // A click counts only if released inside the label, as with a button.
        if (me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) {
            TEditRealSpin* spin = watched == stAddDbGain ? ersAddDbGain : ersAddDelay;
            spin->SetRealValue(0);
            // The handler is called directly. If SetRealValue has already applied the change, this
            // call finds 0 equal to the new baseline and returns, so the change is applied once.
            if (watched == stAddDbGain)
                ersAddDbGainValChange(0);
            else
                ersAddDelayValChange(0);
            return true;
        }
    }
    if (watched == ChartView->viewport()) {
        // Pointer moves over the chart update the readout; leaving the chart hides it.
        if (event->type() == QEvent::MouseMove)
            MouseMovedOverChart(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            Readout->hide();
    }
    // All other events, including the chart's once handled above, go on to QDialog.
    return QDialog::eventFilter(watched, event);
}

} // namespace vorn

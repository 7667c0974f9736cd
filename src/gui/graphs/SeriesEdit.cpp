/*
 * Builds and runs the curve settings dialog. The constructor lays out the label, one ColorPanel
 * per palette colour, the phase box, the smoothing drop-down and two buttons. Prepare loads a
 * curve or the file curve and sizes the dialog for the graph's kind, and Execute runs it modally.
 * Every panel click, phase click or drop-down choice goes through ApplyLive, which writes the
 * choice to the graph and recalculates at once. Callers read the final choices after Execute
 * returns.
 */
#include "SeriesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "CurveColor.h"
#include "GraphKinds.h"
#include "PlotForm.h"
#include "PlotOverlays.h"
#include "controls/ModalRunner.h"
#include "editor/Schem.h"

namespace vorn {

namespace {

constexpr int DialogWidth = 306;
constexpr int PanelLeft = 8;
constexpr int PanelTop = 26;
// PanelPitch is the panel size plus a 5 pixel gap.
constexpr int PanelSize = 24;
constexpr int PanelPitch = 29;

/// Smoothing of the drop-down items, in octaves; 1000 is the auditory (ERB) smoothing.
constexpr double ItemSmoothing[] = {0.0,       1.0 / 24.0, 1.0 / 12.0, 1.0 / 6.0,
                                    1.0 / 3.0, 0.5,        1.0,        1000.0};

} // namespace

ColorPanel::ColorPanel(int index, QWidget* parent) : QFrame(parent), index_(index) {
    // Objects are named Panel1 upward, so the name is one more than the index.
    setObjectName(QStringLiteral("Panel%1").arg(index + 1));
    // Auto-fill is needed so that the Window colour, the curve's palette colour, is actually
    // painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, CurveColor(index));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void ColorPanel::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects; every press still goes on to QFrame.
    if (event->button() == Qt::LeftButton)
        emit Clicked(index_);
    QFrame::mousePressEvent(event);
}

TSeriesEditForm& TSeriesEditForm::Shared(TSchem& schem) {
    // Only direct children of the schematic are searched. The first call makes one parented to it,
    // which later calls then find.
    if (auto* form = schem.findChild<TSeriesEditForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *form;
    return *new TSeriesEditForm(&schem);
}

TSeriesEditForm::TSeriesEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("SeriesEditForm"));
    setModal(true);
    stSelect = new QLabel(this);
    stSelect->setGeometry(PanelLeft, 4, DialogWidth - 2 * PanelLeft, 18);
    for (int i = 0; i < CurveColorCount; ++i) {
        auto* p = new ColorPanel(i, this);
        p->setGeometry(PanelLeft + i * PanelPitch, PanelTop, PanelSize, PanelSize);
        connect(p, &ColorPanel::Clicked, this, [this](int index) { PanelClick(index); });
        Panels[static_cast<size_t>(i)] = p;
    }
    cbShowPhase = new QCheckBox(QStringLiteral("show with phase curve"), this);
    cbShowPhase->setGeometry(PanelLeft, 58, 220, 22);
    // clicked is sent only by user clicks, not by setChecked, so Prepare does not apply anything.
    connect(cbShowPhase, &QCheckBox::clicked, this, [this] { ApplyLive(); });

    stAdditional = new QLabel(QStringLiteral("Additional"), this);
    stAdditional->setGeometry(PanelLeft, 84, 80, 15);
    stSmoothing = new QLabel(QStringLiteral("Smoothing"), this);
    stSmoothing->setGeometry(PanelLeft, 99, 80, 15);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("none"), QStringLiteral("1/24 octave"),
                         QStringLiteral("1/12 octave"), QStringLiteral("1/6 octave"),
                         QStringLiteral("1/3 octave"), QStringLiteral("1/2 octave"),
                         QStringLiteral("1 octave"), QStringLiteral("auditory ERB ")});
    ComboBox1->setGeometry(92, 86, 150, 24);
    // activated is sent only on a user choice, not on setCurrentIndex. The item order must match
    // ItemSmoothing.
    connect(ComboBox1, &QComboBox::activated, this, [this](int item) {
        smoothing_ = SmoothingOfItem(item);
        ApplyLive();
    });

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
    btnRemove = new QPushButton(QStringLiteral("Remove this Curve"), this);
    btnRemove->setAutoDefault(false);
    // Removal closes the dialog with its own result code, distinct from Accepted and Rejected.
    connect(btnRemove, &QPushButton::clicked, this, [this] { done(TPlotForm::RemoveCurveResult); });
    // Prepare sets the real height for each use.
    setFixedSize(DialogWidth, PlainHeight);
}

double TSeriesEditForm::SmoothingOfItem(int item) {
    // An item out of range, such as -1, reads as no smoothing.
    if (item < 0 || item >= static_cast<int>(std::size(ItemSmoothing)))
        return 0.0;
    return ItemSmoothing[item];
}

int TSeriesEditForm::ItemOfSmoothing(double octaves) {
    // Each threshold lies between two neighbouring items. For example, 1/24 (about 0.0417) is
    // under 1/23 and gives item 1, 0.3 gives item 4, and 1000 gives item 7.
    if (octaves < 1.0 / 128.0)
        return 0;
    if (octaves < 1.0 / 23.0)
        return 1;
    if (octaves < 1.0 / 11.0)
        return 2;
    if (octaves < 0.2)
        return 3;
    if (octaves < 0.4)
        return 4;
    // Between half an octave and one: 0.5 itself reads as "1/2 octave".
    if (octaves < 0.75)
        return 5;
    if (octaves < 1.1)
        return 6;
    return 7;
}

void TSeriesEditForm::Prepare(TPlotForm& graph, TSeriesDef* curve, const QString& name,
                              bool fileMode, int colorIndex, bool phaseChecked) {
    // preparing_ keeps ApplyLive from firing while the controls are set.
    preparing_ = true;
    graph_ = &graph;
    curve_ = fileMode ? nullptr : curve;
    kind_ = graph.Kind;
    name_ = name;
    fileMode_ = fileMode;
    // The double modulo wraps negative indices too; with 10 colours, -1 becomes 9.
    selected_ = ((colorIndex % CurveColorCount) + CurveColorCount) % CurveColorCount;
    smoothing_ = 0.0;
    // A real curve's own colour and smoothing replace the passed colour and 0.
    if (curve_) {
        selected_ = ((curve_->ColorIndex % CurveColorCount) + CurveColorCount) % CurveColorCount;
        smoothing_ = curve_->Smoothing;
    }
    stSelect->setText(QStringLiteral("select curve color for \"") + name + QLatin1Char('"'));
    setWindowTitle(name);
    ShowSelection();

    const int height = kind_ == pkSpl && !fileMode ? SplHeight : PlainHeight;
    setFixedSize(DialogWidth, height);
    // The buttons sit 34 pixels above the bottom of whichever height was chosen.
    const int buttonsTop = height - 34;
    btnOk->setGeometry(PanelLeft, buttonsTop, 90, 26);
    btnRemove->setGeometry(DialogWidth - PanelLeft - 150, buttonsTop, 150, 26);

    cbShowPhase->setVisible(KindShowsPhase(kind_));
    cbShowPhase->setChecked(phaseChecked);
    // Smoothing shows only for an SPL curve outside file mode that is not a "(driver only)" curve.
    const bool smoothing = kind_ == pkSpl && !fileMode && curve_ && curve_->DriverOnly == 0;
    stAdditional->setVisible(smoothing);
    stSmoothing->setVisible(smoothing);
    ComboBox1->setVisible(smoothing);
    if (smoothing)
        ComboBox1->setCurrentIndex(ItemOfSmoothing(smoothing_));
    preparing_ = false;
}

int TSeriesEditForm::Execute() {
    const int result = CurrentModalRunner().ExecDialog(*this);
    // The choices stay readable; the curve and the window are not kept beyond this use.
    graph_ = nullptr;
    curve_ = nullptr;
    return result;
}

bool TSeriesEditForm::PhaseChecked() const {
    return cbShowPhase->isChecked();
}

void TSeriesEditForm::PanelClick(int index) {
    selected_ = index;
    ShowSelection();
    ApplyLive();
}

void TSeriesEditForm::ShowSelection() {
    for (ColorPanel* p : Panels) {
        // The selected panel gets a 2 pixel box; the others get no frame.
        const bool on = p->Index() == selected_;
        p->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
        p->setLineWidth(on ? 2 : 0);
    }
}

void TSeriesEditForm::ApplyLive() {
    // Nothing is applied during Prepare, or after Execute has cleared graph_.
    if (preparing_ || !graph_)
        return;
    // The file curve takes only colour and phase; smoothing is not passed.
    if (fileMode_)
        graph_->Overlays->ApplyFileSettings(selected_, cbShowPhase->isChecked());
    else if (curve_)
        graph_->ApplyCurveSettings(*curve_, selected_, cbShowPhase->isChecked(), smoothing_);
    // Every graph is recalculated, even when there was no curve to update.
    graph_->RecalculateAll();
}

} // namespace vorn

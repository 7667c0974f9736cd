/*
 * Builds and runs the schematic main window. It owns the design, sheet, view, editor, file
 * commands, tuning and text dialogs, and the graph windows in PlotForms. Menu and tool actions
 * forward to the file commands, the editor or optional services, and RefreshCommands enables each
 * one by which services are set and which mode is on. Recalculate collects curve requests from
 * every graph window, passes them to the engine, and returns them once refilled. A single-shot
 * timer holds solving back while values change quickly.
 */
#include "Schem.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "DialogPlacement.h"
#include "EditBox.h"
#include "EditSource.h"
#include "EditSubV.h"
#include "EditText.h"
#include "GraphWindow.h"
#include "SchemEditor.h"
#include "SchemFileCommands.h"
#include "SchemPictureCommands.h"
#include "SchemPictures.h"
#include "SchemPrompts.h"
#include "SchemSheet.h"
#include "SchemToolIcons.h"
#include "SchemView.h"
#include "app/OptionsForm.h"
#include "controls/ModalRunner.h"
#include "model/BlockEdit.h"
#include "model/DeletedObjects.h"
#include "model/EditOps.h"
#include "model/GroupEdit.h"

namespace vorn {

namespace {

/// Where a fresh design's source stands.
constexpr TPoint DefaultSourcePos{SheetWidth / 2 - 10, SheetHeight / 2};

const char* const BlockEditorCaption = "Vorn4 ---- designing Circuit Block";

struct ToolDef {
    int Kind;
    uint8_t BlockType;
    const char* Name;
};

// The order of this table is the order of toolActions_. SetToolButtonDown indexes ToolDefs by that
// same position, so the two must stay in step.
const ToolDef ToolDefs[] = {
    {okResistor, 0, "resistor"},    {okCapacitor, 0, "capacitor"}, {okInductor, 0, "inductor"},
    {okDriver, 0, "driver"},        {okGround, 0, "ground"},       {okSource, 0, "source"},
    {okActive, btFilter, "Filter"}, {okActive, btPeq, "PEQ"},      {okActive, btOpAmp, "OpAmp"},
    {okLabel, 0, "Text"},
};

/// The AddGraph menu's entries: code and caption, top level first, then "   more".
struct GraphEntry {
    int Kind;
    const char* Caption;
};
const GraphEntry TopGraphs[] = {{pkSpl, "SPL response (dBSPL)"}, {pkImpedance, "Impedance (Ohms)"}};
// An entry with a null caption stands for a separator; addGraphItem in CreateMenus adds a
// separator instead of an action for it.
const GraphEntry MoreGraphs[] = {
    {pkFilter, "filter response (dB)"},
    {pkGroupDelay, "Group Delay (usec)"},
    {pkPower, "Component Power dissipation (W)"},
    {pkVoltage, "Component Voltage (V)"},
    {pkCurrent, "Component Current (A)"},
    {-1, nullptr},
    {pkImpulse, "Impulse response"},
    {pkStep, "Step response"},
    {pkSquareWave, "Square Wave Response"},
};

const char* const TipsText =
    "Rotate a part with the [R] key or the space bar, while moving or placing it or with the "
    "pointer resting on it.\n\n"
    "Right-click a part, a driver, the source or an empty place of the sheet for its options.\n\n"
    "Tune a value by turning the mouse wheel over its spinner, or with the up and down arrow "
    "keys.\n\n"
    "Open graphs from the \"AddGraph\" menu and choose their curves from each graph's \"Curves\" "
    "menu.\n\n"
    "Create and edit FRD and ZMA files with the Tools menu.\n\n"
    "+-------------------------------------------------------------------+\n"
    "|  Simulations with active gain blocks cannot detect circuit        |\n"
    "|  instability: an unstable circuit still shows a response.         |\n"
    "+-------------------------------------------------------------------+\n\n"
    "Keys with the pointer on an object:\n"
    "  Space, R: rotate    Delete, D: delete    C: copy and paste\n"
    "  I: invert/normal    M: mute/unmute    N / S / O: normal / short / open\n"
    "  T: tune    P: tune and find a part number\n"
    "  keypad + / -: normal / inverted polarity\n"
    "  Page Up, Page Down and the arrow keys scroll the sheet.\n\n"
    "Absolute response levels are right only for FRD data measured at 2.83 V at 1 m.";

} // namespace

TSchem::TSchem(const QString& supportDir, const VornSettings& settings, QWidget* parent)
    : QMainWindow(parent), supportDir_(supportDir), settings_(settings),
      design_(std::make_unique<Design>()), render_(QApplication::font()) {
    setObjectName(QStringLiteral("Schem"));
    // Without a support directory no MRU file is read, and the ReOpen list stays empty.
    if (!supportDir_.isEmpty())
        mru_ = MruList(supportDir_ + QString::fromLatin1(MruFileName));
    sheet_ = new SchemSheet(*this);
    view_ = new SchemView(sheet_, this);
    setCentralWidget(view_);
    editor_ = std::make_unique<SchemEditor>(*this, *sheet_);
    // The sheet reaches the editor through this pointer, and the destructor clears it before the
    // editor is destroyed.
    sheet_->SetEditor(editor_.get());
    files_ = std::make_unique<SchemFileCommands>(*this);
    // The tuning dialogs are made once and shown again as needed.
    editForm_ = new TEditForm(*this, this);
    editForm_->SetSheetFont(QApplication::font());
    srcForm_ = new TEditSrcForm(*this, this);
    subVForm_ = new TEditSubVform(*this, this);
    textForm_ = new TEditTextForm(*this, render_, this);

    // Single-shot at 200 ms: every PostponeSolve restarts the timer, so solving waits until values
    // have stayed unchanged for 200 ms.
    RateSensTimer.setInterval(200);
    RateSensTimer.setSingleShot(true);
    connect(&RateSensTimer, &QTimer::timeout, this, [this] { OnRateSens(); });
    // A solve that came due while the program was in the background runs when the program becomes
    // active again, unless the window is already closing.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && solvePending_ && !closing_) {
                    solvePending_ = false;
                    SolveEnabled = true;
                    SolveItClick();
                }
            });

    CreateMenus();
    CreateToolBar();

    // The source is placed at its default spot, and Modified is cleared afterwards so a fresh
    // window starts with an unmodified design.
    design_->SetPosition(design_->Source, DefaultSourcePos);
    design_->Modified = false;
    SetZoom(design_->Zoom);
    ViewCentre = DefaultSourcePos;
    SetCaption(NormalCaption());
    RefreshCommands();
}

TSchem::~TSchem() {
    // closing_ keeps a pending timer or application-activation signal from starting a solve while
    // the members are being torn down.
    closing_ = true;
    RateSensTimer.stop();
    // Graph windows are released first, so none is asked for curves while the rest of the window
    // is destroyed.
    PlotForms.clear();
    // Dialogs still showing report their closing while the editor exists.
    CloseTuningDialogs();
    openDialog_ = nullptr;
    // The editor refers to the sheet, which the window's children own; the sheet must not
    // reach the editor once it is gone.
    sheet_->SetEditor(nullptr);
    editor_.reset();
}

// ---------------------------------------------------------------------------------------------
// Menus and tool bar

void TSchem::CreateMenus() {
    QMenuBar* bar = menuBar();
    miFile = bar->addMenu(QStringLiteral("File"));
    miSaveBlock = miFile->addAction(QStringLiteral("Save Circuit Block"));
    connect(miSaveBlock, &QAction::triggered, this, [this] { files_->SaveBlockClick(); });
    miOpenBlock = miFile->addAction(QStringLiteral("Open Circuit Block"));
    connect(miOpenBlock, &QAction::triggered, this, [this] { files_->OpenBlockClick(); });
    miNew = miFile->addAction(QStringLiteral("New"));
    connect(miNew, &QAction::triggered, this, [this] { files_->NewClick(); });
    miSaveAs = miFile->addAction(QStringLiteral("Save As"));
    connect(miSaveAs, &QAction::triggered, this, [this] { files_->SaveClick(true); });
    miSave = miFile->addAction(QStringLiteral("Save"));
    connect(miSave, &QAction::triggered, this, [this] { files_->SaveClick(false); });
    miExamples = miFile->addAction(QStringLiteral("Examples"));
    connect(miExamples, &QAction::triggered, this, [this] { files_->ExamplesClick(); });
    miOpen = miFile->addAction(QStringLiteral("Open"));
    connect(miOpen, &QAction::triggered, this, [this] { files_->OpenClick(); });
    miReOpen = miFile->addMenu(QStringLiteral("ReOpen"));
    miFile->addSeparator();
    miChangeMode = miFile->addMenu(QStringLiteral("-- change mode"));
    miBlockEditor = miChangeMode->addAction(QStringLiteral("Circuit Block Editor"));
    connect(miBlockEditor, &QAction::triggered, this, [this] { ChangeModeClick(); });
    miFile->addSeparator();
    miSnapshot = miFile->addMenu(QStringLiteral("Snapshot"));
    QMenu* toFile = miSnapshot->addMenu(QStringLiteral("To picture file"));
    connect(toFile->addAction(QStringLiteral("Large")), &QAction::triggered, this,
            [this] { SnapshotToFile(*this, SnapshotSize::Large); });
    connect(toFile->addAction(QStringLiteral("As Shown")), &QAction::triggered, this,
            [this] { SnapshotToFile(*this, SnapshotSize::AsShown); });
    connect(toFile->addAction(QStringLiteral("Forum post")), &QAction::triggered, this,
            [this] { SnapshotToFile(*this, SnapshotSize::ForumPost); });
    QMenu* toClip = miSnapshot->addMenu(QStringLiteral("To clipboard"));
    connect(toClip->addAction(QStringLiteral("As bitmap")), &QAction::triggered, this,
            [this] { SnapshotToClipboard(*this, false); });
    connect(toClip->addAction(QStringLiteral("As vector graphic")), &QAction::triggered, this,
            [this] { SnapshotToClipboard(*this, true); });
    miPrint = miFile->addAction(QStringLiteral("Print"));
    connect(miPrint, &QAction::triggered, this, [this] { PrintSheet(*this); });

    miTools = bar->addMenu(QStringLiteral("Tools"));
    miEditFrdZma = miTools->addAction(QStringLiteral("Edit FRD or  ZMA"));
    connect(miEditFrdZma, &QAction::triggered, this, [this] {
        if (services_.OpenFrdZmaEditor)
            services_.OpenFrdZmaEditor();
    });

    miCircuitBlocks = bar->addAction(QStringLiteral("CircuitBlocks"));
    connect(miCircuitBlocks, &QAction::triggered, this, [this] { files_->InsertBlockClick(); });

    miAddGraph = bar->addMenu(QStringLiteral("AddGraph"));
    // Each action captures its own graph kind by value. While CreateGraph is not set, the action
    // does nothing, and RefreshCommands disables it.
    auto addGraphItem = [this](QMenu* menu, const GraphEntry& e) {
        if (!e.Caption) {
            menu->addSeparator();
            return;
        }
        const int kind = e.Kind;
        QAction* a = menu->addAction(QString::fromLatin1(e.Caption));
        a->setData(kind);
        connect(a, &QAction::triggered, this, [this, kind] {
            if (services_.CreateGraph)
                if (auto w = services_.CreateGraph(*this, kind))
                    AddGraphWindow(std::move(w));
        });
    };
    for (const GraphEntry& e : TopGraphs)
        addGraphItem(miAddGraph, e);
    QMenu* more = miAddGraph->addMenu(QStringLiteral("   more"));
    for (const GraphEntry& e : MoreGraphs)
        addGraphItem(more, e);
    miGraphToFront = bar->addMenu(QStringLiteral("GraphToFront"));

    miOptions = bar->addAction(QStringLiteral("Options"));
    connect(miOptions, &QAction::triggered, this, [this] { OptionsClick(); });
    miAbout = bar->addAction(QStringLiteral("About"));
    connect(miAbout, &QAction::triggered, this, [this] { AboutClick(); });
    miTips = bar->addAction(QStringLiteral("Tips!"));
    connect(miTips, &QAction::triggered, this, [this] { TipsClick(); });

    btnSelect = new QAction(QStringLiteral("select"), this);
    btnSelect->setVisible(false);
    connect(btnSelect, &QAction::triggered, this, [this] { editor_->SelectClick(); });

    ApplyModeMenus();
    RebuildReOpenMenu();
    RebuildGraphToFrontMenu();
}

void TSchem::CreateToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Parts"), this);
    toolBar_->setObjectName(QStringLiteral("PartsToolBar"));
    toolBar_->setOrientation(Qt::Vertical);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(40, 28));
    addToolBar(Qt::LeftToolBarArea, toolBar_);
    toolGroup_ = new QActionGroup(this);
    // ExclusiveOptional keeps at most one tool checked but also allows none, which
    // SetToolButtonDown relies on when it is given okNone.
    toolGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const ToolDef& def : ToolDefs) {
        QAction* a =
            toolBar_->addAction(ToolIcon(def.Kind, def.BlockType), QString::fromLatin1(def.Name));
        a->setObjectName(QString::fromLatin1(def.Name));
        a->setToolTip(QString::fromLatin1(def.Name));
        a->setCheckable(true);
        toolGroup_->addAction(a);
        const int kind = def.Kind;
        const uint8_t type = def.BlockType;
        connect(a, &QAction::triggered, this, [this, kind, type] {
            editor_->ToolButtonClick(kind, type);
            sheet_->setFocus();
        });
        toolActions_.push_back(a);
        // The source tool is kept so RefreshCommands can enable or disable it as the design's
        // source is placed or removed.
        if (kind == okSource)
            sourceTool_ = a;
    }
    toolBar_->addAction(btnSelect);
}

void TSchem::SetToolButtonDown(int kind, uint8_t blockType) {
    for (size_t i = 0; i < toolActions_.size(); ++i) {
        // This relies on toolActions_ matching ToolDefs index for index. A tool is down when its
        // kind matches and, for active blocks, its block type also matches. For example,
        // (okActive, btPeq) checks only PEQ, while okNone clears every button.
        const ToolDef& def = ToolDefs[i];
        const bool down =
            def.Kind == kind && (kind != okActive || def.BlockType == blockType) && kind != okNone;
        toolActions_[i]->setChecked(down);
    }
    RefreshCommands();
}

void TSchem::RefreshCommands() {
    // Each command is enabled only while the service that carries it out is set.
    const bool files = static_cast<bool>(services_.OpenDesignFile);
    const bool save = static_cast<bool>(services_.SaveDesignFile);
    miOpen->setEnabled(files);
    miExamples->setEnabled(files);
    miReOpen->setEnabled(files && !mru_.Items().isEmpty());
    miSave->setEnabled(save);
    miSaveAs->setEnabled(save);
    miCircuitBlocks->setEnabled(static_cast<bool>(services_.ReadBlockFile));
    miOpenBlock->setEnabled(static_cast<bool>(services_.ReadBlockFile));
    miSaveBlock->setEnabled(static_cast<bool>(services_.WriteBlockFile));
    miEditFrdZma->setEnabled(static_cast<bool>(services_.OpenFrdZmaEditor));
    for (QAction* a : miAddGraph->actions())
        a->setEnabled(static_cast<bool>(services_.CreateGraph) || a->menu());
    if (sourceTool_)
        sourceTool_->setEnabled(!design_->Source.Placed && !blockEditorMode_);
    for (QAction* a : toolActions_) {
        const QString name = a->objectName();
        // The tools are matched by the object names set in CreateToolBar, so renaming an entry in
        // ToolDefs changes which tools the block editor disables.
        const bool activeTool = name == QLatin1String("driver") ||
                                name == QLatin1String("Filter") || name == QLatin1String("PEQ") ||
                                name == QLatin1String("OpAmp");
        if (activeTool)
            a->setEnabled(!blockEditorMode_);
    }
}

void TSchem::ApplyModeMenus() {
    const bool block = blockEditorMode_;
    miSaveBlock->setVisible(block);
    miOpenBlock->setVisible(block);
    miNew->setVisible(!block);
    miSave->setVisible(!block);
    miSaveAs->setVisible(!block);
    miOpen->setVisible(!block);
    miExamples->setVisible(!block);
    miReOpen->menuAction()->setVisible(!block);
    miAddGraph->menuAction()->setVisible(!block);
    miCircuitBlocks->setVisible(!block);
    miBlockEditor->setText(block ? QStringLiteral("Schematic Editor")
                                 : QStringLiteral("Circuit Block Editor"));
}

void TSchem::RebuildReOpenMenu() {
    miReOpen->clear();
    for (const QString& path : mru_.Items()) {
        QAction* a = miReOpen->addAction(path);
        connect(a, &QAction::triggered, this, [this, path] { files_->ReOpenClick(path); });
    }
    miReOpen->setEnabled(services_.OpenDesignFile && !mru_.Items().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// TuningHost

void TSchem::SolveItClick() {
    // Marking the circuit dirty forces Recalculate past its check that nothing has changed.
    design_->CircuitDirty = true;
    Recalculate();
}

void TSchem::RedrawSheet() {
    sheet_->update();
}

void TSchem::TuningDialogOpened(QObject* dialog) {
    openDialog_ = dialog;
    // At most one tuning dialog shows; the others report their closing, which is not the end
    // of this tuning.
    for (QWidget* w : {static_cast<QWidget*>(editForm_), static_cast<QWidget*>(srcForm_),
                       static_cast<QWidget*>(subVForm_)})
        if (w != dialog && w->isVisible())
            w->hide();
    // The editor is told after the other dialogs are hidden, so their closing reports do not end
    // this tuning.
    editor_->TuningOpened();
}

void TSchem::TuningDialogClosed(QObject* dialog) {
    // A close from a dialog other than the open one is ignored, as is a close reported after the
    // editor is gone.
    if (dialog != openDialog_ || !editor_)
        return;
    openDialog_ = nullptr;
    editor_->TuningClosed();
}

void TSchem::RestartMouseTimer(int ms) {
    editor_->MouseTimer.start(ms);
}

QPoint TSchem::GridToGlobal(int gridX, int gridY) const {
    const int z = design_->Zoom;
    // Grid units times zoom give sheet pixels; for example, grid (10, 5) at zoom 4 is sheet pixel
    // (40, 20), which is then mapped to screen coordinates.
    return sheet_->mapToGlobal(QPoint(gridX * z, gridY * z));
}

LabelMeasure TSchem::LabelSizer() {
    // The returned measure captures this window and its renderer, so it must not be called once
    // the window is destroyed.
    return [this](const TStext& t, int zoom) {
        const QSize s = render_.MeasureLabel(t, zoom);
        return TextSize{s.width(), s.height()};
    };
}

// ---------------------------------------------------------------------------------------------
// Recalculation

void TSchem::Recalculate() {
    Design& d = *design_;
    // While solving is postponed, a dirty circuit only restarts the timer; OnRateSens later
    // enables solving again and solves.
    if (d.CircuitDirty && !SolveEnabled) {
        RateSensTimer.start();
        return;
    }
    if (services_.Recalculate) {
        // A solve already running is not re-entered, and nothing is done while neither the circuit
        // nor the geometry is dirty.
        if (d.Busy || (!d.CircuitDirty && !d.GeoDirty))
            return;
        std::vector<CurveRequest*> curves;
        for (const auto& g : PlotForms)
            g->AppendCurveRequests(curves);
        MessageBoxSink sink(this);
        services_.Recalculate(d, curves, sink);
        // Graph windows copy their points only after the engine returns, so the request pointers
        // gathered above must stay valid across the call.
        for (const auto& g : PlotForms)
            g->CurvesRecalculated();
    } else {
        // Without an engine there is nothing to solve; the design counts as up to date.
        d.CircuitDirty = false;
        d.GeoDirty = false;
    }
    sheet_->update();
}

void TSchem::PostponeSolve() {
    SolveEnabled = false;
    RateSensTimer.start();
}

void TSchem::OnRateSens() {
    RateSensTimer.stop();
    if (closing_)
        return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        // Solved as soon as the program is active again, so no change is left unsolved.
        solvePending_ = true;
        return;
    }
    SolveEnabled = true;
    SolveItClick();
}

// ---------------------------------------------------------------------------------------------
// View

void TSchem::SetZoom(int zoom) {
    Design& d = *design_;
    // The view is given the design's stored zoom after SetZoom, not the argument, so it follows
    // whatever value the design kept.
    d.SetZoom(zoom);
    render_.RefreshLabelBounds(d);
    // Label sizes depend on zoom, so every block that carries text needs its bounds recomputed.
    for (auto& b : d.Blocks)
        if (!b->Texts.empty())
            ComputeBlockBounds(*b);
    view_->SetZoom(d.Zoom);
    sheet_->update();
}

void TSchem::CentreOn(TPoint g) {
    ViewCentre = g;
    view_->CentreOn(g, design_->Zoom);
}

void TSchem::FitAll() {
    const std::optional<FitAllView> v = render_.FitAll(*design_, view_->viewport()->size());
    // When the renderer finds nothing to fit, the zoom and centre stay as they were.
    if (!v)
        return;
    SetZoom(v->Zoom);
    CentreOn(v->Centre);
}

void TSchem::PaintSheet(QPainter& painter, const QRect& exposed) {
    render_.PaintSheet(painter, *design_, editor_->Overlay(), exposed);
}

// ---------------------------------------------------------------------------------------------
// Captions and graph windows

QString TSchem::NormalCaption() const {
    if (blockEditorMode_)
        return QString::fromLatin1(BlockEditorCaption);
    const QString path = QString::fromStdString(design_->DesignFileName);
    if (path.isEmpty())
        return QString::fromLatin1(MainCaption);
    // The caption shows the name after the last '/', '\' or ':'. For example, "dir/sub\x.v" shows
    // "x.v". With none of these found, cut is -1 and mid(0) keeps the whole path.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')),
                 std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))));
    return QString::fromLatin1(MainCaption) + QStringLiteral(" -- ") + path.mid(cut + 1);
}

void TSchem::SetCaption(const QString& caption) {
    setWindowTitle(caption);
    for (const auto& g : PlotForms)
        if (QWidget* w = g->Window())
            w->setWindowTitle(caption);
}

GraphWindow& TSchem::AddGraphWindow(std::unique_ptr<GraphWindow> window) {
    PlotForms.push_back(std::move(window));
    GraphWindow& g = *PlotForms.back();
    // A new graph window takes the main window's current caption.
    if (QWidget* w = g.Window())
        w->setWindowTitle(windowTitle());
    RebuildGraphToFrontMenu();
    // Solving at once fills the new window's curve requests.
    SolveItClick();
    return g;
}

void TSchem::RemoveGraphWindow(GraphWindow* window) {
    for (auto it = PlotForms.begin(); it != PlotForms.end(); ++it)
        if (it->get() == window) {
            // PlotForms owns the window, so erasing destroys it; the loop stops there because the
            // iterator is no longer valid.
            PlotForms.erase(it);
            break;
        }
    RebuildGraphToFrontMenu();
}

void TSchem::ResetGraphWindows() {
    // Windows are destroyed one at a time, the last first, before the startup graphs are created.
    while (!PlotForms.empty())
        PlotForms.pop_back();
    if (services_.CreateStartupGraphs)
        services_.CreateStartupGraphs(*this);
    RebuildGraphToFrontMenu();
}

void TSchem::ObjectsDeleting(const std::vector<const void*>& objects) {
    // Every window hears of every object, so each can drop any curve that shows it.
    for (const void* object : objects)
        for (size_t i = 0; i < PlotForms.size(); ++i)
            PlotForms[i]->ObjectDeleted(object);
}

void TSchem::RebuildGraphToFrontMenu() {
    miGraphToFront->clear();
    for (const auto& g : PlotForms) {
        GraphWindow* window = g.get();
        QAction* a = miGraphToFront->addAction(window->FrontMenuCaption());
        // The action holds the raw window pointer. The menu is rebuilt by AddGraphWindow,
        // RemoveGraphWindow and ResetGraphWindows as PlotForms changes.
        connect(a, &QAction::triggered, this, [window] {
            if (QWidget* w = window->Window()) {
                w->show();
                w->raise();
                w->activateWindow();
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Design replacement and the Circuit Block Editor

void TSchem::InstallDesign(std::unique_ptr<Design> fresh) {
    // The editor is put back to selecting, and the graph windows are cleared, before the old
    // design is released.
    editor_->SelectClick();
    PlotForms.clear();
    design_ = std::move(fresh);
    editor_->DesignReplaced();
    // The new design's zoom is applied, and every block's bounds are recomputed at that zoom.
    SetZoom(design_->Zoom);
    for (auto& b : design_->Blocks)
        ComputeBlockBounds(*b);
    SetCaption(NormalCaption());
    RefreshCommands();
    sheet_->update();
}

void TSchem::ClearSheet() {
    editor_->SelectClick();
    // Graph windows hear of every object before Clear frees them, so no curve keeps showing a
    // freed object.
    ObjectsDeleting(AllCurveObjects(*design_));
    design_->Clear();
    ClearClip(*design_);
    editor_->DesignReplaced();
    RefreshCommands();
    sheet_->update();
}

void TSchem::ChangeModeClick() {
    // If the user declines to leave the current design, the mode stays as it is.
    if (!files_->ConfirmLeaveDesign())
        return;
    // The pointer's screen position is taken here and restored at the end, so it ends where it was
    // after the menus and view change.
    const QPoint pointer = QCursor::pos();
    blockEditorMode_ = !blockEditorMode_;
    ApplyModeMenus();
    ClearSheet();
    Design& d = *design_;
    // The sheet now holds something else than the file the design came from.
    d.DesignFileName.clear();
    if (blockEditorMode_) {
        // The block editor works without a placed source, so the source is taken off the sheet.
        d.Source.Placed = false;
        SetCaption(NormalCaption());
        if (services_.ShowBlockConfigForm)
            services_.ShowBlockConfigForm(true, BlockHeader);
    } else {
        if (services_.ShowBlockConfigForm)
            services_.ShowBlockConfigForm(false, BlockHeader);
        // Leaving the block editor clears the block header and puts a fresh source back at its
        // default position.
        BlockHeader.ClearMembers();
        d.Source = TSource{};
        d.SetPosition(d.Source, DefaultSourcePos);
        SetCaption(NormalCaption());
        FitAll();
    }
    // The switched sheet starts unmodified, so closing right away does not ask to save.
    d.Modified = false;
    editor_->SelectClick();
    RefreshCommands();
    QCursor::setPos(pointer);
    SolveItClick();
}

// ---------------------------------------------------------------------------------------------
// Editor support

void TSchem::OpenTuningDialog(const ObjectRef& object, bool partSearch) {
    Design& d = *design_;
    const int i = object.Index;
    // The dialog is placed beside the object before it opens. Labels, drivers and active blocks
    // get no placement here.
    if (const std::optional<TPoint> pos = ObjectPosition(d, object)) {
        QWidget* dialog = IsPartKind(object.Kind)   ? static_cast<QWidget*>(editForm_)
                          : object.Kind == okSource ? static_cast<QWidget*>(srcForm_)
                          : object.Kind == okBlock  ? static_cast<QWidget*>(subVForm_)
                                                    : nullptr;
        if (dialog)
            PlaceBeside(dialog, GridToGlobal(pos->X, pos->Y), d.Zoom);
    }
    if (IsPartKind(object.Kind)) {
        if (i < 0 || i >= static_cast<int>(d.Parts.size()))
            return;
        // Dialogs run by the services are closed before one of this window's own dialogs opens.
        if (services_.CloseTuningDialogs)
            services_.CloseTuningDialogs();
        editForm_->Open(*d.Parts[i]);
        // A part search starts from the same dialog once it is open.
        if (partSearch)
            editForm_->BitBtn1Click();
        return;
    }
    switch (object.Kind) {
    case okSource:
        // An unplaced source has no dialog.
        if (!d.Source.Placed)
            return;
        if (services_.CloseTuningDialogs)
            services_.CloseTuningDialogs();
        srcForm_->Open();
        break;
    case okBlock:
        if (i < 0 || i >= static_cast<int>(d.Blocks.size()))
            return;
        if (services_.CloseTuningDialogs)
            services_.CloseTuningDialogs();
        subVForm_->Open(*d.Blocks[i]);
        break;
    case okLabel:
        if (i < 0 || i >= static_cast<int>(d.Texts.size()))
            return;
        // Labels are edited in place through the modal text dialog, which also recomputes their
        // bounds.
        textForm_->Execute(*d.Texts[i]);
        break;
    case okDriver:
    case okActive:
        if (services_.OpenTuningDialog) {
            // Drivers and active blocks are tuned by the service, after this window's own tuning
            // dialogs are hidden.
            CloseTuningDialogs();
            services_.OpenTuningDialog(*this, object);
        }
        break;
    default:
        break;
    }
}

void TSchem::CloseTuningDialogs() {
    for (QWidget* w : {static_cast<QWidget*>(editForm_), static_cast<QWidget*>(srcForm_),
                       static_cast<QWidget*>(subVForm_)})
        if (w->isVisible())
            w->hide();
    if (services_.CloseTuningDialogs)
        services_.CloseTuningDialogs();
}

bool TSchem::AskLabel(TStext& label) {
    const TStext entered = textForm_->ExecuteNew();
    // A text of blanks counts as empty; nothing is written into label, and false tells the caller
    // not to add it.
    if (QString::fromStdString(entered.Text).trimmed().isEmpty())
        return false;
    label.Text = entered.Text;
    label.FontSize = entered.FontSize;
    label.Color = entered.Color;
    return true;
}

// ---------------------------------------------------------------------------------------------
// About, tips, options

void TSchem::AboutClick() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About"),
                    QStringLiteral("Vorn4\n\nLoudspeaker crossover design\n\nVersion 4.0"),
                    QMessageBox::Ok, this);
    CurrentModalRunner().ExecDialog(box);
}

void TSchem::TipsClick() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tips!"),
                    QString::fromLatin1(TipsText), QMessageBox::Ok, this);
    // A monospaced font keeps the framed warning and the key table lined up.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    box.setFont(mono);
    CurrentModalRunner().ExecDialog(box);
}

void TSchem::OptionsClick() {
    TOptionsForm form(settings_, this);
    const bool geoBefore = settings_.GeoModel;
    CurrentModalRunner().ExecDialog(form);
    // The form's settings are stored however the dialog closed.
    form.StoreInto(settings_);
    if (settings_.GeoModel != geoBefore) {
        design_->UseGeoModel = settings_.GeoModel;
        SetCaption(NormalCaption());
        // Turning the geometry model on opens its setup instead of solving here. Turning it off,
        // or turning it on without that service, marks the geometry dirty and solves at once.
        if (settings_.GeoModel && services_.OpenGeometrySetup) {
            services_.OpenGeometrySetup();
        } else {
            if (!settings_.GeoModel && services_.CloseGeometrySetup)
                services_.CloseGeometrySetup();
            design_->GeoDirty = true;
            SolveItClick();
        }
    }
    // Settings are written to the support directory whenever it is set.
    if (!supportDir_.isEmpty())
        WriteSettings(supportDir_ + QString::fromLatin1(SettingsFileName), settings_);
}

// ---------------------------------------------------------------------------------------------
// Window events

void TSchem::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Placement runs only on the first show; later shows keep the user's position and size.
    if (!firstShow_)
        return;
    firstShow_ = false;
    if (const QScreen* s = screen()) {
        const QRect g = s->geometry();
        move(g.left(), g.top());
        // The window takes the screen's left half minus 50 pixels, and its height minus 50.
        resize(g.width() / 2 - 50, g.height() - 50);
    }
    CentreOn(ViewCentre);
}

void TSchem::closeEvent(QCloseEvent* event) {
    if (design_->Modified) {
        switch (AskYesNoCancel(this, QStringLiteral("Save current design?"))) {
        case PromptAnswer::Cancel:
            event->ignore();
            return;
        case PromptAnswer::Yes: {
            // The save matches the mode: a Circuit Block in the block editor, otherwise the design
            // under its current name.
            const bool saved =
                blockEditorMode_ ? files_->SaveBlockClick() : files_->SaveClick(false);
            if (!saved) {
                // A cancelled or failed save keeps the window, and the design, open.
                event->ignore();
                return;
            }
            break;
        }
        case PromptAnswer::No:
            break;
        }
    }
    // closing_ keeps the timer and activation handlers from solving once the close is accepted.
    closing_ = true;
    RateSensTimer.stop();
    editor_->SelectClick();
    PlotForms.clear();
    event->accept();
}

} // namespace vorn

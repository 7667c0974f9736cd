// The main schematic window: menu bar, the vertical tool bar of part buttons and the scrollable
// sheet. It owns the design, the editor, the graph windows (PlotForms) and the recalculation
// throttle, and it is the host of the tuning dialogs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

#include "SchemRender.h"
#include "SchemServices.h"
#include "TuningHost.h"
#include "app/MruList.h"
#include "app/Settings.h"
#include "model/Design.h"
#include "model/EditTypes.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;

namespace vorn {

class GraphWindow;
class SchemEditor;
class TEditForm;
class TEditSrcForm;
class TEditSubVform;
class TEditTextForm;
class SchemFileCommands;
class SchemSheet;
class SchemView;

/// Caption of the main window without a design file.
inline constexpr const char* MainCaption = "Vorn4";

class TSchem : public QMainWindow, public TuningHost {
    Q_OBJECT
public:
    /// `supportDir` (with a trailing "/", may be empty) holds the recent-files list and the
    /// example and block folders; `settings` are the ones read at start-up.
    TSchem(const QString& supportDir, const VornSettings& settings, QWidget* parent = nullptr);
    ~TSchem() override;

    // TuningHost
    Design& design() override { return *design_; }
    void SolveItClick() override;
    void RedrawSheet() override;
    void TuningDialogOpened(QObject* dialog) override;
    void TuningDialogClosed(QObject* dialog) override;
    void RestartMouseTimer(int ms) override;
    bool BlockEditorMode() const override { return blockEditorMode_; }
    QPoint GridToGlobal(int gridX, int gridY) const override;

    SchemServices& Services() { return services_; }
    SchemEditor& Editor() { return *editor_; }
    SchemRender& Render() { return render_; }
    SchemView& View() { return *view_; }
    SchemSheet& Sheet() { return *sheet_; }
    SchemFileCommands& Files() { return *files_; }
    /// The tuning dialogs of passive parts, the source, Circuit Blocks and labels.
    TEditForm& EditForm() { return *editForm_; }
    TEditSrcForm& EditSrcForm() { return *srcForm_; }
    TEditSubVform& EditSubVForm() { return *subVForm_; }
    TEditTextForm& EditTextForm() { return *textForm_; }
    const QString& SupportDir() const { return supportDir_; }
    VornSettings& Settings() { return settings_; }
    MruList& Mru() { return mru_; }
    /// Label text measurement in the sheet fonts.
    LabelMeasure LabelSizer();

    // Recalculation.
    /// Runs the engine when the circuit is dirty and solving is enabled, refills the graphs and
    /// repaints. While solving is disabled, restarts RateSensTimer instead.
    void Recalculate();
    /// Disables solving and restarts RateSensTimer: the next solve runs 200 ms after the last
    /// change (for changes that arrive many times per second).
    void PostponeSolve();
    bool SolveEnabled = true;
    QTimer RateSensTimer; ///< 200 ms, one-shot

    // View.
    int Zoom() const { return design_->Zoom; }
    void SetZoom(int zoom);
    /// Scrolls so that grid point `g` (the view centre) lies in the middle of the visible area.
    void CentreOn(TPoint g);
    TPoint ViewCentre;
    /// "Fit all": zoom and centre that show every object of the design.
    void FitAll();
    void PaintSheet(QPainter& painter, const QRect& exposed);

    // Captions.
    /// "Vorn4", "Vorn4 -- " + file name, or the Circuit Block Editor's caption.
    QString NormalCaption() const;
    /// Sets the main caption and every graph window's.
    void SetCaption(const QString& caption);

    // Graph windows.
    std::vector<std::unique_ptr<GraphWindow>> PlotForms;
    GraphWindow& AddGraphWindow(std::unique_ptr<GraphWindow> window);
    /// Removes a window from PlotForms (when it closes) and frees it.
    void RemoveGraphWindow(GraphWindow* window);
    /// Closes every graph window (last first) and makes the start-up graphs again.
    void ResetGraphWindows();
    void RebuildGraphToFrontMenu();
    /// Drivers, parts or active blocks are about to be freed: every graph window drops the
    /// curves that show them.
    void ObjectsDeleting(const std::vector<const void*>& objects);

    // Design and mode changes used by the file commands.
    /// Replaces the design (after a successful open) and shows it.
    void InstallDesign(std::unique_ptr<Design> fresh);
    /// Empties the sheet (New, mode change): objects freed, editor idle, dialogs closed.
    void ClearSheet();
    /// "-- change mode": switches between the schematic and the Circuit Block Editor.
    void ChangeModeClick();
    TSubCkt BlockHeader; ///< title, expressions and variables of the block being designed

    // Editor support.
    /// Shows the pressed state of the tool button of a kind (okNone: none pressed).
    void SetToolButtonDown(int kind, uint8_t blockType = 0);
    /// Opens the tuning dialog of an object (the dialog reports back through
    /// TuningDialogOpened/TuningDialogClosed); a label is edited in its modal dialog. Drivers
    /// and active blocks go to Services().OpenTuningDialog. `partSearch` opens a passive part's
    /// part-number search at once.
    void OpenTuningDialog(const ObjectRef& object, bool partSearch);
    /// Closes every tuning dialog.
    void CloseTuningDialogs();
    /// Asks for a new label in the label dialog; false when it was left without text.
    bool AskLabel(TStext& label);
    bool ShowHints() const { return settings_.ShowHints; }
    void RebuildReOpenMenu();
    /// Enables the commands whose services are present and the source tool while the source is
    /// not placed; call after changing Services().
    void RefreshCommands();

    // Commands of the menus without a file.
    void AboutClick();
    void TipsClick();
    void OptionsClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void OnRateSens();
    void ApplyModeMenus();

    QString supportDir_;
    VornSettings settings_;
    MruList mru_;
    SchemServices services_;
    std::unique_ptr<Design> design_;
    SchemRender render_;
    SchemSheet* sheet_ = nullptr;
    SchemView* view_ = nullptr;
    std::unique_ptr<SchemEditor> editor_;
    std::unique_ptr<SchemFileCommands> files_;
    TEditForm* editForm_ = nullptr;
    TEditSrcForm* srcForm_ = nullptr;
    TEditSubVform* subVForm_ = nullptr;
    TEditTextForm* textForm_ = nullptr;
    QObject* openDialog_ = nullptr; ///< the tuning dialog that is open, if any
    bool blockEditorMode_ = false;
    bool closing_ = false;
    bool solvePending_ = false;
    bool firstShow_ = true;

    QToolBar* toolBar_ = nullptr;
    QActionGroup* toolGroup_ = nullptr;
    std::vector<QAction*> toolActions_;
    QAction* sourceTool_ = nullptr;

public:
    // Menu items, named as the rest of the program refers to them.
    QMenu* miFile = nullptr;
    QAction* miSaveBlock = nullptr;
    QAction* miOpenBlock = nullptr;
    QAction* miNew = nullptr;
    QAction* miSaveAs = nullptr;
    QAction* miSave = nullptr;
    QAction* miExamples = nullptr;
    QAction* miOpen = nullptr;
    QMenu* miReOpen = nullptr;
    QMenu* miChangeMode = nullptr;
    QAction* miBlockEditor = nullptr;
    QMenu* miSnapshot = nullptr;
    QAction* miPrint = nullptr;
    QMenu* miTools = nullptr;
    QAction* miEditFrdZma = nullptr;
    QAction* miCircuitBlocks = nullptr;
    QMenu* miAddGraph = nullptr;
    QMenu* miGraphToFront = nullptr;
    QAction* miOptions = nullptr;
    QAction* miAbout = nullptr;
    QAction* miTips = nullptr;
    QAction* btnSelect = nullptr; ///< the hidden select button
};

} // namespace vorn

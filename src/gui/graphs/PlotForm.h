// A graph window: one kind of simulation result (over frequency or time) for the curves the
// user picks from its "Curves" menu, with scale menus, a pointer readout, hold, a curve read
// from a file, pictures and curve export. The main window owns it in PlotForms.
#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "SeriesDef.h"
#include "base/CpxMath.h"
#include "editor/GraphWindow.h"
#include "engine/CurveRequest.h"

class QLineSeries;
class QMenu;
class QMenuBar;
class QPushButton;

namespace vorn {

class PlotChartView;
class PlotCurvesMenu;
class PlotOverlays;
class PlotReadout;
class PlotScales;
class TSchem;

/// The sizes of a graph picture: 1260 x 780, 604 x 424 or the window as shown.
enum class GraphPictureSize { Large, Small, AsShown };

class TPlotForm : public QWidget, public GraphWindow {
    Q_OBJECT
public:
    /// A window of `kind` (0..10) for `schem`, not yet laid out (see LayOut) and not shown.
    TPlotForm(TSchem& schem, int kind);
    ~TPlotForm() override;

    // GraphWindow
    QWidget* Window() override { return this; }
    void AppendCurveRequests(std::vector<CurveRequest*>& out) override;
    void CurvesRecalculated() override;
    QString FrontMenuCaption() const override;
    void ObjectDeleted(const void* object) override;

    TSchem& Schem() { return schem_; }

    /// Lays the window out for its kind: numbers it (first time only), sets the axes, the scale
    /// menus, the file item and AutoSystem.
    void LayOut();
    /// The chart title: title text, " (#", GraphNumber, ")".
    QString ChartTitle() const;
    /// Sets the chart title again (the square wave's follows its test frequency).
    void RenewTitle();

    // Curves.
    /// Rebuilds the Curves menu (and first the main window's GraphToFront menu); with AutoSystem
    /// set, adds the System curve without a dialog.
    void RebuildCurvesMenu();
    /// Index of the curve named `name` ("&" and letter case ignored), or -1.
    int FindCurve(const QString& name) const;
    /// The curve-choice action of a Curves item: edits the curve of that name or creates it.
    void ChooseCurve(const QString& caption);
    /// The action of an SPL graph's "(driver only)" item.
    void ChooseDriverOnlyCurve(const QString& caption);
    /// Removes curve `index`: later curves move up, NextColor takes its colour, the Curves menu
    /// is rebuilt.
    void RemoveCurve(int index);
    /// Colour, phase flag and smoothing of a curve from the curve dialog (applied at once).
    void ApplyCurveSettings(TSeriesDef& curve, int colorIndex, bool showPhase, double smoothing);
    /// True when a curve named "System" is shown.
    bool SystemDisplayed() const;
    /// "Hold" is shown exactly when a System curve is displayed.
    void UpdateHoldButton();
    /// Recalculates every graph (the design counts as changed).
    void RecalculateAll();
    /// Gives every curve's series the points inside the bottom axis range again (after the
    /// range changed).
    void RefeedCurves();

    /// The curve dialog's result value for "Remove this Curve".
    static constexpr int RemoveCurveResult = 2;

    // State.
    const int Kind;
    std::vector<std::unique_ptr<TSeriesDef>> SeriesDefs;
    int LastEdited = 0;
    double VertCenter = 70.0; ///< dB at the centre of a dB axis
    double DbStep = 5.0;      ///< units per vertical division
    double OhmStep = 2.0;
    double VoltStep = 10.0;
    double AmpStep = 2.0;
    double WattStep = 2.0;
    double UsecStep = 200.0; ///< microseconds per division of the delay kinds
    /// Kind, IrScale, TimeLength (ms), TestFrequency (Hz) and AutoScalePending, as the
    /// recalculation reads them.
    GraphParams Params;
    double FileOffset = 0.0; ///< dB added to the file curve
    DataArray FileFreq, FileMag;
    int NextColor = 5;
    int FileColor = 2;
    bool AutoSystem = false;
    double DefaultSmoothing = 1.0 / 24.0;
    QLineSeries* FileSeries = nullptr;
    QLineSeries* FilePhaseSeries = nullptr;
    QLineSeries* HoldSeries = nullptr;
    QLineSeries* HoldPhaseSeries = nullptr;
    GraphPictureSize SnapshotSize = GraphPictureSize::Large;
    bool DeltaMode = false;
    std::array<double, 3> DeltaRef{};  ///< bottom, left and right axis values
    std::array<double, 3> CursorPos{}; ///< of the last readout
    int GraphNumber = 0;               ///< 0 until the first layout

    // Controls.
    QMenuBar* MainMenu;
    QMenu* miCurves;
    QMenu* miScale;
    QMenu* miSnapshot;
    QPushButton* btnHold;
    QPushButton* btnClear;
    PlotChartView* Chart;
    std::unique_ptr<PlotScales> Scales;
    std::unique_ptr<PlotCurvesMenu> Curves;
    std::unique_ptr<PlotReadout> Readout;
    std::unique_ptr<PlotOverlays> Overlays;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// Copies `source` into `shown` and its visible part into the series, with one replace(),
    /// when it differs from what is shown. True when the series changed.
    bool Refill(QLineSeries* series, std::vector<Point>& shown, const std::vector<Point>& source);
    void CreateFixedSeries();
    void CreateSnapshotMenu();
    TSeriesDef& NewCurve(const QString& name, bool showPhase, double smoothing);
    void BindCurve(TSeriesDef& curve);
    void RecolourCurve(TSeriesDef& curve);
    /// The curve dialog for a curve; returns its result.
    int RunCurveDialog(TSeriesDef& curve, QPoint at);
    /// Drops curves whose object left the design and rebuilds the Curves menu when the drivers
    /// or parts changed since the last rebuild.
    void FollowNetworkChanges();
    std::vector<long long> NetworkSignature() const;

    TSchem& schem_;
    std::vector<long long> menuSignature_; ///< drivers and parts when the menu was built
    bool removing_ = false;
};

/// Gives `series` the points of `points` (rising in x) that a bottom axis from `min` to `max`
/// shows, with one neighbour on each side, in one replace(). Points that never show cost
/// neither layout nor painting; the whole list stays with the curve.
void FeedSeries(QLineSeries* series, const std::vector<Point>& points, double min, double max);

/// The curve name of a menu caption: without "&" accelerator marks.
QString CurveNameOfCaption(const QString& caption);

} // namespace vorn

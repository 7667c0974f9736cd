// "Edit or Create new FRD or ZMA file": a response or impedance table typed point by point or
// loaded onto the frequency grid, adjusted (overall gain and delay, polarity, deleted ranges,
// derived phase) and saved as a new FRD or ZMA file, with a graph of the table resampled onto
// the grid. After a save it offers to load the file into the driver it was opened for.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>

#include "base/CpxMath.h"
#include "dsp/FrdEditTable.h"

class QButtonGroup;
class QChart;
class QChartView;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QValueAxis;

namespace vorn {

class TEditRealSpin;

class TCreateFileForm : public QDialog {
    Q_OBJECT
public:
    /// Range of the frequency entry and of the delete limits in Hz, and the log step factor.
    static constexpr double MinFreq = 1.0, MaxFreq = 100000.0;
    static constexpr double FreqStepFactor = 1.01747969210269;
    /// Frequency axis at start-up, in Hz.
    static constexpr double GraphLowHz = 10.0, GraphHighHz = 100000.0;
    /// The frequency readout disappears this long (ms) after the last mouse move.
    static constexpr int ReadoutHideMs = 1500;

    explicit TCreateFileForm(QWidget* parent = nullptr);
    ~TCreateFileForm() override;

    /// The starting state: type "Response File FRD", an empty table of two empty rows, no
    /// curves, both switches off, phase, gain and delay spinners at 0.
    void StartNew();
    /// Shows the window modally (through the modal runner) until it is closed.
    void Execute();

    /// The file type shown by rgFileType (EditorFileType).
    int FileType() const { return fileType_; }
    /// Lays the window out for `type` and empties the table as on starting, without asking.
    void SetFileType(int type);

    const FrdEditTable& Table() const { return table_; }
    const EditorCurves& Curves() const { return curves_; }
    bool UseHilbert() const { return useHilbert_; }
    bool Inverted() const { return inverted_; }
    /// Centre and division of the magnitude axis (the dB axes show centre +- 3 divisions; the
    /// ohm axis runs from 0 over 6 divisions).
    double VerticalCenter() const { return verticalCenter_; }
    double VerticalDivision() const { return verticalDivision_; }

    /// Driver the window was opened for (-1 for none) and its reference number for prompts.
    int TargetDriver = -1;
    int TargetRefDes = 0;
    /// Loads a just-saved file into the target driver: the file type and the file's path.
    std::function<void(int fileType, const std::string& path)> LoadIntoDriver;

    /// The table differs from the last saved or loaded state.
    bool Changed = false;
    /// Full path of the last file saved.
    std::string LastSavedFile;
    /// Entry spinner values at the last table change.
    double LastFreq = 0, LastMag = 0, LastDeg = 0, LastGain = 0, LastDelay = 0;

    QGroupBox* rgFileType;
    QButtonGroup* fileTypeGroup;
    QTableWidget* sg;
    QLabel* stFreq;
    QLabel* stMag;
    QLabel* stDeg;
    TEditRealSpin* ersFreq;
    TEditRealSpin* ersMag;
    TEditRealSpin* ersDeg;
    QPushButton* btnAddToList;
    QPushButton* btnLoadFromFile;
    /// Gain and delay, for the FRD types only.
    QFrame* pnGainDelay;
    /// "Add overall Gain" / "Add overall Delay": clicking sets the spinner to 0 and applies it.
    QLabel* stAddDbGain;
    TEditRealSpin* ersAddDbGain;
    QLabel* stAddDelay;
    TEditRealSpin* ersAddDelay;
    TEditRealSpin* ersClearFrom;
    TEditRealSpin* ersClearTo;
    QPushButton* btnDeleteRange;
    QCheckBox* cbUseHilbert;
    QCheckBox* cbInvert;
    QPushButton* btnSaveToFile;
    QPushButton* btnScale;
    QPushButton* btnClose;

    QChartView* ChartView;
    QChart* Chart;
    QLogValueAxis* FreqAxis;
    QValueAxis* MagAxis;
    QValueAxis* PhaseAxis;
    QLineSeries* MagSeries;
    QLineSeries* PhaseSeries;
    QLineSeries* BelowMagSeries;
    QLineSeries* BelowPhaseSeries;
    QLineSeries* AboveMagSeries;
    QLineSeries* AbovePhaseSeries;
    /// Frequency and value under the pointer.
    QLabel* Readout;
    QTimer ReadoutTimer;

    void btnAddToListClick();
    void btnLoadFromFileClick();
    void btnDeleteRangeClick();
    void btnSaveToFileClick();
    void btnScaleClick();
    /// The table's pop-up menu for the selected rows (or the row under the pointer).
    void sgPopup(const QPoint& viewportPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditRealSpin* createSpinner(double lo, double hi, const QString& units);
    void createChart();
    void buildLayout();

    void rgFileTypeClick(int type);
    void EntryChanged();
    void ersAddDbGainValChange(double value);
    void ersAddDelayValChange(double value);
    void cbUseHilbertClick(bool checked);
    void cbInvertClick(bool checked);
    /// Sets the switches and controls of a fresh table (Hilbert off and enabled, phase spinner
    /// enabled and 0, not inverted).
    void ResetSwitches();
    void MarkTableChanged();
    void RefreshTable(int visibleRow = -1);
    void RecomputeGraph();
    void ApplyAxes();
    void SetSaved(bool saved);
    void DeleteRows(double lo, double hi);
    void MouseMovedOverChart(const QPoint& viewPos);
    /// Frequency from the value dialog (rounded to whole hertz) within lo..hi.
    void AskFrequencyLimit(bool minimum);
    void AskVerticalCenter();

    FrdEditTable table_;
    EditorCurves curves_;
    DataArray grid_;
    int fileType_ = eftResponse;
    bool useHilbert_ = false;
    bool inverted_ = false;
    double verticalCenter_ = 90.0;
    double verticalDivision_ = 10.0;
    double centerMin_ = 30.0, centerMax_ = 150.0; ///< limits of the vertical centre
    QString magUnits_;
    QString lastFolder_;
};

/// Texts of a file type: the short name of the type-change question and the name in the
/// load-into-driver question.
QString EditorTypeShortName(int type);
QString EditorTypeLongName(int type);

} // namespace vorn

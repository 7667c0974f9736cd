// "Define Response Tails": the band outside which a driver's measured magnitude is continued by
// straight tails before its phase is derived, with a live graph of the measured magnitude and
// phase, the tails and the derived phase. Every change is stored in the driver's Hilbert fields.
#pragma once

#include <QDialog>
#include <QTimer>

#include "base/CpxMath.h"
#include "dsp/DerivedPhase.h"

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QMenuBar;
class QPushButton;
class QValueAxis;

namespace vorn {

struct TDriver;
class TEditRealSpin;

class THilbertConfig : public QDialog {
    Q_OBJECT
public:
    /// Limits of the spinners: corners in Hz, slopes in dB per octave (the upper slope shown
    /// negative), delays in inches.
    static constexpr double MinLowerF = 10.0, MaxLowerF = 15000.0;
    static constexpr double MinUpperF = 20.0, MaxUpperF = 200000.0;
    static constexpr double MinLowerSlope = 0.0, MaxLowerSlope = 120.0;
    static constexpr double MinUpperSlope = -120.0, MaxUpperSlope = 10.0;
    static constexpr double MinDelay = -40.0, MaxDelay = 40.0;
    /// Range of the frequency axis in Hz; the tail lines run to its ends.
    static constexpr double GraphLowHz = 5.0, GraphHighHz = 100000.0;
    /// Half the span of the dB axis around its centre.
    static constexpr double DbHalfSpan = 30.0;
    /// The first derivation waits this long (ms) so the tail lines show first.
    static constexpr int FirstDeriveDelayMs = 200;
    /// The frequency readout disappears this long (ms) after the last mouse move.
    static constexpr int ReadoutHideMs = 1000;

    explicit THilbertConfig(QWidget* parent = nullptr);
    ~THilbertConfig() override;

    /// Shows the dialog modally for `drv` and its FRD file (through the modal runner).
    /// `showOrigPhase` checks "show orig phase". Returns false when the FRD could not be loaded:
    /// the dialog is then not shown and nothing is stored. On closing, the corners, slopes,
    /// delay and inversion are stored in the driver.
    bool Execute(TDriver& drv, bool showOrigPhase);

    /// Centre of the dB axis; the axis shows centre - 30 to centre + 30.
    double VerticalCenter() const { return verticalCenter_; }
    void SetVerticalCenter(double center);
    /// "Scale" / "Vertical Center": the value dialog for the axis centre.
    void VerticalCenterClick();
    /// Runs the pending first derivation now (it otherwise waits FirstDeriveDelayMs).
    void DeriveNow();

    /// The tail settings shown by the spinners (slopes as positive magnitudes).
    ResponseTails Tails() const;

    TEditRealSpin* ersLowerF;
    TEditRealSpin* ersLowerSlope;
    TEditRealSpin* ersUpperF;
    TEditRealSpin* ersUpperSlope;
    TEditRealSpin* ersDelayHP;
    QCheckBox* InvertHP;
    QCheckBox* ShowOrigP;
    QLabel* stDelayOP;
    TEditRealSpin* ersDelayOP;
    QCheckBox* InvertOP;
    QPushButton* BitBtn1;
    QMenuBar* MainMenu;
    QAction* miVerticalCenter;

    QChartView* ChartView;
    QChart* Chart;
    QLogValueAxis* FreqAxis;
    QValueAxis* DbAxis;
    QValueAxis* PhaseAxis;
    QLineSeries* DbSeries;
    QLineSeries* MeasuredPhaseSeries;
    QLineSeries* LowerTailSeries;
    QLineSeries* UpperTailSeries;
    QLineSeries* DerivedPhaseSeries;
    /// Frequency under the pointer, at the graph's top right corner.
    QLabel* Readout;
    QTimer DeriveTimer;
    QTimer ReadoutTimer;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditRealSpin* createSpinner(double lo, double hi, const QString& units);
    void createChart();
    void buildLayout();

    void StoreIntoDriver();
    /// A corner or slope changed: stored, HilbertPhase set, tails redrawn, phase derived.
    void TailChanged();
    void ersUpperSlopeValChange(double value);
    /// Delay or inversion of the derived phase changed: stored, derived phase redrawn.
    void DerivedShiftChanged();
    void ShowOrigPClick(bool checked);

    void DrawMeasured();
    void DrawMeasuredPhase();
    void DrawTails();
    void DeriveAndDraw();
    void DrawDerivedPhase();
    void MouseMovedOverChart(const QPoint& viewPos);

    TDriver* driver_ = nullptr;
    DataArray grid_, db_, deg_; ///< the FRD as loaded (Hz, dB, degrees)
    DataArray derived_;         ///< derived phase in degrees, without delay and inversion
    double verticalCenter_ = 60.0;
};

} // namespace vorn

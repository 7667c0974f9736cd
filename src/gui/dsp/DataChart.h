// Pieces the driver-data tools share (the response tails dialog and the FRD/ZMA editor): their
// chart with a logarithmic frequency axis, a value axis and a phase axis, the pointer readout
// label, and their spinners.
#pragma once

#include <QColor>
#include <QPen>
#include <QString>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;
class QWidget;

namespace vorn {

class TEditRealSpin;

/// A chart with the frequency axis (lowHz..highHz, "Hz") at the bottom, a value axis with seven
/// ticks at the left and a phase axis in "degrees" with nine ticks at the right. Only the value
/// axis draws grid lines: two value axes would draw mismatched grids.
struct DataChart {
    DataChart(double lowHz, double highHz);

    /// A line series on the frequency axis and `y`, drawn with `pen`, added to the chart.
    QLineSeries* AddSeries(const QPen& pen, QValueAxis* y, const QString& name = QString()) const;

    QChart* Chart;
    QLogValueAxis* FreqAxis;
    QValueAxis* ValueAxis;
    QValueAxis* PhaseAxis;
};

/// A pen of `width` pixels in `style`.
QPen LinePen(const QColor& color, qreal width, Qt::PenStyle style);

/// A hidden label over `view` for the pointer readout: black text on `background`.
QLabel* MakeReadoutLabel(QChartView* view, const QColor& background);

/// A spinner of `parent` limited to lo..hi with `units` and the step-size hint.
TEditRealSpin* MakeDataSpinner(QWidget* parent, double lo, double hi, const QString& units,
                               int minimumWidth);

} // namespace vorn

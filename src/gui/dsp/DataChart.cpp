/*
 * Builds the chart pieces that the driver-data dialogs share. The constructor makes one QChart and
 * its three axes, and places them at the bottom, left and right. AddSeries then puts each new
 * series on the frequency axis and on whichever value axis it is given, so it can only be used
 * once the constructor has added those axes. LinePen, MakeReadoutLabel and MakeDataSpinner are
 * separate helpers: they set up a pen, a hidden label parented to a chart view, and a spinner
 * limited to a range with its units.
 */
#include "DataChart.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include "controls/EditRealSpin.h"

namespace vorn {

// The axes are given Chart as their QObject parent in the initializer list. This works only
// because Chart is declared before the axes in the struct, so it is built first.
DataChart::DataChart(double lowHz, double highHz)
    : Chart(new QChart()), FreqAxis(new QLogValueAxis(Chart)), ValueAxis(new QValueAxis(Chart)),
      PhaseAxis(new QValueAxis(Chart)) {
    Chart->setMargins(QMargins(4, 4, 4, 4));
    FreqAxis->setBase(10);
    FreqAxis->setRange(lowHz, highHz);
    FreqAxis->setLabelFormat(QStringLiteral("%g"));
    // Eight minor ticks are drawn between the decade marks of the base-10 axis.
    FreqAxis->setMinorTickCount(8);
    FreqAxis->setTitleText(QStringLiteral("Hz"));
    ValueAxis->setTickCount(7);
    PhaseAxis->setTickCount(9);
    PhaseAxis->setLabelFormat(QStringLiteral("%.0f"));
    PhaseAxis->setTitleText(QStringLiteral("degrees"));
    // Only the left value axis draws grid lines; the phase axis on the right draws none.
    PhaseAxis->setGridLineVisible(false);
    PhaseAxis->setMinorGridLineVisible(false);
    Chart->addAxis(FreqAxis, Qt::AlignBottom);
    Chart->addAxis(ValueAxis, Qt::AlignLeft);
    Chart->addAxis(PhaseAxis, Qt::AlignRight);
}

QLineSeries* DataChart::AddSeries(const QPen& pen, QValueAxis* y, const QString& name) const {
    auto* s = new QLineSeries(Chart);
    s->setName(name);
    s->setPen(pen);
    // The series must belong to the chart before attachAxis, or Qt refuses to attach it.
    Chart->addSeries(s);
    s->attachAxis(FreqAxis);
    s->attachAxis(y);
    return s;
}

QPen LinePen(const QColor& color, qreal width, Qt::PenStyle style) {
    QPen pen(color);
    pen.setWidthF(width);
    pen.setStyle(style);
    return pen;
}

QLabel* MakeReadoutLabel(QChartView* view, const QColor& background) {
    auto* readout = new QLabel(view);
    readout->setAutoFillBackground(true);
    QPalette pal = readout->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    readout->setPalette(pal);
    readout->setContentsMargins(2, 0, 2, 0);
    // The label starts hidden, and nothing in this file shows it.
    readout->hide();
    return readout;
}

TEditRealSpin* MakeDataSpinner(QWidget* parent, double lo, double hi, const QString& units,
                               int minimumWidth) {
    auto* s = new TEditRealSpin(parent);
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetUnits(units);
    // The tooltip is the same on every data spinner, whatever its range or units.
    s->setToolTip(QStringLiteral("Right-click arrows to change stepsize"));
    s->setMinimumWidth(minimumWidth);
    return s;
}

} // namespace vorn

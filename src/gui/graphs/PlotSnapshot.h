// Pictures of a graph window's chart: picture files at a chosen size, the clipboard and the
// printer, all through the schematic's picture writer.
#pragma once

#include <QSize>

#include "PlotForm.h"
#include "editor/SchemPictures.h"

namespace vorn {

class PlotChartView;

/// The chart of a graph window laid out at `chartSize` pixels.
class ChartPicture : public Picture {
public:
    ChartPicture(PlotChartView& chart, QSize chartSize);
    bool IsEmpty() const override { return size_.isEmpty(); }
    QSize Size() const override { return size_; }
    void Paint(QPainter& painter, const QRectF& target) const override;
    QString SvgTitle() const override;

private:
    PlotChartView& chart_;
    QSize size_;
};

/// The window size of a picture: 1260 x 780 (Large), 604 x 424 (Small) or `shown`.
QSize GraphPictureWindowSize(GraphPictureSize size, QSize shown);
/// The chart size inside a window of `windowSize` (the menu bar taken off).
QSize ChartSizeForWindow(const TPlotForm& form, QSize windowSize);

/// "To Picture File": records the size, asks for a file ("Save Snapshot graphic to:") and saves
/// the chart at that size in the format of the file's extension.
void GraphSnapshotToFile(TPlotForm& form, GraphPictureSize size);
/// "To Clipboard": the chart as shown, as vector graphic (with a bitmap beside it) or bitmap.
void GraphSnapshotToClipboard(TPlotForm& form, bool vector);
/// "Print": the chart at the screen's size on one page of the chosen printer.
void PrintGraph(TPlotForm& form);

} // namespace vorn

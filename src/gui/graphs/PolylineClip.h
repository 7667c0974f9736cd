// Cuts a plotted polyline to the rectangle of the axis ranges, for picture formats that keep no
// clip region (SVG): every piece inside becomes a polyline of its own.
#pragma once

#include <QList>
#include <QPointF>

#include <vector>

namespace vorn {

/// Axis ranges of a plot. With LogX the bottom axis is logarithmic: segments are straight in
/// log10(x), and points with x <= 0 are dropped.
struct PlotRange {
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    bool LogX = false;
};

/// The pieces of `points` (joined in order) that lie inside `range`, each cut exactly at the
/// border. Non-finite points break the line. A piece of a single point is kept only when the
/// input is that one point.
std::vector<QList<QPointF>> ClipPolyline(const QList<QPointF>& points, const PlotRange& range);

} // namespace vorn

// The chart of a graph window: a Qt chart with a bottom axis (logarithmic frequency or linear
// time), a left value axis and a right (phase) value axis, a title, a legend and the "Vorn4"
// footer. It converts pointer positions to axis values, draws pictures of itself, and paints
// without antialiasing while its data change quickly.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <vector>

class QChart;
class QGraphicsSimpleTextItem;
class QLogValueAxis;
class QValueAxis;

namespace vorn {

/// Axis values under a point of the chart: bottom (x), left (y) and right (p).
struct AxisValues {
    double X = 0, Y = 0, P = 0;
};

class PlotChartView : public QChartView {
    Q_OBJECT
public:
    /// `linearBottom`: a linear bottom axis (time, periods) instead of the logarithmic one.
    explicit PlotChartView(bool linearBottom, QWidget* parent = nullptr);
    ~PlotChartView() override;

    QChart* Chart() const { return chart_; }
    QAbstractAxis* BottomAxis() const;
    QValueAxis* LeftAxis() const { return left_; }
    QValueAxis* RightAxis() const { return right_; }
    bool LogBottom() const { return logBottom_ != nullptr; }

    void SetTitle(const QString& title);
    QString Title() const;

    double BottomMin() const;
    double BottomMax() const;
    void SetBottomRange(double min, double max);
    /// Tick spacing of a linear bottom axis (ignored on the logarithmic one).
    void SetBottomIncrement(double increment);
    void SetBottomTitle(const QString& title);
    /// Major grid and, on the logarithmic axis, the dotted minor grid.
    void SetBottomGrid(bool major, bool minor);
    void SetBottomVisible(bool visible);

    /// A value axis from min to max with a tick every `increment`.
    static void SetValueAxis(QValueAxis* axis, double min, double max, double increment);
    void SetLeftTitle(const QString& title);
    void SetLeftVisible(bool visible);
    void SetLeftGrid(bool visible);
    void SetRightVisible(bool visible);

    /// Adds a series to the chart on the bottom axis and the left or right axis.
    void AttachSeries(QLineSeries* series, bool rightAxis);
    /// Takes a series out of the chart (the caller frees it).
    void DetachSeries(QLineSeries* series);
    /// The chart's line series in drawing order.
    QList<QLineSeries*> SeriesOrder() const;
    /// Puts the chart's series into this drawing order (the same series, permuted); later series
    /// are drawn on top and listed later in the legend.
    void ReorderSeries(const QList<QLineSeries*>& order);
    /// Shows or hides a series' legend entry (a hidden series never shows one).
    void SetInLegend(QLineSeries* series, bool listed);
    /// Shows or hides a series together with its legend entry.
    void SetSeriesActive(QLineSeries* series, bool active);

    /// The axis values under a point of the viewport (unbounded: may lie outside the ranges).
    AxisValues ValuesAt(QPointF viewportPos) const;
    /// True when x and y lie inside the bottom and left axis ranges.
    bool InsideAxes(const AxisValues& v) const;
    /// The viewport point of a bottom-axis value x and left-axis value y.
    QPointF PointAt(double x, double y) const;

    /// The data changed: until they rest for RestMs, draw without antialiasing and with 1 pixel
    /// lines (a wide line is stroked as a polygon, several times the cost of a thin one).
    void NoteDataChanged();
    /// True while the chart draws smoothly (the data rest).
    bool Antialiased() const;
    static constexpr int RestMs = 300;

    /// Widgets kept at the bottom right corner, laid out from the right in the order added.
    void AddCornerWidget(QWidget* w);
    void PlaceCornerWidgets();

    /// Draws the chart laid out at `chartSize` pixels into `target`. On an SVG painter the
    /// curves are cut to the axis ranges first (the SVG writer keeps no clip region).
    void PaintPicture(QPainter& painter, const QRectF& target, QSizeF chartSize);

signals:
    /// The bottom axis now spans another range.
    void BottomRangeChanged();
    /// Pointer moved over the chart (viewport coordinates).
    void PointerMoved(QPointF viewportPos);
    /// Context menu asked for at a viewport point (global position for the menu).
    void ContextMenuAsked(QPointF viewportPos, QPoint globalPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceFooter();
    void RestoreAntialiasing();

    QChart* chart_;
    QLogValueAxis* logBottom_ = nullptr;
    QValueAxis* linBottom_ = nullptr;
    QValueAxis* left_;
    QValueAxis* right_;
    QGraphicsSimpleTextItem* footer_;
    QTimer restTimer_;
    std::vector<QWidget*> corner_;
    QSet<QLineSeries*> unlisted_; ///< series never shown in the legend
    /// Series drawn thin while the data change, with their own pen widths.
    std::vector<std::pair<QPointer<QLineSeries>, qreal>> thinned_;
};

} // namespace vorn

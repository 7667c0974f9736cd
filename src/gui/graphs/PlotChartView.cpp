/*
 * A QChartView with one bottom axis (logarithmic frequency or linear), a left value axis carrying
 * the grid, a right phase axis, a footer and corner widgets. AttachSeries attaches curves.
 * unlisted_ ties legend listing to series visibility, so a marker shows only for a listed, visible
 * series. ValuesAt and PointAt convert between viewport pixels and axis values through the chart's
 * plot area. NoteDataChanged turns off antialiasing and thins wide pens during bursts of updates
 * until restTimer_ restores them. PaintPicture renders the chart at a chosen size into any
 * painter, cutting curves for SVG.
 */
#include "PlotChartView.h"

#include <QChart>
#include <QContextMenuEvent>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QValueAxis>

#include <cmath>

#include "PolylineClip.h"

namespace vorn {

namespace {

/// Room below the legend for the footer, in pixels.
constexpr int FooterRoom = 16;

// Takes the font by value and returns the modified copy.
QFont WithPointSize(QFont f, double points, bool bold) {
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

/// Grid pens: solid light grey for the major grid, dotted for the logarithmic minor grid.
QPen MajorGridPen() {
    return QPen(QColor(200, 200, 200), 1.0, Qt::SolidLine);
}
QPen MinorGridPen() {
    return QPen(QColor(190, 190, 190), 1.0, Qt::DotLine);
}

// Every axis gets the same fonts, pens and label colour; the right axis has its grid turned off
// afterwards.
void StyleAxis(QAbstractAxis* axis) {
    const QFont base;
    axis->setLabelsFont(WithPointSize(base, 8.5, false));
    axis->setTitleFont(WithPointSize(base, 9.0, true));
    axis->setGridLinePen(MajorGridPen());
    axis->setLinePen(QPen(QColor(110, 110, 110), 1.0));
    axis->setLabelsColor(QColor(40, 40, 40));
}

} // namespace

// linearBottom decides which bottom axis exists: exactly one of linBottom_ and logBottom_ is
// non-null, and every bottom-axis getter branches on that.
PlotChartView::PlotChartView(bool linearBottom, QWidget* parent)
    // Made with its chart: a view made without one makes a default chart that setChart would
    // release, never to be freed.
    : QChartView(new QChart(), parent), chart_(chart()) {
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing, true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The curves change shape at every step: a spatial index of the items would be rebuilt
    // each time for nothing.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Tracking on both the view and its viewport lets moves without a pressed button reach
    // mouseMoveEvent and PointerMoved.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    chart_->setBackgroundRoundness(0);
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    setBackgroundBrush(QBrush(Qt::white));
    // The bottom margin of FooterRoom leaves space for the footer below the legend.
    chart_->setMargins(QMargins(4, 2, 4, FooterRoom));
    chart_->setTitleFont(WithPointSize(font(), 11.0, true));
    chart_->setTitleBrush(QColor(20, 20, 20));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setFont(WithPointSize(font(), 8.5, false));
    chart_->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    if (linearBottom) {
        linBottom_ = new QValueAxis(chart_);
        StyleAxis(linBottom_);
        linBottom_->setLabelFormat(QStringLiteral("%g"));
        chart_->addAxis(linBottom_, Qt::AlignBottom);
        connect(linBottom_, &QValueAxis::rangeChanged, this, [this] { emit BottomRangeChanged(); });
    } else {
        logBottom_ = new QLogValueAxis(chart_);
        StyleAxis(logBottom_);
        logBottom_->setBase(10.0);
        logBottom_->setLabelFormat(QStringLiteral("%g"));
        // Draws eight dotted minor grid lines between each pair of decade lines.
        logBottom_->setMinorTickCount(8);
        logBottom_->setMinorGridLinePen(MinorGridPen());
        logBottom_->setMinorGridLineVisible(true);
        // The range is 10 Hz to 100 kHz until SetBottomRange changes it.
        logBottom_->setRange(10.0, 100000.0);
        logBottom_->setTitleText(QStringLiteral("frequency [Hz]"));
        chart_->addAxis(logBottom_, Qt::AlignBottom);
        connect(logBottom_, &QLogValueAxis::rangeChanged, this,
                [this] { emit BottomRangeChanged(); });
    }
    left_ = new QValueAxis(chart_);
    StyleAxis(left_);
    left_->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(left_, Qt::AlignLeft);
    // A placeholder range of −1 to 1 in steps of 0.5, until the owner sets its own.
    SetValueAxis(left_, -1.0, 1.0, 0.5);

    right_ = new QValueAxis(chart_);
    StyleAxis(right_);
    right_->setLabelFormat(QStringLiteral("%g"));
    // Two value axes draw grids that do not meet: only the left one has a grid.
    right_->setGridLineVisible(false);
    right_->setMinorGridLineVisible(false);
    right_->setTitleText(QStringLiteral("deg"));
    chart_->addAxis(right_, Qt::AlignRight);
    // The phase axis spans ±180 degrees in 30-degree steps.
    SetValueAxis(right_, -180.0, 180.0, 30.0);

    // As a child of the chart, the footer belongs to the scene, so PaintPicture's render includes
    // it. Z value 10 keeps it above the series, and PlaceFooter repositions it whenever the
    // chart's geometry changes.
    footer_ = new QGraphicsSimpleTextItem(QStringLiteral("Vorn4"), chart_);
    QFont ff = WithPointSize(font(), 9.0, true);
    ff.setItalic(true);
    footer_->setFont(ff);
    footer_->setBrush(QColor(0, 128, 128));
    footer_->setZValue(10);
    connect(chart_, &QGraphicsWidget::geometryChanged, this, [this] { PlaceFooter(); });

    // Each NoteDataChanged restarts this single-shot timer, so it fires RestMs after the last
    // change.
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(RestMs);
    connect(&restTimer_, &QTimer::timeout, this, [this] { RestoreAntialiasing(); });
}

PlotChartView::~PlotChartView() = default;

QAbstractAxis* PlotChartView::BottomAxis() const {
    // The cast gives both branches of the conditional the same pointer type.
    return logBottom_ ? static_cast<QAbstractAxis*>(logBottom_) : linBottom_;
}

void PlotChartView::SetTitle(const QString& title) {
    chart_->setTitle(title);
}

QString PlotChartView::Title() const {
    return chart_->title();
}

double PlotChartView::BottomMin() const {
    return logBottom_ ? logBottom_->min() : linBottom_->min();
}

double PlotChartView::BottomMax() const {
    return logBottom_ ? logBottom_->max() : linBottom_->max();
}

void PlotChartView::SetBottomRange(double min, double max) {
    if (logBottom_)
        logBottom_->setRange(min, max);
    else
        linBottom_->setRange(min, max);
}

// Applies only to a linear bottom axis: the current range is kept and only the tick step changes.
// On a logarithmic axis this does nothing.
void PlotChartView::SetBottomIncrement(double increment) {
    if (linBottom_)
        SetValueAxis(linBottom_, linBottom_->min(), linBottom_->max(), increment);
}

void PlotChartView::SetBottomTitle(const QString& title) {
    BottomAxis()->setTitleText(title);
}

void PlotChartView::SetBottomGrid(bool major, bool minor) {
    BottomAxis()->setGridLineVisible(major);
    // Minor grid lines exist only on the logarithmic axis; on a linear axis a request for them is
    // turned off.
    BottomAxis()->setMinorGridLineVisible(minor && logBottom_);
}

void PlotChartView::SetBottomVisible(bool visible) {
    BottomAxis()->setVisible(visible);
}

void PlotChartView::SetValueAxis(QValueAxis* axis, double min, double max, double increment) {
    axis->setRange(min, max);
    // A positive, finite increment gives dynamic ticks anchored at min; for example, −180 with 30
    // gives ticks at −180, −150, … 180. Zero, negative, NaN or infinite increments fall back to
    // fixed ticks.
    if (increment > 0.0 && std::isfinite(increment)) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(min);
        axis->setTickInterval(increment);
    } else {
        axis->setTickType(QValueAxis::TicksFixed);
    }
}

void PlotChartView::SetLeftTitle(const QString& title) {
    left_->setTitleText(title);
}

void PlotChartView::SetLeftVisible(bool visible) {
    left_->setVisible(visible);
}

void PlotChartView::SetLeftGrid(bool visible) {
    left_->setGridLineVisible(visible);
}

void PlotChartView::SetRightVisible(bool visible) {
    right_->setVisible(visible);
}

void PlotChartView::AttachSeries(QLineSeries* series, bool rightAxis) {
    // The series must be in the chart before its axes can be attached.
    chart_->addSeries(series);
    series->attachAxis(BottomAxis());
    series->attachAxis(rightAxis ? right_ : left_);
}

void PlotChartView::DetachSeries(QLineSeries* series) {
    // removeSeries detaches the series' axes and hands ownership back to the caller.
    chart_->removeSeries(series);
}

// The result holds only line series, in the chart's order, which is also their drawing order.
QList<QLineSeries*> PlotChartView::SeriesOrder() const {
    QList<QLineSeries*> out;
    for (QAbstractSeries* s : chart_->series())
        if (auto* line = qobject_cast<QLineSeries*>(s))
            out.append(line);
    return out;
}

void PlotChartView::ReorderSeries(const QList<QLineSeries*>& order) {
    const QList<QLineSeries*> current = SeriesOrder();
    // A list of a different length changes nothing.
    if (order.size() != current.size())
        return;
    qsizetype first = 0;
    while (first < order.size() && order[first] == current[first])
        ++first;
    // Everything from the first difference on leaves the chart and comes back in order.
    struct State {
        bool Right, Visible;
    };
    // Axis side and visibility are captured before removal, because removing a series detaches its
    // axes and the side could no longer be read. For example, current A,B,C,D and order A,C,B,D
    // give first = 1: B, C and D leave, then C, B and D are re-attached.
    std::vector<State> states;
    for (qsizetype i = first; i < order.size(); ++i) {
        QLineSeries* s = order[i];
        states.push_back({s->attachedAxes().contains(right_), s->isVisible()});
    }
    for (qsizetype i = first; i < current.size(); ++i)
        chart_->removeSeries(current[i]);
    for (qsizetype i = first; i < order.size(); ++i) {
        QLineSeries* s = order[i];
        const State& st = states[static_cast<size_t>(i - first)];
        AttachSeries(s, st.Right);
        // Reapplies visibility so each new legend marker follows the listed and visible rule.
        SetSeriesActive(s, st.Visible);
    }
}

void PlotChartView::SetInLegend(QLineSeries* series, bool listed) {
    // unlisted_ keeps the choice, so later SetSeriesActive and ReorderSeries calls keep an
    // unlisted marker hidden.
    if (listed)
        unlisted_.remove(series);
    else
        unlisted_.insert(series);
    for (QLegendMarker* m : chart_->legend()->markers(series))
        m->setVisible(listed && series->isVisible());
}

void PlotChartView::SetSeriesActive(QLineSeries* series, bool active) {
    if (series->isVisible() != active)
        series->setVisible(active);
    const bool listed = !unlisted_.contains(series);
    for (QLegendMarker* m : chart_->legend()->markers(series))
        m->setVisible(listed && active);
}

AxisValues PlotChartView::ValuesAt(QPointF viewportPos) const {
    // Maps viewport coordinates to scene coordinates, then to chart coordinates, where plotArea is
    // expressed.
    const QPointF scenePos = viewportTransform().inverted().map(viewportPos);
    const QPointF c = chart_->mapFromScene(scenePos);
    const QRectF area = chart_->plotArea();
    AxisValues v;
    // A collapsed plot area returns the default-constructed values.
    if (area.width() <= 0 || area.height() <= 0)
        return v;
    // fx runs from 0 at the left edge to 1 at the right; fy runs from 0 at the bottom to 1 at the
    // top.
    const double fx = (c.x() - area.left()) / area.width();
    const double fy = (area.bottom() - c.y()) / area.height();
    const double bmin = BottomMin(), bmax = BottomMax();
    // On the log axis, fx 0.5 over 10–100000 gives 10 × 10000^0.5 = 1000. The linear formula is
    // used instead when either bound is not positive.
    v.X = logBottom_ && bmin > 0 && bmax > 0 ? bmin * std::pow(bmax / bmin, fx)
                                             : bmin + fx * (bmax - bmin);
    v.Y = left_->min() + fy * (left_->max() - left_->min());
    // For the same height, P reads the right axis and Y reads the left.
    v.P = right_->min() + fy * (right_->max() - right_->min());
    return v;
}

bool PlotChartView::InsideAxes(const AxisValues& v) const {
    // Checks X and the left-axis Y only; P is not tested.
    return v.X >= BottomMin() && v.X <= BottomMax() && v.Y >= left_->min() && v.Y <= left_->max();
}

// The inverse of ValuesAt for the left axis: for example, x = 1000 on a 10–100000 log axis gives
// fx 0.5, the middle of the plot area's width.
QPointF PlotChartView::PointAt(double x, double y) const {
    const QRectF area = chart_->plotArea();
    const double bmin = BottomMin(), bmax = BottomMax();
    const double fx =
        logBottom_ ? std::log(x / bmin) / std::log(bmax / bmin) : (x - bmin) / (bmax - bmin);
    const double fy = (y - left_->min()) / (left_->max() - left_->min());
    const QPointF c(area.left() + fx * area.width(), area.bottom() - fy * area.height());
    return viewportTransform().map(chart_->mapToScene(c));
}

void PlotChartView::NoteDataChanged() {
    // Only the first call of a burst changes anything, while antialiasing is still on. Later calls
    // find it off and only restart the timer.
    if (renderHints().testFlag(QPainter::Antialiasing)) {
        setRenderHint(QPainter::Antialiasing, false);
        for (QAbstractSeries* s : chart_->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            // Lines of width 1 or less are left alone; wider ones drop to 1 pixel, with their
            // width saved in thinned_.
            if (!line || line->pen().widthF() <= 1.0)
                continue;
            thinned_.emplace_back(line, line->pen().widthF());
            QPen thin = line->pen();
            thin.setWidthF(1.0);
            line->setPen(thin);
        }
    }
    restTimer_.start();
}

bool PlotChartView::Antialiased() const {
    return renderHints().testFlag(QPainter::Antialiasing);
}

void PlotChartView::RestoreAntialiasing() {
    setRenderHint(QPainter::Antialiasing, true);
    // A series given a new pen meanwhile keeps it.
    for (auto& [line, width] : thinned_) {
        // Null entries are skipped, and a series whose pen is no longer 1 pixel wide got a new pen
        // meanwhile and keeps it.
        if (!line || line->pen().widthF() != 1.0)
            continue;
        QPen pen = line->pen();
        pen.setWidthF(width);
        line->setPen(pen);
    }
    thinned_.clear();
    viewport()->update();
}

void PlotChartView::AddCornerWidget(QWidget* w) {
    // The widget is reparented to the view, and corner_ keeps the order in which widgets were
    // added.
    w->setParent(this);
    corner_.push_back(w);
    PlaceCornerWidgets();
}

void PlotChartView::PlaceCornerWidgets() {
    // Widgets are placed right to left from 4 pixels inside the right edge, with 4-pixel gaps, 2
    // pixels above the bottom. The last one added goes rightmost, and hidden widgets take no room.
    // For example, at width 700, widgets 80 and 60 wide, added in that order, land at x 552 and
    // 636.
    int x = width() - 4;
    for (auto it = corner_.rbegin(); it != corner_.rend(); ++it) {
        QWidget* w = *it;
        if (w->isHidden())
            continue;
        x -= w->width();
        w->move(x, height() - w->height() - 2);
        x -= 4;
    }
}

void PlotChartView::PlaceFooter() {
    const QRectF g = chart_->geometry();
    const QRectF b = footer_->boundingRect();
    // The footer is centred horizontally, rounded to a whole pixel, and sits 1 pixel above the
    // chart's bottom, inside FooterRoom.
    footer_->setPos(std::round((g.width() - b.width()) / 2.0), g.height() - b.height() - 1.0);
}

void PlotChartView::mouseMoveEvent(QMouseEvent* event) {
    // The base handler runs first so the chart's own mouse handling is kept; the position is then
    // reported in viewport coordinates.
    QChartView::mouseMoveEvent(event);
    emit PointerMoved(event->position());
}

void PlotChartView::contextMenuEvent(QContextMenuEvent* event) {
    // No menu is shown here; listeners get the local and global positions. Accepting stops the
    // event from reaching the parent.
    emit ContextMenuAsked(QPointF(event->pos()), event->globalPos());
    event->accept();
}

void PlotChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // Corner widgets are anchored to the bottom-right corner, so they move on every resize.
    PlaceCornerWidgets();
}

// The chart temporarily takes chartSize and is laid out and rendered into target, stretched
// without keeping the aspect ratio. Afterwards its points, extra series and geometry are all
// restored.
void PlotChartView::PaintPicture(QPainter& painter, const QRectF& target, QSizeF chartSize) {
    const QRectF oldGeometry = chart_->geometry();
    const QRectF pictureRect(QPointF(0, 0), chartSize);
    chart_->setGeometry(pictureRect);
    if (chart_->layout())
        chart_->layout()->activate();

    // The SVG writer keeps no clip region: curves are cut to the axis ranges, each piece after
    // the first drawn by an extra series that the legend does not list.
    const bool cut = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::SVG;
    struct Saved {
        QLineSeries* Series;
        QList<QPointF> Points;
    };
    std::vector<Saved> saved;
    std::vector<QLineSeries*> extras;
    // For each visible, non-empty line, the clip range is the bottom axis plus the line's own
    // vertical axis. The first piece replaces the line's points, and no pieces leave it empty.
    // Each further piece goes into a new unlisted series with the same pen.
    if (cut) {
        for (QAbstractSeries* s : chart_->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            if (!line || !line->isVisible() || line->count() == 0)
                continue;
            const bool onRight = line->attachedAxes().contains(right_);
            const QValueAxis* vAxis = onRight ? right_ : left_;
            PlotRange range{BottomMin(), BottomMax(), vAxis->min(), vAxis->max(),
                            logBottom_ != nullptr};
            saved.push_back({line, line->points()});
            const std::vector<QList<QPointF>> pieces = ClipPolyline(saved.back().Points, range);
            line->replace(pieces.empty() ? QList<QPointF>() : pieces.front());
            for (size_t k = 1; k < pieces.size(); ++k) {
                auto* extra = new QLineSeries();
                extra->setPen(line->pen());
                AttachSeries(extra, onRight);
                extra->replace(pieces[k]);
                for (QLegendMarker* m : chart_->legend()->markers(extra))
                    m->setVisible(false);
                extras.push_back(extra);
            }
        }
        // The layout is activated again so the added series are placed before rendering.
        if (chart_->layout())
            chart_->layout()->activate();
    }

    // save and restore keep these render hints from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    scene()->render(&painter, target, pictureRect, Qt::IgnoreAspectRatio);
    painter.restore();

    for (QLineSeries* extra : extras) {
        // removeSeries returns ownership, so each extra series is deleted here.
        chart_->removeSeries(extra);
        delete extra;
    }
    for (Saved& s : saved)
        s.Series->replace(s.Points);
    chart_->setGeometry(oldGeometry);
    if (chart_->layout())
        chart_->layout()->activate();
}

} // namespace vorn

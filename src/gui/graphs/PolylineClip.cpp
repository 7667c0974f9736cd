/*
 * Cuts a polyline to the axis-range box. Points go into plot space (log10 of x on a logarithmic
 * axis), and each neighbouring pair is clipped by ClipSegment. Clipped segments that meet are
 * chained into one piece. A piece ends where a segment leaves the box, where a pair cannot be
 * mapped, or where a pair lies wholly outside. Points are mapped back with 10^x.
 */
#include "PolylineClip.h"

#include <cmath>

namespace vorn {

namespace {

struct Pt {
    double X, Y;
};

/// Liang-Barsky clip of the segment a-b to the box; false when nothing of it is inside.
bool ClipSegment(Pt& a, Pt& b, double xmin, double xmax, double ymin, double ymax) {
    // t0..t1 is the part of a->b still inside, as a fraction of the segment; each border narrows
    // it.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    // Inside means p[i]*t <= q[i] for the left, right, bottom and top borders in turn.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - xmin, xmax - a.X, a.Y - ymin, ymax - a.Y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this border is wholly outside when q < 0; otherwise this border
        // does not limit it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // r is where the segment crosses this border's line. For a=(-1,0.5), b=(1,0.5) in a box of
        // [0,1]x[0,1]: the left border gives p=-2, q=-1, r=0.5, so t0=0.5. The right border gives
        // p=2, q=2, r=1, so t1 stays 1. The result runs from (0,0.5) to (1,0.5).
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            // If the segment enters after it has already left, nothing of it is inside.
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        }
    }
    // Both ends are computed from the unchanged a before either one is written back.
    const Pt start{a.X + t0 * dx, a.Y + t0 * dy};
    const Pt end{a.X + t1 * dx, a.Y + t1 * dy};
    a = start;
    b = end;
    return true;
}

} // namespace

std::vector<QList<QPointF>> ClipPolyline(const QList<QPointF>& points, const PlotRange& range) {
    std::vector<QList<QPointF>> pieces;
    const bool logX = range.LogX;
    // A bound of zero or less has no logarithm, so nothing is drawn on a log axis.
    if (logX && (range.XMin <= 0.0 || range.XMax <= 0.0))
        return pieces;
    const double xmin = logX ? std::log10(range.XMin) : range.XMin;
    const double xmax = logX ? std::log10(range.XMax) : range.XMax;
    // Taking min and max lets reversed ranges clip the same way.
    const double ymin = std::min(range.YMin, range.YMax);
    const double ymax = std::max(range.YMin, range.YMax);
    auto toPlot = [logX](const QPointF& p, Pt& out) {
        // A pair is refused, and the line broken there, when a point is not finite or when x <= 0
        // on a log axis.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || (logX && p.x() <= 0.0))
            return false;
        out = {logX ? std::log10(p.x()) : p.x(), p.y()};
        return true;
    };
    auto fromPlot = [logX](const Pt& p) { return QPointF(logX ? std::pow(10.0, p.X) : p.X, p.Y); };

    // A lone input point is kept only when it is inside. In a longer line, an isolated point never
    // forms a piece.
    if (points.size() == 1) {
        Pt a;
        if (toPlot(points[0], a) && a.X >= std::min(xmin, xmax) && a.X <= std::max(xmin, xmax) &&
            a.Y >= ymin && a.Y <= ymax)
            pieces.push_back({points[0]});
        return pieces;
    }
    const double lox = std::min(xmin, xmax), hix = std::max(xmin, xmax);
    QList<QPointF> current;
    auto close = [&] {
        // Pieces of fewer than two points are dropped.
        if (current.size() >= 2)
            pieces.push_back(current);
        current.clear();
    };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        Pt a, b;
        if (!toPlot(points[i], a) || !toPlot(points[i + 1], b)) {
            close();
            continue;
        }
        // The unclipped end is kept to tell whether ClipSegment cut it.
        const Pt origB = b;
        if (!ClipSegment(a, b, lox, hix, ymin, ymax)) {
            close();
            continue;
        }
        // Only the first segment of a piece adds its start. A later segment starts at the previous
        // end, which was inside, so its clipped start equals that end.
        if (current.isEmpty())
            current.append(fromPlot(a));
        current.append(fromPlot(b));
        // The segment left the box before its end: this piece ends here.
        if (b.X != origB.X || b.Y != origB.Y)
            close();
    }
    // This flushes the last piece when the line ends inside the box.
    close();
    return pieces;
}

} // namespace vorn

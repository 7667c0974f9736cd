// The drawing surface of the symbol routines. Coordinates are integer sheet pixels (grid point
// times Zoom); every primitive widens the accumulated extents, and is painted only when a painter
// is attached, so the same routines measure the design without drawing it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

#include "model/Geometry.h"

namespace vorn {

struct SchemFont;

/// A text as drawn on the sheet, for tests and hit checks.
struct SchemDrawnText {
    QString Text;
    QRect Box;    ///< sheet pixels covered (top-left, size)
    bool Rotated; ///< reads bottom to top (labels of vertical parts)
    QColor Color;
};

/// Smallest pixel rectangle holding every point added.
class PixelExtents {
public:
    void Add(int x, int y) {
        if (x < minX_)
            minX_ = x;
        if (x > maxX_)
            maxX_ = x;
        if (y < minY_)
            minY_ = y;
        if (y > maxY_)
            maxY_ = y;
    }
    void Add(const QRect& r) {
        Add(r.left(), r.top());
        Add(r.right(), r.bottom());
    }
    bool IsEmpty() const { return minX_ > maxX_; }
    /// Inclusive pixel rectangle; empty QRect when nothing was added.
    QRect Pixels() const;
    /// Grid rectangle covering the pixels: left and top rounded down, right and bottom up.
    TRect ToGrid(int zoom) const;

private:
    int minX_ = 1 << 30, minY_ = 1 << 30, maxX_ = -(1 << 30), maxY_ = -(1 << 30);
};

class SchemCanvas {
public:
    /// `painter` may be null (measure only). With `cosmeticPens` one-pixel lines stay one
    /// device pixel under any transform (fast on screen); otherwise pens scale with the picture.
    SchemCanvas(QPainter* painter, int zoom, bool cosmeticPens);

    int Zoom() const { return zoom_; }
    int Unit() const { return unit_; }
    bool Painting() const { return painter_ != nullptr; }

    /// Only tracked primitives widen the extents (overlay drawing is not part of the design).
    void SetTracking(bool on) { tracking_ = on; }
    const PixelExtents& Extents() const { return extents_; }
    void SetTextLog(std::vector<SchemDrawnText>* log) { textLog_ = log; }

    void SetPen(const QColor& c, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void Line(QPoint a, QPoint b);
    void Polyline(const QPoint* pts, int n);
    void Polygon(const QPoint* pts, int n);
    /// Outline of the rectangle with corners a and b (inclusive pixels).
    void Rect(QPoint a, QPoint b);
    /// Fills the pixels from a to b inclusive, corners in any order.
    void FillRect(QPoint a, QPoint b, const QColor& c);
    /// Filled dot of PinDotRadius pixels.
    void Dot(QPoint centre, const QColor& c);

    /// Horizontal text. `align` places the text box on (x, y): Qt::AlignLeft/HCenter/Right and
    /// Qt::AlignTop/VCenter/Bottom. Returns the box.
    QRect Text(const QString& s, const SchemFont& f, QPoint at, Qt::Alignment align,
               const QColor& c);
    /// Text turned 90 degrees to read bottom to top; `align` places its on-screen box.
    QRect RotatedText(const QString& s, const SchemFont& f, QPoint at, Qt::Alignment align,
                      const QColor& c);

    /// Silver diagonal-cross hatch (8-pixel pitch, aligned to the sheet) inside the rectangle.
    void CrossHatch(QPoint a, QPoint b, const QColor& c);

    /// Tracks a rectangle without drawing it.
    void Track(const QRect& r) {
        if (tracking_)
            extents_.Add(r);
    }
    void Track(QPoint p) {
        if (tracking_)
            extents_.Add(p.x(), p.y());
    }

private:
    static QRect PlaceBox(QPoint at, int w, int h, Qt::Alignment align);
    void Log(const QString& s, const QRect& box, bool rotated, const QColor& c);

    QPainter* painter_;
    int zoom_;
    int unit_;
    bool cosmetic_;
    bool tracking_ = true;
    PixelExtents extents_;
    std::vector<SchemDrawnText>* textLog_ = nullptr;
    bool penValid_ = false;
    QColor penColor_;
    int penWidth_ = 0;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
};

} // namespace vorn

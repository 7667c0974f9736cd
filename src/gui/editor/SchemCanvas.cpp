/*
 * Implements the canvas primitives and the pixel extents they feed. Each primitive first widens
 * the extents through Track, which does nothing while tracking is off, and paints only when a
 * painter is attached, so one drawing pass can measure the design or draw it. SetPen remembers the
 * last pen so repeated calls skip setPen. The text routines place a box with PlaceBox, log it to
 * the optional text log, then draw with half-pixel offsets so glyphs sit on pixel corners.
 */
#include "SchemCanvas.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

#include "SchemFonts.h"
#include "SchemStyle.h"

namespace vorn {

// Corners are inclusive: min (2,3) and max (5,7) give a 4 by 5 QRect.
QRect PixelExtents::Pixels() const {
    if (IsEmpty())
        return QRect();
    return QRect(QPoint(minX_, minY_), QPoint(maxX_, maxY_));
}

// Division is done in double so negative pixels round outward. With zoom 10, minX -5 gives
// floor(-0.5) = -1 and maxX 25 gives ceil(2.5) = 3. A zoom of zero or less returns a default TRect
// instead of dividing.
TRect PixelExtents::ToGrid(int zoom) const {
    if (IsEmpty() || zoom <= 0)
        return TRect{};
    const double z = zoom;
    return TRect{
        static_cast<int32_t>(std::floor(minX_ / z)), static_cast<int32_t>(std::floor(minY_ / z)),
        static_cast<int32_t>(std::ceil(maxX_ / z)), static_cast<int32_t>(std::ceil(maxY_ / z))};
}

// Zoom is clamped to at least 1 and the unit to at least 1, whatever SchemUnit returns.
SchemCanvas::SchemCanvas(QPainter* painter, int zoom, bool cosmeticPens)
    : painter_(painter), zoom_(zoom < 1 ? 1 : zoom), unit_(std::max(1, SchemUnit(zoom_))),
      cosmetic_(cosmeticPens) {}

void SchemCanvas::SetPen(const QColor& c, int width, Qt::PenStyle style) {
    if (!painter_)
        return;
    // penValid_ stays false until the first call, so the first pen is always set.
    if (penValid_ && c == penColor_ && width == penWidth_ && style == penStyle_)
        return;
    QPen pen(c, width, style, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(cosmetic_);
    painter_->setPen(pen);
    penValid_ = true;
    penColor_ = c;
    penWidth_ = width;
    penStyle_ = style;
}

void SchemCanvas::Line(QPoint a, QPoint b) {
    Track(a);
    Track(b);
    if (painter_)
        painter_->drawLine(a, b);
}

void SchemCanvas::Polyline(const QPoint* pts, int n) {
    for (int i = 0; i < n; ++i)
        Track(pts[i]);
    if (painter_)
        painter_->drawPolyline(pts, n);
}

void SchemCanvas::Polygon(const QPoint* pts, int n) {
    for (int i = 0; i < n; ++i)
        Track(pts[i]);
    if (painter_) {
        // The brush is cleared so that only the outline is drawn, whatever brush was left on the
        // painter.
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPolygon(pts, n);
    }
}

void SchemCanvas::Rect(QPoint a, QPoint b) {
    const QRect r = QRect(a, b).normalized();
    Track(r);
    if (painter_) {
        painter_->setBrush(Qt::NoBrush);
        // Drawn on pixel centres: the outline covers the pixels of both corners.
        painter_->drawRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }
}

void SchemCanvas::FillRect(QPoint a, QPoint b, const QColor& c) {
    const QRect r = QRect(a, b).normalized();
    Track(r);
    if (painter_)
        painter_->fillRect(QRectF(r.left() - 0.5, r.top() - 0.5, r.width(), r.height()), c);
}

void SchemCanvas::Dot(QPoint centre, const QColor& c) {
    Track(QRect(centre.x() - PinDotRadius, centre.y() - PinDotRadius, 2 * PinDotRadius + 1,
                2 * PinDotRadius + 1));
    if (!painter_)
        return;
    SetPen(c);
    painter_->setBrush(c);
    painter_->drawEllipse(QPointF(centre), PinDotRadius, PinDotRadius);
    // The brush goes back to none so later painter calls are not filled.
    painter_->setBrush(Qt::NoBrush);
}

// HCenter wins over Right, and Left is the default. For at (100,50), w 40, h 12 and
// HCenter|Bottom, the box is left 80, top 38.
QRect SchemCanvas::PlaceBox(QPoint at, int w, int h, Qt::Alignment align) {
    int left = at.x(), top = at.y();
    if (align & Qt::AlignHCenter)
        left -= w / 2;
    else if (align & Qt::AlignRight)
        left -= w;
    if (align & Qt::AlignVCenter)
        top -= h / 2;
    else if (align & Qt::AlignBottom)
        top -= h;
    return QRect(left, top, w, h);
}

void SchemCanvas::Log(const QString& s, const QRect& box, bool rotated, const QColor& c) {
    if (textLog_)
        textLog_->push_back(SchemDrawnText{s, box, rotated, c});
}

QRect SchemCanvas::Text(const QString& s, const SchemFont& f, QPoint at, Qt::Alignment align,
                        const QColor& c) {
    // An empty string is neither tracked nor logged and returns an empty QRect.
    if (s.isEmpty())
        return QRect();
    const QRect box = PlaceBox(at, f.Metrics.horizontalAdvance(s), f.Metrics.height(), align);
    Track(box);
    Log(s, box, false, c);
    if (painter_) {
        SetPen(c);
        painter_->setFont(f.Font);
        // The painter works on pixel centres; glyph origins go back onto pixel corners.
        painter_->drawText(QPointF(box.left() - 0.5, box.top() + f.Metrics.ascent() - 0.5), s);
    }
    return box;
}

QRect SchemCanvas::RotatedText(const QString& s, const SchemFont& f, QPoint at, Qt::Alignment align,
                               const QColor& c) {
    if (s.isEmpty())
        return QRect();
    const int advance = f.Metrics.horizontalAdvance(s);
    // The on-screen box swaps the sides: its width is the font height and its height is the text
    // advance.
    const QRect box = PlaceBox(at, f.Metrics.height(), advance, align);
    Track(box);
    Log(s, box, true, c);
    if (painter_) {
        SetPen(c);
        painter_->setFont(f.Font);
        painter_->save();
        // Turned a quarter anticlockwise: the text's top edge lies on the box's left side.
        painter_->translate(box.left() + f.Metrics.ascent() - 0.5, box.bottom() + 0.5);
        painter_->rotate(-90.0);
        painter_->drawText(QPointF(0, 0), s);
        painter_->restore();
    }
    return box;
}

void SchemCanvas::CrossHatch(QPoint a, QPoint b, const QColor& c) {
    QRect r = QRect(a, b).normalized();
    Track(r);
    // The extents are tracked even when there is no device to draw on.
    if (!painter_ || !painter_->device())
        return;
    // Only the part that can reach the device: a block far off the sheet must not cost millions
    // of lines.
    const QRectF device(0, 0, painter_->device()->width(), painter_->device()->height());
    // The inverse transform maps the device rectangle into sheet pixels, with a 2-pixel margin so
    // lines at the edge still reach it.
    r &= painter_->combinedTransform().inverted().mapRect(device).toAlignedRect().adjusted(-2, -2,
                                                                                           2, 2);
    if (r.isEmpty())
        return;
    SetPen(c);
    // A crisp pixel pattern, as a hatch brush gives.
    const bool smooth = painter_->testRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    constexpr int pitch = 8;
    const int l = r.left(), t = r.top(), rt = r.right(), bm = r.bottom();
    auto floorTo = [](int v) {
        // Rounds down to a multiple of 8, so the pattern stays aligned to the sheet origin:
        // floorTo(13) = 8 and floorTo(-3) = -8.
        return v >= 0 ? v / pitch * pitch : -((-v + pitch - 1) / pitch) * pitch;
    };
    // Lines x + y = s, clipped to the rectangle by hand so that vector output needs no clip path.
    for (int s = floorTo(l + t); s <= rt + bm; s += pitch) {
        // On x + y = s, x = s - y must lie in [l, rt]. For a 0..10 square and s = 16, y runs from
        // 6 to 10, a line from (10,6) to (6,10).
        const int y0 = std::max(t, s - rt), y1 = std::min(bm, s - l);
        if (y0 <= y1)
            painter_->drawLine(QPoint(s - y0, y0), QPoint(s - y1, y1));
    }
    // Lines x - y = d.
    for (int d = floorTo(l - bm); d <= rt - t; d += pitch) {
        // On x - y = d, x = d + y must lie in [l, rt], which gives y from l - d to rt - d.
        const int y0 = std::max(t, l - d), y1 = std::min(bm, rt - d);
        if (y0 <= y1)
            painter_->drawLine(QPoint(d + y0, y0), QPoint(d + y1, y1));
    }
    painter_->setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace vorn

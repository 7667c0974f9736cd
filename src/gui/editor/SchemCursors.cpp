#include "SchemCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vorn {

namespace {

constexpr int CursorSize = 32;

QPixmap Canvas() {
    QPixmap pm(CursorSize, CursorSize);
    pm.fill(Qt::transparent);
    return pm;
}

/// A black stroke with a white rim, so the shape reads on the white sheet and on dark parts.
void Stroke(QPainter& p, const QPainterPath& path, qreal width) {
    p.strokePath(path, QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

/// Magnifying glass with a plus; the hot spot is the centre of the lens.
QCursor MakeZoom() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 12), 8, 8);
    p.fillPath(lens, QColor(255, 255, 255, 200));
    Stroke(p, lens, 2);
    QPainterPath handle;
    handle.moveTo(18, 18);
    handle.lineTo(28, 28);
    Stroke(p, handle, 4);
    QPainterPath plus;
    plus.moveTo(8, 12);
    plus.lineTo(16, 12);
    plus.moveTo(12, 8);
    plus.lineTo(12, 16);
    Stroke(p, plus, 1.5);
    p.end();
    return QCursor(pm, 12, 12);
}

/// Small cross-hair with a wire leaving it and an end dot; the hot spot is the cross centre.
QCursor MakeWire() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cross;
    cross.moveTo(1, 8);
    cross.lineTo(15, 8);
    cross.moveTo(8, 1);
    cross.lineTo(8, 15);
    Stroke(p, cross, 1);
    QPainterPath wire;
    wire.moveTo(8, 8);
    wire.lineTo(8, 24);
    wire.lineTo(26, 24);
    Stroke(p, wire, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(26, 24), 3, 3);
    p.end();
    return QCursor(pm, 8, 8);
}

/// An adjusting knob above a downward arrow; the hot spot is the arrow's tip.
QCursor MakeTuneDown() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath knob;
    knob.addEllipse(QPointF(16, 9), 7, 7);
    p.fillPath(knob, QColor(0, 0, 255));
    Stroke(p, knob, 1.5);
    QPainterPath pointer;
    pointer.moveTo(16, 9);
    pointer.lineTo(16, 3);
    Stroke(p, pointer, 1.5);
    QPainterPath arrow;
    arrow.moveTo(16, 17);
    arrow.lineTo(16, 30);
    arrow.moveTo(11, 25);
    arrow.lineTo(16, 30);
    arrow.lineTo(21, 25);
    Stroke(p, arrow, 2);
    p.end();
    return QCursor(pm, 16, 30);
}

} // namespace

SchemCursors::SchemCursors()
    : arrow_(Qt::ArrowCursor), zoom_(MakeZoom()), wire_(MakeWire()), tuneDown_(MakeTuneDown()) {}

const QCursor& SchemCursors::Get(SchemCursorShape shape) const {
    switch (shape) {
    case SchemCursorShape::Zoom:
        return zoom_;
    case SchemCursorShape::Wire:
        return wire_;
    case SchemCursorShape::TuneDown:
        return tuneDown_;
    case SchemCursorShape::Arrow:
        break;
    }
    return arrow_;
}

} // namespace vorn

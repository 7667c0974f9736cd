/*
 * Builds the tool-bar icons by painting straight into a transparent 40 by 28 pixel map. ToolIcon
 * sets up one antialiased black pen 1.6 px wide with no fill, then picks the drawing routine for
 * the object kind. Each routine draws its glyph at fixed pixel coordinates inside that map. For
 * active blocks the block type picks the glyph as well: a triangle for the op-amp, or a box
 * holding "PEQ" or "H(f)". Kinds without a routine give an empty, fully transparent icon.
 */
#include "SchemToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "model/Geometry.h"
#include "model/Peq.h"

namespace vorn {

namespace {

// Every routine below draws inside 0..39 by 0..27, with most leads on the middle row y = 14.
constexpr int IconW = 40;
constexpr int IconH = 28;

void DrawResistor(QPainter& p) {
    p.drawLine(2, 14, 10, 14);
    p.drawRect(10, 10, 20, 8);
    p.drawLine(30, 14, 38, 14);
}

void DrawCapacitor(QPainter& p) {
    p.drawLine(2, 14, 17, 14);
    p.drawLine(17, 5, 17, 23);
    p.drawLine(23, 5, 23, 23);
    p.drawLine(23, 14, 38, 14);
}

void DrawInductor(QPainter& p) {
    p.drawLine(2, 16, 8, 16);
    QPainterPath loops;
    loops.moveTo(8, 16);
    // Four half-ellipses, each 6 px wide and 12 px tall, start at 180° and sweep -180°, so each
    // one runs over the top. Laid side by side they reach from x = 8 to x = 32, where the right
    // lead starts.
    for (int i = 0; i < 4; ++i)
        loops.arcTo(QRectF(8 + 6 * i, 10, 6, 12), 180, -180);
    p.drawPath(loops);
    p.drawLine(32, 16, 38, 16);
}

void DrawDriver(QPainter& p) {
    p.drawRect(12, 9, 6, 10);
    QPolygon cone;
    // The cone opens from the magnet's right edge (x = 18, y 9..19) out to x = 27, y 2..26.
    cone << QPoint(18, 9) << QPoint(27, 2) << QPoint(27, 26) << QPoint(18, 19);
    p.drawPolygon(cone);
    p.drawLine(4, 11, 12, 11);
    p.drawLine(4, 17, 12, 17);
}

void DrawGround(QPainter& p) {
    p.drawLine(20, 2, 20, 14);
    QPolygon tri;
    tri << QPoint(11, 14) << QPoint(29, 14) << QPoint(20, 25);
    p.drawPolygon(tri);
}

void DrawSource(QPainter& p) {
    p.drawRect(6, 4, 22, 20);
    QFont f = p.font();
    // At 8 px high, one word fits in each 10 px row of the 20 px tall box.
    f.setPixelSize(8);
    p.setFont(f);
    p.drawText(QRect(6, 4, 22, 10), Qt::AlignCenter, QStringLiteral("Pwr"));
    p.drawText(QRect(6, 13, 22, 10), Qt::AlignCenter, QStringLiteral("Amp"));
    p.drawLine(28, 8, 36, 8);
    p.drawLine(28, 20, 36, 20);
}

void DrawActive(QPainter& p, uint8_t type) {
    p.drawLine(2, 9, 9, 9);
    p.drawLine(2, 19, 9, 19);
    p.drawLine(31, 9, 38, 9);
    p.drawLine(31, 19, 38, 19);
    // The op-amp is only a triangle between the leads, with no box and no text.
    if (type == btOpAmp) {
        QPolygon tri;
        tri << QPoint(9, 3) << QPoint(31, 14) << QPoint(9, 25);
        p.drawPolygon(tri);
        return;
    }
    p.drawRect(9, 3, 22, 22);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    // Every type other than btOpAmp and btPeq shows "H(f)".
    p.drawText(QRect(9, 3, 22, 22), Qt::AlignCenter,
               type == btPeq ? QStringLiteral("PEQ") : QStringLiteral("H(f)"));
}

void DrawText(QPainter& p) {
    QFont f = p.font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    // Only the label icon replaces the black pen, here with navy.
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 0, IconW, IconH), Qt::AlignCenter, QStringLiteral("Abc"));
}

} // namespace

QIcon ToolIcon(int kind, uint8_t blockType) {
    QPixmap pm(IconW, IconH);
    // The transparent fill leaves only the strokes visible on the button.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case okResistor:
        DrawResistor(p);
        break;
    case okCapacitor:
        DrawCapacitor(p);
        break;
    case okInductor:
        DrawInductor(p);
        break;
    case okDriver:
        DrawDriver(p);
        break;
    case okGround:
        DrawGround(p);
        break;
    case okSource:
        DrawSource(p);
        break;
    case okActive:
        DrawActive(p, blockType);
        break;
    case okLabel:
        DrawText(p);
        break;
    default:
        break;
    }
    // The painter is ended before the pixmap is handed to QIcon.
    p.end();
    return QIcon(pm);
}

} // namespace vorn

/*
 * Draws each kind of schematic symbol, its text labels and its pin dots on a SchemCanvas, from a
 * pixel anchor already scaled by SheetPixel and possibly shifted. Sizes are multiples of the zoom
 * z and the canvas unit h. Parts are laid out through a PartFrame, so one set of along/across
 * coordinates serves horizontal and vertical parts. Labels are placed by alignment around an
 * anchor, and a second line is set below the rectangle the first Text call returned.
 */
#include "SchemSymbols.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "SchemCanvas.h"
#include "SchemFonts.h"
#include "SchemStyle.h"
#include "model/SchemLabels.h"

namespace vorn {

namespace {

/// Far beyond any sheet; keeps symbol arithmetic clear of integer overflow for wild positions.
constexpr int64_t PixelLimit = int64_t{1} << 26;

// Clamps to ±2^26 before narrowing, so later additions of a few zoom steps cannot overflow int.
int ClampPixel(int64_t v) {
    return static_cast<int>(std::clamp(v, -PixelLimit, PixelLimit));
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

/// Gap between a body and its labels.
int LabelGap(int zoom) {
    // At least one pixel: zoom 10 gives 2, zoom 3 gives 1.
    return std::max(1, zoom / 5);
}

/// Maps coordinates along (a) and across (b) a part's axis onto the sheet.
struct PartFrame {
    QPoint centre;
    bool horizontal;
    // For a vertical part the axis runs along y. With centre (100, 200), f(-30, 0) gives (100,
    // 170) vertically and (70, 200) horizontally.
    QPoint operator()(int a, int b) const {
        return horizontal ? QPoint(centre.x() + a, centre.y() + b)
                          : QPoint(centre.x() + b, centre.y() + a);
    }
};

/// Half of a semicircle of radius r bulging to negative b, from a0 to a0 + 2r.
void LoopPoints(const PartFrame& f, int a0, int r, std::array<QPoint, 13>& pts) {
    for (int i = 0; i <= 12; ++i) {
        // Point 0 (t = π) is (a0, 0), point 6 is the top (a0 + r, -r), and point 12 is (a0 + 2r,
        // 0).
        const double t = M_PI * (1.0 - i / 12.0); // from the left end over the top
        const int a = a0 + r + static_cast<int>(std::lround(r * std::cos(t)));
        const int b = -static_cast<int>(std::lround(r * std::sin(t)));
        pts[i] = f(a, b);
    }
}

} // namespace

QPoint SheetPixel(const SchemCanvas& c, const TPoint& g) {
    // The product is formed in 64 bits before clamping, so a large grid coordinate times zoom
    // cannot overflow.
    return QPoint(ClampPixel(int64_t{g.X} * c.Zoom()), ClampPixel(int64_t{g.Y} * c.Zoom()));
}

void DrawPartSymbol(SchemCanvas& c, SchemFonts& fonts, const TPart& p, QPoint at,
                    const QColor& color) {
    // Leads reach pin = 3z from the centre on both sides. With z = 10 and h = 5, a resistor's
    // leads run 30 to 20 and its box spans -20..20 by -5..5.
    const int z = c.Zoom(), h = c.Unit(), pin = 3 * z;
    const PartFrame f{at, p.IsHorizontal};
    int bodyHalf = h; // half of the body across the axis
    int inner = 0;    // where the leads meet the body along the axis
    c.SetPen(color);
    switch (p.PartType) {
    case ptCapacitor: {
        inner = h;
        // Plates are taller than h: 5z/4 rounded, so z = 10 gives 13.
        bodyHalf = static_cast<int>(std::lround(5.0 * z / 4.0));
        c.Line(f(-pin, 0), f(-inner, 0));
        c.Line(f(inner, 0), f(pin, 0));
        c.Line(f(-h, -bodyHalf), f(-h, bodyHalf));
        c.Line(f(h, -bodyHalf), f(h, bodyHalf));
        break;
    }
    case ptInductor: {
        // Three loops of radius h start at -3h, -h and h, covering -3h to 3h between the leads.
        inner = 3 * h;
        c.Line(f(-pin, 0), f(-inner, 0));
        c.Line(f(inner, 0), f(pin, 0));
        std::array<QPoint, 13> loop;
        for (int i = 0; i < 3; ++i) {
            LoopPoints(f, -3 * h + 2 * h * i, h, loop);
            c.Polyline(loop.data(), int(loop.size()));
        }
        break;
    }
    default: { // resistor
        inner = 4 * h;
        c.Line(f(-pin, 0), f(-inner, 0));
        c.Line(f(inner, 0), f(pin, 0));
        c.Rect(f(-inner, -h), f(inner, h));
        break;
    }
    }

    // A short draws a thick line straight across the body. An open blanks a strip 2z wide across
    // it, one pixel beyond bodyHalf on each side.
    if (p.ValueState == vsShort) {
        c.SetPen(color, 3);
        c.Line(f(-inner, 0), f(inner, 0));
        c.SetPen(color);
    } else if (p.ValueState == vsOpen) {
        c.FillRect(f(-z, -bodyHalf - 1), f(z, bodyHalf + 1), SchemColors::Background);
    }

    const SchemFont& font = fonts.Sheet(z);
    const int gap = LabelGap(z);
    const QString ref = Q(PartRefText(p));
    const QString value = Q(PartValueText(p));
    const QString number = Q(PartNumberText(p));
    // Horizontal parts put the reference above, the value below and the number below the value.
    // Vertical parts use rotated text, with the reference left and the number placed right of the
    // value by its width.
    if (p.IsHorizontal) {
        c.Text(ref, font, QPoint(at.x(), at.y() - bodyHalf - gap),
               Qt::AlignHCenter | Qt::AlignBottom, color);
        const QRect v = c.Text(value, font, QPoint(at.x(), at.y() + bodyHalf + gap),
                               Qt::AlignHCenter | Qt::AlignTop, color);
        c.Text(number, font, QPoint(at.x(), at.y() + bodyHalf + gap + v.height()),
               Qt::AlignHCenter | Qt::AlignTop, color);
    } else {
        c.RotatedText(ref, font, QPoint(at.x() - bodyHalf - gap, at.y()),
                      Qt::AlignRight | Qt::AlignVCenter, color);
        const QRect v = c.RotatedText(value, font, QPoint(at.x() + bodyHalf + gap, at.y()),
                                      Qt::AlignLeft | Qt::AlignVCenter, color);
        c.RotatedText(number, font, QPoint(at.x() + bodyHalf + gap + v.width(), at.y()),
                      Qt::AlignLeft | Qt::AlignVCenter, color);
    }
}

void DrawWireSymbol(SchemCanvas& c, const TWire& w, QPoint shift, const QColor& color) {
    c.SetPen(color);
    c.Line(SheetPixel(c, w.End1) + shift, SheetPixel(c, w.End2) + shift);
}

void DrawDriverSymbol(SchemCanvas& c, SchemFonts& fonts, const TDriver& d, QPoint at,
                      const QColor& color) {
    const int z = c.Zoom(), h = c.Unit();
    const int x = at.x(), y = at.y();
    const int throat = 3 * h, mouth = 5 * h, coneEnd = x + 3 * z;
    c.SetPen(color);
    // Terminals one unit left of the magnet, one unit above and below the axis.
    c.Line(QPoint(x - z, y - z), QPoint(x, y - z));
    c.Line(QPoint(x - z, y + z), QPoint(x, y + z));
    c.Rect(QPoint(x, y - throat), QPoint(x + z, y + throat));
    const QPoint cone[] = {QPoint(x + z, y - throat), QPoint(coneEnd, y - mouth),
                           QPoint(coneEnd, y + mouth), QPoint(x + z, y + throat)};
    c.Polyline(cone, 4);

    if (HasAcousticMark(d)) {
        // A wave front just ahead of the cone.
        std::array<QPoint, 9> arc;
        const double r = 2.0 * z;
        // The centre is set so the arc's front (t = 0) lands at coneEnd + h / 2; the 9 points span
        // -45° to 45° in 11.25° steps.
        const int cx = coneEnd + h / 2 - static_cast<int>(r);
        for (int i = 0; i < 9; ++i) {
            const double t = (-45.0 + i * 90.0 / 8.0) * M_PI / 180.0;
            arc[i] = QPoint(cx + int(std::lround(r * std::cos(t))),
                            y + int(std::lround(r * std::sin(t))));
        }
        c.SetPen(SchemColors::AcousticMark, 4);
        c.Polyline(arc.data(), int(arc.size()));
        c.SetPen(color);
    }

    const SchemFont& font = fonts.Sheet(z);
    const QString ref = Q(DriverRefText(d));
    const QString number = Q(DriverPartNumberText(d));
    const int left = coneEnd + z;
    // Without a part number the reference is centred on the axis; otherwise it sits above the axis
    // and the number below.
    if (number.isEmpty()) {
        c.Text(ref, font, QPoint(left, y), Qt::AlignLeft | Qt::AlignVCenter, color);
    } else {
        c.Text(ref, font, QPoint(left, y), Qt::AlignLeft | Qt::AlignBottom, color);
        c.Text(number, font, QPoint(left, y), Qt::AlignLeft | Qt::AlignTop, color);
    }
}

void DrawActiveBlockSymbol(SchemCanvas& c, SchemFonts& fonts, const TPeq& b, QPoint at,
                           const QColor& color) {
    const int z = c.Zoom();
    const int x = at.x(), y = at.y();
    // The box spans x - 2z to x + 3z; leads run out to x - 3z and x + 4z at 2z above and below the
    // axis.
    const int left = x - 2 * z, right = x + 3 * z, top = y - 3 * z, bottom = y + 3 * z;
    c.SetPen(color);
    c.Rect(QPoint(left, top), QPoint(right, bottom));
    c.Line(QPoint(x - 3 * z, y - 2 * z), QPoint(left, y - 2 * z));
    c.Line(QPoint(x - 3 * z, y + 2 * z), QPoint(left, y + 2 * z));
    c.Line(QPoint(right, y - 2 * z), QPoint(x + 4 * z, y - 2 * z));
    c.Line(QPoint(right, y + 2 * z), QPoint(x + 4 * z, y + 2 * z));

    const SchemFont& font = fonts.Sheet(z);
    const int gap = LabelGap(z);
    const int mid = (left + right) / 2;
    c.Text(Q(ActiveBlockRefText(b)), font, QPoint(mid, top - gap),
           Qt::AlignHCenter | Qt::AlignBottom, color);
    c.Text(Q(ActiveBlockInnerText(b)), font, QPoint(mid, y), Qt::AlignCenter, color);
    // Polarity of the inputs and outputs inside the box beside their terminals.
    const QString plus = QStringLiteral("+"), minus = QStringLiteral("-");
    c.Text(plus, font, QPoint(left + gap, y - 2 * z), Qt::AlignLeft | Qt::AlignVCenter, color);
    c.Text(minus, font, QPoint(left + gap, y + 2 * z), Qt::AlignLeft | Qt::AlignVCenter, color);
    c.Text(plus, font, QPoint(right - gap, y - 2 * z), Qt::AlignRight | Qt::AlignVCenter, color);
    c.Text(minus, font, QPoint(right - gap, y + 2 * z), Qt::AlignRight | Qt::AlignVCenter, color);
}

void DrawGroundSymbol(SchemCanvas& c, const TGround&, QPoint at, const QColor& color) {
    const int z = c.Zoom(), h = c.Unit();
    const int x = at.x(), y = at.y();
    c.SetPen(color);
    // A stem 2z down, then a triangle 6h wide pointing down to y + 3z.
    c.Line(QPoint(x, y), QPoint(x, y + 2 * z));
    const QPoint tri[] = {QPoint(x - 3 * h, y + 2 * z), QPoint(x + 3 * h, y + 2 * z),
                          QPoint(x, y + 3 * z)};
    c.Polygon(tri, 3);
}

void DrawSourceSymbol(SchemCanvas& c, SchemFonts& fonts, const TSource& s, QPoint at,
                      const QColor& color) {
    const int z = c.Zoom(), h = c.Unit();
    const int x = at.x(), y = at.y();
    // The box lies left of the anchor; only the terminal leads run right of it, to x + 3z.
    const int left = x - 4 * z, right = x, top = y - 3 * z, bottom = y + 3 * z;
    c.SetPen(color);
    c.Rect(QPoint(left, top), QPoint(right, bottom));
    c.Line(QPoint(right, y - 2 * z), QPoint(x + 3 * z, y - 2 * z));
    c.Line(QPoint(right, y + 2 * z), QPoint(x + 3 * z, y + 2 * z));

    const SchemFont& font = fonts.Sheet(z);
    const int mid = (left + right) / 2;
    c.Text(QStringLiteral("Power"), font, QPoint(mid, y), Qt::AlignHCenter | Qt::AlignBottom,
           color);
    c.Text(QStringLiteral("Amp"), font, QPoint(mid, y), Qt::AlignHCenter | Qt::AlignTop, color);

    // Polarity marks beside the terminals: the plus sign is red, the minus in the drawing colour.
    const int sign = s.Inverted ? 1 : -1; // side of the plus sign
    c.SetPen(SchemColors::PlusMark, 2);
    c.Line(QPoint(x + h, y + sign * 3 * h), QPoint(x + 3 * h, y + sign * 3 * h));
    c.Line(QPoint(x + z, y + sign * 2 * h), QPoint(x + z, y + sign * 4 * h));
    c.SetPen(color, 2);
    c.Line(QPoint(x + h, y - sign * 3 * h), QPoint(x + 3 * h, y - sign * 3 * h));
    c.SetPen(color);

    const int gap = LabelGap(z);
    // The RMS voltage goes below the box, and the power text goes below it by the returned height.
    const QRect v = c.Text(Q(SourceVrmsText(s)), font, QPoint(mid, bottom + gap),
                           Qt::AlignHCenter | Qt::AlignTop, color);
    c.Text(Q(SourcePowerText(s)), font, QPoint(mid, bottom + gap + v.height()),
           Qt::AlignHCenter | Qt::AlignTop, color);
}

void DrawLabelText(SchemCanvas& c, SchemFonts& fonts, const TStext& t, QPoint at,
                   const QColor& color) {
    // Centred on the anchor in the label font chosen by FontSize and zoom.
    c.Text(Q(t.Text), fonts.Label(t.FontSize, c.Zoom()), at, Qt::AlignCenter, color);
}

void DrawBlockArea(SchemCanvas& c, const TSubCkt& b, QPoint shift, BlockAreaStyle style) {
    // The block's grid bounds are scaled to pixels and then shifted, so a floating block area
    // follows the pointer.
    const QPoint a = SheetPixel(c, TPoint{b.Bounds.Left, b.Bounds.Top}) + shift;
    const QPoint e = SheetPixel(c, TPoint{b.Bounds.Right, b.Bounds.Bottom}) + shift;
    switch (style) {
    case BlockAreaStyle::Filled:
        c.FillRect(a, e, SchemColors::BlockArea);
        break;
    case BlockAreaStyle::Hatched:
        c.FillRect(a, e, SchemColors::Background);
        c.CrossHatch(a, e, SchemColors::Selected);
        break;
    case BlockAreaStyle::Border:
        c.SetPen(SchemColors::BlockHoverBorder);
        c.Rect(a, e);
        break;
    }
}

void DrawPartPins(SchemCanvas& c, const TPart& p, QPoint shift) {
    c.Dot(SheetPixel(c, p.Pin1) + shift, SchemColors::PinDot);
    c.Dot(SheetPixel(c, p.Pin2) + shift, SchemColors::PinDot);
}

void DrawWirePins(SchemCanvas& c, const TWire& w, QPoint shift) {
    c.Dot(SheetPixel(c, w.End1) + shift, SchemColors::PinDot);
    c.Dot(SheetPixel(c, w.End2) + shift, SchemColors::PinDot);
}

void DrawDriverPins(SchemCanvas& c, const TDriver& d, QPoint shift) {
    c.Dot(SheetPixel(c, d.Pin1) + shift, SchemColors::PinDot);
    c.Dot(SheetPixel(c, d.Pin2) + shift, SchemColors::PinDot);
}

void DrawActiveBlockPins(SchemCanvas& c, const TPeq& b, QPoint shift) {
    // Dots for both inputs and both outputs, all in PinDot black.
    for (const TPoint& pin : {b.InPlusPin, b.InMinusPin, b.OutMinusPin, b.OutPlusPin})
        c.Dot(SheetPixel(c, pin) + shift, SchemColors::PinDot);
}

void DrawGroundPins(SchemCanvas& c, const TGround& g, QPoint shift) {
    c.Dot(SheetPixel(c, g.Pos) + shift, SchemColors::PinDot);
}

void DrawSourcePins(SchemCanvas& c, const TSource& s, QPoint shift) {
    c.Dot(SheetPixel(c, s.Pin1) + shift, SchemColors::PinDot);
    c.Dot(SheetPixel(c, s.Pin2) + shift, SchemColors::PinDot);
}

} // namespace vorn

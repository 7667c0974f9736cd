// Small designs and pixel checks shared by the schematic rendering tests.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "editor/SchemRender.h"
#include "model/Design.h"

namespace vorn::test {

/// A fixed font family so that text sizes do not depend on the machine's default font.
inline QFont TestSheetFont() {
    return QFont(QStringLiteral("DejaVu Sans"));
}

inline TPart& AddPart(Design& d, uint8_t type, TPoint pos, double value, bool horizontal = true) {
    TPart& p = d.CreatePart(type);
    SetPartValue(p, value);
    p.IsHorizontal = horizontal;
    d.SetPosition(p, pos);
    return p;
}

inline TWire& AddWire(Design& d, TPoint a, TPoint b) {
    return d.CreateWire(a, b);
}

inline TGround& AddGround(Design& d, TPoint pos) {
    TGround& g = d.CreateGround();
    d.SetPosition(g, pos);
    return g;
}

/// A two-way crossover: series capacitor and shunt inductor before a resistor to the tweeter,
/// series inductor and shunt capacitor to the woofer, with a title label.
inline void BuildTwoWay(Design& d, SchemRender& render) {
    d.SetPosition(d.Source, TPoint{10, 22});
    AddGround(d, TPoint{13, 24});
    AddWire(d, TPoint{13, 20}, TPoint{17, 20});
    AddWire(d, TPoint{15, 8}, TPoint{15, 20});
    AddPart(d, ptCapacitor, TPoint{18, 8}, 4.7e-6);
    AddWire(d, TPoint{21, 8}, TPoint{23, 8});
    AddPart(d, ptInductor, TPoint{23, 11}, 0.33e-3, false);
    AddGround(d, TPoint{23, 14});
    AddPart(d, ptResistor, TPoint{26, 8}, 6.8);
    TDriver& tw = d.CreateDriver();
    tw.PartNumber = "ND25FA-4";
    tw.Gain = 0.5;
    d.SetPosition(tw, TPoint{30, 9});
    AddGround(d, TPoint{29, 10});
    AddPart(d, ptInductor, TPoint{20, 20}, 1.5e-3);
    AddWire(d, TPoint{23, 20}, TPoint{29, 20});
    AddPart(d, ptCapacitor, TPoint{25, 23}, 22e-6, false);
    AddGround(d, TPoint{25, 26});
    TDriver& wf = d.CreateDriver();
    d.SetPosition(wf, TPoint{30, 21});
    AddGround(d, TPoint{29, 22});
    TStext& title = d.CreateText("Two-way crossover");
    title.FontSize = 10;
    render.SetLabelPosition(d, title, TPoint{21, 3});
}

/// The whole sheet at the design's zoom as the window shows it.
inline QImage RenderSheet(SchemRender& render, const Design& d,
                          const SchemOverlay& overlay = SchemOverlay()) {
    QImage img(SchemRender::SheetPixelSize(d.Zoom), QImage::Format_RGB32);
    img.fill(Qt::green); // anything the sheet leaves unpainted shows up
    QPainter p(&img);
    render.PaintSheet(p, d, overlay);
    p.end();
    return img;
}

inline bool IsDark(QRgb c) {
    return qGray(c) < 100;
}
inline bool IsWhite(QRgb c) {
    return (c & 0xFFFFFF) == 0xFFFFFF;
}
inline bool Is(QRgb c, const QColor& want) {
    return (c & 0xFFFFFF) == (want.rgb() & 0xFFFFFF);
}

/// Count of pixels in `r` that are not white.
inline int InkIn(const QImage& img, const QRect& r) {
    int n = 0;
    const QRect area = r & img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += !IsWhite(img.pixel(x, y));
    return n;
}

} // namespace vorn::test

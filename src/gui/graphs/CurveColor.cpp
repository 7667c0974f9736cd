#include "CurveColor.h"

namespace vorn {

namespace {

struct Rgb {
    int R, G, B;
};

constexpr Rgb Palette[CurveColorCount] = {
    {0, 0, 0},   {168, 107, 81}, {0, 128, 0},     {223, 1, 223}, {0, 0, 255},
    {250, 3, 3}, {243, 184, 5},  {158, 165, 188}, {0, 217, 54},  {0, 204, 204},
};

} // namespace

QColor CurveColor(int i) {
    int k = i % CurveColorCount;
    if (k < 0)
        k += CurveColorCount;
    const Rgb& c = Palette[k];
    return QColor(c.R, c.G, c.B);
}

QColor HoldColor() {
    return QColor(137, 134, 183);
}

QPen MagnitudePen(const QColor& colour) {
    // Bevel joins and flat caps: round ones are stroked as curves, at several times the cost.
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    return pen;
}

QPen PhasePen(const QColor& colour) {
    QPen pen(colour, 1.0, Qt::DotLine, Qt::FlatCap, Qt::BevelJoin);
    return pen;
}

} // namespace vorn

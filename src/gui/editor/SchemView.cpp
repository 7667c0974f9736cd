/*
 * Wraps the sheet widget in a scroll area and converts between grid points and scroll offsets,
 * where zoom is pixels per grid unit. SetZoom resizes the sheet, and the scroll ranges follow that
 * size. CentreOn and VisibleCentre map between a grid point and the middle of the viewport. Wheel
 * events over the panel itself are swallowed.
 */
#include "SchemView.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "SchemRender.h"
#include "SchemSheet.h"
#include "model/SheetMath.h"

namespace vorn {

SchemView::SchemView(SchemSheet* sheet, QWidget* parent) : QScrollArea(parent), sheet_(sheet) {
    // Because the area is not resizable, the sheet keeps the size SetZoom gives it and the scroll
    // bars cover the rest.
    setWidgetResizable(false);
    setWidget(sheet_);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Dark);
}

void SchemView::SetZoom(int zoom) {
    sheet_->resize(SchemRender::SheetPixelSize(zoom));
    // One arrow step of a scroll bar moves one grid unit.
    horizontalScrollBar()->setSingleStep(zoom);
    verticalScrollBar()->setSingleStep(zoom);
}

void SchemView::CentreOn(TPoint g, int zoom) {
    const QSize vp = viewport()->size();
    // The value is clamped to 0..maximum, and qint64 keeps grid times zoom from overflowing.
    // Example: X = 100, zoom 8, viewport 600 px wide gives 800 - 300 = 500.
    auto scrollTo = [](QScrollBar* bar, qint64 value) {
        bar->setValue(int(std::clamp<qint64>(value, 0, bar->maximum())));
    };
    scrollTo(horizontalScrollBar(), qint64(g.X) * zoom - vp.width() / 2);
    scrollTo(verticalScrollBar(), qint64(g.Y) * zoom - vp.height() / 2);
}

TPoint SchemView::VisibleCentre(int zoom) const {
    const QSize vp = viewport()->size();
    // Scroll values are the sheet pixel at the viewport's top left, so adding half the viewport
    // gives the centre pixel, which SnapPixel turns into a grid point.
    return SnapPixel(TPoint{horizontalScrollBar()->value() + vp.width() / 2,
                            verticalScrollBar()->value() + vp.height() / 2},
                     zoom);
}

void SchemView::ScrollLines(int lines, bool horizontal, int zoom) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    // QScrollBar clamps values outside its range itself.
    bar->setValue(bar->value() + lines * zoom);
}

void SchemView::wheelEvent(QWheelEvent* event) {
    // The sheet handles the wheel itself; what reaches the panel (over its margins) is dropped.
    event->accept();
}

} // namespace vorn

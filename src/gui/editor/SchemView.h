// The scrollable panel that holds the sheet: its size follows the zoom, and it scrolls so that a
// chosen grid point lies in the middle of the visible area.
#pragma once

#include <QScrollArea>

#include "model/Geometry.h"

namespace vorn {

class SchemSheet;

class SchemView : public QScrollArea {
    Q_OBJECT
public:
    SchemView(SchemSheet* sheet, QWidget* parent = nullptr);

    SchemSheet* Sheet() const { return sheet_; }
    /// Sizes the sheet to SheetWidth * zoom + 2 by SheetHeight * zoom + 2 pixels.
    void SetZoom(int zoom);
    /// Scrolls so that grid point `g` lies in the middle of the visible area (as far as the
    /// sheet allows).
    void CentreOn(TPoint g, int zoom);
    /// Grid point in the middle of the visible area.
    TPoint VisibleCentre(int zoom) const;
    /// Scrolls by `lines` wheel lines of one grid unit each (positive: down or right).
    void ScrollLines(int lines, bool horizontal, int zoom);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    SchemSheet* sheet_;
};

} // namespace vorn

/*
 * Hands the sheet's mouse, wheel and key events to the editor set by SetEditor, and hands painting
 * to TSchem::PaintSheet with the exposed rectangle. Each handler does nothing when no editor is
 * set.
 */
#include "SchemSheet.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "Schem.h"
#include "SchemEditor.h"

namespace vorn {

// Mouse tracking delivers moves without a pressed button for hovering, strong focus lets keys
// arrive, and the opaque flag stops Qt erasing before each paint.
SchemSheet::SchemSheet(TSchem& schem, QWidget* parent) : QWidget(parent), schem_(schem) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SchemSheet::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    schem_.PaintSheet(p, event->rect());
}

void SchemSheet::mousePressEvent(QMouseEvent* event) {
    // Taking focus on a click makes later keys reach keyPressEvent and the editor.
    setFocus(Qt::MouseFocusReason);
    if (editor_)
        editor_->SheetMouseDown(event->button(), event->position().toPoint());
    event->accept();
}

void SchemSheet::mouseDoubleClickEvent(QMouseEvent* event) {
    // The editor tells double clicks apart itself (a second press within its own time).
    mousePressEvent(event);
}

void SchemSheet::mouseMoveEvent(QMouseEvent* event) {
    if (editor_)
        editor_->SheetMouseMove(event->position().toPoint());
    event->accept();
}

void SchemSheet::mouseReleaseEvent(QMouseEvent* event) {
    if (editor_)
        editor_->SheetMouseUp(event->button(), event->position().toPoint());
    event->accept();
}

void SchemSheet::wheelEvent(QWheelEvent* event) {
    if (editor_)
        editor_->SheetMouseWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void SchemSheet::keyPressEvent(QKeyEvent* event) {
    // Keys the editor does not take go on to QWidget's default handling.
    if (editor_ && editor_->KeyDown(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SchemSheet::leaveEvent(QEvent* event) {
    if (editor_)
        editor_->SheetMouseLeave();
    QWidget::leaveEvent(event);
}

void SchemSheet::contextMenuEvent(QContextMenuEvent* event) {
    // Right clicks are handled as presses; nothing else pops up.
    event->accept();
}

bool SchemSheet::focusNextPrevChild(bool) {
    // Tab belongs to the editor's keys, not to focus changes.
    return false;
}

} // namespace vorn

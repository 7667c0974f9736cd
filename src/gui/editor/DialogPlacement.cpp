/*
 * Positions a dialog beside a point within that point's screen, and renders a symbol into a pixmap
 * by running one drawing callback twice: once to measure its extents, once to paint them.
 */
#include "DialogPlacement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "editor/SchemCanvas.h"
#include "editor/SchemStyle.h"

namespace vorn {

void PlaceBeside(QWidget* dialog, QPoint objectGlobal, int zoom) {
    const QScreen* screen = QGuiApplication::screenAt(objectGlobal);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A dialog not yet shown may not be laid out, so the larger of its size hint and current size
    // is used.
    const QSize size = dialog->isVisible() ? dialog->frameGeometry().size()
                                           : dialog->sizeHint().expandedTo(dialog->size());
    const int gap = 4 * zoom;
    QPoint at = objectGlobal + QPoint(gap, gap);
    // Flips to the left of or above the object when the preferred side overflows; e.g. zoom 2
    // gives gap 8, so a 400-wide dialog for an object at x 1700 on a screen ending at 1919 goes to
    // x 1292.
    if (at.x() + size.width() > area.right())
        at.setX(objectGlobal.x() - gap - size.width());
    if (at.y() + size.height() > area.bottom())
        at.setY(objectGlobal.y() - gap - size.height());
    // The max keeps the upper bound at or above the lower one when the dialog is larger than the
    // area, as std::clamp requires.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    dialog->move(at);
}

QPixmap SymbolPicture(int zoom, QSize maxSize, const std::function<void(SchemCanvas&)>& draw) {
    SchemCanvas measure(nullptr, zoom, true);
    draw(measure);
    const QRect box = measure.Extents().Pixels().adjusted(-4, -4, 4, 4);

    QPixmap picture(box.size());
    picture.fill(SchemColors::Background);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shifts the measured box's top-left corner onto the pixmap's origin.
        painter.translate(-box.topLeft());
        SchemCanvas canvas(&painter, zoom, true);
        draw(canvas);
    }
    if (picture.width() > maxSize.width() || picture.height() > maxSize.height())
        picture = picture.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace vorn

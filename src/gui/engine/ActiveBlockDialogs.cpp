#include "ActiveBlockDialogs.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "editor/TuningHost.h"
#include "engine/BQExports.h"
#include "engine/BiQuadControls.h"
#include "engine/EditFilter.h"
#include "engine/EditOpampUnit.h"
#include "model/Design.h"

namespace vorn {

namespace {

/// Puts a dialog below and right of the block it tunes, or wherever the screen leaves room, so
/// that it covers neither the block nor its label.
void PlaceBeside(QWidget* dialog, QPoint objectGlobal, int zoom) {
    const QScreen* screen = QGuiApplication::screenAt(objectGlobal);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = dialog->sizeHint().expandedTo(dialog->size());
    const int gap = 4 * zoom;
    QPoint at = objectGlobal + QPoint(gap, gap);
    if (at.x() + size.width() > area.right())
        at.setX(objectGlobal.x() - gap - size.width());
    if (at.y() + size.height() > area.bottom())
        at.setY(objectGlobal.y() - gap - size.height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    dialog->move(at);
}

} // namespace

ActiveBlockDialogs::ActiveBlockDialogs(TuningHost& host, QWidget* parent)
    : QObject(parent), host_(host) {
    ExportForm = new TBQExportForm(parent);
    PeqForm = new TBQForm(host, *ExportForm, parent);
    FilterForm = new TFilterForm(host, parent);
    OpAmpForm = new TEditOpAmp(host, parent);
}

void ActiveBlockDialogs::OpenActiveBlockDialog(TPeq& block) {
    Design& d = host_.design();
    if (IndexOf(d.ActiveBlocks, &block) < 0)
        return;
    TuningDialogBase* dialog = block.BlockType == btFilter  ? static_cast<TuningDialogBase*>(FilterForm)
                               : block.BlockType == btOpAmp ? static_cast<TuningDialogBase*>(OpAmpForm)
                                                            : static_cast<TuningDialogBase*>(PeqForm);
    for (TuningDialogBase* other : {static_cast<TuningDialogBase*>(PeqForm),
                                    static_cast<TuningDialogBase*>(FilterForm),
                                    static_cast<TuningDialogBase*>(OpAmpForm)})
        if (other != dialog && other->isVisible())
            other->hide();
    if (!dialog->isVisible())
        PlaceBeside(dialog, host_.GridToGlobal(block.Pos.X, block.Pos.Y), d.Zoom);
    if (dialog == FilterForm)
        FilterForm->Open(block);
    else if (dialog == OpAmpForm)
        OpAmpForm->Open(block);
    else
        PeqForm->Open(block);
}

void ActiveBlockDialogs::CloseAll() {
    for (QWidget* w : {static_cast<QWidget*>(PeqForm), static_cast<QWidget*>(FilterForm),
                       static_cast<QWidget*>(OpAmpForm)})
        if (w->isVisible())
            w->hide();
}

} // namespace vorn

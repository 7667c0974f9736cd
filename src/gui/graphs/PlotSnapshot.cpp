/*
 * Builds pictures of a graph window's chart and sends them to a picture file, the clipboard or a
 * printer. ChartPicture pairs the chart view with a pixel size and leaves the drawing to the
 * view's PaintPicture. The free functions pick that size (a preset window size, the chart as
 * shown, or the screen) by taking the window's chrome off. They run any dialog through the current
 * modal runner and show the picture writer's error text in a message when it fails.
 */
#include "PlotSnapshot.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include "PlotChartView.h"
#include "controls/ModalRunner.h"
#include "editor/Schem.h"
#include "editor/SchemPrompts.h"

namespace vorn {

ChartPicture::ChartPicture(PlotChartView& chart, QSize chartSize)
    : chart_(chart), size_(chartSize) {}

void ChartPicture::Paint(QPainter& painter, const QRectF& target) const {
    // An empty size or target paints nothing, not even the white background.
    if (size_.isEmpty() || target.isEmpty())
        return;
    // The white fill goes first so that areas the chart leaves unpainted are not transparent in
    // the picture.
    painter.fillRect(target, Qt::white);
    chart_.PaintPicture(painter, target, QSizeF(size_));
}

QString ChartPicture::SvgTitle() const {
    return chart_.Title();
}

QSize GraphPictureWindowSize(GraphPictureSize size, QSize shown) {
    switch (size) {
    case GraphPictureSize::Large:
        return QSize(1260, 780);
    case GraphPictureSize::Small:
        return QSize(604, 424);
    case GraphPictureSize::AsShown:
        break;
    }
    return shown;
}

QSize ChartSizeForWindow(const TPlotForm& form, QSize windowSize) {
    // The chrome is everything of the window that is not the chart. For example, a window of 800 x
    // 600 with a chart of 800 x 578 gives 0 x 22, so a Large window of 1260 x 780 yields a chart
    // of 1260 x 758.
    const QSize chrome = form.size() - form.Chart->size();
    // When the window is smaller than the chrome, each side is still kept at least 1 pixel.
    return (windowSize - chrome).expandedTo(QSize(1, 1));
}

void GraphSnapshotToFile(TPlotForm& form, GraphPictureSize size) {
    // The size is recorded before the dialog, so it stays even when the user cancels.
    form.SnapshotSize = size;
    const ChartPicture picture(*form.Chart,
                               ChartSizeForWindow(form, GraphPictureWindowSize(size, form.size())));
    QFileDialog dialog(&form, QString::fromLatin1(SnapshotDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(SnapshotDefaultSuffix));
    dialog.setNameFilter(QString::fromLatin1(SnapshotFileFilter));
    dialog.setDirectory(form.Schem().SupportDir());
    // A cancel, or no file chosen, ends without saving and without a message.
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return;
    QString error;
    if (!SaveSnapshotFile(picture, dialog.selectedFiles().first(), 1.0, &error))
        ShowMessage(&form, error);
}

void GraphSnapshotToClipboard(TPlotForm& form, bool vector) {
    // The clipboard takes the chart at its current size, with no chrome arithmetic.
    const ChartPicture picture(*form.Chart, form.Chart->size());
    QString error;
    const bool ok = vector ? CopySnapshotVector(picture, QGuiApplication::clipboard(), &error)
                           : CopySnapshotBitmap(picture, QGuiApplication::clipboard(), &error);
    if (!ok)
        ShowMessage(&form, error);
}

void PrintGraph(TPlotForm& form) {
    // This falls back to the primary screen when the form reports none, and then to the form's own
    // size when there is no screen at all.
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : form.size();
    const ChartPicture picture(*form.Chart, ChartSizeForWindow(form, screenSize));
    QPrinter printer;
    QPrintDialog dialog(&printer, &form);
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted)
        return;
    QString error;
    if (!PrintSnapshot(picture, &printer, &error))
        ShowMessage(&form, error);
}

} // namespace vorn

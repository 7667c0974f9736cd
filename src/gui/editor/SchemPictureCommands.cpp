/*
 * Runs the three picture commands on the main window. Each reads the pointer's screen position,
 * fits the whole design into view, builds a SchemPicture from the renderer at the resulting zoom,
 * sends it to a file, the clipboard or a printer, and moves the pointer back. Dialogs run through
 * the modal runner and any failure is shown as a message. An empty design opens no dialog and
 * shows no message.
 */
#include "SchemPictureCommands.h"

#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "Schem.h"
#include "SchemPrompts.h"
#include "controls/ModalRunner.h"

namespace vorn {

void SnapshotToFile(TSchem& schem, SnapshotSize size) {
    const QPoint pointer = QCursor::pos();
    // FitAll comes before the picture is built, so the picture is taken at the fit zoom.
    schem.FitAll();
    SchemPicture picture(schem.Render(), schem.design(), schem.Zoom());
    if (picture.IsEmpty()) {
        // The pointer is put back on this early return too.
        QCursor::setPos(pointer);
        return;
    }
    QFileDialog dialog(&schem, QString::fromLatin1(SnapshotDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With "jpg" as default suffix, a name typed without an extension is saved as JPEG.
    dialog.setDefaultSuffix(QString::fromLatin1(SnapshotDefaultSuffix));
    dialog.setNameFilter(QString::fromLatin1(SnapshotFileFilter));
    dialog.setDirectory(schem.SupportDir());
    // Needs both an accepted dialog and a chosen file; the size's scale is passed on, and a write
    // error is shown on the sheet.
    if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted &&
        !dialog.selectedFiles().isEmpty()) {
        QString error;
        if (!SaveSnapshotFile(picture, dialog.selectedFiles().first(), SnapshotScale(size), &error))
            ShowMessage(&schem, error);
    }
    QCursor::setPos(pointer);
}

void SnapshotToClipboard(TSchem& schem, bool vector) {
    const QPoint pointer = QCursor::pos();
    schem.FitAll();
    SchemPicture picture(schem.Render(), schem.design(), schem.Zoom());
    if (!picture.IsEmpty()) {
        QString error;
        // `vector` puts SVG with a bitmap beside it on the clipboard; otherwise only the bitmap.
        const bool ok = vector ? CopySnapshotVector(picture, QGuiApplication::clipboard(), &error)
                               : CopySnapshotBitmap(picture, QGuiApplication::clipboard(), &error);
        if (!ok)
            ShowMessage(&schem, error);
    }
    QCursor::setPos(pointer);
}

void PrintSheet(TSchem& schem) {
    const QPoint pointer = QCursor::pos();
    schem.FitAll();
    SchemPicture picture(schem.Render(), schem.design(), schem.Zoom());
    if (!picture.IsEmpty()) {
        QPrinter printer;
        // The dialog sets up the printer before PrintSnapshot places the picture on its page.
        QPrintDialog dialog(&printer, &schem);
        if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted) {
            QString error;
            if (!PrintSnapshot(picture, &printer, &error))
                ShowMessage(&schem, error);
        }
    }
    QCursor::setPos(pointer);
}

} // namespace vorn

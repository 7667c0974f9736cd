/*
 * Builds a tool window that stays on top, with a menu bar of three actions above a read-only,
 * non-wrapping, fixed-font text view. ShowText keeps its own copy of the text as well as
 * displaying it. That stored copy is what FileSaveClick writes and what CopyToClipboardClick falls
 * back to when nothing is selected. The save dialog reopens in the directory of the last chosen
 * file.
 */
#include "BQExports.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/TextFileIo.h"
#include "controls/ModalRunner.h"
#include "editor/SchemPrompts.h"

namespace vorn {

TBQExportForm::TBQExportForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Export EQ BiQuad Parameters"));
    MainMenu = new QMenuBar(this);
    miFileSave = MainMenu->addAction(QStringLiteral("FileSave"));
    miSelectAll = MainMenu->addAction(QStringLiteral("Select All"));
    miCopyToClipboard = MainMenu->addAction(QStringLiteral("CopyToClipboard"));
    connect(miFileSave, &QAction::triggered, this, [this] { FileSaveClick(); });
    connect(miSelectAll, &QAction::triggered, this, &TBQExportForm::SelectAllClick);
    connect(miCopyToClipboard, &QAction::triggered, this, &TBQExportForm::CopyToClipboardClick);

    mmText = new QPlainTextEdit(this);
    mmText->setReadOnly(true);
    mmText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setMenuBar(MainMenu);
    layout->addWidget(mmText);
    resize(360, 480);
}

void TBQExportForm::ShowText(const QString& text) {
    text_ = text;
    mmText->setPlainText(text);
    show();
    raise();
    activateWindow();
}

bool TBQExportForm::FileSaveClick() {
    QFileDialog dialog(this, QString::fromLatin1(SaveTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(SaveSuffix));
    dialog.setNameFilter(QString::fromLatin1(SaveFilter));
    if (!lastDir_.isEmpty())
        dialog.setDirectory(lastDir_);
    // A cancelled dialog, or an accepted one with no file chosen, returns false without any
    // message.
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return false;
    QString path = dialog.selectedFiles().first();
    // A name without an extension gets ".txt" appended, so "eq" becomes "eq.txt", while "eq.csv"
    // keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + QString::fromLatin1(SaveSuffix);
    // The directory is remembered before the write, so after a failed save the next dialog still
    // opens there.
    lastDir_ = QFileInfo(path).absolutePath();
    // The stored text is written as UTF-8 bytes. The view's contents are not used.
    const QByteArray bytes = text_.toUtf8();
    if (!SaveTextFileReplacing(path.toStdString(),
                               std::string_view(bytes.constData(), size_t(bytes.size())))) {
        ShowMessage(this, QStringLiteral("File Save failed!"));
        return false;
    }
    return true;
}

void TBQExportForm::SelectAllClick() {
    // Focus moves to the view so that keyboard commands act on the new selection.
    mmText->setFocus(Qt::OtherFocusReason);
    mmText->selectAll();
}

void TBQExportForm::CopyToClipboardClick() {
    // The selection is read from the view's cursor, so a partial selection copies only that part.
    const QString selected = mmText->textCursor().selectedText();
    // A selection spanning lines holds paragraph separators in place of the line ends.
    QString text = selected.isEmpty() ? text_ : selected;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(text);
}

} // namespace vorn

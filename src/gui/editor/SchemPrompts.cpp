/*
 * Wraps modal message boxes under the application's title, each run through the modal runner.
 * ShowMessage shows information with OK; the two question forms map the clicked button to a
 * PromptAnswer, with No as the yes/no fallback and Cancel as the yes/no/cancel fallback.
 * MessageBoxSink forwards its text to ShowMessage.
 */
#include "SchemPrompts.h"

#include <QMessageBox>

#include "controls/ModalRunner.h"

namespace vorn {

namespace {

PromptAnswer Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                 PromptAnswer dismissed) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(AppTitle), text, buttons, parent);
    CurrentModalRunner().ExecDialog(box);
    // Any result other than Yes, No or Cancel, such as a box closed without a button, gives
    // `dismissed`.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        return dismissed;
    }
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(AppTitle), text, QMessageBox::Ok,
                    parent);
    CurrentModalRunner().ExecDialog(box);
}

PromptAnswer AskYesNo(QWidget* parent, const QString& text) {
    return Ask(parent, text, QMessageBox::Yes | QMessageBox::No, PromptAnswer::No);
}

PromptAnswer AskYesNoCancel(QWidget* parent, const QString& text) {
    return Ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
               PromptAnswer::Cancel);
}

void MessageBoxSink::Show(const std::string& text) {
    // fromStdString reads the text as UTF-8; the box is shown on parent_.
    ShowMessage(parent_, QString::fromStdString(text));
}

} // namespace vorn

// "Export EQ BiQuad Parameters": the biquad coefficients of a PEQ block as read-only text, with a
// menu to save it to a text file, select it and copy it to the clipboard.
#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace vorn {

class TBQExportForm : public QWidget {
    Q_OBJECT
public:
    /// Title, default extension and filter of the save dialog.
    static constexpr const char* SaveTitle = "File to save EQ parameters to";
    static constexpr const char* SaveSuffix = "txt";
    static constexpr const char* SaveFilter = "text files (*.txt)";

    explicit TBQExportForm(QWidget* parent = nullptr);

    /// Replaces the text and shows the window.
    void ShowText(const QString& text);
    /// The text exactly as given to ShowText (what is saved).
    const QString& Text() const { return text_; }

    /// "FileSave": asks for a file and writes the text to it. False when the dialog was
    /// cancelled or the file could not be written ("File Save failed!" is shown then, and an
    /// existing file is left as it was).
    bool FileSaveClick();
    /// "Select All": selects the whole text.
    void SelectAllClick();
    /// "CopyToClipboard": copies the selected text, or the whole text when none is selected.
    void CopyToClipboardClick();

    QMenuBar* MainMenu;
    QAction* miFileSave;
    QAction* miSelectAll;
    QAction* miCopyToClipboard;
    QPlainTextEdit* mmText;

private:
    QString text_;
    QString lastDir_;
};

} // namespace vorn

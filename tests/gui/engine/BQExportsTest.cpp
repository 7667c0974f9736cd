// The export window: its menu, saving the text to a file and copying it.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include "engine/BQExports.h"
#include "gui/QtPrint.h"
#include "gui/ScriptedModalRunner.h"
#include "gui/editor/SchemWindowFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Ends with a newline, so the byte-for-byte file comparisons also catch a dropped or added final
// line break.
const QString Sample = QStringLiteral("biquad1,\nb0=1,\nb1=0,\nb2=0,\na1=0,\na2=0,\n");

// An open failure yields a marker text, so a missing file cannot compare equal to empty or to the
// sample.
QString ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

struct ExportFixture : ::testing::Test {
    TBQExportForm form;
    QTemporaryDir dir;
    // Every test starts with the sample shown, which also makes the form visible.
    void SetUp() override { form.ShowText(Sample); }
};

} // namespace

TEST_F(ExportFixture, MenuItems) {
    QStringList texts;
    for (QAction* a : form.MainMenu->actions())
        texts << a->text();
    // The menu holds exactly these three actions, in this order.
    EXPECT_EQ(texts, QStringList({"FileSave", "Select All", "CopyToClipboard"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ExportFixture, FileSaveWritesTheTextWithTheDefaultExtension) {
    ScriptedModalRunner runner;
    QString title;
    QStringList filters;
    QString suffix;
    // The handler runs when the save dialog opens modally. It records the dialog's settings, types
    // a name without extension and accepts.
    runner.OnNextDialog([&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(fd, nullptr);
        filters = fd->nameFilters();
        suffix = fd->defaultSuffix();
        title = fd->windowTitle();
        // The name field is looked up by object name. If it is not found, no name is typed.
        if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(dir.filePath("eq"));
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    });
    form.miFileSave->trigger();
    EXPECT_EQ(title, "File to save EQ parameters to");
    EXPECT_EQ(filters, QStringList({"text files (*.txt)"}));
    EXPECT_EQ(suffix, "txt");
    // The name "eq" gained ".txt" from the default suffix.
    EXPECT_EQ(ReadAll(dir.filePath("eq.txt")), Sample);
}

TEST_F(ExportFixture, CancelWritesNothingAndAFailureIsReported) {
    {
        ScriptedModalRunner runner;
        // An empty answer cancels the dialog: `FileSaveClick` returns false and the folder stays
        // empty.
        AnswerFile(runner, QString());
        EXPECT_FALSE(form.FileSaveClick());
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    // An existing file is replaced only by a complete new one; a folder that is not there
    // fails with the message.
    const QString existing = dir.filePath("old.txt");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    ScriptedModalRunner runner;
    // The subfolder "missing" does not exist, so the save must fail, show the message and create
    // nothing.
    AnswerFile(runner, dir.filePath("missing/eq.txt"));
    QString message;
    AnswerBox(runner, QMessageBox::Ok, &message);
    EXPECT_FALSE(form.FileSaveClick());
    EXPECT_EQ(message, "File Save failed!");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/eq.txt")));

    // The same runner answers again. The result must be the sample alone, with "previous" gone.
    AnswerFile(runner, existing);
    EXPECT_TRUE(form.FileSaveClick());
    EXPECT_EQ(ReadAll(existing), Sample);
}

TEST_F(ExportFixture, SelectAllAndCopy) {
    // Cleared first, so the first comparison sees only what this copy put there.
    QGuiApplication::clipboard()->clear();
    // Nothing selected: the whole text.
    form.miCopyToClipboard->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Sample);

    QTextCursor c = form.mmText->textCursor();
    c.setPosition(0);
    // Positions 0 to 8 select the first eight characters, "biquad1,".
    c.setPosition(8, QTextCursor::KeepAnchor);
    form.mmText->setTextCursor(c);
    form.miCopyToClipboard->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "biquad1,");

    form.miSelectAll->trigger();
    EXPECT_EQ(form.mmText->textCursor().selectionStart(), 0);
    // After Select All, the selection runs from 0 to the full text length.
    EXPECT_EQ(form.mmText->textCursor().selectionEnd(), form.mmText->toPlainText().size());
    form.miCopyToClipboard->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Sample);
}

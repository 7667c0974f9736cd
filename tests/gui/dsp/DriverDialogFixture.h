// The driver dialog on a stand-in main window with one driver, a scratch folder for data files
// and helpers that answer its file dialogs and message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <string>

#include "base/MessageSink.h"
#include "dsp/DriverLoaders.h"
#include "dsp/EditDrv.h"
#include "gui/ScriptedModalRunner.h"
#include "gui/editor/FakeTuningHost.h"

namespace vorn::test {

/// What a file dialog looked like when it was answered.
struct FileDialogSeen {
    QString Title;
    QStringList Filters;
    QString Suffix;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
};

/// The next dialog is a file dialog: it is answered with `path` (cancelled when empty).
inline void AnswerFileDialog(ScriptedModalRunner& runner, const QString& path,
                             FileDialogSeen* seen = nullptr) {
    runner.OnNextDialog([path, seen](QDialog& dialog) {
        auto* fd = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(fd, nullptr) << "expected a file dialog, got "
                               << dialog.windowTitle().toStdString();
        if (seen)
            *seen = {fd->windowTitle(), fd->nameFilters(), fd->defaultSuffix(), fd->acceptMode()};
        if (path.isEmpty()) {
            fd->reject();
            return;
        }
        fd->selectFile(path);
        // selectFile leaves a focused name field as it was (and a missing folder unvisited):
        // type the whole path there as the user may.
        if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // Past QFileDialog's own checks (existing file, overwrite question): as if accepted.
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    });
}

/// The next dialog is a message box: its text is appended to `texts` and it is closed.
inline void AnswerMessage(ScriptedModalRunner& runner, QStringList& texts) {
    runner.OnNextDialog([&texts](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr) << "expected a message box, got "
                                << dialog.windowTitle().toStdString();
        texts << box->text();
        box->accept();
    });
}

class DriverDialogFixture : public ::testing::Test {
protected:
    DriverDialogFixture() {
        QCursor::setPos(2000, 2000); // away from the dialog: closes are not refused
        TDriver& d = host.Doc.CreateDriver();
        SetDefaultResponse(d, host.Doc.FreqGrid);
        SetDefaultImpedance(d, host.Doc.FreqGrid);
        drv = &d;
    }

    /// Copies a file of the project's examples/data into the scratch folder as `as`.
    QString CopyExample(const char* example, const QString& as) const {
        const QString from = QStringLiteral(VORN_SOURCE_DIR "/examples/data/") +
                             QString::fromLatin1(example);
        const QString to = dir.filePath(as);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString();
        return to;
    }
    /// Writes `text` into the scratch folder as `name`.
    QString Write(const QString& name, const std::string& text) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    /// A copy of the driver as the core's plain loaders fill it from these files.
    TDriver Reference(const QString& frd, const QString& zma) {
        TDriver ref;
        DataArray grid = host.Doc.FreqGrid;
        CollectingSink sink;
        if (!frd.isEmpty()) {
            EXPECT_TRUE(LoadDriverFrd(ref, frd.toStdString(), grid, sink));
        }
        if (!zma.isEmpty()) {
            EXPECT_TRUE(LoadDriverZma(ref, zma.toStdString(), grid, sink));
        }
        return ref;
    }

    QTemporaryDir dir;
    FakeTuningHost host;
    TEditDrvForm form{host};
    TDriver* drv = nullptr;
};

} // namespace vorn::test

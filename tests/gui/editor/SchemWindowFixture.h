// A main window on a temporary support folder, with helpers that drive the sheet through real
// mouse and key events at grid points.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <vector>

#include "app/SupportDir.h"
#include "editor/Schem.h"
#include "editor/SchemEditor.h"
#include "editor/SchemSheet.h"
#include "editor/SchemView.h"
#include "gui/ScriptedModalRunner.h"

namespace vorn::test {

class SchemWindowFixture : public ::testing::Test {
protected:
    SchemWindowFixture() {
        qputenv("VORN_SUPPORT_DIR", support.path().toUtf8());
        schem = std::make_unique<TSchem>(ResolveSupportDir(), VornSettings{});
        schem->show();
        schem->resize(780, 560);
        QApplication::setActiveWindow(schem.get());
        schem->Sheet().setFocus();
        Settle();
        schem->CentreOn({118, 64});
    }
    ~SchemWindowFixture() override {
        // Nothing left to save: closing the window must not ask.
        schem->design().Modified = false;
        schem.reset();
    }

    QString SupportPath() const { return support.path() + QLatin1Char('/'); }
    Design& D() { return schem->design(); }
    SchemEditor& Ed() { return schem->Editor(); }
    QWidget* Sheet() { return &schem->Sheet(); }
    int Z() { return D().Zoom; }
    QPoint Px(TPoint g) { return QPoint(g.X * Z(), g.Y * Z()); }

    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void Move(TPoint g) {
        QTest::mouseMove(Sheet(), Px(g));
        Settle();
    }
    void MovePx(QPoint p) {
        QTest::mouseMove(Sheet(), p);
        Settle();
    }
    void Press(TPoint g, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(Sheet(), b, Qt::NoModifier, Px(g));
        Settle();
    }
    void Release(TPoint g, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(Sheet(), b, Qt::NoModifier, Px(g));
        Settle();
    }
    void ReleasePx(QPoint p) {
        QTest::mouseRelease(Sheet(), Qt::LeftButton, Qt::NoModifier, p);
        Settle();
    }
    /// Press, move and release: a drag from a to b.
    void Drag(TPoint a, TPoint b) {
        Move(a);
        Press(a);
        Move(b);
        Release(b);
    }
    /// A click that does not move: press and release at one point.
    void Click(TPoint g) {
        Move(g);
        Press(g);
        Release(g);
    }
    void RightClick(TPoint g) {
        Move(g);
        Press(g, Qt::RightButton);
        Release(g, Qt::RightButton);
    }
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = {}) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(Sheet(), &press);
        Settle();
    }
    void Char(char c) { Key(QChar(c).toUpper().unicode(), QString(QChar(c))); }
    /// Keys over a grid point: the pointer goes there first.
    void KeyAt(TPoint g, int key, const QString& text = QString()) {
        Move(g);
        Key(key, text);
    }
    void CharAt(TPoint g, char c) {
        Move(g);
        Char(c);
    }
    /// Triggers a tool-bar button by its name ("resistor", "Filter", ...).
    void Tool(const char* name) {
        QAction* a = schem->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        Settle();
    }
    /// Places an object with a tool-bar button at grid point g.
    void Place(const char* tool, TPoint g) {
        Tool(tool);
        Move(g);
        Press(g);
        Release(g);
    }

    /// Turns the wheel over grid point g by `angle` (120 = one notch away from the user).
    void Wheel(TPoint g, int angle) {
        const QPointF pos = Px(g);
        QWheelEvent event(pos, Sheet()->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Sheet(), &event);
        Settle();
    }
    /// Pumps events until `done` holds or two seconds passed.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000)
            QTest::qWait(10);
        return done();
    }

    QTemporaryDir support;
    std::unique_ptr<TSchem> schem;
};

/// Answers the next message box with a button.
inline void AnswerBox(ScriptedModalRunner& runner, QMessageBox::StandardButton button,
                      QString* text = nullptr) {
    runner.OnNextDialog([button, text](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr) << "expected a message box, got "
                                << dialog.windowTitle().toStdString();
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

/// Accepts the next file dialog with a path, or cancels it when `path` is empty. The dialog's
/// title and folder are reported.
inline void AnswerFile(ScriptedModalRunner& runner, const QString& path, QString* title = nullptr,
                       QString* folder = nullptr) {
    runner.OnNextDialog([path, title, folder](QDialog& dialog) {
        auto* fd = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(fd, nullptr) << "expected a file dialog, got "
                               << dialog.windowTitle().toStdString();
        if (title)
            *title = fd->windowTitle();
        if (folder)
            *folder = fd->directory().absolutePath();
        if (path.isEmpty()) {
            fd->reject();
            return;
        }
        // Typed into the name field, as a user would (selectFile does not reach a field that
        // has the focus).
        if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // Past QFileDialog's own checks (existing file, overwrite question): as if accepted.
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    });
}

} // namespace vorn::test

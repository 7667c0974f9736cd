/*
 * Implements the test runner that answers modal dialogs and popup menus from queued scripts. It
 * also provides helpers that deliver right-clicks and wheel turns as the window system would.
 * Construction installs the runner and keeps the previous one, and destruction restores it and
 * fails if a script was never used. Each ExecDialog or ExecMenu call records what was shown, then
 * pops and runs the oldest script of its kind, so scripts must be queued in the order the program
 * opens them.
 */
#include "ScriptedModalRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace vorn::test {

QStringList ScriptedModalRunner::MenuRecord::Texts() const {
    QStringList out;
    for (const auto& item : Items)
        if (!item.Separator)
            out << item.Text;
    return out;
}

QStringList ScriptedModalRunner::MenuRecord::CheckedTexts() const {
    QStringList out;
    for (const auto& item : Items)
        if (item.Checked)
            out << item.Text;
    return out;
}

ScriptedModalRunner::ScriptedModalRunner() : previous_(SetModalRunner(this)) {}

ScriptedModalRunner::~ScriptedModalRunner() {
    SetModalRunner(previous_);
    EXPECT_TRUE(Done()) << "scripted dialogs or menus were never shown";
}

void ScriptedModalRunner::ChooseNext(const QString& text) {
    OnNextMenu([text](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->text() == text)
                return a;
        ADD_FAILURE() << "menu has no item " << text.toStdString();
        return nullptr;
    });
}

void ScriptedModalRunner::DismissNext() {
    OnNextMenu([](QMenu&) -> QAction* { return nullptr; });
}

int ScriptedModalRunner::ExecDialog(QDialog& dialog) {
    // Starting from Rejected means a script that never accepts yields Rejected, whether it closes
    // the dialog itself or leaves it for the reject below.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // Pending events are handled once, so the dialog is on screen before its position is recorded
    // and the script works on it.
    QApplication::processEvents();
    Dialogs.push_back({dialog.windowTitle(), dialog.pos()});
    if (dialogs_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
    } else {
        DialogScript script = std::move(dialogs_.front());
        dialogs_.pop_front();
        script(dialog);
    }
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

QAction* ScriptedModalRunner::ExecMenu(QMenu& menu, const QPoint& globalPos) {
    MenuRecord record;
    record.Pos = globalPos;
    for (QAction* a : menu.actions())
        record.Items.push_back({a->text(), a->isChecked(), a->isSeparator()});
    Menus.push_back(record);
    if (menus_.empty()) {
        ADD_FAILURE() << "unexpected menu";
        return nullptr;
    }
    MenuScript script = std::move(menus_.front());
    menus_.pop_front();
    QAction* chosen = script(menu);
    // As after exec(): the chosen action has fired.
    if (chosen)
        chosen->trigger();
    return chosen;
}

void RightClick(QWidget* widget) {
    const QPoint pos = widget->rect().center();
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, pos);
    // The context menu event follows the press and release as a separate event. It is marked
    // spontaneous and sent through notify(), as in TurnWheel, so the widget may pass it on to its
    // parent.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

void TurnWheel(QWidget* widget, int angle) {
    const QPointF pos = widget->rect().center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only wheel events from the window system travel on to the parent widgets; sendEvent
    // would clear that mark, so the event goes to notify() as the window system's do.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

} // namespace vorn::test

// Answers the program's modal dialogs and popup menus from a test script, without a nested event
// loop. Installing it (construction) replaces the plain runner until it is destroyed.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "controls/ModalRunner.h"
#include "gui/QtPrint.h"

class QWidget;

namespace vorn::test {

class ScriptedModalRunner : public ModalRunner {
public:
    /// Works on the dialog while it is shown; a dialog the script leaves open is rejected.
    using DialogScript = std::function<void(QDialog&)>;
    /// Returns the action to choose (nullptr dismisses the menu).
    using MenuScript = std::function<QAction*(QMenu&)>;

    struct MenuItem {
        QString Text;
        bool Checked = false;
        bool Separator = false;
    };
    struct MenuRecord {
        QPoint Pos;
        std::vector<MenuItem> Items;
        /// Texts of the items that are not separators, in order.
        QStringList Texts() const;
        /// Texts of the checked items.
        QStringList CheckedTexts() const;
    };
    struct DialogRecord {
        QString Title;
        QPoint Pos;
    };

    ScriptedModalRunner();
    ~ScriptedModalRunner() override;
    ScriptedModalRunner(const ScriptedModalRunner&) = delete;
    ScriptedModalRunner& operator=(const ScriptedModalRunner&) = delete;

    void OnNextDialog(DialogScript script) { dialogs_.push_back(std::move(script)); }
    void OnNextMenu(MenuScript script) { menus_.push_back(std::move(script)); }
    /// The next menu chooses the item with exactly this text ("&" included); a missing item
    /// fails the test.
    void ChooseNext(const QString& text);
    /// The next menu is dismissed without a choice.
    void DismissNext();
    /// True when every queued script has been used.
    bool Done() const { return dialogs_.empty() && menus_.empty(); }

    std::vector<MenuRecord> Menus;     ///< every menu shown, in order
    std::vector<DialogRecord> Dialogs; ///< every dialog shown, in order

    int ExecDialog(QDialog& dialog) override;
    QAction* ExecMenu(QMenu& menu, const QPoint& globalPos) override;

private:
    std::deque<DialogScript> dialogs_;
    std::deque<MenuScript> menus_;
    ModalRunner* previous_;
};

/// Right-click as the window system reports it: the press and release, then the context menu
/// event (which the widget may pass on to its parent).
void RightClick(QWidget* widget);
/// Turns the mouse wheel over the widget by `angle` (120 = one notch away from the user).
void TurnWheel(QWidget* widget, int angle);

} // namespace vorn::test

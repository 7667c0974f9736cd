// Every modal dialog and popup menu of the program is run through one small interface, so tests
// can answer them without a nested event loop.
#pragma once

#include <QPoint>

class QAction;
class QDialog;
class QMenu;

namespace vorn {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    /// Shows `dialog` modally and returns its result (QDialog::Accepted or QDialog::Rejected).
    virtual int ExecDialog(QDialog& dialog) = 0;
    /// Shows `menu` at a global screen position; the chosen action has been triggered when it
    /// is returned. Returns nullptr when the menu was dismissed.
    virtual QAction* ExecMenu(QMenu& menu, const QPoint& globalPos) = 0;
};

/// The runner in use: the one installed last, otherwise one that calls exec().
ModalRunner& CurrentModalRunner();

/// Installs `runner` (nullptr restores the plain one) and returns the runner it replaces.
ModalRunner* SetModalRunner(ModalRunner* runner);

} // namespace vorn

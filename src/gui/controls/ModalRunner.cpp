/*
 * Holds the process-wide modal runner. By default dialogs and menus run their own exec loops.
 * SetModalRunner swaps in another runner and returns the previous one, so it can be put back.
 */
#include "ModalRunner.h"

#include <QDialog>
#include <QMenu>

namespace vorn {

namespace {

class ExecRunner final : public ModalRunner {
public:
    int ExecDialog(QDialog& dialog) override { return dialog.exec(); }
    QAction* ExecMenu(QMenu& menu, const QPoint& globalPos) override {
        return menu.exec(globalPos);
    }
};

ExecRunner gExecRunner;
ModalRunner* gInstalled = nullptr;

} // namespace

ModalRunner& CurrentModalRunner() {
    return gInstalled ? *gInstalled : gExecRunner;
}

ModalRunner* SetModalRunner(ModalRunner* runner) {
    ModalRunner* previous = gInstalled;
    gInstalled = runner;
    return previous;
}

} // namespace vorn

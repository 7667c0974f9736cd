// Answers for the FRD/ZMA editor's two-button questions, and typing a value into its spinners.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "gui/ScriptedModalRunner.h"
#include "gui/editor/DialogTestUtil.h"

namespace vorn::test {

/// The next dialog is a message box: its text is appended to `texts` and the button with
/// exactly `button` as its text is clicked (a missing button fails the test).
inline void AnswerChoice(ScriptedModalRunner& runner, const QString& button, QStringList& texts) {
    runner.OnNextDialog([button, &texts](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr) << "expected a message box, got "
                                << dialog.windowTitle().toStdString();
        texts << box->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString();
    });
}

/// Types a value into a spinner and presses Enter.
inline void Enter(TEditRealSpin* spin, const QString& value) {
    TypeAndEnter(spin->Edit(), value);
}

} // namespace vorn::test

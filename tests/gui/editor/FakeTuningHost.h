// A stand-in for the main window as the tuning dialogs see it: owns a design and records every
// call. Like the main window, it hides the other registered dialogs when one opens.
#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

#include "editor/TuningHost.h"
#include "model/Design.h"

namespace vorn::test {

class FakeTuningHost : public TuningHost {
public:
    Design Doc;
    int Solves = 0;
    int Redraws = 0;
    std::vector<QObject*> Opened;
    std::vector<QObject*> Closed;
    std::vector<int> MouseTimerRestarts;
    bool BlockEditor = false;
    /// Global pixel of grid point (0, 0); a grid unit is 10 pixels.
    QPoint SheetOrigin{40, 30};
    /// Dialogs hidden when another one opens.
    std::vector<QWidget*> Dialogs;
    /// Runs inside every SolveItClick (to look at the design as the solve would see it).
    std::function<void()> OnSolve;

    Design& design() override { return Doc; }
    void SolveItClick() override {
        ++Solves;
        if (OnSolve)
            OnSolve();
    }
    void RedrawSheet() override { ++Redraws; }
    void TuningDialogOpened(QObject* dialog) override {
        Opened.push_back(dialog);
        for (QWidget* w : Dialogs)
            if (w != dialog && w->isVisible())
                w->hide();
    }
    void TuningDialogClosed(QObject* dialog) override { Closed.push_back(dialog); }
    void RestartMouseTimer(int ms) override { MouseTimerRestarts.push_back(ms); }
    bool BlockEditorMode() const override { return BlockEditor; }
    QPoint GridToGlobal(int gridX, int gridY) const override {
        return SheetOrigin + QPoint(gridX * 10, gridY * 10);
    }
};

} // namespace vorn::test

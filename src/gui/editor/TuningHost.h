// What the tuning dialogs need from the main window: the design, the recalculation and the
// editor's reactions to a dialog opening and closing.
#pragma once

#include <QPoint>

namespace vorn {

class Design;

class TuningHost {
public:
    virtual ~TuningHost() = default;

    virtual Design& design() = 0;
    /// Marks the circuit dirty and recalculates (through the 200 ms throttle while solving is
    /// postponed), then repaints the sheet.
    virtual void SolveItClick() = 0;
    /// Repaints the sheet (labels and the highlight of the tuned object).
    virtual void RedrawSheet() = 0;
    /// A tuning dialog opened: the editor enters its tuning mode and the other dialogs hide.
    virtual void TuningDialogOpened(QObject* dialog) = 0;
    /// A tuning dialog closed, however it was closed: the editor returns to idle.
    virtual void TuningDialogClosed(QObject* dialog) = 0;
    /// A key or mouse move over a dialog restarts the editor's mouse timer (ms).
    virtual void RestartMouseTimer(int ms) = 0;
    /// True while the Circuit Block Editor mode is active.
    virtual bool BlockEditorMode() const = 0;
    /// Global screen position of a grid point of the sheet (to put the pointer onto an object).
    virtual QPoint GridToGlobal(int gridX, int gridY) const = 0;
};

} // namespace vorn

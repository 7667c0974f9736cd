// What the non-modal tuning dialogs (passive part, source, Circuit Block) have in common: a tool
// window that stays on top, tells the main window when it opens and closes, commits a spinner's
// typed text on Enter, closes on Esc and on "close", keeps the editor's mouse timer running while
// the user works in it, and refuses a close from outside while the pointer is over it.
#pragma once

#include <QWidget>

class QPushButton;

namespace vorn {

class TEditRealSpin;

class Design;
class TuningHost;

class TuningDialogBase : public QWidget {
    Q_OBJECT
public:
    /// Interval in ms the editor's mouse timer is restarted with on every key and mouse move.
    static constexpr int MouseTimerRestartMs = 2400;

    TuningDialogBase(TuningHost& host, QWidget* parent);

    /// True from showing until hiding; the editor suppresses its hover handling while the
    /// pointer is over a showing dialog.
    bool Showing() const { return showing_; }
    /// True while the dialog shows and the mouse pointer lies within its frame.
    bool PointerOver() const;
    /// Closes as "close" and Esc do; such a close is refused only while a modal step of the
    /// dialog itself is running. A close from anywhere else (QWidget::close()) is refused while
    /// the pointer is over the dialog. Hiding it (QWidget::hide()) is never refused.
    void CloseFromDialog();

    QPushButton* btnClose = nullptr;

protected:
    TuningHost& host_;

    Design& design();
    /// Marks the design modified, tells the main window (which hides the other tuning dialogs),
    /// and shows the dialog.
    void ShowTuning();
    /// After every value written into the edited object: the sheet's highlight is refreshed
    /// and the circuit recalculated.
    void ValueWritten();
    /// Runs when the dialog hides, before the main window hears of it (stores what is kept on
    /// close). Also called by an Open for another object while showing.
    virtual void Closing() {}
    /// True while a modal step of the dialog forbids closing it.
    virtual bool CloseBlocked() const { return false; }

    QPushButton* createCloseButton();
    /// A delay spinner of this dialog: a path length in inches from lo to hi, stepped by
    /// 0.01 inch, starting at 0.
    TEditRealSpin* createInchDelaySpinner(double lo, double hi);
    /// Watches keys and mouse moves of the dialog and every child made so far; call once the
    /// controls exist.
    void WatchChildren();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Commits the typed text of the spinner holding `w`; false when none does.
    bool CommitSpinnerOf(QWidget* w);
    void UserActivity();

    bool showing_ = false;
    bool closingFromSelf_ = false;
};

} // namespace vorn

// The up/down arrow pair of the spinners. Clicks (with auto-repeat while held), the arrow and
// page keys while it has the focus, and a right-click are reported to the owning control.
#pragma once

#include <QWidget>

class QToolButton;
class QWheelEvent;

namespace vorn {

class SpinArrows : public QWidget {
    Q_OBJECT
public:
    /// `buttonWidth` in pixels; the pair is as high as the control it sits in.
    explicit SpinArrows(int buttonWidth, QWidget* parent = nullptr);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    /// An arrow was clicked: +1 up, -1 down.
    void ArrowClicked(int dir);
    /// Up or Page Up (+1), Down or Page Down (-1) while the arrows have the focus.
    void KeyStep(int dir);
    /// Right-click on the arrows.
    void MenuRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QToolButton* createArrow(Qt::ArrowType type, int width);

    QToolButton* up_;
    QToolButton* down_;
};

/// The step a key asks of a spinner: +1 for Up and Page Up, -1 for Down and Page Down, 0 for any
/// other key.
int StepKeyDirection(int key);

/// Turns wheel events into whole notches (120 units of angle each), keeping the remainder of
/// high-resolution wheels for the next event.
class WheelNotches {
public:
    /// Signed number of notches completed by this event: positive away from the user.
    int Add(const QWheelEvent* event);

private:
    int remainder_ = 0;
};

} // namespace vorn

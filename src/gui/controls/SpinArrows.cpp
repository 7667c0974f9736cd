/*
 * SpinArrows stacks two fixed-width, auto-repeating tool buttons and turns their clicks, the step
 * keys and a right-click into the signals ArrowClicked, KeyStep and MenuRequested.
 * StepKeyDirection maps keys to +1 or -1, both here and in TPcs's filter on its field.
 * WheelNotches converts wheel angle into whole notches and carries the rest over to the next
 * event.
 */
#include "SpinArrows.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vorn {

SpinArrows::SpinArrows(int buttonWidth, QWidget* parent) : QWidget(parent) {
    // The pair takes focus only by Tab, and its buttons never take it (NoFocus), so clicking an
    // arrow does not move focus.
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = createArrow(Qt::UpArrow, buttonWidth);
    down_ = createArrow(Qt::DownArrow, buttonWidth);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { emit ArrowClicked(1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit ArrowClicked(-1); });
}

QToolButton* SpinArrows::createArrow(Qt::ArrowType type, int width) {
    auto* b = new QToolButton(this);
    b->setArrowType(type);
    // Auto-repeat makes a held button emit clicked again and again, so ArrowClicked repeats while
    // the button is held.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(width);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setMinimumHeight(6);
    return b;
}

int StepKeyDirection(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return 1;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return -1;
    default:
        return 0;
    }
}

void SpinArrows::keyPressEvent(QKeyEvent* event) {
    if (const int dir = StepKeyDirection(event->key()))
        emit KeyStep(dir);
    else
        QWidget::keyPressEvent(event);
}

void SpinArrows::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event keeps the context-menu request from spreading to the parent.
    event->accept();
    emit MenuRequested();
}

int WheelNotches::Add(const QWheelEvent* event) {
    remainder_ += event->angleDelta().y();
    // Integer division truncates toward zero, so the remainder keeps its sign. For example, -150
    // gives -1 notch and leaves -30; a following +40 then leaves 10 and gives 0 notches.
    const int notches = remainder_ / 120;
    remainder_ -= notches * 120;
    return notches;
}

} // namespace vorn

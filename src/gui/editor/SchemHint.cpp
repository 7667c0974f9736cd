/*
 * Shows and hides one frameless tooltip window holding a label. The label is made on the first
 * ShowAt and reused afterwards; Hide and IsVisible are safe to call before that.
 */
#include "SchemHint.h"

#include <QLabel>

namespace vorn {

SchemHint::SchemHint() = default;
SchemHint::~SchemHint() = default;

void SchemHint::ShowAt(QPoint globalPos, const QString& text) {
    // The label has no parent, so the unique_ptr alone owns it. The palette, margin and 250-pixel
    // wrap width are set only once.
    if (!label_) {
        label_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        label_->setObjectName(QStringLiteral("HoverHint"));
        label_->setAutoFillBackground(true);
        QPalette pal = label_->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 225));
        pal.setColor(QPalette::WindowText, Qt::black);
        label_->setPalette(pal);
        label_->setMargin(3);
        label_->setWordWrap(true);
        label_->setMaximumWidth(250);
        label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    label_->setText(text);
    // The label is resized to the new text before moving, so each hint fits its own text.
    label_->adjustSize();
    label_->move(globalPos);
    label_->show();
}

void SchemHint::Hide() {
    if (label_ && label_->isVisible())
        label_->hide();
}

bool SchemHint::IsVisible() const {
    return label_ && label_->isVisible();
}

} // namespace vorn

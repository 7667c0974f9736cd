// The hover hint: a small light-yellow window beside the pointer, at most 250 pixels wide.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class QLabel;

namespace vorn {

class SchemHint {
public:
    SchemHint();
    ~SchemHint();
    SchemHint(const SchemHint&) = delete;
    SchemHint& operator=(const SchemHint&) = delete;

    /// Shows `text` with the window's top-left corner at a global position.
    void ShowAt(QPoint globalPos, const QString& text);
    void Hide();
    bool IsVisible() const;

private:
    std::unique_ptr<QLabel> label_; ///< made on first use
};

} // namespace vorn

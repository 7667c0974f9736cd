// Message boxes of the main window, run through the modal runner so tests can answer them.
#pragma once

#include <QString>

#include <string>

#include "base/MessageSink.h"

class QWidget;

namespace vorn {

/// Title of the program's message boxes.
inline constexpr const char* AppTitle = "Vorn4";

enum class PromptAnswer { Yes, No, Cancel };

/// Information box with an OK button.
void ShowMessage(QWidget* parent, const QString& text);
/// Question with Yes and No; dismissing it counts as No.
PromptAnswer AskYesNo(QWidget* parent, const QString& text);
/// Question with Yes, No and Cancel; dismissing it counts as Cancel.
PromptAnswer AskYesNoCancel(QWidget* parent, const QString& text);

/// Shows the core's messages in message boxes over `parent`.
class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* parent) : parent_(parent) {}
    void Show(const std::string& text) override;

private:
    QWidget* parent_;
};

} // namespace vorn

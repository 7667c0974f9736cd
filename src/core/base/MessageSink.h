// The one way the core reports user-facing messages: the window shows them in a message box,
// the command-line tool prints them, tests collect them.
#pragma once

#include <string>
#include <vector>

namespace vorn {

struct MessageSink {
    virtual void Show(const std::string& text) = 0;
    virtual ~MessageSink() = default;
};

/// Keeps every message; used by tests and by callers that decide later what to show.
struct CollectingSink : MessageSink {
    std::vector<std::string> Messages;
    void Show(const std::string& text) override { Messages.push_back(text); }
};

/// Drops every message.
struct NullSink : MessageSink {
    void Show(const std::string&) override {}
};

} // namespace vorn

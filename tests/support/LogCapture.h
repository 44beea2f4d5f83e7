/*
 * A listener registered on construction appends each entry it receives to a public list, read
 * directly or filtered by level.
 */
#pragma once
// Collects the engine's log lines while it lives and keeps stderr quiet.

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace TestSupport {

struct LoggedLine {
    Engine::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetEchoToStderr(false);
        // The listener keeps this object's address, so the capture must stay where it was built.
        handle_ = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            lines.push_back({e.level, std::string(e.text)});
        });
    }
    ~LogCapture() { Engine::Log::SetEchoToStderr(true); }

    std::vector<LoggedLine> lines;

    // Matches the level exactly, not as a minimum, and keeps arrival order.
    std::vector<std::string> Texts(Engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.level == level) out.push_back(l.text);
        }
        return out;
    }

private:
    Engine::LogListenerHandle handle_;
};

}  // namespace TestSupport

#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::vector<std::pair<std::uint64_t, Log::Listener>> listeners;
    std::uint64_t nextId = 1;
    std::unique_ptr<std::ofstream> file;
    bool echo = true;
    int depth = 0;  // guards against a listener that logs in turn
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text, nullptr);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text, nullptr);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text, nullptr);
}

void Log::Exception(const std::exception& ex, std::string_view context) {
    std::string text = context.empty() ? std::string(ex.what()) : fmt::format("{}: {}", context, ex.what());
    Write(LogLevel::Exception, text, &ex);
}

void Log::Write(LogLevel level, std::string_view text, const std::exception* ex) {
    auto& s = State();
    if (s.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file && *s.file) {
        *s.file << '[' << LevelName(level) << "] " << text << '\n';
        s.file->flush();
    }
    if (s.depth > 4) return;
    ++s.depth;
    // A snapshot, so a listener may add or remove listeners.
    auto snapshot = s.listeners;
    LogEntry entry{level, text, ex};
    for (auto& [id, listener] : snapshot) {
        listener(entry);
    }
    --s.depth;
}

LogListenerHandle Log::AddListener(Listener listener) {
    auto& s = State();
    auto id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return LogListenerHandle(id);
}

void Log::RemoveListener(std::uint64_t id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

void Log::SetLogFile(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (*f) State().file = std::move(f);
}

void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

}  // namespace Engine

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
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
    std::string filePath;
    std::uintmax_t fileSize = 0;
    std::uintmax_t fileLimit = Log::DefaultLogFileLimit;
    bool echo = true;
    Log::LineFilter filter;
    int depth = 0;  // guards against a listener that logs in turn
    std::array<std::vector<std::uint64_t>, 5> snapshots;  // the listeners' ids, per depth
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

// The log file opened for appending (made 0600 when new, and made so when
// an earlier run left it readable by others); null when it cannot be.
std::unique_ptr<std::ofstream> OpenPrivate(const std::string& path, std::ios::openmode mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    auto f = std::make_unique<std::ofstream>(path, mode);
    if (!*f) return nullptr;
    return f;
}

// Moves the full log file to "<path>.1" (replacing the earlier one) and
// starts an empty one.
void Rotate(LogState& s) {
    s.file.reset();
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    auto f = OpenPrivate(s.filePath, ec ? std::ios::app : std::ios::trunc);
    s.fileSize = ec ? std::filesystem::file_size(s.filePath, ec) : 0;
    if (ec) s.fileSize = 0;
    if (f) s.file = std::move(f);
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
    std::string cut;
    if (text.size() > MaxLineBytes) {
        std::size_t end = MaxLineBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole code points
        cut.assign(text.substr(0, end));
        cut += " [line cut]";
        text = cut;
    }
    const bool writes = s.echo || (s.file && *s.file);
    std::string filtered;
    std::string_view out = text;
    if (writes && s.filter) {
        filtered = s.filter(text);
        out = filtered;
    }
    if (s.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(out.size()), out.data());
    }
    if (s.file && *s.file) {
        const char* name = LevelName(level);
        *s.file << '[' << name << "] " << out << '\n';
        s.file->flush();
        s.fileSize += std::char_traits<char>::length(name) + 4 + out.size();  // "[name] text\n"
        if (s.fileSize >= s.fileLimit) Rotate(s);
    }
    if (s.depth > 4) return;
    // The listeners of the moment, by id, so a listener may add or remove
    // listeners (one removed meanwhile is not called; one added waits for
    // the next line); each is called through a copy of its own, which a
    // removal cannot destroy under it. The id lists keep their room.
    std::vector<std::uint64_t>& ids = s.snapshots[static_cast<std::size_t>(s.depth)];
    ++s.depth;
    ids.clear();
    for (const auto& l : s.listeners) ids.push_back(l.first);
    LogEntry entry{level, text, ex};
    for (const std::uint64_t id : ids) {
        auto it = std::find_if(s.listeners.begin(), s.listeners.end(),
                               [id](const auto& l) { return l.first == id; });
        if (it == s.listeners.end()) continue;
        Log::Listener listener = it->second;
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
    auto& s = State();
    auto f = OpenPrivate(path, std::ios::app);
    if (!f) return;
    s.file = std::move(f);
    s.filePath = path;
    std::error_code ec;
    s.fileSize = std::filesystem::file_size(path, ec);
    if (ec) s.fileSize = 0;
    if (s.fileSize >= s.fileLimit) Rotate(s);
}

void Log::CloseLogFile() {
    auto& s = State();
    s.file.reset();
    s.filePath.clear();
    s.fileSize = 0;
}

void Log::SetLogFileLimit(std::uintmax_t bytes) {
    State().fileLimit = bytes == 0 ? DefaultLogFileLimit : bytes;
}

void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

void Log::SetLineFilter(LineFilter filter) {
    State().filter = std::move(filter);
}

}  // namespace Engine

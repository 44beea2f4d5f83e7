#pragma once
// Engine log: every line goes to stderr, to the log file in the data folder
// (once SetLogFile has been called) and to every listener, in that order.
// Levels mirror the engine's: Info, Warning, Error and Exception (an error
// line that carries an exception object).
//
// A line longer than MaxLineBytes is cut there (a server's text can be of
// any length). The copies on stderr and in the file pass through the line
// filter when one is set (the app cleans them of secrets as its crash
// reports are); listeners get the line as logged. The log file is the
// owner's only (0600).

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
    LogLevel level;
    std::string_view text;
    const std::exception* exception;  // set for LogLevel::Exception only
};

class LogListenerHandle;

class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logs the exception's message at exception level; listeners receive the
    // exception object itself (crash reporting reads its data from there).
    static void Exception(const std::exception& ex, std::string_view context = {});

    template <typename... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // A listener stays registered until its handle is destroyed.
    [[nodiscard]] static LogListenerHandle AddListener(Listener listener);

    // Appends every later line to this file (created when missing). Once the
    // file reaches the size limit it becomes "<path>.1" (replacing the one
    // before) and a new, empty file takes its place, so the log keeps at most
    // about twice the limit on the disk.
    static void SetLogFile(const std::string& path);
    // Stops writing to the log file.
    static void CloseLogFile();
    // The log file's size limit in bytes; 0 puts the default back.
    static void SetLogFileLimit(std::uintmax_t bytes);
    static constexpr std::uintmax_t DefaultLogFileLimit = 4 * 1024 * 1024;
    // Turns the stderr copy off or on (tests keep their output quiet).
    static void SetEchoToStderr(bool echo);

    static constexpr std::size_t MaxLineBytes = 16 * 1024;
    // What the stderr and file copies of a line become; empty: the line as it is.
    using LineFilter = std::function<std::string(std::string_view)>;
    static void SetLineFilter(LineFilter filter);

private:
    friend class LogListenerHandle;
    static void Write(LogLevel level, std::string_view text, const std::exception* ex);
    static void RemoveListener(std::uint64_t id);
};

class LogListenerHandle {
public:
    LogListenerHandle() = default;
    explicit LogListenerHandle(std::uint64_t id) : id_(id) {}
    LogListenerHandle(LogListenerHandle&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    LogListenerHandle& operator=(LogListenerHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    LogListenerHandle(const LogListenerHandle&) = delete;
    LogListenerHandle& operator=(const LogListenerHandle&) = delete;
    ~LogListenerHandle() { Reset(); }
    void Reset() {
        if (id_ != 0) Log::RemoveListener(id_);
        id_ = 0;
    }

private:
    std::uint64_t id_ = 0;
};

}  // namespace Engine

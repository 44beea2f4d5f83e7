#pragma once
// A report when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT): the signal, the context text last handed to SetContext
// (metadata and the last log lines, already cleaned) and a backtrace, in a
// new file "crash-<ms>-<pid>-fatal.raw" of the report folder. The handler
// does only async-signal-safe work: the folder is opened, the context copied
// and the backtrace machinery loaded beforehand; it runs on its own stack
// (a stack overflow still reports), then lets the signal end the process as
// it would have. CrashReportStore cleans the file at the next start.

#include <filesystem>
#include <string_view>

namespace Platform {

class FatalSignalReport {
public:
    static constexpr std::size_t MaxContextBytes = 32 * 1024;

    // Installs the handlers for reports in `folder` (made when missing);
    // false when the folder cannot be opened. A later call only moves the
    // reports to its folder.
    static bool Install(const std::filesystem::path& folder);
    // Matches one successful Install; the last one restores the handlers
    // that were there before.
    static void Uninstall();
    // The text a fatal report carries besides the backtrace (cut to
    // MaxContextBytes). Main thread only.
    static void SetContext(std::string_view text);
};

}  // namespace Platform

#pragma once
// The crash reports kept on the disk, in one folder of the data folder.
//
// Each report is one text file "crash-<ms since 1970, 15 digits>-<pid>-<n>.txt",
// so names sort by time. The folder keeps at most MaxReports reports (the
// oldest go first) and each report at most MaxReportBytes. A report that the
// fatal-signal handler wrote ("...-fatal.raw": it cannot clean its text
// while the process dies) is cleaned and kept as a ".txt" report by the next
// start, which also logs how many reports are kept and the newest one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class CrashReportStore {
public:
    static constexpr std::size_t MaxReports = 20;
    static constexpr std::size_t MaxReportBytes = 64 * 1024;

    explicit CrashReportStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    // Keeps a report (cut to MaxReportBytes) and drops the oldest beyond
    // MaxReports; the new file, or nothing when it could not be written.
    std::optional<std::filesystem::path> Add(std::string_view text);

    struct Kept {
        std::size_t count = 0;
        std::optional<std::filesystem::path> newest;
    };
    // Cleans the fatal-signal reports, applies the bounds and tells what is kept.
    Kept Collect();
    // Collect() and one line in the log when reports are kept.
    Kept LogKept();

    static bool IsReportName(std::string_view name);

private:
    void Prune();

    std::filesystem::path folder_;
    unsigned sequence_ = 0;
};

}  // namespace Platform

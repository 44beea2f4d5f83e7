#pragma once
// The app's crash reporter: every exception that reaches the engine's
// exception log becomes a report file in a CrashReportStore, and a fatal
// signal becomes one through FatalSignalReport. A report holds the message,
// the user metadata of its moment and the last log lines (as many as
// SetLogLinesKept says), all cleaned by ReportScrubber: the signed-in user's
// name is kept only in its own metadata entry.

#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "platform/crashreport/CrashReportStore.h"
#include "platform/crashreport/ICrashReporter.h"

namespace Platform {

class DiskCrashReporter : public ICrashReporter {
public:
    // Longest log line kept with a report.
    static constexpr std::size_t MaxLineBytes = 512;

    // With `handleFatalSignals`, the fatal-signal handler reports into the
    // same folder while this reporter lives.
    explicit DiskCrashReporter(std::filesystem::path folder, bool handleFatalSignals = true);
    ~DiskCrashReporter() override;
    DiskCrashReporter(const DiskCrashReporter&) = delete;
    DiskCrashReporter& operator=(const DiskCrashReporter&) = delete;

    void SetUserMetadata(const std::string& key, const std::string& value) override;
    void RemoveUserMetadata(const std::string& key) override;
    void SetLogLinesKept(int lines) override;

    CrashReportStore& Store() { return store_; }
    // The report text for `message` as it would be kept now.
    std::string ReportText(std::string_view heading, std::string_view message) const;

    // Starts crash reporting for the process: cleans and logs what earlier
    // runs left in `folder`, then makes a reporter for it the current one.
    static void Start(const std::filesystem::path& folder);

private:
    void OnLog(const Engine::LogEntry& entry);
    void RefreshFatalContext();
    std::string UserName() const;

    CrashReportStore store_;
    bool handlesSignals_;
    std::map<std::string, std::string> metadata_;
    std::deque<std::string> lines_;
    std::size_t linesKept_ = 50;
    Engine::LogListenerHandle listener_;
};

}  // namespace Platform

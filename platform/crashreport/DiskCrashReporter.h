#pragma once
// The app's crash reporter: every exception that reaches the engine's
// exception log becomes a report file in a CrashReportStore, and a fatal
// signal becomes one through FatalSignalReport. A report holds the message,
// the user metadata of its moment and the last log lines (as many as
// SetLogLinesKept says), all cleaned by ReportScrubber: the signed-in user's
// name is kept only in its own metadata entry.
//
// Reports are written by a thread of the reporter's own, so the frame loop
// never waits for the disk (a write ends with fsync), and they are
// rate-limited: a burst of `RateLimit::burst` reports, then one more every
// `refillSeconds`; the ones beyond are counted, and the next report kept
// says how many went. A loop of failures thus never floods the store's
// MaxReports with copies that push the earlier reports out.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "platform/crashreport/CrashReportStore.h"
#include "platform/crashreport/ICrashReporter.h"

namespace Platform {

// A burst of reports, then one more every `refillSeconds`.
struct CrashReportRateLimit {
    double burst = 5;
    double refillSeconds = 60;
    // Seconds on a steady clock; none: the process's steady clock.
    std::function<double()> clock;
};

class DiskCrashReporter : public ICrashReporter {
public:
    // Longest log line kept with a report.
    static constexpr std::size_t MaxLineBytes = 512;

    using RateLimit = CrashReportRateLimit;
    // Reports waiting for the writer at most (more are counted as dropped).
    static constexpr std::size_t MaxPending = 8;

    // With `handleFatalSignals`, the fatal-signal handler reports into the
    // same folder while this reporter lives.
    explicit DiskCrashReporter(std::filesystem::path folder, bool handleFatalSignals = true,
                               RateLimit limit = {});
    ~DiskCrashReporter() override;
    DiskCrashReporter(const DiskCrashReporter&) = delete;
    DiskCrashReporter& operator=(const DiskCrashReporter&) = delete;

    void SetUserMetadata(const std::string& key, const std::string& value) override;
    void RemoveUserMetadata(const std::string& key) override;
    void SetLogLinesKept(int lines) override;

    // Waits until every report taken so far is on the disk (or failed).
    void Flush();
    // Reports that the rate limit or a full queue kept off the disk.
    std::size_t DroppedReports() const;

    CrashReportStore& Store() { return store_; }
    // The report text for `message` as it would be kept now.
    std::string ReportText(std::string_view heading, std::string_view message) const;

    // Starts crash reporting for the process: cleans and logs what earlier
    // runs left in `folder`, then makes a reporter for it the current one.
    static void Start(const std::filesystem::path& folder);

private:
    void OnLog(const Engine::LogEntry& entry);
    void Report(std::string_view message);
    bool TakeToken();
    void WriteReports();
    void RefreshFatalContext();
    std::string UserName() const;

    CrashReportStore store_;
    RateLimit limit_;
    double tokens_ = 0;
    double lastRefill_ = 0;
    std::size_t droppedSinceLast_ = 0;

    // Shared with the writer thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> pending_;
    std::size_t dropped_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;

    bool handlesSignals_;
    std::map<std::string, std::string> metadata_;
    std::deque<std::string> lines_;
    std::size_t linesKept_ = 50;
    Engine::LogListenerHandle listener_;
};

}  // namespace Platform

#pragma once
// An in-memory crash reporter: keeps the current user metadata and, for each
// exception that reaches the engine's exception log, a report with the
// exception's message and the metadata as it stood at that moment, both
// cleaned as a kept report is (ReportScrubber). Holds at
// most MAX_REPORTS reports (the oldest are dropped first).

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "platform/crashreport/ICrashReporter.h"

namespace Platform {

struct CrashReport {
    std::string message;
    std::map<std::string, std::string> metadata;
};

class RecordingCrashReporter : public ICrashReporter {
public:
    static constexpr std::size_t MAX_REPORTS = 100;

    RecordingCrashReporter();

    void SetUserMetadata(const std::string& key, const std::string& value) override;
    void RemoveUserMetadata(const std::string& key) override;
    void SetLogLinesKept(int lines) override { logLinesKept_ = lines; }

    const std::map<std::string, std::string>& Metadata() const { return metadata_; }
    const std::deque<CrashReport>& Reports() const { return reports_; }
    int LogLinesKept() const { return logLinesKept_; }

private:
    std::map<std::string, std::string> metadata_;
    std::deque<CrashReport> reports_;
    int logLinesKept_ = 0;
    Engine::LogListenerHandle listener_;
};

}  // namespace Platform

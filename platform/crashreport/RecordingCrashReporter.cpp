/*
 * Subscribes to the engine log on construction and turns each exception-level entry into a
 * scrubbed copy of its message and of the metadata set so far, so later metadata changes leave
 * earlier reports untouched.
 */
#include "platform/crashreport/RecordingCrashReporter.h"

#include "platform/crashreport/ReportScrubber.h"

namespace Platform {

RecordingCrashReporter::RecordingCrashReporter() {
    listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& entry) {
        if (entry.level != Engine::LogLevel::Exception) return;
        // Making room before the push keeps the deque from exceeding its limit.
        if (reports_.size() >= MAX_REPORTS) reports_.pop_front();
        // Without this entry the name is empty, and Scrub then masks no name.
        auto user = metadata_.count("username") ? metadata_.at("username") : std::string();
        CrashReport report{
            ReportScrubber::Scrub(entry.exception ? entry.exception->what() : std::string(entry.text), user),
            {}};
        for (const auto& [key, value] : metadata_) {
            report.metadata[key] =
                ReportScrubber::KeepsValueOf(key) ? value : ReportScrubber::Scrub(value, user);
        }
        reports_.push_back(std::move(report));
    });
}

void RecordingCrashReporter::SetUserMetadata(const std::string& key, const std::string& value) {
    metadata_[key] = value;
}

void RecordingCrashReporter::RemoveUserMetadata(const std::string& key) {
    metadata_.erase(key);
}

}  // namespace Platform

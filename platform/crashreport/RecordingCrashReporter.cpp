#include "platform/crashreport/RecordingCrashReporter.h"

namespace Platform {

RecordingCrashReporter::RecordingCrashReporter() {
    listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& entry) {
        if (entry.level != Engine::LogLevel::Exception) return;
        if (reports_.size() >= MAX_REPORTS) reports_.pop_front();
        reports_.push_back(CrashReport{entry.exception ? entry.exception->what() : std::string(entry.text),
                                       metadata_});
    });
}

void RecordingCrashReporter::SetUserMetadata(const std::string& key, const std::string& value) {
    metadata_[key] = value;
}

void RecordingCrashReporter::RemoveUserMetadata(const std::string& key) { metadata_.erase(key); }

}  // namespace Platform

#pragma once
// JsonLinesAnalytics: the desktop's analytics. Each event is appended to a
// file as one JSON object on its own line:
//   {"time":"2026-12-26T14:22:45.120Z","name":"push_note_total","parameters":{"eventId":"Surge"}}
// Once the file reaches the size limit it becomes "<file>.1" (replacing the
// earlier one) and a new file is started, so at most about twice the limit
// stays on the disk. An event without a name is InvalidData; a file that
// cannot be opened or written is NotInitialized (the event is lost).

#include <cstdint>
#include <filesystem>

#include "platform/analytics/IAnalyticsSdk.h"

namespace Platform {

class JsonLinesAnalytics final : public IAnalyticsSdk {
public:
    static constexpr std::uintmax_t DefaultLimit = 1024 * 1024;
    static constexpr const char* FileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::filesystem::path path, std::uintmax_t limitBytes = DefaultLimit);
    // The file in the app's data folder.
    static std::filesystem::path DefaultPath();

    AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    std::uintmax_t limit;
};

}  // namespace Platform

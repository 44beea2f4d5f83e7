#pragma once
// MockApiResponse: a found (or not found) canned reply text. Writing the text
// fills its placeholders at once, so every lookup carries the values of its
// own moment:
//   #UNAME#      the user name of the last stored user record (empty without one)
//   #DEVICE_ID#  this device's id (empty without one)
//   #NOW_UTC#    the current UTC time as ISO 8601 ("2024-05-06T01:20:20.283Z"),
//                moved by an offset such as #NOW_UTC-1d# or #NOW_UTC+30m#
//                (units s, m, h, d; with several offsets the last counts; a
//                bare sign or a number out of range counts as 0)
// Placeholders sit inside JSON strings, so the values are JSON-escaped. Any
// other key stays as written; a replacement that fails (a date beyond the
// representable range) is logged and leaves its placeholder unchanged.
// Writing an absent or empty text changes nothing.

#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/MockData/IMockResponse.h"

namespace Quorvel::Common::Networking::MockData {

class MockApiResponse : public IMockResponse {
public:
    MockApiResponse() = default;

    bool MockDataFound() const override { return mockDataFound; }
    void SetMockDataFound(bool found) { mockDataFound = found; }
    std::any Response() const override { return response ? std::any(*response) : std::any(); }
    const std::optional<std::string>& ResponseText() const { return response; }
    void SetResponse(const std::optional<std::string>& text);

    // The substitution on its own, for a given moment.
    static std::string OverrideTextResponseValues(const std::string& text, Engine::DateTime nowUtc);
    static Engine::DateTime OffsetDateTime(Engine::DateTime dateTime, const std::string& offsetString);

private:
    bool mockDataFound = false;
    std::optional<std::string> response;
};

}  // namespace Quorvel::Common::Networking::MockData

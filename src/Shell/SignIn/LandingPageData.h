#pragma once
// LandingPageData: the designer's teaser of the landing page, read from the
// resource store ("Data/LandingPageData", JSON):
//
//     {"winningsHeader": "TOTAL WINNINGS", "amount": 250000000,
//      "timestampFormat": "{0} AGO", "eventsContainerText": "...",
//      "users": [{"username": "mira_t", "pictureURL": "", "winnings": 1250,
//                 "offsetSeconds": -3600, "actionTextFormat": "{0} won {1}"}]}
//
// Amounts are tokens. Each ticker entry is a winnings-feed item whose time is
// the moment of reading plus its offset (negative for the past).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"

namespace Quorvel::Shell::SignIn {

struct DummyWinningsFeedItem : Common::Networking::NWWinningsFeedItem {
    std::int32_t OffsetSeconds = 0;
    // {0} the user name, {1} the formatted amount.
    std::string ActionTextFormat = "{0}{1}";
};

struct LandingPageData {
    static constexpr const char* ASSET_KEY = "Data/LandingPageData";

    std::string WinningsHeader = "TOTAL WINNINGS";
    std::int64_t Amount = 250000000;
    // {0} the time-ago text.
    std::string TimestampFormat = "{0} AGO";
    std::vector<DummyWinningsFeedItem> Users;
    std::string EventsContainerText = "You've been invited to a special event!";

    // Reads the designer's JSON; fields it lacks keep their defaults, and
    // entries that are not objects are skipped. None when it is not JSON.
    static std::optional<LandingPageData> FromJson(const std::string& text, Engine::DateTime now);
    // The asset of the resource store; the defaults (with a warning) when it
    // is missing or unreadable.
    static LandingPageData Load(Engine::DateTime now);
};

}  // namespace Quorvel::Shell::SignIn

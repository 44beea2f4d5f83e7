#pragma once
// A leaderboard page that allows 5 attempts (every reader of MaxAttempts sees
// 5); the three-argument form sends no id.

#include "src/Shared/Networking/Requests/GetLeaderboardRequest.h"

namespace Quorvel::Common::Networking::Requests {

class GetLeaderboardRequestRetryable : public GetLeaderboardRequest {
public:
    static constexpr int MAX_ATTEMPTS = 5;

    GetLeaderboardRequestRetryable(LeaderboardType type, std::optional<std::string> id, std::int32_t offset,
                                   std::optional<std::int32_t> limit)
        : GetLeaderboardRequest(MAX_ATTEMPTS, type, std::move(id), offset, limit) {}
    GetLeaderboardRequestRetryable(LeaderboardType type, std::int32_t offset,
                                   std::optional<std::int32_t> limit)
        : GetLeaderboardRequest(MAX_ATTEMPTS, type, std::nullopt, offset, limit) {}
};

}  // namespace Quorvel::Common::Networking::Requests

#pragma once
// A page of a leaderboard: "type" and "offset" always, "id" only when it is
// neither absent nor empty, "limit" only when given. The mock data keys are
// all four as passed (an absent limit as the null key).

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetLeaderboardRequest : public GetRequest<NWLeaderboard> {
public:
    GetLeaderboardRequest(LeaderboardType type, std::optional<std::string> id, std::int32_t offset,
                          std::optional<std::int32_t> limit)
        : GetLeaderboardRequest(ApiRequestCore::DEFAULT_MAX_ATTEMPTS, type, std::move(id), offset, limit) {}

protected:
    GetLeaderboardRequest(int maxAttempts, LeaderboardType type, std::optional<std::string> id,
                          std::int32_t offset, std::optional<std::int32_t> limit)
        : GetRequest<NWLeaderboard>(maxAttempts) {
        queryParams.Set("type", QueryValue(type));
        if (id && !id->empty()) queryParams.Set("id", QueryValue(id));
        queryParams.Set("offset", QueryValue(offset));
        if (limit) queryParams.Set("limit", QueryValue(*limit));
        SetMockDataKeys(MakeMockKeys(type, id, offset, limit));
    }

    std::optional<std::string> Path() const override { return QuorvelEndpoints::LEADERBOARD; }
};

}  // namespace Quorvel::Common::Networking::Requests

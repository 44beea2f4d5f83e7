/*
 * Asks a fixed path for an NWMatchup, naming the opponent in the query rather than in a path
 * segment.
 */
#pragma once
// The head-to-head record against one opponent.

#include "src/Shared/Networking/Records/NWMatchup.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetMatchupStatsRequest : public GetRequest<NWMatchup> {
public:
    explicit GetMatchupStatsRequest(std::optional<std::string> opponentUsername) {
        // Set even when the name is absent, unlike the optional id of GetLeaderboardRequest.
        queryParams.Set("username", QueryValue(opponentUsername));
        // An absent name becomes the null key.
        SetMockDataKeys(MakeMockKeys(opponentUsername));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::MATCHUP_STATS; }
};

}  // namespace Quorvel::Common::Networking::Requests

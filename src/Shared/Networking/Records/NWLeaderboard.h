#pragma once
// One leaderboard: its kind, the top rows, and the signed-in user's own rank,
// score and, in a tournament, standing ("userData").

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Networking/Records/UserSpecialEventStatus.h"

namespace Quorvel::Common::Networking {

struct NWLeaderboard : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    LeaderboardType Type = LeaderboardType::unknown;
    Quorvel::List<NWLeaderboardUser> Top;
    std::int32_t UserRank = 0;
    std::int32_t UserScore = 0;
    std::optional<std::string> UserEliminatedBy;
    std::int32_t UserPrizeIndex = -1;  // no prize unless "userData" names one
    UserSpecialEventStatus UserStatus = UserSpecialEventStatus::Unknown;
};

}  // namespace Quorvel::Common::Networking

#pragma once
// The signed-in player's recent games ("recentGames"), read by member name.

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWRecentMatchStat.h"

namespace Quorvel::Common::Networking {

struct NWUserStats : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override { RecentGames = Quorvel::List<NWRecentMatchStat>::Empty(); }

    Quorvel::List<NWRecentMatchStat> RecentGames;
};

}  // namespace Quorvel::Common::Networking

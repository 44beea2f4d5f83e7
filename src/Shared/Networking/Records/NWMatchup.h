#pragma once
// The signed-in player's statistics against one opponent: the two players,
// statistics per game (the screens read "total"), and the recent games.

#include <optional>
#include <string>

#include "src/Shared/Dictionary.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWMatchupResult.h"
#include "src/Shared/Networking/Records/NWMatchupStats.h"

namespace Quorvel::Common::Networking {

struct NWMatchup : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Quorvel::List<std::optional<std::string>> Players;
    Quorvel::Dictionary<std::string, NWMatchupStats> Stats;
    Quorvel::List<NWMatchupResult> RecentGames;
};

}  // namespace Quorvel::Common::Networking

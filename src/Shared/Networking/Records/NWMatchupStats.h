#pragma once
// A match-up's statistics for one game (or "total"): matches, each player's
// wins, ties, and the first and last game. Read by member name inside the
// match-up; FromJson reads one by hand.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/NWMatchupStatsWins.h"

namespace Quorvel::Common::Networking {

struct NWMatchupStats : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GameType;
    std::int32_t Matches = 0;
    // Keyed by user name.
    Quorvel::Dictionary<std::string, NWMatchupStatsWins> Wins;
    std::int32_t Ties = 0;
    Engine::DateTime First = NWNulls::DATETIME;
    Engine::DateTime Last = NWNulls::DATETIME;
};
BOOST_DESCRIBE_STRUCT(NWMatchupStats, (), (GameType, Matches, Wins, Ties, First, Last))

}  // namespace Quorvel::Common::Networking

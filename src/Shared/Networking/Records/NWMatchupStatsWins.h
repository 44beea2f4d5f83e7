#pragma once
// One player's wins against the other in a match-up's statistics. Read by
// member name inside the statistics; FromJson reads one by hand.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWMatchupStatsWins : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Username;
    std::int32_t Count = 0;
    std::int64_t Winnings = 0;
    std::int32_t LongestStreak = 0;
    std::int32_t CurrentStreak = 0;
};
BOOST_DESCRIBE_STRUCT(NWMatchupStatsWins, (), (Username, Count, Winnings, LongestStreak, CurrentStreak))

}  // namespace Quorvel::Common::Networking

#include "src/Shared/Networking/Records/NWMatchupStatsWins.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWMatchupStatsWins::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Username = X::ParseString(o, "username");
    Count = X::ParseInt(o, "count");
    Winnings = X::ParseLong(o, "winnings");
    LongestStreak = X::ParseInt(o, "longestStreak");
    CurrentStreak = X::ParseInt(o, "currentStreak");
}

JsonObjectRef NWMatchupStatsWins::ToJson() const {
    throw NotImplementedException("NWMatchupStatsWins.ToJson");
}

void NWMatchupStatsWins::ResetState() {
    Username.reset();
    Count = NWNulls::INT;
    Winnings = NWNulls::LONG;
    LongestStreak = NWNulls::INT;
    CurrentStreak = NWNulls::INT;
}

}  // namespace Quorvel::Common::Networking

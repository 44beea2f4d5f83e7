#include "src/Shared/Networking/Records/NWMatchupStats.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWMatchupStats::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    GameType = X::ParseString(o, "gameType");
    Matches = X::ParseInt(o, "matches");
    InKey("wins", [&] { Wins = X::JsonObjectConverter<NWMatchupStatsWins>(o.if_contains("wins")); });
    if (Wins.IsNull()) Wins = Quorvel::Dictionary<std::string, NWMatchupStatsWins>::Empty();
    Ties = X::ParseInt(o, "ties");
    First = X::ParseDateTime(o, "first");
    Last = X::ParseDateTime(o, "last");
}

JsonObjectRef NWMatchupStats::ToJson() const {
    throw NotImplementedException("NWMatchupStats.ToJson");
}

void NWMatchupStats::ResetState() {
    GameType.reset();
    Matches = NWNulls::INT;
    Wins = Quorvel::Dictionary<std::string, NWMatchupStatsWins>::Empty();
    Ties = NWNulls::INT;
    First = NWNulls::DATETIME;
    Last = NWNulls::DATETIME;
}

}  // namespace Quorvel::Common::Networking

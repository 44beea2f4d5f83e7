#include "src/Shared/Networking/Records/NWMatchup.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWMatchup::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    InKey("players",
          [&] { Players = X::JsonArrayConverter<std::optional<std::string>>(o.if_contains("players")); });
    if (Players.IsNull()) Players = Quorvel::List<std::optional<std::string>>::Empty();
    InKey("stats", [&] { Stats = X::JsonObjectConverter<NWMatchupStats>(o.if_contains("stats")); });
    if (Stats.IsNull()) Stats = Quorvel::Dictionary<std::string, NWMatchupStats>::Empty();
    InKey("recentGames",
          [&] { RecentGames = X::JsonArrayConverter<NWMatchupResult>(o.if_contains("recentGames")); });
    if (RecentGames.IsNull()) RecentGames = Quorvel::List<NWMatchupResult>::Empty();
}

JsonObjectRef NWMatchup::ToJson() const {
    throw NotImplementedException("NWMatchup.ToJson");
}

void NWMatchup::ResetState() {
    Players = Quorvel::List<std::optional<std::string>>::Empty();
    Stats = Quorvel::Dictionary<std::string, NWMatchupStats>::Empty();
    RecentGames = Quorvel::List<NWMatchupResult>::Empty();
}

}  // namespace Quorvel::Common::Networking

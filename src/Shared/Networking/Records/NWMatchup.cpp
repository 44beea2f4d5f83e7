#include "src/Shared/Networking/Records/NWMatchup.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWMatchup::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    try {
        Players = X::JsonArrayConverter<std::optional<std::string>>(o.if_contains("players"));
    } catch (JsonReadException& e) {
        e.PrependKey("players");
        throw;
    }
    if (Players.IsNull()) Players = Quorvel::List<std::optional<std::string>>::Empty();
    try {
        Stats = X::JsonObjectConverter<NWMatchupStats>(o.if_contains("stats"));
    } catch (JsonReadException& e) {
        e.PrependKey("stats");
        throw;
    }
    if (Stats.IsNull()) Stats = Quorvel::Dictionary<std::string, NWMatchupStats>::Empty();
    try {
        RecentGames = X::JsonArrayConverter<NWMatchupResult>(o.if_contains("recentGames"));
    } catch (JsonReadException& e) {
        e.PrependKey("recentGames");
        throw;
    }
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

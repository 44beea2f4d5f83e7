/*
 * Reads the recent games from a stats reply; writing is not supported and throws.
 */
#include "src/Shared/Networking/Records/NWUserStats.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWUserStats::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    InKey("recentGames",
          [&] { RecentGames = X::JsonArrayConverter<NWRecentMatchStat>(o.if_contains("recentGames")); });
    // Swaps a null list for an empty one, the same state ResetState leaves. Data without values
    // returns earlier and does not get here.
    if (RecentGames.IsNull()) RecentGames = Quorvel::List<NWRecentMatchStat>::Empty();
}

JsonObjectRef NWUserStats::ToJson() const {
    throw NotImplementedException("NWUserStats.ToJson");
}

}  // namespace Quorvel::Common::Networking

#include "src/Shared/Networking/Records/NWMatchup.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Every collection is empty, never absent, after a read or a reset; the
// stats and recent games are converted by member name.
constexpr auto kNWMatchupFields = std::tuple{
    Wire(&NWMatchup::Players, "players", Reset(OnReset::EmptyList)),
    Wire(&NWMatchup::Stats, "stats", Reset(OnReset::EmptyList)),
    Wire(&NWMatchup::RecentGames, "recentGames",
         FieldRule{.reset = OnReset::EmptyList, .byMemberName = true}),
};

}  // namespace

void NWMatchup::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWMatchupFields);
}

JsonObjectRef NWMatchup::ToJson() const {
    throw NotImplementedException("NWMatchup.ToJson");
}

void NWMatchup::ResetState() {
    FieldTable::ResetAll(*this, kNWMatchupFields);
}

}  // namespace Quorvel::Common::Networking

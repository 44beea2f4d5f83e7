/*
 * Reads the statistics of one game, or of the total, through a field table that the reset shares.
 * Writing them throws.
 */
#include "src/Shared/Networking/Records/NWMatchupStats.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Wins is a dictionary, yet takes the EmptyList rule: a reset leaves it empty rather than null, so
// a lookup by user name finds no entry instead of no collection.
constexpr auto kNWMatchupStatsFields = std::tuple{
    Wire(&NWMatchupStats::GameType, "gameType"),
    Wire(&NWMatchupStats::Matches, "matches"),
    Wire(&NWMatchupStats::Wins, "wins", Reset(OnReset::EmptyList)),
    Wire(&NWMatchupStats::Ties, "ties"),
    Wire(&NWMatchupStats::First, "first"),
    Wire(&NWMatchupStats::Last, "last"),
};

}  // namespace

// An input without values changes nothing, the earlier counts included.
void NWMatchupStats::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWMatchupStatsFields);
}

JsonObjectRef NWMatchupStats::ToJson() const {
    throw NotImplementedException("NWMatchupStats.ToJson");
}

void NWMatchupStats::ResetState() {
    FieldTable::ResetAll(*this, kNWMatchupStatsFields);
}

}  // namespace Quorvel::Common::Networking

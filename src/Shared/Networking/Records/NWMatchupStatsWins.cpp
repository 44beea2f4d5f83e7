/*
 * Reads and resets one player's side of the match-up statistics by passing the same field table to
 * both operations. The record is never written; ToJson throws.
 */
#include "src/Shared/Networking/Records/NWMatchupStatsWins.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// No entry names a rule of its own, so each field gets the default read and reset. A counter that
// must survive a reset would need OnReset::Keep here.
constexpr auto kNWMatchupStatsWinsFields = std::tuple{
    Wire(&NWMatchupStatsWins::Username, "username"),
    Wire(&NWMatchupStatsWins::Count, "count"),
    Wire(&NWMatchupStatsWins::Winnings, "winnings"),
    Wire(&NWMatchupStatsWins::LongestStreak, "longestStreak"),
    Wire(&NWMatchupStatsWins::CurrentStreak, "currentStreak"),
};

}  // namespace

// Returns before the table is used when there are no values, leaving the old figures in place.
void NWMatchupStatsWins::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWMatchupStatsWinsFields);
}

JsonObjectRef NWMatchupStatsWins::ToJson() const {
    throw NotImplementedException("NWMatchupStatsWins.ToJson");
}

void NWMatchupStatsWins::ResetState() {
    FieldTable::ResetAll(*this, kNWMatchupStatsWinsFields);
}

}  // namespace Quorvel::Common::Networking

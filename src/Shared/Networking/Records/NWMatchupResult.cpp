/*
 * Reads and resets one finished game through a single field table, which holds the keys, the enum
 * rules and the reset rules together. Its rules for unknown texts apply to a game read through
 * FromJson; the match-up converts its recent games by member name instead.
 */
#include "src/Shared/Networking/Records/NWMatchupResult.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The scores and end statuses are kept by ResetState; an end status the
// client does not know reads as unknown.
constexpr auto kNWMatchupResultFields = std::tuple{
    Wire(&NWMatchupResult::GameId, "gameId"),
    Wire(&NWMatchupResult::GameStyle, "gameStyle", IgnoreCase),
    Wire(&NWMatchupResult::GameType, "gameType"),
    Wire(&NWMatchupResult::Level, "level"),
    Wire(&NWMatchupResult::EndedTs, "endedTs"),
    Wire(&NWMatchupResult::Winner, "winner"),
    Wire(&NWMatchupResult::Tie, "tie"),
    Wire(&NWMatchupResult::Scores, "scores", Reset(OnReset::Keep)),
    Wire(&NWMatchupResult::EndStatuses, "endStatuses",
         UnknownIs(GameEndStatus::unknown, Reset(OnReset::Keep))),
};

}  // namespace

// Without values the record keeps the game it held before.
void NWMatchupResult::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWMatchupResultFields);
}

JsonObjectRef NWMatchupResult::ToJson() const {
    throw NotImplementedException("NWMatchupResult.ToJson");
}

// Scores and EndStatuses keep their entries while the other fields are reset, so a reset record is
// not the same as a new one.
void NWMatchupResult::ResetState() {
    FieldTable::ResetAll(*this, kNWMatchupResultFields);
}

}  // namespace Quorvel::Common::Networking

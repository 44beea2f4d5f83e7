/*
 * Maps the player, opponent and config sections of the layout onto one flat record. Each table
 * pairs members with keys, and kSections runs both reading and resetting over the three tables.
 * Writing is not supported and throws.
 */
#include "src/Games/Ombrith/Records/OmbrithData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::Ombrith {

using namespace ::Quorvel::Common::Networking;

namespace {

// One table per section of the flat layout; lists are emptied by a reset. The deflection
// is read afresh only when the section carries one.
constexpr auto kPlayerFields = std::tuple{
    Wire(&OmbrithData::PrevPlayerValue, "prev_played_value"),
    Wire(&OmbrithData::CurrentPlayerValue, "current_played_value"),
    Wire(&OmbrithData::IsPlayerAttacker, "is_attacker"),
};
// Only the opponent's previous choice is read; this table has no key for a current one.
constexpr auto kOpponentFields = std::tuple{
    Wire(&OmbrithData::OpponentPlayedValue, "prev_played_value"),
    Wire(&OmbrithData::IsOpponentAttacker, "is_attacker"),
};
constexpr auto kConfigFields = std::tuple{
    Wire(&OmbrithData::RoundTie, "round_tie"),
    Wire(&OmbrithData::RoundWinner, "round_winner"),
    Wire(&OmbrithData::RoundPrizeValue, "prize"),
    Wire(&OmbrithData::RoundDroppedLane, "dropped_lane"),
    Wire(&OmbrithData::RoundWinningLane, "winning_lane"),
    Wire(&OmbrithData::Lanes, "lanes", Reset(OnReset::Cleared)),
    Wire(&OmbrithData::DeflectionData, "deflection_data", Fresh),
};

// The first two tables share the keys prev_played_value and is_attacker, so position here decides
// whose members they fill; swapping them would exchange the sides.
constexpr GameSections kSections{kPlayerFields, kOpponentFields, kConfigFields};

}  // namespace

void OmbrithData::FromJson(const boost::json::value* jsonData) {
    kSections.Read(*this, jsonData);
}

JsonObjectRef OmbrithData::ToJson() const {
    throw NotImplementedException("OmbrithData.ToJson");
}

void OmbrithData::ResetState() {
    kSections.Reset(*this);
}

}  // namespace Quorvel::Games::Ombrith

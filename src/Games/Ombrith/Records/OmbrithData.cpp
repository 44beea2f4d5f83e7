#include "src/Games/Ombrith/Records/OmbrithData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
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

}  // namespace

void OmbrithData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    FieldTable::ReadSection(*this, o, "player_info", kPlayerFields);
    FieldTable::ReadSection(*this, o, "opponent_info", kOpponentFields);
    FieldTable::ReadSection(*this, o, "game_config", kConfigFields);
}

JsonObjectRef OmbrithData::ToJson() const {
    throw NotImplementedException("OmbrithData.ToJson");
}

void OmbrithData::ResetState() {
    FieldTable::ResetAll(*this, kPlayerFields);
    FieldTable::ResetAll(*this, kOpponentFields);
    FieldTable::ResetAll(*this, kConfigFields);
}

}  // namespace Quorvel::Games::Ombrith

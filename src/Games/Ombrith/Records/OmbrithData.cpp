#include "src/Games/Ombrith/Records/OmbrithData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/FlatLayoutReader.h"

namespace Quorvel::Games::Ombrith {

using namespace ::Quorvel::Common::Networking;

void OmbrithData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    if (const auto* player = o.if_contains("player_info"); X::HasValues(player)) {
        const auto& p = X::AsObject(player);
        PrevPlayerValue = X::ParseInt(p, "prev_played_value");
        CurrentPlayerValue = X::ParseInt(p, "current_played_value");
        IsPlayerAttacker = X::ParseBool(p, "is_attacker");
    }
    if (const auto* opponent = o.if_contains("opponent_info"); X::HasValues(opponent)) {
        const auto& p = X::AsObject(opponent);
        OpponentPlayedValue = X::ParseInt(p, "prev_played_value");
        IsOpponentAttacker = X::ParseBool(p, "is_attacker");
    }
    const auto* config = o.if_contains("game_config");
    if (!X::HasValues(config)) return;
    const auto& c = X::AsObject(config);
    RoundTie = X::ParseBool(c, "round_tie");
    RoundWinner = X::ParseBool(c, "round_winner");
    RoundPrizeValue = X::ParseLong(c, "prize");
    RoundDroppedLane = X::ParseInt(c, "dropped_lane");
    RoundWinningLane = X::ParseInt(c, "winning_lane");
    Lanes = FlatLayoutReader::IntArray<std::int64_t>(c, "lanes");
    if (const auto* deflection = c.if_contains("deflection_data"); X::HasValues(deflection)) {
        DeflectionData.ResetState();
        X::ReadRecord(c, "deflection_data", DeflectionData);
    }
}

JsonObjectRef OmbrithData::ToJson() const {
    throw NotImplementedException("OmbrithData.ToJson");
}

void OmbrithData::ResetState() {
    PrevPlayerValue = NWNulls::INT;
    CurrentPlayerValue = NWNulls::INT;
    IsPlayerAttacker = NWNulls::BOOL;
    OpponentPlayedValue = NWNulls::INT;
    IsOpponentAttacker = NWNulls::BOOL;
    RoundTie = NWNulls::BOOL;
    RoundWinner = NWNulls::BOOL;
    RoundPrizeValue = NWNulls::LONG;
    RoundDroppedLane = NWNulls::INT;
    RoundWinningLane = NWNulls::INT;
    FlatLayoutReader::Empty(Lanes);
    DeflectionData.ResetState();
}

}  // namespace Quorvel::Games::Ombrith

#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/FlatLayoutReader.h"

namespace Quorvel::Games::MagnetGame {

using namespace ::Quorvel::Common::Networking;

void MagnetSpecificData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    if (const auto* player = o.if_contains("player_info"); X::HasValues(player)) {
        const auto& p = X::AsObject(player);
        PrevPlayerButton = X::ParseInt(p, "prev_played_button");
        CurrentPlayerButton = X::ParseInt(p, "current_played_button");
        PlayerAvailableButtons = FlatLayoutReader::IntArray(p, "available_buttons");
    }
    if (const auto* opponent = o.if_contains("opponent_info"); X::HasValues(opponent)) {
        const auto& p = X::AsObject(opponent);
        OpponentPlayedButton = X::ParseInt(p, "prev_played_button");
        OpponentAvailableButtons = FlatLayoutReader::IntArray(p, "available_buttons");
    }
    const auto* config = o.if_contains("game_config");
    if (!X::HasValues(config)) return;
    const auto& c = X::AsObject(config);
    RoundTie = X::ParseBool(c, "round_tie");
    RoundWinner = X::ParseBool(c, "round_winner");
    Prize = X::ParseLong(c, "prize");
}

JsonObjectRef MagnetSpecificData::ToJson() const {
    throw NotImplementedException("MagnetSpecificData.ToJson");
}

void MagnetSpecificData::ResetState() {
    PrevPlayerButton = NWNulls::INT;
    CurrentPlayerButton = NWNulls::INT;
    FlatLayoutReader::Empty(PlayerAvailableButtons);
    OpponentPlayedButton = NWNulls::INT;
    FlatLayoutReader::Empty(OpponentAvailableButtons);
    RoundTie = NWNulls::BOOL;
    RoundWinner = NWNulls::BOOL;
    Prize = NWNulls::LONG;
}

}  // namespace Quorvel::Games::MagnetGame

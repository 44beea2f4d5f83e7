#include "src/Games/Drellion/Records/AsteroidSpecificData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/FlatLayoutReader.h"

namespace Quorvel::Games::AsteroidGame {

using namespace ::Quorvel::Common::Networking;

void AsteroidSpecificData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    if (const auto* player = o.if_contains("player_info"); X::HasValues(player)) {
        const auto& p = X::AsObject(player);
        PlayerFuel = X::ParseInt(p, "fuel");
        PrevPlayerButton = X::ParseInt(p, "prev_played_button");
        CurrentPlayerButton = X::ParseInt(p, "current_played_button");
        PlayerAvailableButtons = FlatLayoutReader::IntArray(p, "available_buttons");
    }
    if (const auto* opponent = o.if_contains("opponent_info"); X::HasValues(opponent)) {
        const auto& p = X::AsObject(opponent);
        OpponentFuel = X::ParseInt(p, "fuel");
        OpponentPlayedButton = X::ParseInt(p, "prev_played_button");
        OpponentAvailableButtons = FlatLayoutReader::IntArray(p, "available_buttons");
    }
    const auto* config = o.if_contains("game_config");
    if (!X::HasValues(config)) return;
    const auto& c = X::AsObject(config);
    FlatLayoutReader::AppendEntries(c, "next_asteroids", NextAsteroids);
    TravelDistance = X::ParseInt(c, "travel_distance");
    AutoProgression = X::ParseInt(c, "auto_progression");
}

JsonObjectRef AsteroidSpecificData::ToJson() const {
    throw NotImplementedException("AsteroidSpecificData.ToJson");
}

void AsteroidSpecificData::ResetState() {
    PlayerFuel = NWNulls::INT;
    PrevPlayerButton = NWNulls::INT;
    CurrentPlayerButton = NWNulls::INT;
    FlatLayoutReader::Empty(PlayerAvailableButtons);
    OpponentFuel = NWNulls::INT;
    OpponentPlayedButton = NWNulls::INT;
    FlatLayoutReader::Empty(OpponentAvailableButtons);
    FlatLayoutReader::Empty(NextAsteroids);
    TravelDistance = NWNulls::INT;
    AutoProgression = NWNulls::INT;
}

}  // namespace Quorvel::Games::AsteroidGame

#pragma once
// The asteroid game's flat data layout (snake_case sections "player_info",
// "opponent_info" and "game_config"), read by hand. It also names the game
// as the tag argument of the game records.
//
// A section is read only when it has values, and then every field of it is
// written (an absent key gives its sentinel); reset the record before reading.

#include <cstdint>

#include "src/Games/Drellion/Records/NWAsteroidData.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::AsteroidGame {

struct AsteroidSpecificData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t PlayerFuel = 0;
    std::int32_t PrevPlayerButton = 0;
    std::int32_t CurrentPlayerButton = 0;
    Quorvel::List<std::int32_t> PlayerAvailableButtons;
    std::int32_t OpponentFuel = 0;
    std::int32_t OpponentPlayedButton = 0;
    Quorvel::List<std::int32_t> OpponentAvailableButtons;
    Quorvel::List<NWAsteroidData> NextAsteroids;
    std::int32_t TravelDistance = 0;
    std::int32_t AutoProgression = 0;
};

}  // namespace Quorvel::Games::AsteroidGame

#pragma once
// The magnet game's flat data layout, read by hand; also the game's tag
// argument of the game records. Reset the record before reading.

#include <cstdint>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::MagnetGame {

struct MagnetSpecificData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t PrevPlayerButton = 0;
    std::int32_t CurrentPlayerButton = 0;
    Quorvel::List<std::int32_t> PlayerAvailableButtons;
    std::int32_t OpponentPlayedButton = 0;
    Quorvel::List<std::int32_t> OpponentAvailableButtons;
    bool RoundTie = false;
    bool RoundWinner = false;
    std::int64_t Prize = 0;
};

}  // namespace Quorvel::Games::MagnetGame

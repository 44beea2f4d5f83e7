#pragma once
// The mining game's flat data layout, read by hand; also the game's tag
// argument of the game records. Reset the record before reading.

#include <cstdint>

#include "src/Games/Ombrith/Records/NWDeflectionData.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::Ombrith {

struct OmbrithData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t PrevPlayerValue = 0;
    std::int32_t CurrentPlayerValue = 0;
    bool IsPlayerAttacker = false;
    std::int32_t OpponentPlayedValue = 0;
    bool IsOpponentAttacker = false;
    bool RoundTie = false;
    bool RoundWinner = false;
    std::int64_t RoundPrizeValue = 0;
    std::int32_t RoundDroppedLane = 0;
    std::int32_t RoundWinningLane = 0;
    Quorvel::List<std::int64_t> Lanes;
    NWDeflectionData DeflectionData;
};

}  // namespace Quorvel::Games::Ombrith

#pragma once
// The status block of a match: timers, round number, winning score and the
// end-of-game flags. It is only read as part of a game record's "data"
// (by member name), so its own FromJson and ToJson are not implemented.
//
// A status block converted from "data" starts from zero values (no timers,
// false flags); ResetState gives the -1 sentinels. IsLive survives a reset.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct GameStatus : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t PossibleTimer = 0;
    std::optional<std::int32_t> MainTimer;
    std::optional<std::int32_t> AlertTimer;
    std::int32_t RoundNumber = 0;
    std::int32_t WinningScore = 0;
    std::int32_t InstructionTimer = 0;
    bool IsGameOver = false;
    bool IsWinner = false;
    bool IsTie = false;
    bool IsLive = false;
    // The name of a GameEndStatus member, such as "playerWonOnScore".
    std::optional<std::string> WinStatus;
};
BOOST_DESCRIBE_STRUCT(GameStatus, (),
                      (PossibleTimer, MainTimer, AlertTimer, RoundNumber, WinningScore, InstructionTimer,
                       IsGameOver, IsWinner, IsTie, IsLive, WinStatus))

}  // namespace Quorvel::Common::Networking

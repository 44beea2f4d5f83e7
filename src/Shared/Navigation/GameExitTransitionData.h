/*
 * Plain data about a match that has been left; the navigator passes it to the game summary screen
 * when GameStatus says the match is over and the session was not a watchable one.
 */
#pragma once
// The result of a match that the game hands back to the shell.

#include <cstdint>
#include <string>

#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/Records/EndGameStatus.h"
#include "src/Shared/Networking/Records/GameStatus.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Games::Common {

class GameExitTransitionData : public Quorvel::Common::Navigator::StateTransitionData {
public:
    std::string GameId;
    // The qualified type name is needed because the member takes the same name inside the class.
    Quorvel::Common::Networking::GameStatus GameStatus{};
    int Level = 0;
    std::int64_t LevelValue = 0;
    std::string PlayStatus;
    std::string OpponentName;
    std::string PlayerName;
    bool IsBotOpponent = false;
    Games::Common::EndGameStatus EndGameStatus = Games::Common::EndGameStatus::Unknown;
    Quorvel::Common::Networking::UserPlaySessionType PlaySessionType =
        Quorvel::Common::Networking::UserPlaySessionType::unknown;
    std::string SpecialEventId;
};

}  // namespace Quorvel::Games::Common

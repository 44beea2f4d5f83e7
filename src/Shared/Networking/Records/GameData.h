#pragma once
// The "data" tree of a live game record: the two sides, the previous and the
// current round, and the status block. Read by member name as a whole.

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <memory>
#include <string_view>

#include "src/Shared/Networking/Records/GameStatus.h"
#include "src/Shared/Networking/Records/PlayerData.h"
#include "src/Shared/Networking/Records/RoundData.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"

namespace Quorvel::Common::Networking {

template <GameStateRecord TGameState, InteractionRecord TInteraction, PlayerStateRecord TPlayerState,
          RoundResultRecord TRoundResult>
struct GameData {
    using Side = PlayerData<TInteraction, TPlayerState>;
    using Round = RoundData<TGameState, TRoundResult>;

    // No sides and no rounds, and the status block at its sentinels.
    void ResetState() {
        Player.reset();
        Opponent.reset();
        PreviousRoundData.reset();
        CurrentRoundData.reset();
        GameStatus.ResetState();
    }

    bool ReadMemberOverride(std::string_view key, const boost::json::value& v) {
        if (EqualsIgnoreCase(key, "Player")) {
            Player = SharedRecordConvert::ToShared<Side>(v);
        } else if (EqualsIgnoreCase(key, "Opponent")) {
            Opponent = SharedRecordConvert::ToShared<Side>(v);
        } else if (EqualsIgnoreCase(key, "PreviousRoundData")) {
            PreviousRoundData = SharedRecordConvert::ToShared<Round>(v);
        } else if (EqualsIgnoreCase(key, "CurrentRoundData")) {
            CurrentRoundData = SharedRecordConvert::ToShared<Round>(v);
        } else {
            return false;
        }
        return true;
    }

    std::shared_ptr<Side> Player;
    std::shared_ptr<Side> Opponent;
    std::shared_ptr<Round> PreviousRoundData;
    std::shared_ptr<Round> CurrentRoundData;
    Networking::GameStatus GameStatus;

    BOOST_DESCRIBE_CLASS(GameData, (), (GameStatus), (), ())
};

}  // namespace Quorvel::Common::Networking

#pragma once
// The "data" tree of a replay record: the two users' briefs and the two sides
// (player first), every round of the match in order, and the status of the
// match as a whole. Read by member name as a whole; the briefs are bound by
// their member names (Account included), not by their own reader.

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <memory>
#include <string_view>

#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/GameStatus.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Records/RoundData.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"
#include "src/Shared/Networking/Records/WatchablePlayerData.h"

namespace Quorvel::Common::Networking {

template <GameStateRecord TGameState, InteractionRecord TInteraction, PlayerStateRecord TPlayerState,
          RoundResultRecord TRoundResult>
struct WatchableGameData {
    using Side = WatchablePlayerData<TInteraction, TPlayerState>;
    using Round = Networking::RoundData<TGameState, TRoundResult>;

    void ResetState() {
        Users = nullptr;
        Players = nullptr;
        RoundData = nullptr;
        GameStatus.ResetState();
    }

    bool ReadMemberOverride(std::string_view key, const boost::json::value& v) {
        if (EqualsIgnoreCase(key, "Players")) {
            Players = SharedRecordConvert::ToSharedList<Side>(v);
        } else if (EqualsIgnoreCase(key, "RoundData")) {
            RoundData = SharedRecordConvert::ToSharedList<Round>(v);
        } else {
            return false;
        }
        return true;
    }

    Quorvel::List<NWPublicUserBrief> Users;
    Quorvel::List<std::shared_ptr<Side>> Players;
    Quorvel::List<std::shared_ptr<Round>> RoundData;
    Networking::GameStatus GameStatus;

    BOOST_DESCRIBE_CLASS(WatchableGameData, (), (Users, GameStatus), (), ())
};

}  // namespace Quorvel::Common::Networking

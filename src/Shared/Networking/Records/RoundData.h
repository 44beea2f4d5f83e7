#pragma once
// One round of a match: the state both players share, the result (absent for
// the round still open) and the round's number.

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/Shared/Networking/Records/IGameState.h"
#include "src/Shared/Networking/Records/IRoundResult.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"

namespace Quorvel::Common::Networking {

template <GameStateRecord TGameState, RoundResultRecord TRoundResult>
struct RoundData {
    std::shared_ptr<TGameState> GameState;
    std::shared_ptr<TRoundResult> RoundResult;
    std::int32_t RoundNumber = 0;

    bool ReadMemberOverride(std::string_view key, const boost::json::value& v) {
        if (EqualsIgnoreCase(key, "GameState")) {
            GameState = SharedRecordConvert::ToShared<TGameState>(v);
            return true;
        }
        if (EqualsIgnoreCase(key, "RoundResult")) {
            RoundResult = SharedRecordConvert::ToShared<TRoundResult>(v);
            return true;
        }
        return false;
    }

    BOOST_DESCRIBE_CLASS(RoundData, (), (RoundNumber), (), ())
};

}  // namespace Quorvel::Common::Networking

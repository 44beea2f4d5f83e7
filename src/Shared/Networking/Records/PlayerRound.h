#pragma once
// One player's part of one round: the score, the move (absent while the
// player has not moved) and the player's state.

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/Shared/Networking/Records/IInteraction.h"
#include "src/Shared/Networking/Records/IPlayerState.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"

namespace Quorvel::Common::Networking {

template <InteractionRecord TInteraction, PlayerStateRecord TPlayerState>
struct PlayerRound {
    std::int32_t Score = 0;
    std::shared_ptr<TInteraction> Interaction;
    std::shared_ptr<TPlayerState> PlayerState;

    // Member-name reading of the two object members.
    bool ReadMemberOverride(std::string_view key, const boost::json::value& v) {
        if (EqualsIgnoreCase(key, "Interaction")) {
            Interaction = SharedRecordConvert::ToShared<TInteraction>(v);
            return true;
        }
        if (EqualsIgnoreCase(key, "PlayerState")) {
            PlayerState = SharedRecordConvert::ToShared<TPlayerState>(v);
            return true;
        }
        return false;
    }

    BOOST_DESCRIBE_CLASS(PlayerRound, (), (Score), (), ())
};

}  // namespace Quorvel::Common::Networking

/*
 * Holds one player's standing in a match and exposes it through IPlayerData, which does not depend
 * on the mini-game's types. Reading by member name takes two routes: the plain members are
 * described to Boost.Describe, while the two rounds go through ReadMemberOverride, which builds
 * shared objects from their JSON.
 */
#pragma once
// One side of a live match: its standing and its part of the current and the
// previous round (either may be absent).

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/IPlayerData.h"
#include "src/Shared/Networking/Records/PlayerRound.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"

namespace Quorvel::Common::Networking {

template <InteractionRecord TInteraction, PlayerStateRecord TPlayerState>
struct PlayerData : IPlayerData {
    using Round = PlayerRound<TInteraction, TPlayerState>;

    Engine::DateTime GetTimeStamp() const override { return TimeStamp; }
    void SetTimeStamp(Engine::DateTime value) override { TimeStamp = value; }
    std::int32_t GetScore() const override { return Score; }
    void SetScore(std::int32_t value) override { Score = value; }
    bool GetRequiresAction() const override { return RequiresAction; }
    void SetRequiresAction(bool value) override { RequiresAction = value; }
    bool GetPlayerHasLoadedGame() const override { return PlayerHasLoadedGame; }
    void SetPlayerHasLoadedGame(bool value) override { PlayerHasLoadedGame = value; }

    // Returns true when it has taken the key and false when the key is not one of the two rounds.
    // Case is ignored, so "currentRoundData" and "CurrentRoundData" fill the same member.
    bool ReadMemberOverride(std::string_view key, const boost::json::value& v) {
        if (EqualsIgnoreCase(key, "CurrentRoundData")) {
            CurrentRoundData = SharedRecordConvert::ToShared<Round>(v);
            return true;
        }
        if (EqualsIgnoreCase(key, "PreviousRoundData")) {
            PreviousRoundData = SharedRecordConvert::ToShared<Round>(v);
            return true;
        }
        return false;
    }

    Engine::DateTime TimeStamp = NWNulls::DATETIME;
    std::int32_t Score = 0;
    bool RequiresAction = false;
    bool PlayerHasLoadedGame = false;
    // Copying a PlayerData copies the pointer, so both copies then share one round object.
    std::shared_ptr<Round> CurrentRoundData;
    std::shared_ptr<Round> PreviousRoundData;

    // The rounds are left out because ReadMemberOverride handles them; a new plain member must be
    // listed here to be described.
    BOOST_DESCRIBE_CLASS(PlayerData, (), (TimeStamp, Score, RequiresAction, PlayerHasLoadedGame), (), ())
};

}  // namespace Quorvel::Common::Networking

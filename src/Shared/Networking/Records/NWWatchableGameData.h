#pragma once
// One finished match as the server sends it for a replay: the header and
// every round, with each side's part of each round and the two users'
// briefs. Generic over the mini-game's records, like the live record.
//
// The header is read by hand; "data" is read by member name and replaces
// Data as a whole. ActiveGameData::GetRoundData turns one round into a live
// record; this record itself is never shown or written.

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/GameTag.h"
#include "src/Shared/Networking/Records/IWatchableGameData.h"
#include "src/Shared/Networking/Records/SharedRecordConvert.h"
#include "src/Shared/Networking/Records/WatchableGameData.h"

namespace Quorvel::Common::Networking {

template <GameTagRecord T, GameStateRecord TGameState, InteractionRecord TInteraction,
          PlayerStateRecord TPlayerState, RoundResultRecord TRoundResult>
struct NWWatchableGameData : INetworkObject, IWatchableGameData {
    using DataTree = WatchableGameData<TGameState, TInteraction, TPlayerState, TRoundResult>;

    void FromJson(const boost::json::value* jsonData) override {
        using X = INetworkObjectExtension;
        if (!X::HasValues(jsonData)) return;
        const boost::json::object& o = X::AsObject(jsonData);
        Id = X::ParseString(o, "id");
        type = X::ParseString(o, "type");
        Version = X::ParseString(o, "version");
        Status = X::ParseString(o, "status");
        Timestamp = X::ParseDateTime(o, "timestamp");
        Level = X::ParseInt(o, "level");
        LevelValue = X::ParseLong(o, "levelValue");
        IsBot = X::ParseBool(o, "isBot");
        BotPlayDisabled = X::ParseBool(o, "botPlayDisabled");
        IsFollowingPlayer = X::ParseBool(o, "isFollowingPlayer");
        const boost::json::value* data = o.if_contains("data");
        if (X::HasValues(data)) {
            DataTree tree{};
            InKey("data", [&] { JsonConvert::FillByMemberName(tree, *data); });
            Data = std::move(tree);
        }
    }

    JsonObjectRef ToJson() const override { throw NotImplementedException("NWWatchableGameData.ToJson"); }

    // The header at its sentinels (BotPlayDisabled kept), and no users, sides or rounds.
    void ResetState() override {
        Id = NWNulls::STRING;
        type = NWNulls::STRING;
        Version = NWNulls::STRING;
        Status = NWNulls::STRING;
        Timestamp = NWNulls::DATETIME;
        Level = NWNulls::INT;
        LevelValue = NWNulls::LONG;
        IsBot = NWNulls::BOOL;
        IsFollowingPlayer = NWNulls::BOOL;
        Data.ResetState();
    }

    const Networking::GameStatus& GameStatus() const { return Data.GameStatus; }
    // Index 0 of the sides and users is the player whose view the replay shows.
    std::shared_ptr<IPlayerData> Player() const {
        return SharedRecordConvert::At(Data.Players, 0, "Players");
    }
    std::shared_ptr<IPlayerData> Opponent() const {
        return SharedRecordConvert::At(Data.Players, 1, "Players");
    }
    NWPublicUserBrief PlayerUser() const override { return UserAt(0); }
    NWPublicUserBrief OpponentUser() const override { return UserAt(1); }
    bool GetIsFollowingPlayer() const override { return IsFollowingPlayer; }
    std::int32_t RoundsAvailable() const override {
        return static_cast<std::int32_t>(Data.RoundData.Count());
    }

    std::optional<std::string> Id;
    std::optional<std::string> type;
    std::optional<std::string> Version;
    std::optional<std::string> Status;
    Engine::DateTime Timestamp = NWNulls::DATETIME;
    std::int32_t Level = 0;
    std::int64_t LevelValue = 0;
    bool IsBot = false;
    bool BotPlayDisabled = false;
    // True when the replay is shown as the first player's own view.
    bool IsFollowingPlayer = false;
    DataTree Data;

private:
    NWPublicUserBrief UserAt(std::size_t index) const {
        if (index >= Data.Users.Count()) {
            throw std::out_of_range("Users: the replay record has no user " + std::to_string(index));
        }
        return Data.Users[index];
    }
};

}  // namespace Quorvel::Common::Networking

#pragma once
// One live match as the server sends it, generic over the mini-game's own
// records (the tag T names the game; no member has its type).
//
// The header is read by hand with the field readers; the whole "data" tree is
// read by member name (keys matched ignoring case, unknown keys skipped,
// absent members at their zero values) and replaces Data as a whole. A
// missing or empty "data" leaves Data as it was. The record is never written.
//
// A value record: copies share the sides, rounds and game objects.

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/GameData.h"
#include "src/Shared/Networking/Records/GameTag.h"
#include "src/Shared/Networking/Records/IGameData.h"

namespace Quorvel::Common::Networking {

template <GameTagRecord T, GameStateRecord TGameState, InteractionRecord TInteraction,
          PlayerStateRecord TPlayerState, RoundResultRecord TRoundResult>
struct NWGameData : INetworkObject, IGameData {
    using DataTree = GameData<TGameState, TInteraction, TPlayerState, TRoundResult>;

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
        const boost::json::value* data = o.if_contains("data");
        if (X::HasValues(data)) {
            DataTree tree{};
            InKey("data", [&] { JsonConvert::FillByMemberName(tree, *data); });
            Data = std::move(tree);
        }
    }

    JsonObjectRef ToJson() const override { throw NotImplementedException("NWGameData.ToJson"); }

    // Every header field at its sentinel except BotPlayDisabled, which is kept.
    void ResetState() override {
        Id = NWNulls::STRING;
        type = NWNulls::STRING;
        Version = NWNulls::STRING;
        Status = NWNulls::STRING;
        Timestamp = NWNulls::DATETIME;
        Level = NWNulls::INT;
        LevelValue = NWNulls::LONG;
        IsBot = NWNulls::BOOL;
        Data.ResetState();
    }

    Networking::GameStatus GetGameStatus() const override { return Data.GameStatus; }
    std::optional<std::string> GetType() const override { return type; }
    std::optional<std::string> GetId() const override { return Id; }
    std::optional<std::string> GetVersion() const override { return Version; }
    std::optional<std::string> GetStatus() const override { return Status; }
    Engine::DateTime GetTimestamp() const override { return Timestamp; }
    std::int32_t GetLevel() const override { return Level; }
    std::int64_t GetLevelValue() const override { return LevelValue; }
    bool GetIsBot() const override { return IsBot; }
    std::shared_ptr<IPlayerData> GetPlayer() const override { return Data.Player; }
    std::shared_ptr<IPlayerData> GetOpponent() const override { return Data.Opponent; }

    std::optional<std::string> Id;
    std::optional<std::string> type;
    std::optional<std::string> Version;
    std::optional<std::string> Status;
    Engine::DateTime Timestamp = NWNulls::DATETIME;
    std::int32_t Level = 0;
    std::int64_t LevelValue = 0;
    bool IsBot = false;
    bool BotPlayDisabled = false;
    DataTree Data;
};

}  // namespace Quorvel::Common::Networking

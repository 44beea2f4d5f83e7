#pragma once
// The untyped, read-only view of a live game record, whatever the game. The
// record keeps these as plain members of the same names, so the accessors
// carry a Get prefix.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/Records/GameStatus.h"
#include "src/Shared/Networking/Records/IPlayerData.h"

namespace Quorvel::Common::Networking {

class IGameData {
public:
    virtual ~IGameData() = default;
    virtual Networking::GameStatus GetGameStatus() const = 0;
    // The game's GameTypes name, such as "MagnetGame".
    virtual std::optional<std::string> GetType() const = 0;
    virtual std::optional<std::string> GetId() const = 0;
    virtual std::optional<std::string> GetVersion() const = 0;
    virtual std::optional<std::string> GetStatus() const = 0;
    virtual Engine::DateTime GetTimestamp() const = 0;
    virtual std::int32_t GetLevel() const = 0;
    virtual std::int64_t GetLevelValue() const = 0;
    virtual bool GetIsBot() const = 0;
    // The signed-in user's side, and the other side; either may be absent.
    virtual std::shared_ptr<IPlayerData> GetPlayer() const = 0;
    virtual std::shared_ptr<IPlayerData> GetOpponent() const = 0;

protected:
    IGameData() = default;
    IGameData(const IGameData&) = default;
    IGameData& operator=(const IGameData&) = default;
};

}  // namespace Quorvel::Common::Networking

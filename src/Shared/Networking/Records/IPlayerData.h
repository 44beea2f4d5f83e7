#pragma once
// One side's standing in a match, whatever the game. The records that
// implement it keep these as plain members of the same names, so the
// accessors carry a Get/Set prefix.

#include <cstdint>

#include "engine/core/DateTime.h"

namespace Quorvel::Common::Networking {

class IPlayerData {
public:
    virtual ~IPlayerData() = default;
    virtual Engine::DateTime GetTimeStamp() const = 0;
    virtual void SetTimeStamp(Engine::DateTime value) = 0;
    virtual std::int32_t GetScore() const = 0;
    virtual void SetScore(std::int32_t value) = 0;
    // True while the server still waits for this side's move in the current round.
    virtual bool GetRequiresAction() const = 0;
    virtual void SetRequiresAction(bool value) = 0;
    virtual bool GetPlayerHasLoadedGame() const = 0;
    virtual void SetPlayerHasLoadedGame(bool value) = 0;

protected:
    IPlayerData() = default;
    IPlayerData(const IPlayerData&) = default;
    IPlayerData& operator=(const IPlayerData&) = default;
};

}  // namespace Quorvel::Common::Networking

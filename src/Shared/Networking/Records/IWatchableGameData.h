#pragma once
// The non-generic face of a replay record, through which ActiveGameData holds
// it whatever the game.

#include <cstdint>

#include "src/Shared/Networking/Records/NWPublicUserBrief.h"

namespace Quorvel::Common::Networking {

class IWatchableGameData {
public:
    virtual ~IWatchableGameData() = default;
    // The player whose view the replay shows, and the opponent. Throw
    // std::out_of_range when the record has no such user.
    virtual NWPublicUserBrief PlayerUser() const = 0;
    virtual NWPublicUserBrief OpponentUser() const = 0;
    virtual bool GetIsFollowingPlayer() const = 0;
    // The number of rounds in the record; 0 when it has none.
    virtual std::int32_t RoundsAvailable() const = 0;

protected:
    IWatchableGameData() = default;
    IWatchableGameData(const IWatchableGameData&) = default;
    IWatchableGameData& operator=(const IWatchableGameData&) = default;
};

}  // namespace Quorvel::Common::Networking

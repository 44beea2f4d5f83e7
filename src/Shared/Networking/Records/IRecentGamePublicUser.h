#pragma once
// A recent game standing for its opponent on screen: the opponent as a
// public user, plus the game's id.

#include <optional>
#include <string>

#include "src/Shared/Networking/Records/IPublicUser.h"

namespace Quorvel::Common::Networking {

class IRecentGamePublicUser : public IPublicUser {
public:
    virtual std::optional<std::string> GetGameId() const = 0;

protected:
    IRecentGamePublicUser() = default;
    IRecentGamePublicUser(const IRecentGamePublicUser&) = default;
    IRecentGamePublicUser& operator=(const IRecentGamePublicUser&) = default;
};

}  // namespace Quorvel::Common::Networking

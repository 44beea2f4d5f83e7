#pragma once
// The player's record (standard projection) read once within a bound: for a
// screen that must learn what the server holds after an answer it could not
// trust (a refused spin, a cash-out left in doubt) and must not wait for ever.

#include <memory>
#include <optional>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Networking {
class INetworkApi;
}

namespace Quorvel::Common::Services {

// The record, or none (a warning naming `after` is logged) when it did not
// come within `boundMs` or its request failed. Nothing is stored.
Engine::Task<std::optional<Networking::NWUser>> ReadUserWithin(std::shared_ptr<Networking::INetworkApi> api,
                                                               int boundMs, const char* after);

}  // namespace Quorvel::Common::Services

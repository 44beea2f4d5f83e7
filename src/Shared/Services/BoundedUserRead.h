#pragma once
// The player's record (standard projection) read once within a bound: for a
// screen that must learn what the server holds after an answer it could not
// trust (a refused spin, a claim, a spin, a daily prize or a cash-out left in
// doubt) and must not wait for ever. The request in doubt is never sent again.

#include <exception>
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

// The bound every road that reads the player after an answer in doubt uses.
inline constexpr int IN_DOUBT_READ_BOUND_MS = 6000;

// Whether a request that failed this way may still have been applied: no
// verdict came (no answer, a time-out, a cut or unreadable reply, a 5xx).
// A server's refusal (an error code, a 4xx other than 408) and a cancel say
// it was not.
bool AnswerInDoubt(const std::exception_ptr& failure);

}  // namespace Quorvel::Common::Services

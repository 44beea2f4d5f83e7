#pragma once
// GameRequestPolicy: how a failed request of a match is classified.
//
//   failure                                  event post        record fetch   answer post
//   game-ending (fatal, 401, eight codes)    ErrorGameOver*    ErrorGameOver  ErrorGameOver
//   retryable (0, 408, 500, 502-504)         Retry x2, Failed  ErrorRetry     Retry x2, Failed
//   anything else                            ErrorFailed       ErrorFailed    ErrorFailed
//   (* Ok for a failed "ackResult")
//
// The record fetch keeps its own count of consecutive failures, with the
// limit of the posts: its third retryable failure in a row is ErrorFailed
// (recovery), so a server that keeps failing cannot hold a poll forever.
// Three failed event posts in a row make any failed fetch end the match.

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "src/Games/Shared/DataResponseType.h"
#include "src/Shared/Networking/NWError.h"

namespace Quorvel::Games::Common {

class GameRequestPolicy {
public:
    enum class Call { PostGameEvent, GetGameData, PostGameAnswer };
    // A failure count above this ends retrying (2: the 3rd failure is no longer retried).
    static constexpr int MAX_RETRIED_FAILURES = 2;

    // The error record of any exception (a NetworkException's own, else status 0, ErrCode None).
    static Quorvel::Common::Networking::NWError ErrorOf(const std::exception_ptr& e);
    static bool CheckErrorForGameEndedOrUnplayable(const std::exception_ptr& e);
    static bool ShouldRetryNetworkCall(const std::exception_ptr& e);

    using Callback = std::function<DataResponseType()>;
    static DataResponseType NetworkErrorHandler(const std::exception_ptr& e, int failureCount,
                                                bool failCountEndsGame, const Callback& onGameEnded,
                                                const Callback& onRetry, const Callback& onFail);
};

}  // namespace Quorvel::Games::Common

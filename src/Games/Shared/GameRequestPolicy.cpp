/*
 * Sorts a failed request by its exception type and status, then picks a callback by failure count
 * and returns that callback's answer. Nothing is stored here, so the caller has to keep the count
 * between calls. Both classifiers say false for an exception that is not a NetworkException, so
 * such a failure ends in onFail unless the count itself ends the match.
 */
#include "src/Games/Shared/GameRequestPolicy.h"

#include "src/Shared/Networking/NetworkException.h"

namespace Quorvel::Games::Common {

namespace Net = Quorvel::Common::Networking;

namespace {
const Net::NetworkException* AsNetwork(const std::exception_ptr& e) {
    if (!e) return nullptr;
    try {
        std::rethrow_exception(e);
    } catch (const Net::NetworkException& n) {
        return &n;  // the exception object lives as long as e
    } catch (...) {
    }
    return nullptr;
}
}  // namespace

Net::NWError GameRequestPolicy::ErrorOf(const std::exception_ptr& e) {
    if (const auto* n = AsNetwork(e)) return n->NWError();
    std::string message;
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& x) {
        message = x.what();
    } catch (...) {
        message = "unknown failure";
    }
    // Status 0 in this record does not make a plain exception retryable, because
    // ShouldRetryNetworkCall looks at the exception and not at this record.
    return Net::NWError(message, "", 0, Net::ErrCode::None, "");
}

bool GameRequestPolicy::CheckErrorForGameEndedOrUnplayable(const std::exception_ptr& e) {
    const auto* n = AsNetwork(e);
    if (!n) return false;
    if (n->IsFatal() || n->StatusCode() == 401) return true;
    switch (n->ErrCode()) {
        case Net::ErrCode::NotPlaying:
        case Net::ErrCode::GameNotPlayable:
        case Net::ErrCode::MultiDevicePlay:
        case Net::ErrCode::GameUnavailable:
        case Net::ErrCode::GameNotFound:
        case Net::ErrCode::NoPlayerId:
        case Net::ErrCode::NoData:
        case Net::ErrCode::GameAlreadyEnded:
            return true;
        default:
            return false;
    }
}

bool GameRequestPolicy::ShouldRetryNetworkCall(const std::exception_ptr& e) {
    const auto* n = AsNetwork(e);
    if (!n) return false;
    switch (n->StatusCode()) {
        case 0:
        case 408:
        case 500:
        case 502:
        case 503:
        case 504:
            return true;
        default:
            return false;
    }
}

DataResponseType GameRequestPolicy::NetworkErrorHandler(const std::exception_ptr& e, int failureCount,
                                                        bool failCountEndsGame, const Callback& onGameEnded,
                                                        const Callback& onRetry, const Callback& onFail) {
    // Tested before the retry, so a fatal 500 is not sent again. With failCountEndsGame set, a
    // count of 3 ends the match even for a 503.
    if ((failCountEndsGame && failureCount > MAX_RETRIED_FAILURES) || CheckErrorForGameEndedOrUnplayable(e))
        return onGameEnded ? onGameEnded() : DataResponseType::ErrorGameOver;
    // A 503 with count 1 or 2 is retried and with count 3 fails. An empty onRetry also falls
    // through to the failure branch.
    if (failureCount <= MAX_RETRIED_FAILURES && ShouldRetryNetworkCall(e) && onRetry) return onRetry();
    return onFail ? onFail() : DataResponseType::ErrorFailed;
}

}  // namespace Quorvel::Games::Common

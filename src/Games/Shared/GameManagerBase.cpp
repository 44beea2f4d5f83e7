/*
 * Turns failed match requests into the DataResponseType verdicts that the states act on, outside
 * the template so that every game shares one copy. GameManagerBase catches an exception from a
 * request and passes it here with its own failure counters. Each handler logs the error, lets
 * GameRequestPolicy choose the verdict, and records retries and failures in StateData. The
 * counters belong to the manager and change through references, so they carry over from one call
 * to the next until a success or a reset clears them.
 */
#include "src/Games/Shared/GameManagerBase.h"

#include <fmt/format.h>

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Utils/GamePlayGetDataException.h"
#include "src/Shared/Utils/GamePlaySubmitEventException.h"
#include "src/Shared/Utils/GamePlaySubmitInteractionException.h"

namespace Quorvel::Games::Common {

namespace Net = Quorvel::Common::Networking;
using Quorvel::Common::StateData;

namespace {

std::string Attached(const Net::NWError& error) {
    return fmt::format("Status: {0}. Error: {1} - {2}", error.StatusCode, Net::EnumToString(error.ErrCode),
                       error.Message);
}

// The retry and fail callbacks: both record the failure for the disconnect text.
GameRequestPolicy::Callback Recording(const std::exception_ptr& e, DataResponseType result) {
    // The exception is captured by value, so it stays alive however long the policy keeps the
    // callback.
    return [e, result] {
        StateData::RecordException(e);
        return result;
    };
}

}  // namespace

// Counts the failure before classifying it, so the first one reaches the policy as 1.
// SubmitGameEvent sets the counter back to 0 on success.
DataResponseType GameManagerCalls::FailurePostGameEvent(const Quorvel::Common::Utils::Logger& logger,
                                                        const std::exception_ptr& e,
                                                        int& currentEventFailures,
                                                        const Net::INWGameEvent* payload) {
    const auto error = GameRequestPolicy::ErrorOf(e);
    const std::string eventType = payload ? payload->Type() : std::string();
    logger.Error(
        "Error encountered when attempting to post game event. Status: {0}. Error: {3}. Message: {1}. "
        "EventType: "
        "{2}{4}",
        error.StatusCode, error.Message, eventType, Net::EnumToString(error.ErrCode),
        Quorvel::Common::Utils::GamePlaySubmitEventException(Attached(error)));
    // An acknowledgement that meets a finished match yields Ok instead of ErrorGameOver. A null
    // payload casts to null and is treated as an ordinary event.
    const bool isAck = dynamic_cast<const Net::AckResultEvent*>(payload) != nullptr;
    return GameRequestPolicy::NetworkErrorHandler(
        e, ++currentEventFailures, false,
        [isAck] { return isAck ? DataResponseType::Ok : DataResponseType::ErrorGameOver; },
        Recording(e, DataResponseType::ErrorRetry), Recording(e, DataResponseType::ErrorFailed));
}

DataResponseType GameManagerCalls::FailureGetGameData(const Quorvel::Common::Utils::Logger& logger,
                                                      const std::exception_ptr& e, int currentEventFailures,
                                                      int& currentFetchFailures) {
    const auto error = GameRequestPolicy::ErrorOf(e);
    logger.Error(
        "Error encountered when attempting to get game data. Status code: {0}. Error: {2}. Message: {1}.{3}",
        error.StatusCode, error.Message, Net::EnumToString(error.ErrCode),
        Quorvel::Common::Utils::GamePlayGetDataException(Attached(error)));
    // These callbacks record nothing, because the limit below may still turn a retry into a
    // failure.
    auto result = GameRequestPolicy::NetworkErrorHandler(
        e, currentEventFailures, true, [] { return DataResponseType::ErrorGameOver; },
        [] { return DataResponseType::ErrorRetry; }, [] { return DataResponseType::ErrorFailed; });
    // The fetch's own limit: a server that keeps failing sends the match into recovery.
    if (result == DataResponseType::ErrorRetry &&
        ++currentFetchFailures > GameRequestPolicy::MAX_RETRIED_FAILURES)
        result = DataResponseType::ErrorFailed;
    // Giving up clears the count, so the fetches that follow start with a full allowance.
    if (result == DataResponseType::ErrorFailed) currentFetchFailures = 0;
    if (result == DataResponseType::ErrorRetry || result == DataResponseType::ErrorFailed)
        StateData::RecordException(e);
    return result;
}

// Unlike an acknowledgement, an answer that meets a finished match yields ErrorGameOver;
// SubmitInteraction may then read the record for the result.
DataResponseType GameManagerCalls::FailurePostGameAnswer(const Quorvel::Common::Utils::Logger& logger,
                                                         const std::exception_ptr& e,
                                                         int& currentAnswerFailures) {
    const auto error = GameRequestPolicy::ErrorOf(e);
    logger.Error(
        "Error encountered when attempting to submit answer. Status code: {0}. Error: {2}. Message: {1}.{3}",
        error.StatusCode, error.Message, Net::EnumToString(error.ErrCode),
        Quorvel::Common::Utils::GamePlaySubmitInteractionException(Attached(error)));
    return GameRequestPolicy::NetworkErrorHandler(
        e, ++currentAnswerFailures, false, [] { return DataResponseType::ErrorGameOver; },
        Recording(e, DataResponseType::ErrorRetry), Recording(e, DataResponseType::ErrorFailed));
}

bool GameManagerCalls::GameRequiresImmediateAction(const Net::IGameData& gameData, bool currentIsLive) {
    auto player = gameData.GetPlayer();
    // A record without a player counts as not submitted.
    const bool submitted = player && !player->GetRequiresAction();
    if (submitted) return false;
    const auto status = gameData.GetGameStatus();
    // A timer can be missing in two ways: no value, or the NWNulls::INT marker.
    auto isNull = [](const std::optional<std::int32_t>& t) { return !t || *t == Net::NWNulls::INT; };
    const bool timed =
        (status.MainTimer && *status.MainTimer >= 1) || (status.AlertTimer && *status.AlertTimer > 0);
    // Liveness comes from the caller's current record, which need not be the record being judged.
    const bool liveUntimed = currentIsLive && isNull(status.MainTimer) && isNull(status.AlertTimer);
    if (!timed && !liveUntimed) return false;
    // A main timer of 45000 gives true and 90000 gives false, even with an alert timer running.
    // With only an alert timer, the missing main timer counts as 0 and gives true.
    return status.MainTimer.value_or(0) < 60000;
}

// For example, 404 gives false, while 408 and 503 give true, which makes SubmitInteraction read
// the record before posting again.
bool GameManagerCalls::MayHaveBeenDelivered(const std::exception_ptr& e) {
    const int status = GameRequestPolicy::ErrorOf(e).StatusCode;
    return !(status >= 400 && status <= 499 && status != 408);
}

// Callers in GameManagerBase use this inside their try blocks, so a missing service is handled
// like a failed request.
std::shared_ptr<Net::INetworkApi> GameManagerCalls::NetworkApi() {
    auto api = Quorvel::Common::Services::ServiceLocator::Get<Net::INetworkApi>();
    if (!api) throw std::logic_error("A match needs the network service");
    return api;
}

}  // namespace Quorvel::Games::Common

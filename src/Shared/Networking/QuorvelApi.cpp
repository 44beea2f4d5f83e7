#include "src/Shared/Networking/QuorvelApi.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/core/Cancellation.h"
#include "engine/core/DateTime.h"
#include "engine/core/StringRecycler.h"
#include "engine/system/Application.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/AuthUnavailableException.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/ReAuthRequiredException.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Extensions.h"

namespace Quorvel::Common::Networking {

namespace {

const ApplicationConfigData& LoadedConfigData() {
    auto* config = Config::ApplicationConfig::Instance();
    if (!config || !config->Data()) {
        throw std::runtime_error(
            "QuorvelApi needs the configuration data: load ApplicationConfig before INetworkApi");
    }
    return *config->Data();
}

int DefaultRandom(int minInclusive, int maxExclusive) {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator);
}

const std::string& OperatingSystemDescription() {
    static const std::string description = Engine::Application::OperatingSystem();
    return description;
}

// True when the failure chain holds a NetworkException for a send to the
// identity provider that got no answer of its own: none at all (status 0),
// a time-out (408), a rate limit (429) or a server error (5xx). None of these
// says that the tokens are bad, so none of them may sign the player out.
bool IsProviderUnavailable(std::exception_ptr failure) {
    for (int depth = 0; failure && depth < 16; ++depth) {
        try {
            std::rethrow_exception(failure);
        } catch (const NetworkException& ne) {
            const int status = ne.StatusCode();
            if (!ne.InnerException() && (status == 0 || status == 408 || status == 429 || status >= 500))
                return true;
            failure = ne.InnerException();
        } catch (const Services::ReAuthRequiredException& e) {
            failure = e.Inner();
        } catch (const Services::AuthUnavailableException&) {
            return true;  // the identity provider could not decide: keep the sign-in
        } catch (...) {
            return false;
        }
    }
    return false;
}

// A version text and what it parsed to, kept while the text stays the same:
// the four versions are checked on every reply and hardly ever change. Only a
// text that parsed is kept; one that does not is parsed (and its failure
// logged) each time, as before.
struct ParsedVersion {
    std::optional<std::string> text;
    std::optional<Utils::Version> version;

    std::optional<Utils::Version> Of(const std::optional<std::string>& current) {
        if (!version || text != current) {
            version = Utils::ConversionUtils::ParseVersionData(current.value_or(std::string()));
            text = current;
        }
        return version;
    }
};

// A header value in recycled room; an absent one stays absent (and is
// refused by the web request, as it always was).
std::optional<std::string> Recycled(const std::string& value) {
    return Engine::StringRecycler::Copy(value);
}
std::optional<std::string> Recycled(const std::optional<std::string>& value) {
    return value ? Recycled(*value) : std::nullopt;
}

// A reply's header into its slot, copied only when it changed.
void Store(std::optional<std::string>& slot, const std::string* value) {
    if (!value) {
        slot.reset();
    } else if (!slot || *slot != *value) {
        slot = *value;
    }
}

}  // namespace

QuorvelApi::QuorvelApi(std::shared_ptr<ClientOnlyApi> clientOnlyApi,
                       std::shared_ptr<Services::IAuthService> authService)
    : QuorvelApi(LoadedConfigData(), std::move(clientOnlyApi), std::move(authService)) {}

QuorvelApi::QuorvelApi(const ApplicationConfigData& configData, std::shared_ptr<ClientOnlyApi> clientOnlyApi,
                       std::shared_ptr<Services::IAuthService> authService)
    : NetworkApi(std::move(clientOnlyApi)) {
    logger = Utils::Logger("Quorvel.Common.Networking.QuorvelApi");
    host = configData.ServerHostUrl + configData.ApiVersion;
    this->authService = std::move(authService);
    QuorvelClientInfo::CurrentClientVersion = Engine::Application::Version();
    QuorvelClientInfo::MinServerVersion = configData.MinServerVersion;
}

void QuorvelApi::SetRandomSource(RandomRange source) {
    random = std::move(source);
}

int QuorvelApi::NextJitter(int maxJitterTime) {
    if (maxJitterTime <= 1) return 0;
    return random ? random(0, maxJitterTime) : DefaultRandom(0, maxJitterTime);
}

bool QuorvelApi::IsSnapshotClientBuild(int major, int minor, int build) {
    return major == 0 && minor == 0 && build == 0;
}

bool QuorvelApi::IsSnapshotServerBuild(int revision) {
    return revision >= 0;
}

// ---- the transport loop ----------------------------------------------------

Engine::Task<void> QuorvelApi::PerformRequest(std::shared_ptr<IPipelineCall> call) {
    auto& request = call->Request();
    while (request.Attempts() <= request.MaxAttempts()) {
        std::shared_ptr<Engine::WebRequest> www;
        std::exception_ptr failure;
        try {
            ThrowIfCancelled(request);
            www = request.CreateWebRequest(host);
            AttemptResult result = co_await HandleSingleRequest(request, *www);
            if (result.success) {
                call->SetAskedAt(result.asked);
                // The web request and its transfer go before the reply is
                // handed on: the caller's next steps run within the hand-over
                // and may send the next request, which then takes their room.
                www.reset();
                co_await call->CompleteWithReply(result.reply);
                co_return;
            }
            www.reset();
            // Read in this order: RetryTime, Attempts, MaxRetryTime, MaxJitterTime.
            const std::int64_t step = request.RetryTime();
            const std::int64_t backOff =
                std::min<std::int64_t>(step * request.Attempts(), request.MaxRetryTime());
            const std::int64_t wait = backOff + NextJitter(request.MaxJitterTime());
            // The request's cancellation ends the wait, so a cancelled request
            // is not sent again.
            co_await Engine::Delay(
                static_cast<int>(std::clamp<std::int64_t>(wait, 0, std::numeric_limits<int>::max())),
                request.CancelToken());
            continue;
        } catch (...) {
            failure = std::current_exception();
        }
        www.reset();

        std::exception_ptr toThrow = failure;
        bool fatal = false;
        try {
            std::rethrow_exception(failure);
        } catch (const NetworkException& ne) {
            fatal = ne.IsFatal();
        } catch (const std::exception& e) {
            // Status 0 whatever the reply said: a reply that cannot be read
            // takes the road of one that never came (the network error, with
            // its retry), not that of a server's refusal.
            toThrow = std::make_exception_ptr(
                NetworkException(failure, "Exception performing request: " + Utils::Extensions::GetMessage(e),
                                 SafeUrl(request), request.CalledFrom(), request));
        } catch (...) {
            toThrow = std::make_exception_ptr(
                NetworkException(failure, "Exception performing request: an unknown exception",
                                 SafeUrl(request), request.CalledFrom(), request));
        }
        if (fatal) co_await TryUnloadApplication(failure, {});
        std::rethrow_exception(toThrow);
    }
    throw NetworkException(NWError("Error performing request: failed for unknown reason", SafeUrl(request),
                                   400, ErrCode::None, request.CalledFrom()),
                           request, Common::ApplicationError::None, false);
}

// ---- one attempt ---------------------------------------------------------

Engine::Task<QuorvelApi::AttemptResult> QuorvelApi::HandleSingleRequest(Requests::IApiRequest<>& request,
                                                                        Engine::WebRequest& www) {
    std::optional<NWError> authError = co_await CheckAndTryReAuth(request);
    // Cancelled while the refresh ran: nothing is sent (its body is gone).
    ThrowIfCancelled(request);
    if (authError && authError->StatusCode != 0) {
        throw NetworkException(*authError, request, Common::ApplicationError::LoginRequired, true);
    }

    NWError error;
    Common::ApplicationError verdict = Common::ApplicationError::None;
    if (authError) {
        // The refresh got no answer: this attempt failed without sending
        // anything, so even a request that moves money may go again.
        error = std::move(*authError);
        verdict = request.ShouldRetry(error, Requests::Delivery::NotSent) ? Common::ApplicationError::None
                                                                          : Common::ApplicationError::Unknown;
    } else {
        SetRequestHeaders(request, www);
        SetTransportOptions(request, www);
        request.SetAdditionalRequestData(www);
        Engine::WebResponse reply;
        const ReplyOrder::Number asked = ReplyOrder::Ask();
        try {
            reply = co_await www.SendAsync(request.CancelToken());
        } catch (const Engine::OperationCanceledException&) {
            // Aborted (the request was cancelled): a send without an answer.
            reply = Engine::WebResponse{};
            reply.error = "Request aborted";
            reply.url = www.Url();
        }
        if (reply.IsSuccess()) {
            if (!Requests::IsRequestOfKind<Requests::INonQuorvelApiRequest>(request)) {
                SetVersionData(reply);
                auto [versionError, versionVerdict] = CheckAppVersionData(request);
                if (versionError) throw NetworkException(*versionError, request, versionVerdict, true);
            }
            co_return AttemptResult{true, std::move(reply), asked};
        }
        std::tie(error, verdict) = HandleError(request, www, reply);
    }

    if (verdict == Common::ApplicationError::None) {
        // A retry is expected traffic: a warning, and nothing uploaded.
        logger.Warn("Retrying request: Attempt {0}: {1}", request.Attempts(), error.Message);
        request.OnRetry();
        co_return AttemptResult{};
    }
    if (verdict == Common::ApplicationError::UserSuspended) {
        co_await HandleIneligibleUserAsync();
        throw NetworkException(error, request, Common::ApplicationError::UserSuspended, true);
    }
    throw NetworkException(error, request, verdict, false);
}

// ---- headers and versions --------------------------------------------------

void QuorvelApi::ThrowIfCancelled(const Requests::IApiRequest<>& request) {
    if (request.IsCancelled()) throw Engine::OperationCanceledException();
}

void QuorvelApi::SetTransportOptions(Requests::IApiRequest<>& request, Engine::WebRequest& www) {
    // Our own server is never left for another host: a 3xx is an error with
    // its status, and the body and headers go nowhere else.
    if (!Requests::IsRequestOfKind<Requests::INonQuorvelApiRequest>(request)) www.SetMaxRedirects(0);
    // At most once: on a connection of its own, which the transport cannot
    // silently replace by another and send the request again.
    if (request.GetRetrySafety() == Requests::RetrySafety::NotAfterPossibleDelivery)
        www.SetFreshConnection(true);
}

void QuorvelApi::SetRequestHeaders(Requests::IApiRequest<>& request, Engine::WebRequest& www) {
    // The engine keeps every reply body in memory: no download handler to set.
    if (Requests::IsRequestOfKind<Requests::INonQuorvelApiRequest>(request)) return;
    // Every name and value in recycled room: the same few texts go with
    // every request.
    using Engine::StringRecycler;
    if (authService) {
        const auto& token = authService->User().AccessToken;
        if (token && !token->empty()) {
            constexpr std::string_view scheme = "Bearer ";
            std::string value = StringRecycler::Take(scheme.size() + token->size());
            value.append(scheme).append(*token);
            www.SetRequestHeader(StringRecycler::Copy("Authorization"), std::move(value));
        }
    }
    auto set = [&www](std::string_view name, std::optional<std::string> value) {
        www.SetRequestHeader(StringRecycler::Copy(name), std::move(value));
    };
    set(DEVICE_ID_HEADER, Recycled(QuorvelClientInfo::DeviceId()));
    set(CLIENT_VERSION_HEADER, Recycled(QuorvelClientInfo::CurrentClientVersion));
    set(SERVER_VERSION_HEADER, Recycled(QuorvelClientInfo::MinServerVersion));
    set(OS_VERSION_HEADER, Recycled(OperatingSystemDescription()));
    www.SetTimeoutSeconds(request.TimeoutInSeconds());
}

void QuorvelApi::SetVersionData(const Engine::WebResponse& reply) {
    Store(QuorvelClientInfo::MinClientVersion, reply.headers.Find(CLIENT_VERSION_HEADER));
    Store(QuorvelClientInfo::CurrentServerVersion, reply.headers.Find(SERVER_VERSION_HEADER));
}

std::pair<std::optional<NWError>, Common::ApplicationError> QuorvelApi::CheckAppVersionData(
    const Requests::IApiRequest<>& request) {
    if (Requests::IsRequestOfKind<Requests::INonQuorvelApiRequest>(request))
        return {std::nullopt, Common::ApplicationError::None};
    static ParsedVersion minClientSlot, currentClientSlot, minServerSlot, currentServerSlot;
    const auto minClient = minClientSlot.Of(QuorvelClientInfo::MinClientVersion);
    const auto currentClient = currentClientSlot.Of(QuorvelClientInfo::CurrentClientVersion);
    const auto minServer = minServerSlot.Of(QuorvelClientInfo::MinServerVersion);
    const auto currentServer = currentServerSlot.Of(QuorvelClientInfo::CurrentServerVersion);

    std::optional<NWError> error;
    Common::ApplicationError verdict = Common::ApplicationError::None;
    if (minClient && currentClient && *currentClient < *minClient &&
        !IsSnapshotClientBuild(currentClient->Major, currentClient->Minor, currentClient->Build)) {
        error = NWError("Application failed version checking. This client is too old for the server.",
                        SafeUrl(request), 400, ErrCode::IncompatibleClientVersion, std::string());
        verdict = Common::ApplicationError::ClientOutOfDate;
    }
    if (minServer && currentServer && *currentServer < *minServer &&
        !IsSnapshotServerBuild(currentServer->Revision)) {
        error = NWError("Application failed version checking. The server is too old for this client.",
                        SafeUrl(request), 400, ErrCode::IncompatibleServerVersion, std::string());
        verdict = Common::ApplicationError::ServerOutOfDate;
    }
    return {std::move(error), verdict};
}

// ---- sign-in -------------------------------------------------------------

Engine::Task<std::optional<NWError>> QuorvelApi::CheckAndTryReAuth(Requests::IApiRequest<>& request) {
    if (Requests::IsRequestOfKind<Requests::INonQuorvelApiRequest>(request) || !request.CheckAuth() ||
        !authService)
        co_return std::nullopt;
    // One refresh at a time: a request that asks while one runs shares it.
    if (!refreshInFlight || refreshInFlight->IsCompleted()) refreshInFlight = Engine::Start(RefreshTokens());
    auto shared = *refreshInFlight;
    RefreshOutcome outcome = co_await shared;
    switch (outcome.kind) {
        case RefreshOutcome::Kind::Fresh:
            co_return std::nullopt;
        case RefreshOutcome::Kind::NoAnswer:
            co_return NWError(outcome.message, SafeUrl(request), 0, ErrCode::None, request.CalledFrom());
        case RefreshOutcome::Kind::Refused:
            break;
    }
    co_return NWError(outcome.message, SafeUrl(request), 401, ErrCode::AuthError, request.CalledFrom());
}

Engine::Task<QuorvelApi::RefreshOutcome> QuorvelApi::RefreshTokens() {
    auto self = weak_from_this().lock();
    std::exception_ptr failure;
    try {
        co_await authService->CheckAndRefreshTokens();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return RefreshOutcome{};

    const std::string message = Utils::Extensions::GetMessage(failure);
    if (IsProviderUnavailable(failure)) {
        // No answer from the identity provider (or only its own trouble):
        // the tokens may still be good, so the player stays signed in.
        logger.Warn("Could not refresh the sign-in, no answer: {0}", message);
        co_return RefreshOutcome{RefreshOutcome::Kind::NoAnswer, message};
    }

    co_await authService->LogoutAsync();
    try {
        std::rethrow_exception(failure);
    } catch (const Services::ReAuthRequiredException&) {
        logger.Warn("Refresh token expired! Re-authing...");
    } catch (const std::exception& e) {
        logger.Error("Refresh token error! Re-authing: ", e);
    } catch (...) {
        logger.Error("Refresh token error! Re-authing: an unknown exception");
    }
    co_return RefreshOutcome{RefreshOutcome::Kind::Refused, message};
}

Engine::Task<void> QuorvelApi::AwaitAuthentication(Requests::IApiRequest<>& request) {
    if (!authService) co_return;
    // The first check may write the sign-in record's expiry warning; the
    // checks of the wait read the expiry quietly, so the wait logs once.
    if (authService->User().IsAuthenticated()) co_return;
    logger.Info("Waiting for sign-in before sending {0}", request.ClassName());
    // Bounded: a player who never signs in does not hold the request for ever.
    for (int waited = 0; waited < signInWaitLimitSeconds; ++waited) {
        // Cancelling the request ends the wait.
        co_await Engine::Delay(1000, request.CancelToken());
        if (Engine::DateTime::UtcNow() < authService->User().RefreshExpirationTime) co_return;
    }
    throw NetworkException(
        NWError("Please log in again.", SafeUrl(request), 401, ErrCode::AuthError, request.CalledFrom()),
        request, Common::ApplicationError::LoginRequired, false);
}

void QuorvelApi::SetSignInWaitLimitSeconds(int seconds) {
    signInWaitLimitSeconds = seconds > 0 ? seconds : 0;
}

Engine::Task<void> QuorvelApi::HandleIneligibleUserAsync() {
    if (authService) co_await authService->LogoutAsync();
}

}  // namespace Quorvel::Common::Networking

#pragma once
// QuorvelApi: the production API client, bound as INetworkApi.
//
// PerformRequest is the transport loop. While Attempts <= MaxAttempts it
// builds a fresh web request and runs one attempt (HandleSingleRequest):
//   1. the token check (CheckAndTryReAuth; refreshes when due);
//   2. the headers (SetRequestHeaders), then the request's own data;
//   3. the send;
//   4. on success, for the system's own server, the reply's version headers
//      are stored and checked (a failed check is fatal);
//   5. otherwise HandleError decides: retry (a warning line, the next attempt
//      counted), user suspended (signed out, fatal) or a final failure.
// Between attempts it waits min(RetryTime x Attempts, MaxRetryTime) ms plus a
// jitter in [0, MaxJitterTime) from the random source (settable, so tests can
// seed it). A fatal NetworkException unloads the app first and then reaches
// the caller as the same object; any other exception is wrapped
// ("Exception performing request: ...") with status 0: a reply that cannot be
// read is reported as one that never came.
//
// Sign-in: a refresh that is due is shared by every request that asks while
// it runs. Only a refusal signs the player out (fatal LoginRequired). A
// refresh whose call to the identity provider got no answer, timed out, was
// rate-limited or met a server error (a NetworkException of status 0, 408,
// 429 or 5xx in the failure's chain) keeps the player signed in and counts as
// an attempt that sent nothing (status 0), which the request may retry, a
// request that moves money included. The wait for sign-in checks once a
// second, logs once, ends when the request is cancelled and gives up after
// SignInWaitLimitSeconds with the sign-in error (401, AuthError, "Please log
// in again.", not fatal).
//
// Cancellation: a request cancelled during any wait of an attempt (the
// refresh, the sign-in wait, the back-off) is not sent: the attempt ends with
// OperationCanceledException, reported as the request's failure.
//
// Transport: requests to our own server follow no redirect (a 3xx is an
// error with its status); a request that must not go twice after possible
// delivery goes on a fresh connection that is not reused.
//
// Requests marked INonQuorvelApiRequest (foreign hosts) get no token check,
// none of the headers, no time-out and no version check.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Networking/ReplyOrder.h"
#include "src/Shared/Utils/Version.h"

namespace Quorvel::Common::Networking {

class QuorvelApi : public NetworkApi {
public:
    // Uniform whole number in [minInclusive, maxExclusive).
    using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

    // Reads the loaded configuration data of ApplicationConfig; throws
    // std::runtime_error when none is loaded.
    QuorvelApi(std::shared_ptr<ClientOnlyApi> clientOnlyApi,
               std::shared_ptr<Services::IAuthService> authService);
    QuorvelApi(const ApplicationConfigData& configData, std::shared_ptr<ClientOnlyApi> clientOnlyApi,
               std::shared_ptr<Services::IAuthService> authService);

    // The jitter's source; an empty function restores the default generator.
    void SetRandomSource(RandomRange random);

    const std::string& Host() const { return host; }

    static constexpr int DEFAULT_SIGN_IN_WAIT_SECONDS = 300;
    int SignInWaitLimitSeconds() const { return signInWaitLimitSeconds; }
    void SetSignInWaitLimitSeconds(int seconds);

    static bool IsSnapshotClientBuild(int major, int minor, int build);
    static bool IsSnapshotServerBuild(int revision);

protected:
    struct AttemptResult {
        bool success = false;
        Engine::WebResponse reply;
        ReplyOrder::Number asked = 0;  // the number the attempt took when sent
    };

    void SetRequestHeaders(Requests::IApiRequest<>& request, Engine::WebRequest& www) override;
    Engine::Task<void> AwaitAuthentication(Requests::IApiRequest<>& request) override;
    Engine::Task<void> HandleIneligibleUserAsync() override;
    Engine::Task<void> PerformRequest(std::shared_ptr<IPipelineCall> call) override;

    Engine::Task<AttemptResult> HandleSingleRequest(Requests::IApiRequest<>& request,
                                                    Engine::WebRequest& www);
    // No value: the attempt goes on. Status 401 (AuthError): the refresh was
    // refused and the player signed out. Status 0: no answer came.
    Engine::Task<std::optional<NWError>> CheckAndTryReAuth(Requests::IApiRequest<>& request);
    // The transport's rules for this request: redirects and connection reuse.
    static void SetTransportOptions(Requests::IApiRequest<>& request, Engine::WebRequest& www);
    static void ThrowIfCancelled(const Requests::IApiRequest<>& request);
    static void SetVersionData(const Engine::WebResponse& reply);
    static std::pair<std::optional<NWError>, Common::ApplicationError> CheckAppVersionData(
        const Requests::IApiRequest<>& request);

private:
    static constexpr const char* DEVICE_ID_HEADER = "X-QV-Device-Id";
    static constexpr const char* CLIENT_VERSION_HEADER = "X-QV-Client-Version";
    static constexpr const char* SERVER_VERSION_HEADER = "X-QV-Server-Version";
    static constexpr const char* OS_VERSION_HEADER = "X-QV-OS-Version";

    // The outcome of one shared refresh.
    struct RefreshOutcome {
        enum class Kind { Fresh, NoAnswer, Refused } kind = Kind::Fresh;
        std::string message;
    };
    Engine::Task<RefreshOutcome> RefreshTokens();
    int NextJitter(int maxJitterTime);

    std::string host;
    std::shared_ptr<Services::IAuthService> authService;
    RandomRange random;
    int signInWaitLimitSeconds = DEFAULT_SIGN_IN_WAIT_SECONDS;
    std::optional<Engine::TaskCompletionSource<RefreshOutcome>> refreshInFlight;
};

}  // namespace Quorvel::Common::Networking

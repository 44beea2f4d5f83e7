#pragma once
// NetworkApi: the abstract base of the production API client.
//
// ExecuteRequest is the pipeline's one entry. It starts the request's run at
// once, in the caller's call, and hands back a task that ends with it:
//   1. records the caller's trace on the request;
//   2. answers an early-completion request that is already complete;
//   3. waits for sign-in when the request is marked IAwaitAuthentication;
//   4. counts the first attempt;
//   5. routes to the offline mock server when it holds data for the request,
//      else to PerformRequest (the transport, QuorvelApi).
// Every failure of steps 2-5 reaches the caller as a NetworkException, after
// the request's failure hook ran once with its NWError; anything else is
// wrapped ("Exception executing request: ..."). A failing failure hook
// replaces the failure.
//
// HandleError sorts a send that did not succeed: try again (None), user
// suspended (UserSuspended, fatal) or a final failure (Unknown).
// TryUnloadApplication leaves the running app state through the unloader
// that start-up set; the unload's own failure never reaches the caller.
//
// URLs that go into error records, exceptions and log lines keep their query
// keys but not their values, and path segments that are secrets (an
// invite-only event's access code) are masked (SafeUrl), so no secret in a
// URL reaches the log or crash metadata. Main thread only; nothing is locked.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"
#include "src/Shared/ApplicationError.h"
#include "src/Shared/Networking/IApplicationUnloader.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/IPipelineCall.h"
#include "src/Shared/Networking/NWError.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Networking {

class NetworkApi : public INetworkApi, public std::enable_shared_from_this<NetworkApi> {
public:
    explicit NetworkApi(std::shared_ptr<ClientOnlyApi> clientOnlyApi);
    ~NetworkApi() override = default;

    Engine::Task<void> ExecuteCall(std::shared_ptr<IPipelineCall> call, CallSite site) final;

    // The navigator's unload; set by start-up. Without one a fatal failure
    // logs that nothing could be unloaded and still reaches the caller.
    static void SetApplicationUnloader(std::shared_ptr<IApplicationUnloader> unloader);
    static std::shared_ptr<IApplicationUnloader> ApplicationUnloader();

    // The URL without the values of its query and with its secret path
    // segments masked: "https://h/v1/users?phone=***",
    // "https://h/v1/special_events/invite_only/***".
    static std::string SafeUrl(const std::string& url);
    static std::string MaskPathSecrets(std::string path);
    static std::string SafeUrl(const Requests::IApiRequest<>& request);

protected:
    virtual void SetRequestHeaders(Requests::IApiRequest<>& request, Engine::WebRequest& www);
    // Holds a request marked IAwaitAuthentication until the user is signed
    // in; completes at once in the base.
    virtual Engine::Task<void> AwaitAuthentication(Requests::IApiRequest<>& request);
    virtual Engine::Task<void> HandleIneligibleUserAsync() = 0;
    // Runs the attempts; the response stays with the request's adaptor.
    virtual Engine::Task<void> PerformRequest(std::shared_ptr<IPipelineCall> call) = 0;

    // The error record of a finished send that did not succeed. The body is
    // read for 400 and 401 only: {"error":{"code":integer,"msg":text}}. A body
    // that is not such JSON keeps the transport's text and ErrCode None.
    static NWError GetRequestError(const Engine::WebRequest& www, const Engine::WebResponse& reply,
                                   const Requests::IApiRequest<>& request);
    static std::pair<NWError, Common::ApplicationError> HandleError(Requests::IApiRequest<>& request,
                                                                    const Engine::WebRequest& www,
                                                                    const Engine::WebResponse& reply);
    // `ne` holds the fatal NetworkException. Completes normally whether the
    // unload succeeded or not; onFailure (may be empty) runs when it threw.
    static Engine::Task<void> TryUnloadApplication(std::exception_ptr ne,
                                                   std::function<void(const NWError&)> onFailure);

    Utils::Logger logger;
    std::shared_ptr<ClientOnlyApi> clientOnlyApi;

private:
    Engine::Task<void> ExecuteRequestBody(std::shared_ptr<IPipelineCall> call, CallSite site);
};

}  // namespace Quorvel::Common::Networking

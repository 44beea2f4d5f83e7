#pragma once
// INetworkApi: the one way the system reaches a server. A feature makes a
// request object, hands it over with its own call site and awaits the record:
//
//     auto api = ServiceLocator::Get<INetworkApi>();
//     auto user = co_await api->ExecuteRequest(std::make_shared<GetUserRequest>(NWUserProjection::all));
//
// The run starts at once, inside the call. It completes with the response
// once the request's success hook has run, or fails with a NetworkException
// once its failure hook has run. A fatal failure (login required, client or
// server out of date, user suspended) has unloaded the application by then.
//
// Implementations work on the untyped IPipelineCall (ExecuteCall); the typed
// ExecuteRequest wraps the request and hands back the record it read.

#include <memory>
#include <source_location>

#include "engine/core/FramePool.h"
#include "engine/core/Task.h"
#include "src/Shared/Networking/IPipelineCall.h"

namespace Quorvel::Common::Networking {

class INetworkApi {
public:
    using CallSite = Requests::CallSite;

    virtual ~INetworkApi() = default;

    // Starts the run now; the call site names the calling code.
    virtual Engine::Task<void> ExecuteCall(std::shared_ptr<IPipelineCall> call, CallSite site) = 0;

    template <typename TResponse>
    Engine::Task<typename Requests::IApiRequest<TResponse>::Response> ExecuteRequest(
        std::shared_ptr<Requests::IApiRequest<TResponse>> request, CallSite site) {
        // From the coroutine frame pool, as the run's own frames.
        auto call = Engine::detail::MakePooled<PipelineCall<TResponse>>(std::move(request));
        auto run = ExecuteCall(call, site);
        return AwaitResponse(std::move(run), std::move(call));
    }

    // The caller's member, source file and line given as literals
    // ("SetAsset", __FILE__, __LINE__).
    template <typename TRequest>
    requires requires { typename TRequest::ResponseType; }
    auto ExecuteRequest(std::shared_ptr<TRequest> request, const char* member, const char* filepath,
                        int line) {
        using TResponse = typename TRequest::ResponseType;
        return ExecuteRequest<TResponse>(
            std::shared_ptr<Requests::IApiRequest<TResponse>>(std::move(request)), CallSite(member, filepath, line));
    }

    // The call site taken from the caller's location.
    template <typename TRequest>
    requires requires { typename TRequest::ResponseType; }
    auto ExecuteRequest(std::shared_ptr<TRequest> request,
                        std::source_location where = std::source_location::current()) {
        using TResponse = typename TRequest::ResponseType;
        return ExecuteRequest<TResponse>(
            std::shared_ptr<Requests::IApiRequest<TResponse>>(std::move(request)), CallSite(where));
    }

private:
    template <typename TResponse>
    static Engine::Task<typename Requests::IApiRequest<TResponse>::Response> AwaitResponse(
        Engine::Task<void> run, std::shared_ptr<PipelineCall<TResponse>> call) {
        co_await run;
        co_return call->TakeResponse();
    }
};

}  // namespace Quorvel::Common::Networking

#pragma once
// IPipelineCall: one run of a request through the pipeline.
//
// C++ has no virtual templates, so the pipeline (NetworkApi, QuorvelApi) is
// written once against the untyped request (IApiRequest<>) and this call
// object, which holds the typed steps: the early response, reading a reply
// into the response record with the success hook, and the offline mock
// server. PipelineCall<TResponse> implements it for a typed request and keeps
// the response until the caller takes it.

#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Task.h"
#include "engine/net/WebResponse.h"
#include "src/Shared/Networking/MockData/ClientOnlyApi.h"
#include "src/Shared/Networking/ReplyOrder.h"
#include "src/Shared/Networking/Requests/IApiRequest.h"

namespace Quorvel::Common::Networking {

using MockData::ClientOnlyApi;

class IPipelineCall {
public:
    virtual ~IPipelineCall() = default;

    virtual Requests::IApiRequest<>& Request() = 0;
    // An early-completion request that is already complete: takes its early
    // response, runs the success hook and answers true. Otherwise false.
    virtual Engine::Task<bool> TryCompleteEarly() = 0;
    // Reads the response record from a successful reply (throws when it does
    // not read), then awaits the success hook.
    virtual Engine::Task<void> CompleteWithReply(const Engine::WebResponse& reply) = 0;
    // The offline mock server's route.
    virtual bool HasMockData(ClientOnlyApi& clientOnlyApi) = 0;
    virtual Engine::Task<void> ExecuteOnMockServer(ClientOnlyApi& clientOnlyApi) = 0;

    // The number (ReplyOrder) the attempt whose reply is read took when it
    // was sent; the records read from the reply carry it.
    void SetAskedAt(ReplyOrder::Number asked) { askedAt = asked; }
    ReplyOrder::Number AskedAt() const { return askedAt; }

private:
    ReplyOrder::Number askedAt = 0;
};

template <typename TResponse>
class PipelineCall final : public IPipelineCall {
public:
    using Response = typename Requests::IApiRequest<TResponse>::Response;

    explicit PipelineCall(std::shared_ptr<Requests::IApiRequest<TResponse>> request)
        : request_(std::move(request)) {}

    Requests::IApiRequest<>& Request() override { return *request_; }

    Engine::Task<bool> TryCompleteEarly() override {
        if (!Requests::IsRequestOfKind<Requests::IEarlyCompleteRequest<TResponse>>(*request_)) co_return false;
        auto* early = dynamic_cast<Requests::IEarlyCompleteRequest<TResponse>*>(request_.get());
        if (!early || !early->IsComplete()) co_return false;
        Response response = early->EarlyResponse();
        co_await request_->RequestSuccessAsync(response);
        response_.emplace(std::move(response));
        co_return true;
    }

    Engine::Task<void> CompleteWithReply(const Engine::WebResponse& reply) override {
        Response response = ReadResponse(reply);
        co_await request_->RequestSuccessAsync(response);
        response_.emplace(std::move(response));
    }

    bool HasMockData(ClientOnlyApi& clientOnlyApi) override;
    Engine::Task<void> ExecuteOnMockServer(ClientOnlyApi& clientOnlyApi) override;

    // The response record; call once, after the run completed.
    Response TakeResponse() { return std::move(*response_); }

private:
    Response ReadResponse(const Engine::WebResponse& reply) {
        const ReplyOrder::Reading reading(AskedAt());
        return request_->ExtractResponse(reply);
    }

    std::shared_ptr<Requests::IApiRequest<TResponse>> request_;
    std::optional<Response> response_;
};

template <typename TResponse>
bool PipelineCall<TResponse>::HasMockData(ClientOnlyApi& clientOnlyApi) {
    return clientOnlyApi.HasMockDataForRequest(*request_);
}

template <typename TResponse>
Engine::Task<void> PipelineCall<TResponse>::ExecuteOnMockServer(ClientOnlyApi& clientOnlyApi) {
    response_.emplace(co_await clientOnlyApi.ExecuteRequest(*request_));
}

}  // namespace Quorvel::Common::Networking

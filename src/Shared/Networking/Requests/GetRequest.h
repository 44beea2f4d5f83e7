#pragma once
// GetRequest<TResponse>: a GET to the API host. The URL is the host the
// pipeline passes (server host plus API version), the class's Path and the
// query built from QueryParams, rebuilt on every attempt; no body.
//
// A subclass that turns UseQueryParamsAsForm on sends the pairs as a form body
// instead (key=value escaped, joined by "&", no content type); none of the
// requests of this system does so except the asset request, which replaces
// this step.

#include <memory>

#include "src/Shared/Networking/Requests/ApiRequest.h"

namespace Quorvel::Common::Networking::Requests {

template <typename TResponse>
class GetRequest : public ApiRequest<TResponse> {
public:
    void SetAdditionalRequestData(Engine::WebRequest& www) override {
        if (!this->UseQueryParamsAsForm()) return;
        if (!this->queryParams) return;
        Engine::WebRequest::FormFields fields;
        for (const auto& [key, value] : this->queryParams) fields.emplace_back(key, value.value_or(""));
        www.SetRawBody(Engine::WebRequest::EncodeForm(fields), "");
    }

protected:
    explicit GetRequest(int maxAttempts = ApiRequestCore::DEFAULT_MAX_ATTEMPTS)
        : ApiRequest<TResponse>(maxAttempts) {}

    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string& host) override {
        return this->MakeWebRequest(host, "GET");
    }

    void DisposeInternal() override {
        if (this->queryParams) this->queryParams.Clear();
        this->queryParams = nullptr;
    }
};

}  // namespace Quorvel::Common::Networking::Requests

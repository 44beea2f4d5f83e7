#pragma once
// GetAssetRequest<TAsset>: a GET of a file at an absolute URL on a foreign
// host (INonQuorvelApiRequest). The URL is fixed by the constructor and sent
// exactly as given; the host the pipeline passes is ignored, and the query map
// given to the constructor is never sent. Each pair of the header map becomes
// a request header. The map handles are kept, not copied; Dispose empties them.
//
// The mock server may answer with the asset itself: ExtractResponse(value)
// returns a TAsset unchanged, an absent value as an absent asset, anything
// else fails with InvalidCastException.

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "src/Shared/Networking/Requests/GetRequest.h"

namespace Quorvel::Common::Networking::Requests {

template <typename TAsset>
class GetAssetRequest : public GetRequest<TAsset>, public virtual INonQuorvelApiRequest {
public:
    using Response = typename GetRequest<TAsset>::Response;

    GetAssetRequest(std::optional<std::string> url, HeaderMap requestHeaders, QueryParamMap queryParams)
        : requestHeaders(std::move(requestHeaders)) {
        this->queryParams = std::move(queryParams);
        this->url = url;
        this->SetMockDataKeys(MockKeys{ToMockKey(url)});
    }

    void SetAdditionalRequestData(Engine::WebRequest& www) override {
        if (!requestHeaders) return;
        for (const auto& [name, value] : requestHeaders) www.SetRequestHeader(name, value);
    }

    Response ExtractResponse(const std::any& data) override {
        if (!data.has_value()) return Response{};
        if (const auto* asset = std::any_cast<Response>(&data)) return *asset;
        throw InvalidCastException("The canned value for " + this->ClassName() + " is not of its asset type");
    }
    using GetRequest<TAsset>::ExtractResponse;

    const HeaderMap& RequestHeaders() const { return requestHeaders; }

protected:
    bool UseQueryParamsAsForm() const override { return true; }
    std::optional<std::string> Path() const override { return std::nullopt; }

    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string&) override {
        if (!this->url) throw std::invalid_argument(this->ClassName() + " has no URL");
        return std::make_shared<Engine::WebRequest>(*this->url, "GET");
    }

    void DisposeInternal() override {
        GetRequest<TAsset>::DisposeInternal();
        if (requestHeaders) requestHeaders.Clear();
        requestHeaders = nullptr;
    }

    HeaderMap requestHeaders;
};

}  // namespace Quorvel::Common::Networking::Requests

#pragma once
// Fetches a text document from an absolute URL; the reply's bytes are the
// UTF-8 text.

#include "src/Shared/Networking/Requests/GetAssetRequest.h"

namespace Quorvel::Common::Networking::Requests {

class GetTextRequest : public GetAssetRequest<std::optional<std::string>> {
public:
    GetTextRequest(std::optional<std::string> url, HeaderMap requestHeaders = nullptr,
                   QueryParamMap queryParams = nullptr)
        : GetAssetRequest<std::optional<std::string>>(std::move(url), std::move(requestHeaders),
                                                      std::move(queryParams)) {}

    std::optional<std::string> ExtractResponse(const Engine::WebResponse& www) override { return www.Text(); }
    using GetAssetRequest<std::optional<std::string>>::ExtractResponse;
};

}  // namespace Quorvel::Common::Networking::Requests

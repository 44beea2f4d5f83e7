#pragma once
// Fetches a picture from an absolute URL and decodes it into a texture
// (through TextureLoader; an undecodable picture gives an absent texture).

#include "src/Shared/Networking/Requests/GetAssetRequest.h"
#include "src/Shared/Networking/Requests/TextureLoader.h"

namespace Quorvel::Common::Networking::Requests {

class GetImageRequest : public GetAssetRequest<TextureHandle> {
public:
    GetImageRequest(std::optional<std::string> url, HeaderMap requestHeaders = nullptr,
                    QueryParamMap queryParams = nullptr)
        : GetAssetRequest<TextureHandle>(std::move(url), std::move(requestHeaders), std::move(queryParams)) {}

    TextureHandle ExtractResponse(const Engine::WebResponse& www) override {
        const auto& body = www.Text();
        return TextureLoader::FromBytes(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    }
    using GetAssetRequest<TextureHandle>::ExtractResponse;
};

}  // namespace Quorvel::Common::Networking::Requests

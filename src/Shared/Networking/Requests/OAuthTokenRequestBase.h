#pragma once
// OAuthTokenRequestBase: what the two token requests of the identity provider
// share. A form POST (application/x-www-form-urlencoded) of the fields the
// subclass lists, to the absolute token URL; a foreign-host request
// (INonQuorvelApiRequest) whose reply is the bare token object, read without
// the "data" envelope. The only mock data key is the URL.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "src/Shared/Networking/ObjCustomJsonConverter.h"
#include "src/Shared/Networking/Records/NWOAuthTokenResponse.h"
#include "src/Shared/Networking/Requests/PostRequest.h"

namespace Quorvel::Common::Networking::Requests {

class OAuthTokenRequestBase : public PostRequest<NWOAuthTokenResponse, std::monostate>,
                              public virtual INonQuorvelApiRequest {
public:
    void SetAdditionalRequestData(Engine::WebRequest&) override {}

    NWOAuthTokenResponse ExtractResponseText(std::optional<std::string_view> data) override {
        return ObjCustomJsonConverter<NWOAuthTokenResponse>::ReadJson(data.value_or(std::string_view()));
    }

    // The form fields, in the order they are sent.
    virtual Engine::WebRequest::FormFields FormFields() const = 0;

protected:
    explicit OAuthTokenRequestBase(std::optional<std::string> tokenUrl) {
        url = tokenUrl;
        SetMockDataKeys(MakeMockKeys(tokenUrl));
    }

    std::optional<std::string> Path() const override { return std::nullopt; }

    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string&) override {
        if (!url) throw std::invalid_argument(ClassName() + " has no token URL");
        auto www = std::make_shared<Engine::WebRequest>(Engine::WebRequest::PostForm(*url, FormFields()));
        // The form carries a code or a refresh token: it goes to this
        // endpoint only, never where a redirect points (a 3xx is an error).
        www->SetMaxRedirects(0);
        return www;
    }
};

}  // namespace Quorvel::Common::Networking::Requests

#pragma once
// Trades the authorization code of a federated sign-in for tokens at the
// identity provider's token endpoint (OAuth 2.0 authorization-code grant):
// grant_type, client_id, redirect_uri, code.

#include "src/Shared/Networking/Requests/OAuthTokenRequestBase.h"

namespace Quorvel::Common::Networking::Requests {

class OAuthCodeToTokenRequest : public OAuthTokenRequestBase {
public:
    OAuthCodeToTokenRequest(std::optional<std::string> url, std::string authCode, std::string clientId,
                            std::string redirectUri)
        : OAuthTokenRequestBase(std::move(url)),
          authCode(std::move(authCode)),
          clientId(std::move(clientId)),
          redirectUri(std::move(redirectUri)) {}

    Engine::WebRequest::FormFields FormFields() const override {
        return {{"grant_type", "authorization_code"},
                {"client_id", clientId},
                {"redirect_uri", redirectUri},
                {"code", authCode}};
    }

private:
    std::string authCode;
    std::string clientId;
    std::string redirectUri;
};

}  // namespace Quorvel::Common::Networking::Requests

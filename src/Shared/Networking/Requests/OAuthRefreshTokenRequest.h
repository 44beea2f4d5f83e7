#pragma once
// Trades the refresh token for new tokens at the identity provider's token
// endpoint (OAuth 2.0 refresh grant): grant_type, client_id, refresh_token.

#include "src/Shared/Networking/Requests/OAuthTokenRequestBase.h"

namespace Quorvel::Common::Networking::Requests {

class OAuthRefreshTokenRequest : public OAuthTokenRequestBase {
public:
    OAuthRefreshTokenRequest(std::optional<std::string> url, std::string refreshToken, std::string clientId)
        : OAuthTokenRequestBase(std::move(url)),
          clientId(std::move(clientId)),
          refreshToken(std::move(refreshToken)) {}

    Engine::WebRequest::FormFields FormFields() const override {
        return {{"grant_type", "refresh_token"}, {"client_id", clientId}, {"refresh_token", refreshToken}};
    }

private:
    std::string clientId;
    std::string refreshToken;
};

}  // namespace Quorvel::Common::Networking::Requests

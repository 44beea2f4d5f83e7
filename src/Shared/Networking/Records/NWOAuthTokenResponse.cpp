#include "src/Shared/Networking/Records/NWOAuthTokenResponse.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWOAuthTokenResponse::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    AccessToken = X::ParseString(o, "access_token");
    IdToken = X::ParseString(o, "id_token");
    RefreshToken = X::ParseString(o, "refresh_token");
    ExpiresIn = X::ParseInt(o, "expires_in");
    TokenType = X::ParseString(o, "token_type");
}

JsonObjectRef NWOAuthTokenResponse::ToJson() const {
    throw NotImplementedException("NWOAuthTokenResponse.ToJson");
}

void NWOAuthTokenResponse::ResetState() {
    AccessToken.reset();
    IdToken.reset();
    RefreshToken.reset();
    ExpiresIn = -1;
    TokenType.reset();
}

}  // namespace Quorvel::Common::Networking

/*
 * Reads the token reply into plain fields through one table, which also drives the reset. ToJson
 * throws, so the tokens cannot be written out through this record.
 */
#include "src/Shared/Networking/Records/NWOAuthTokenResponse.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// In OAuth 2.0 "expires_in" is a lifetime in seconds, not a point in time: 3600 means one hour
// from when the reply was made.
constexpr auto kNWOAuthTokenResponseFields = std::tuple{
    Wire(&NWOAuthTokenResponse::AccessToken, "access_token"),
    Wire(&NWOAuthTokenResponse::IdToken, "id_token"),
    Wire(&NWOAuthTokenResponse::RefreshToken, "refresh_token"),
    Wire(&NWOAuthTokenResponse::ExpiresIn, "expires_in"),
    Wire(&NWOAuthTokenResponse::TokenType, "token_type"),
};

}  // namespace

// Without values the tokens already held stay in place.
void NWOAuthTokenResponse::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWOAuthTokenResponseFields);
}

JsonObjectRef NWOAuthTokenResponse::ToJson() const {
    throw NotImplementedException("NWOAuthTokenResponse.ToJson");
}

void NWOAuthTokenResponse::ResetState() {
    FieldTable::ResetAll(*this, kNWOAuthTokenResponseFields);
}

}  // namespace Quorvel::Common::Networking

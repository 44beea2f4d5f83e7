#pragma once
// The identity provider's token reply (read without envelope). The tokens are secrets: never log them.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWOAuthTokenResponse : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> AccessToken;
    std::optional<std::string> IdToken;
    std::optional<std::string> RefreshToken;
    std::int32_t ExpiresIn = 0;
    std::optional<std::string> TokenType;
};

}  // namespace Quorvel::Common::Networking

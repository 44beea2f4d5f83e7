#pragma once
// Fetches the user pool's public signing keys (a JSON Web Key Set) from the
// identity provider: prefix + region + suffix + pool id + "/.well-known/jwks.json",
// the region being the pool id up to its first "_" (the whole id without one).
// The host's prefix and suffix are a setting (SetKeySetHost). A foreign-host
// GET whose reply is the bare key-set object.

#include <optional>
#include <string>

#include "src/Shared/Networking/Records/NWOAuthGetKeysResponse.h"
#include "src/Shared/Networking/Requests/GetRequest.h"

namespace Quorvel::Common::Networking::Requests {

class OAuthGetKeys : public GetRequest<NWOAuthGetKeysResponse>, public virtual INonQuorvelApiRequest {
public:
    static constexpr const char* DEFAULT_HOST_PREFIX = "https://cognito-idp.";
    static constexpr const char* DEFAULT_HOST_SUFFIX = ".amazonaws.com/";

    explicit OAuthGetKeys(const std::string& userPoolId);

    NWOAuthGetKeysResponse ExtractResponseText(std::optional<std::string_view> data) override;

    static std::string KeySetURL(const std::string& userPoolId);
    static void SetKeySetHost(std::string prefix, std::string suffix);

protected:
    std::optional<std::string> Path() const override { return std::nullopt; }
    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string& host) override;
};

}  // namespace Quorvel::Common::Networking::Requests

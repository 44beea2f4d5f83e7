#pragma once
// The identity provider's key set (read without envelope): the public keys
// (JSON Web Keys) that signed tokens are verified against.

#include <optional>
#include <string>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWOAuthGetKeysResponse : INetworkObject {
    struct Key : INetworkObject {
        void FromJson(const boost::json::value* jsonData) override;
        JsonObjectRef ToJson() const override;
        void ResetState() override;

        std::optional<std::string> Alg, E, Kid, Kty, N, Use;
    };

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override { Keys = Quorvel::List<Key>::Empty(); }

    Quorvel::List<Key> Keys;
};

}  // namespace Quorvel::Common::Networking

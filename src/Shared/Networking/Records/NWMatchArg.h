#pragma once
// The body of the accept, acknowledge, cancel and decline requests of a
// match: {"sessionId": ...}. Only written.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWMatchArg : INetworkObject {
    NWMatchArg() = default;
    explicit NWMatchArg(std::optional<std::string> sessionId) : SessionId(std::move(sessionId)) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override { SessionId.reset(); }

    std::optional<std::string> SessionId;
};

}  // namespace Quorvel::Common::Networking
